# The settings, about and licenses pages driven headless on cairo image surfaces with hand-built
# frame contexts, the store in each test's own data folder. The tests count the click sounds
# through audio::playRequests.
mervatil_gtest(pages_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pages_settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pages_colors_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pages_about_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pages_licenses_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pages_screenshots_test.cpp
  LIBS ui_test_rig)
# What the licences and about pages must show, from sources other than the pages' code: the
# versions pkg-config found for the libraries, the stb_image header, and the install prefix's
# documentation folder.
target_compile_definitions(pages_test PRIVATE
  MERVATIL_PKG_SDL2="${SDL2_VERSION}"
  MERVATIL_PKG_SDL2_MIXER="${SDL2_MIXER_VERSION}"
  MERVATIL_PKG_CAIRO="${CAIRO_VERSION}"
  MERVATIL_PKG_PANGO="${PANGOCAIRO_VERSION}"
  MERVATIL_PKG_FONTCONFIG="${FONTCONFIG_VERSION}"
  MERVATIL_PKG_SODIUM="${SODIUM_VERSION}"
  MERVATIL_STB_IMAGE_HEADER="${STB_INCLUDE_DIR}/stb_image.h"
  MERVATIL_DOC_DIR="${CMAKE_INSTALL_FULL_DOCDIR}")
