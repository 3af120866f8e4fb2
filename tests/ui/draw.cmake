# Drawing primitives and text, level pictures and thumbnails, piece and board textures.
mervatil_gtest(draw_test LABEL unit SOURCES draw_test.cpp LIBS ui)
