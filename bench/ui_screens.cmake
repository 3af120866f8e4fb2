# mervatil_bench(...) for this part of the UI
