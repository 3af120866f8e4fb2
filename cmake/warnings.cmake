# mervatil_warnings: the warnings of the project's own code, linked PRIVATE by every target of
# it; third-party headers come in as SYSTEM, so their warnings stay out. With MERVATIL_WERROR
# (CI) a warning fails the build. The fuzz sub-project includes this file too.
add_library(mervatil_warnings INTERFACE)
target_compile_options(mervatil_warnings INTERFACE -Wall -Wextra)
if(MERVATIL_WERROR)
  target_compile_options(mervatil_warnings INTERFACE -Werror)
endif()
