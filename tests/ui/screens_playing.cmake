# The playing screen driven headless: SDL's software renderer on an in-memory surface for the
# GPU layer, a cairo surface for the overlay, a clock of the test's own, the store in the test's
# own data folder. audio::play, store::savePuzzle and platform::loadImage are wrapped at link
# time so that the tests count every sound and picture decode and see when each save happened.
mervatil_gtest(playing_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/playing_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_draw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_geometry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_rest_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_save_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_tray_test.cpp
  LIBS ui "-Wl,--wrap=_ZN5audio4playENS_3SfxE" "-Wl,--wrap=_ZN5store10savePuzzleERKNS_11SavedPuzzleE"
       "-Wl,--wrap=_ZN8platform9loadImageERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEii")

# The end-to-end tests ask this helper where pieces belong and what the data files hold, so
# that they use the program's own layout and store code instead of guessed pixels.
add_executable(playing_probe ${CMAKE_CURRENT_LIST_DIR}/playing_probe.cpp)
target_link_libraries(playing_probe PRIVATE core store mervatil_warnings)
