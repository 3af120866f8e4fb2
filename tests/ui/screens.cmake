# mervatil_gtest(...) for this part of the UI
