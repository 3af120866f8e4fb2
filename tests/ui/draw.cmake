# Drawing primitives and text, level pictures and thumbnails, piece and board textures.
mervatil_gtest(draw_test LABEL unit SOURCES draw_test.cpp LIBS ui)
mervatil_gtest(images_test LABEL unit SOURCES images_test.cpp LIBS ui)
mervatil_gtest(piece_test LABEL unit SOURCES piece_test.cpp LIBS ui)
