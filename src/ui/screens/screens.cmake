# The screens: each group of screens lists its own sources in its own file.
# placeholders.cpp holds the factories of the screens not written yet; each screen's own file
# takes its factory from there.
target_sources(ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/placeholders.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/playing.cmake)  # the playing screen
include(${CMAKE_CURRENT_LIST_DIR}/menus.cmake)    # splash, menu, level select, solved, gallery
include(${CMAKE_CURRENT_LIST_DIR}/pages.cmake)    # settings, about, licenses
