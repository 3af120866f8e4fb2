# mervatil_fuzzer(<name> SOURCES <files in tests/fuzz> LIBS <libraries>)
# The seed corpus of a target lives in tests/fuzz/corpus/<name>/.
include(${CMAKE_CURRENT_LIST_DIR}/platform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/store.cmake)
