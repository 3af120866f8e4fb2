#pragma once
// The five colour settings as they are drawn: each the player's colour, or the default it stands
// for while unset. The frame loop's clear, the playing screen's board and tray strips and the
// settings page's preview all read them here, so the preview shows what the board will.
#include <cstdint>

#include "store/storage.h"
#include "ui/palette.h"

namespace ui {

struct SettingColors {
  uint32_t background;  // the window: bgColor, else kDarkest
  uint32_t frame;       // the board's frame: boardColor, else kAccent
  uint32_t grid;        // its grid lines: gridColor, else the frame's colour ...
  double gridAlpha;     // ... at 0.38 when gridColor is set, else faint at 0.09
  bool gridShown;       // the grid is drawn over this background (gridShownOn)
  uint32_t trayFill;    // the tray strips: trayBgColor, else kDarkest
  uint32_t trayBorder;  // their outline: trayBorderColor, else kBorder
};

inline SettingColors settingColors(const store::Settings& s) {
  auto chosen = [](const store::OptColor& c, uint32_t fallback) {
    return c.set ? c.rgb : fallback;
  };
  SettingColors c;
  c.background = chosen(s.bgColor, kDarkest);
  c.frame = chosen(s.boardColor, kAccent);
  c.grid = chosen(s.gridColor, c.frame);
  c.gridAlpha = s.gridColor.set ? 0.38 : 0.09;
  c.gridShown = gridShownOn(s.bgColor.set, s.bgColor.rgb);
  c.trayFill = chosen(s.trayBgColor, kDarkest);
  c.trayBorder = chosen(s.trayBorderColor, kBorder);
  return c;
}

}  // namespace ui
