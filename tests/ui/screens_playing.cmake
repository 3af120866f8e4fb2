# mervatil_gtest(...) for these screens
