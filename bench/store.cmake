# Store: the saves file written inside a frame (JSON text, seal, write, rename), and loading it.
mervatil_bench(store_bench SOURCES store_bench.cpp LIBS store core)
