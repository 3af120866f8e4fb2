# Widgets (buttons, chips, controls, icons, dialog, scrolling, header, footer, title, time
# formats) and the menu backdrop.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets_icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets_scroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/background.cpp)
target_link_libraries(ui PUBLIC PkgConfig::SDL2 PkgConfig::CAIRO)
