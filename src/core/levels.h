#pragma once
// The 40 built-in photo levels in play order and the asset paths of their two pictures.
// The table is fixed at build time; references handed out stay valid for the whole run.
#include <cstdint>
#include <string>
#include <vector>

namespace core {

struct Level {
  std::string id;      // "level1" ... "level40"; also the file stem of its pictures
  std::string source;  // file name of the photo the picture was made from
  int32_t width;       // picture size in pixels: the board's aspect ratio
  int32_t height;
  int32_t number;  // the digits after "level"
};

const std::vector<Level>& levels();              // the 40 levels in play order
const Level* levelById(const std::string& id);   // exact, case-sensitive match, or null
std::string levelImagePath(const Level& level);  // asset path of assets/levels/<id>.jpg
std::string levelBlurPath(const Level& level);   // asset path of assets/levels/<id>_blur.jpg

}  // namespace core
