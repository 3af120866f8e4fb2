# The fuzz targets, listed once for both projects that read this file: the main build (tests
# that run each target for a few seconds) and the clang sub-project that builds them.
# mervatil_fuzzer(<name> SOURCES <files in tests/fuzz> LIBS <libraries>)
# The seed corpus of a target lives in tests/fuzz/corpus/<name>/.

# The platform layer.
mervatil_fuzzer(save_decrypt SOURCES save_decrypt_fuzz.cpp LIBS platform)
mervatil_fuzzer(image_decode SOURCES image_decode_fuzz.cpp LIBS platform)

# The store.
mervatil_fuzzer(store_json SOURCES store_json_fuzz.cpp LIBS store)
mervatil_fuzzer(store_saves SOURCES store_saves_fuzz.cpp LIBS store)
mervatil_fuzzer(store_settings SOURCES store_settings_fuzz.cpp LIBS store)
mervatil_fuzzer(store_restore SOURCES store_restore_fuzz.cpp LIBS store)
