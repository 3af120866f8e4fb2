# target_sources(ui PRIVATE ...) for the screens
