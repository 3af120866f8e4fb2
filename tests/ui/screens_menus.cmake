# The splash, menu, level select, solved and gallery screens: their layout and progress rules
# as plain functions, and the screens driven through the real stack without a window.
# The tests count every sound through audio::playRequests.
mervatil_gtest(menus_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/menus_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_cards_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_progress_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_rest_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_screens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_solved_test.cpp
  LIBS ui_test_rig)
