# Drawing primitives and text, level pictures and thumbnails, piece and board textures.
target_sources(ui PRIVATE draw.cpp images.cpp piece.cpp)
target_link_libraries(ui PUBLIC PkgConfig::CAIRO PkgConfig::PANGOCAIRO PkgConfig::FONTCONFIG)
