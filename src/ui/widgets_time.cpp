// The text formats several screens share: the two time formats of the playing, solved and
// gallery screens, the grid size of the level cards and the difficulty buttons, the title of a
// puzzle in the playing and solved headers, and the percentages of the volume sliders and the
// board's zoom.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/levels.h"
#include "ui/widgets.h"

namespace ui {

std::string formatTime(long long ms) {
  // A negative play time can only come from a damaged record; it shows as no time at all rather
  // than as a run of minus signs.
  if (ms < 0) ms = 0;
  const long long s = ms / 1000;
  const long long minutes = (s % 3600) / 60;
  const long long seconds = s % 60;
  char buf[32];
  if (ms < 3600000) {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", ms / 3600000, minutes, seconds);
  }
  return buf;
}

std::string formatDateTime(long long ms) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::string();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min);
  return buf;
}

std::string gridLabel(int rows, int cols) {
  return std::to_string(rows) + "\u00D7" + std::to_string(cols);
}

std::string puzzleTitle(const core::Level* level, const std::string& levelId, int rows, int cols) {
  return (level ? "Level " + std::to_string(level->number) : levelId) + "  \u00B7  " +
         gridLabel(rows, cols);
}

std::string percentLabel(double value) { return std::to_string(std::lround(value * 100)) + "%"; }

}  // namespace ui
