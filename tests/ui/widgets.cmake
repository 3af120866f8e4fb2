# Widgets and the menu backdrop, drawn on cairo image surfaces with hand-built frame contexts.
# audio::play is wrapped at link time so that the tests can count the click sounds.
mervatil_gtest(widgets_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/widgets_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_scroll_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_header_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widgets_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/background_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/background_render_test.cpp
  LIBS ui "-Wl,--wrap=_ZN5audio4playENS_3SfxE")
