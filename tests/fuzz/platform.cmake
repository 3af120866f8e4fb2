# mervatil_fuzzer(...) targets of the platform layer
# mervatil_fuzzer(<name> SOURCES <files in tests/fuzz> LIBS <libraries>)
# The seed corpus of a target lives in tests/fuzz/corpus/<name>/.
mervatil_fuzzer(save_decrypt SOURCES save_decrypt_fuzz.cpp LIBS platform)
mervatil_fuzzer(image_decode SOURCES image_decode_fuzz.cpp LIBS platform)
