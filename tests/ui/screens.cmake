# Tests of the screens, one file per group of screens.
include(${CMAKE_CURRENT_LIST_DIR}/screens_playing.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/screens_menus.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/screens_pages.cmake)
