/*
 * A constant table of pictures is turned, on the first call to levels(), into a list of Level
 * records that lives until exit. Lookup by id walks that same list and hands out a pointer into
 * it, and the two path functions build file names from a record's id. Nothing changes the list
 * after it is built, so those pointers stay good.
 */
#include "core/levels.h"

#include <cstdlib>

#include "platform/paths.h"

namespace core {
namespace {

struct LevelRow {
  // The id also goes into the puzzle's seed, so changing it gives that level a different cut, tray
  // order and scatter.
  const char* id;
  const char* source;
  // The layout divides width by height for the board's shape: 2000 x 2500 gives 0.8, a board
  // taller than wide.
  int32_t width;
  int32_t height;
};

// The source column names the photo each picture was cut from (see assets/CREDITS.md).
constexpr LevelRow kLevelRows[] = {
    {"level1", "2560x1600.jpg", 2500, 1667},
    {"level2", "Garden.jpg", 2500, 1665},
    {"level3", "aitzgorri_by_Aitzol_Berasategi.jpg", 2500, 1670},
    {"level4", "Picture_0B_by_freespace.jpg", 2500, 1670},
    {"level5", "background.jpg", 2500, 1669},
    {"level6", "YellowFlower.jpg", 2500, 1669},
    {"level7", "2560x1600.jpg", 2500, 1670},
    {"level8", "life_by_Aitzol_Berasategi.jpg", 2500, 1667},
    {"level9", "LadyBird.jpg", 2500, 1667},
    {"level10", "seeding_by_Clements_Engelhardt.jpg", 2500, 1665},
    {"level11", "kitten.webp", 1024, 683},
    {"level12", "picosdeeuropa_by_Aitzol_Berasategi.jpg", 2500, 1875},
    {"level13", "Kleiber_by_Lukas_Baubkus.jpg", 2500, 1877},
    {"level14", "flowers.png", 2500, 1877},
    {"level15", "colosseum.webp", 1024, 683},
    {"level16", "2560x1600.jpg", 2500, 1670},
    {"level17", "red_panda.webp", 1024, 683},
    {"level18", "neuschwansteinCastle.webp", 1024, 683},
    {"level19", "after-the-rain.jpg", 2500, 1667},
    {"level20", "2560x1600.jpg", 2500, 1665},
    {"level21", "Dragonfly_by_Bolly.jpg", 2500, 1877},
    {"level22", "butterfly.png", 2500, 1731},
    {"level23", "beam.png", 2500, 1877},
    {"level24", "TwoWings.jpg", 2500, 1663},
    {"level25", "friends_by_Aitzol_Berasategi.jpg", 2000, 2500},
    {"level26", "greatWallofChina.webp", 1024, 768},
    {"level27", "giraffe.webp", 1024, 683},
    {"level28", "meerkats.webp", 1024, 678},
    {"level29", "machuPicchu.webp", 1024, 529},
    {"level30", "toucan.webp", 1024, 678},
    {"level31", "sunset_by_Aitzol_Berasategi.jpg", 2500, 1877},
    {"level32", "2560x1600.jpg", 2500, 1667},
    {"level33", "appleflower.png", 2500, 1667},
    {"level34", "gorilla.webp", 1086, 724},
    {"level35", "2560x1600.jpg", 2500, 1667},
    {"level36", "Aqua.jpg", 2500, 1665},
    {"level37", "butterfly.webp", 1086, 724},
    {"level38", "swans.webp", 1089, 722},
    {"level39", "chamaeleon.webp", 1086, 724},
    {"level40", "crab.webp", 1086, 724},
};

}  // namespace

const std::vector<Level>& levels() {
  static const std::vector<Level> kAll = [] {
    std::vector<Level> all;
    for (const LevelRow& row : kLevelRows) {
      // Skips the five letters of "level": "level12" leaves "12", hence 12. The number follows the
      // id, not the row's position, and an id without digits there would give 0.
      const int32_t number = static_cast<int32_t>(std::strtol(row.id + 5, nullptr, 10));
      all.push_back(Level{row.id, row.source, row.width, row.height, number});
    }
    return all;
  }();
  return kAll;
}

const Level* levelById(const std::string& id) {
  for (const Level& level : levels()) {
    if (level.id == id) return &level;
  }
  // An unknown id is an ordinary result that callers must check; the board layout then falls back
  // to an aspect of 1.5.
  return nullptr;
}

std::string levelImagePath(const Level& level) {
  // Built from the id, not from source: "level7" asks for assets/levels/level7.jpg, so an id and
  // its picture files must be renamed together.
  return paths::asset("assets/levels/" + level.id + ".jpg");
}

std::string levelBlurPath(const Level& level) {
  return paths::asset("assets/levels/" + level.id + "_blur.jpg");
}

}  // namespace core
