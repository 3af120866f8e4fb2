# target_sources(ui PRIVATE ...) for this part of the UI
