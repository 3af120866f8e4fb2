# target_sources(ui PRIVATE ...) for these screens
