# The playing screen driven headless: SDL's software renderer on an in-memory surface for the
# GPU layer, a cairo surface for the overlay, a clock of the test's own, the store in the test's
# own data folder. The tests count every sound, picture decode and save through the diagnostics
# of audio, platform and store.
mervatil_gtest(playing_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/playing_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_draw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_geometry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_rest_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_save_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playing_tray_test.cpp
  LIBS ui_test_rig)

# The end-to-end tests ask this helper where pieces belong and what the data files hold, so
# that they use the program's own layout and store code instead of guessed pixels.
add_executable(playing_probe ${CMAKE_CURRENT_LIST_DIR}/playing_probe.cpp)
target_link_libraries(playing_probe PRIVATE core store mervatil_warnings)
