# mervatil_bench(...) for this subsystem
