#pragma once
// Where the tests find the asset tree: the source tree's own assets/ folder, the one the
// game ships, never an installed copy.
#include <string>

namespace asset_test {

inline std::string assetPath(const std::string& rel) {
  return std::string(MERVATIL_SOURCE_DIR) + "/" + rel;
}

}  // namespace asset_test
