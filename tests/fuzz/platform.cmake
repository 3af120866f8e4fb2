# mervatil_fuzzer(...) targets of the platform layer
