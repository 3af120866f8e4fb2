# Drawing primitives and text, level pictures and thumbnails, piece and board textures.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cutouts.cpp)
target_link_libraries(ui PUBLIC PkgConfig::CAIRO PkgConfig::PANGOCAIRO PkgConfig::FONTCONFIG)
