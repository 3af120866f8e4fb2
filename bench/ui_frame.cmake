# The frame: an empty frame on each renderer and size, and the straight-alpha conversion.
mervatil_bench(ui_frame_bench SOURCES ui_frame_bench.cpp LIBS ui)
