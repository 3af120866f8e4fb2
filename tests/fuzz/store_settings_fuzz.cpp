// Loading a settings document of arbitrary bytes over the defaults: never crashes; every member
// the rest of the program indexes or passes on without a check is in range afterwards (the
// difficulty row, the volumes, the window size, the colours, the three enumerations); and what
// is written of the result reads back to the very same settings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/difficulty.h"
#include "store/json.h"
#include "store/storage.h"

namespace {

// Loading never lets a window below 640 x 480 through; the screens' own minimum is enforced by
// the window itself.
constexpr int32_t kLoadedMinW = 640;
constexpr int32_t kLoadedMinH = 480;

bool volumeOk(double v) { return std::isfinite(v) && v >= 0 && v <= 1; }

// A colour is either unset with no value left behind, or a set colour of 24 bits.
bool colorOk(const store::OptColor& c) { return c.set ? c.rgb <= 0xFFFFFFu : c.rgb == 0; }

bool sameColor(const store::OptColor& a, const store::OptColor& b) {
  return a.set == b.set && a.rgb == b.rgb;
}

bool inRange(const store::Settings& s) {
  const int32_t grids = static_cast<int32_t>(core::difficulties().size());
  const auto layout = static_cast<int32_t>(s.boardLayout);
  const auto zoom = static_cast<int32_t>(s.boardZoomMode);
  const auto rotation = static_cast<int32_t>(s.rotationMode);
  return s.difficulty >= 0 && s.difficulty < grids && volumeOk(s.musicVolume) &&
         volumeOk(s.sfxVolume) && s.windowW >= kLoadedMinW && s.windowH >= kLoadedMinH &&
         colorOk(s.bgColor) && colorOk(s.boardColor) && colorOk(s.trayBgColor) &&
         colorOk(s.trayBorderColor) && colorOk(s.gridColor) && layout >= 0 && layout <= 2 &&
         zoom >= 0 && zoom <= 2 && rotation >= 0 && rotation <= 2;
}

bool same(const store::Settings& a, const store::Settings& b) {
  return a.language == b.language && a.soundOn == b.soundOn && a.difficulty == b.difficulty &&
         a.musicVolume == b.musicVolume && a.sfxVolume == b.sfxVolume &&
         a.boardLayout == b.boardLayout && a.boardZoomMode == b.boardZoomMode &&
         a.rotationMode == b.rotationMode && a.showSecondRow == b.showSecondRow &&
         sameColor(a.bgColor, b.bgColor) && sameColor(a.boardColor, b.boardColor) &&
         sameColor(a.trayBgColor, b.trayBgColor) &&
         sameColor(a.trayBorderColor, b.trayBorderColor) && sameColor(a.gridColor, b.gridColor) &&
         a.hideConnectedBorder == b.hideConnectedBorder && a.windowW == b.windowW &&
         a.windowH == b.windowH && a.windowX == b.windowX && a.windowY == b.windowY &&
         a.maximized == b.maximized && a.fullscreen == b.fullscreen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  store::Settings s;
  store::detail::settingsFromJson(js::parse(input), &s);
  if (!inRange(s)) __builtin_trap();

  // The file always holds all keys, so reading it back over the defaults gives the same record.
  const std::string text = store::detail::settingsToJson(s).dump();
  store::Settings back;
  store::detail::settingsFromJson(js::parse(text), &back);
  if (!same(s, back)) __builtin_trap();
  return 0;
}
