# mervatil_warnings: the warnings of the project's own code, linked PRIVATE by every target of
# it; third-party headers come in as SYSTEM, so their warnings stay out. With MERVATIL_WERROR
# (CI) a warning fails the build. The fuzz sub-project includes this file too.
add_library(mervatil_warnings INTERFACE)
target_compile_options(mervatil_warnings INTERFACE -Wall -Wextra)
if(MERVATIL_WERROR)
  target_compile_options(mervatil_warnings INTERFACE -Werror)
endif()
# GCC's flow analysis misreads its own code once AddressSanitizer has instrumented it: std::regex
# inlined into a test gives "may be used uninitialized" inside libstdc++. The plain build keeps
# the warning; the sanitizer build (MERVATIL_SANITIZE) leaves it out.
if(MERVATIL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(mervatil_warnings INTERFACE -Wno-maybe-uninitialized)
endif()
