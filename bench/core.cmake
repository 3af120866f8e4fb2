# Puzzle core: building and laying out a puzzle, hit test, stacking order, save and resume.
mervatil_bench(core_bench SOURCES core_bench.cpp LIBS core)
