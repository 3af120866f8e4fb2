# Drawing: the first playing frame of the largest puzzle, every piece texture painted.
mervatil_bench(ui_draw_bench SOURCES ui_draw_bench.cpp LIBS ui)
