# Every translated label measured against the width its widget gives it, in all 22 languages.
mervatil_gtest(catalog_fit_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalog_fit_test.cpp
  LIBS ui)
