# The playing screen in the program's own frame: empty frame, dragging, first frame.
mervatil_bench(playing_bench SOURCES playing_bench.cpp LIBS ui)
