# Drawing primitives and text, level pictures and thumbnails, piece and board textures.
mervatil_gtest(draw_test LABEL unit SOURCES draw_test.cpp LIBS ui)
mervatil_gtest(images_test LABEL unit SOURCES images_test.cpp LIBS ui_test_rig)
mervatil_gtest(cutouts_test LABEL unit SOURCES cutouts_test.cpp LIBS ui_test_rig)
