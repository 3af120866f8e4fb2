# The screens: each group of screens lists its own sources in its own file.
include(${CMAKE_CURRENT_LIST_DIR}/playing.cmake)  # the playing screen
include(${CMAKE_CURRENT_LIST_DIR}/menus.cmake)    # splash, menu, level select, solved, gallery
include(${CMAKE_CURRENT_LIST_DIR}/pages.cmake)    # settings, about, licenses
