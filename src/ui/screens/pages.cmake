# The settings page with its colour rows and picker, the about page and the licences table.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_colors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about.cpp
  ${CMAKE_CURRENT_LIST_DIR}/licenses.cpp)

# The licences page asks each library for its version; the header-only stb_image names its
# version only in the first line of its header, which is read here (and again when it changes).
file(STRINGS ${STB_INCLUDE_DIR}/stb_image.h _stb_first_line LIMIT_COUNT 1)
if(NOT _stb_first_line MATCHES "stb_image - v([0-9]+(\\.[0-9]+)*)")
  message(FATAL_ERROR "no version in the first line of ${STB_INCLUDE_DIR}/stb_image.h: '${_stb_first_line}'")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STB_INCLUDE_DIR}/stb_image.h)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/licenses.cpp PROPERTIES COMPILE_DEFINITIONS
  "MERVATIL_STB_IMAGE_VERSION=\"${CMAKE_MATCH_1}\"")
target_link_libraries(ui PRIVATE PkgConfig::SODIUM)  # sodium_version_string
