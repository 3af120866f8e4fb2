# mervatil_fuzzer(...) targets of the store
