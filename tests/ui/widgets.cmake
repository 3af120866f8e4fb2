# Widgets and the menu backdrop, drawn on cairo image surfaces with hand-built frame contexts.
# The tests count the click sounds through audio::playRequests.
mervatil_gtest(widgets_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/widgets_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_scroll_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_header_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/background_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/background_render_test.cpp
  LIBS ui_test_rig)
