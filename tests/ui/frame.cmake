# The frame: context and screen stack, the GPU layer, and the entry point's window-free pieces.
# app_test replaces the nine screen factories and the crash context at link time, so the stack
# is tested with screens that only record their life.
set(_frame_wrapped
  _ZN2ui16makeSplashScreenEv _ZN2ui14makeMenuScreenEv _ZN2ui21makeLevelSelectScreenEv
  _ZN2ui17makeGalleryScreenEv _ZN2ui18makeSettingsScreenEv _ZN2ui15makeAboutScreenEv
  _ZN2ui18makeLicensesScreenEv
  _ZN2ui17makePlayingScreenERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEii
  _ZN2ui16makeSolvedScreenERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEiix
  _ZN8platform15setCrashContextEPKc)
set(_frame_wrap_flags)
foreach(sym ${_frame_wrapped})
  list(APPEND _frame_wrap_flags "-Wl,--wrap=${sym}")
endforeach()
mervatil_gtest(app_test LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_test.cpp
  LIBS ui ${_frame_wrap_flags})
mervatil_gtest(gpu_test LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpu_test.cpp LIBS ui)
mervatil_gtest(shell_test LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_test.cpp LIBS ui)
mervatil_gtest(renderer_test LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderer_test.cpp LIBS ui)
