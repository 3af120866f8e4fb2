# mervatil_fuzzer(...) targets of the store
mervatil_fuzzer(store_json SOURCES store_json_fuzz.cpp LIBS store)
mervatil_fuzzer(store_saves SOURCES store_saves_fuzz.cpp LIBS store)
mervatil_fuzzer(store_settings SOURCES store_settings_fuzz.cpp LIBS store)
mervatil_fuzzer(store_restore SOURCES store_restore_fuzz.cpp LIBS store)
