# Splash, menu, level select, solved and gallery screens, and the layout and progress rules
# they share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/menus_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solved.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gallery.cpp)
