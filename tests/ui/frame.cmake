# The frame: context and screen stack, the GPU layer, and the entry point's window-free pieces.
# app_test gives the stack factories that build logging screens, so the stack is tested with
# screens that only record their life.
mervatil_gtest(app_test LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_test.cpp LIBS ui_test_rig)
mervatil_gtest(gpu_test LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/gpu_test.cpp LIBS ui_test_rig)
mervatil_gtest(shell_test LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_test.cpp LIBS ui_test_rig)
