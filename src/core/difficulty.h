#pragma once
// The six difficulties: grid sizes from 5 x 6 to 10 x 11, one column more than rows.
// `key` is what the settings file stores, `labelKey` the text key of the label.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace core {

struct DifficultyDef {
  int32_t id;
  int32_t rows;
  int32_t cols;
  const char* key;
  const char* labelKey;
};

// The six rows in id order; built once, alive until exit.
inline const std::vector<DifficultyDef>& difficulties() {
  static const std::vector<DifficultyDef> kAll = {
      {0, 5, 6, "easy", "difficulty.easy"},
      {1, 6, 7, "medium", "difficulty.medium"},
      {2, 7, 8, "hard", "difficulty.hard"},
      {3, 8, 9, "expert", "difficulty.expert"},
      {4, 9, 10, "master", "difficulty.master"},
      {5, 10, 11, "grandmaster", "difficulty.grandmaster"},
  };
  return kAll;
}

// The row of a stored difficulty; an index outside the table (which the store never hands out)
// gives the nearest row.
inline const DifficultyDef& difficultyAt(int index) {
  const std::vector<DifficultyDef>& all = difficulties();
  return all[std::clamp<int>(index, 0, static_cast<int>(all.size()) - 1)];
}

}  // namespace core
