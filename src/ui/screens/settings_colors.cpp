// The colours of the settings page: five rows of presets with a Custom button each, the
// miniature board that previews them, and the picker (a hue strip and a lightness slider that
// yield one colour of fixed saturation).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "i18n/i18n.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/palette.h"
#include "ui/screens/pages.h"
#include "ui/setting_colors.h"
#include "ui/widgets.h"

namespace ui {
namespace pages {

namespace {

// Each colour is known by a slot number that picks its field, its label and its presets, and the
// three switches must agree on it. colorRow writes a chosen preset straight into the settings
// record, while its Custom button only stores the slot in pickerTarget, which opens the picker.
// drawPicker keeps hue and lightness in the screen and writes to the slot on OK; -1 in
// pickerTarget closes it. The preview takes its colours from the same record at every draw, so it
// needs no notice of a change.
constexpr uint32_t kWhite = 0xFFFFFF;

// The picker's colours all have this saturation; its lightness never reaches black or white.
constexpr double kPickerSaturation = 0.65;
constexpr double kPickerMinL = 0.05, kPickerMaxL = 0.95;
constexpr double kPickerStartHue = 210, kPickerStartLightness = 0.5;
constexpr double kPickerCardH = 320;

// The default marker stands first in each table, and colorRow relies on that: its wide button
// takes the place at index 0 and the swatches are shifted to clear it.
constexpr uint32_t kBgPresets[] = {kDefaultMarker, 0x0A0A14, 0x1A1A2E, 0x1B2838,
                                   0x0E1A0E,       0x1A0E0E, 0x18140E};
constexpr uint32_t kBoardPresets[] = {kDefaultMarker, 0x4A9EFF, 0x4AFF6A,
                                      0xFF4A6A,       0xFFFFFF, 0x8B5CF6};
constexpr uint32_t kTrayBgPresets[] = {kDefaultMarker, 0x000000, 0x1A1A2E, 0x182033,
                                       0x1F2937,       0x2A3350, 0xFFFFFF};
constexpr uint32_t kTrayBorderPresets[] = {kDefaultMarker, 0x000000, 0x2A3350, 0x4A5470,
                                           0x8892A6,       0xF5A623, 0xFFFFFF};
constexpr uint32_t kGridPresets[] = {kDefaultMarker, 0x000000, 0x2A3350, 0x4A5470,
                                     0x8892A6,       0xF5A623, 0xFFFFFF};

}  // namespace

// Hue is in degrees, saturation and lightness run from 0 to 1, and the result is 0xRRGGBB. Hue 0
// at saturation 1 and lightness 0.5 gives a = 0.5; red has k = 0 and m = -1, so 1.0, while green
// and blue have m = 1, so 0: 0xFF0000.
uint32_t hslToRgb(double hue, double saturation, double lightness) {
  // The furthest a channel may move from the lightness. It shrinks to 0 towards black and white,
  // which keeps the channels within 0 to 1.
  const double a = saturation * std::min(lightness, 1 - lightness);
  auto channel = [&](double n) {
    // The remainder makes the hue a circle: 360 adds 12 and gives the same colour as 0.
    const double k = std::fmod(n + hue / 30, 12);
    const double m = std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0);
    const double c = std::clamp(lightness - a * m, 0.0, 1.0);
    return static_cast<uint32_t>(std::lround(255 * c));
  };
  return channel(0) << 16 | channel(8) << 8 | channel(4);
}

// The clamp is applied here and not to the stored lightness, so a slider at 0 yields 0.05. The
// starting hue 210 at lightness 0.5 gives 0x2D80D2.
uint32_t pickerColor(double hue, double lightness) {
  return hslToRgb(hue, kPickerSaturation, std::clamp(lightness, kPickerMinL, kPickerMaxL));
}

// Returns a reference into the record itself, so writing to it changes the setting at once. Slot 0
// and unknown numbers mean the background.
store::OptColor& colorSlot(store::Settings& s, int slot) {
  switch (slot) {
    case 1:
      return s.boardColor;
    case 2:
      return s.trayBgColor;
    case 3:
      return s.trayBorderColor;
    case 4:
      return s.gridColor;
    default:
      return s.bgColor;
  }
}

const char* colorLabelKey(int slot) {
  switch (slot) {
    case 1:
      return "settings.boardColor";
    case 2:
      return "settings.trayBgColor";
    case 3:
      return "settings.trayBorderColor";
    case 4:
      return "settings.gridColor";
    default:
      return "settings.bgColor";
  }
}

// The tables last as long as the program, so the pointer stays valid. The count may be null if the
// caller doesn't want it.
const uint32_t* colorPresets(int slot, size_t* count) {
  const uint32_t* table = kBgPresets;
  size_t n = std::size(kBgPresets);
  switch (slot) {
    case 1:
      table = kBoardPresets, n = std::size(kBoardPresets);
      break;
    case 2:
      table = kTrayBgPresets, n = std::size(kTrayBgPresets);
      break;
    case 3:
      table = kTrayBorderPresets, n = std::size(kTrayBorderPresets);
      break;
    case 4:
      table = kGridPresets, n = std::size(kGridPresets);
      break;
    default:
      break;
  }
  if (count) *count = n;
  return table;
}

// Returns the top of the next row, 80 below this one, so the caller can stack the rows by passing
// the result back in.
double SettingsScreen::colorRow(Ctx& ctx, double x, double y, double w, bool blocked, int slot,
                                const std::string& label, store::OptColor& color,
                                const uint32_t* presets, size_t count) {
  InertScope inert(ctx, blocked);
  drawText(ctx.cr, x, y, label, textStyle(13, true, kMuted, Align::Left));
  if (plainButton(ctx, Rect{x + w - 130, y - 6, 130, 30}, i18n::tr("settings.colorCustom"),
                  false)) {
    // The picker always opens on the same blue, not on the slot's colour.
    pickerTarget = slot;
    pickerHue = kPickerStartHue;
    pickerLightness = kPickerStartLightness;
  }
  // A custom colour that equals a preset shows that swatch as selected; one that matches none
  // leaves the whole row unselected.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = presets[i];
    // The default button covers 0 to 90. Index 1 starts at 52 + 50 = 102 and index 2 at 154, so
    // swatches 44 wide stand 8 apart.
    const double sx = x + 52 * static_cast<double>(i);
    if (c == kDefaultMarker) {
      if (plainButton(ctx, Rect{sx, y + 26, 90, 34}, i18n::tr("settings.colorDefault"),
                      !color.set)) {
        color.set = false;  // rgb stays: it counts only while set
      }
    } else if (colorSwatch(ctx, Rect{sx + 50, y + 26, 44, 34}, c, color.set && color.rgb == c)) {
      // Both fields are needed: the rgb value has no effect until the flag is set.
      color.set = true;
      color.rgb = c;
    }
  }
  return y + 26 + 34 + 20;
}

// t is the top of the section label, so the box starts 24 lower. Inside it the board spans t + 38
// to t + 122 and the tray t + 134 to t + 162, which leaves 12 to the box's lower edge at t + 174.
void SettingsScreen::drawPreview(Ctx& ctx, const store::Settings& s, double colX, double colW,
                                 double t) {
  cairo_t* cr = ctx.cr;
  const SettingColors colors = settingColors(s);
  const double pw = std::min(colW, 360.0);
  const Rect box{colX, t + 24, pw, 150};
  fillRoundedRect(cr, box, 10, colors.background, 1.0);
  strokeRoundedRect(cr, box, 10, 1, kBorder, 1.0);

  const Rect board{colX + 20, t + 38, pw - 40, 84};
  fillRoundedRect(cr, board, 6, colors.frame, 0.04);
  strokeRoundedRect(cr, board, 6, 1, colors.frame, 0.35);

  if (colors.gridShown) {  // the board's own rule
    // Only the inner lines of 3 columns by 4 rows are drawn, since the frame already marks the
    // outside. On a board 320 wide they fall at about 107 and 213.
    for (int k = 1; k <= 2; ++k) {
      const double x = board.x + k * board.w / 3;
      drawLine(cr, x, board.y, x, board.y + board.h, 1, colors.grid, colors.gridAlpha);
    }
    for (int k = 1; k <= 3; ++k) {
      const double y = board.y + k * board.h / 4;
      drawLine(cr, board.x, y, board.x + board.w, y, 1, colors.grid, colors.gridAlpha);
    }
  }

  if (!s.hideConnectedBorder) {
    const double cw = board.w / 3, ch = board.h / 4;
    // The three cells touch one another, so the borders between joined pieces, which the setting
    // hides, can be seen.
    const int cells[3][2] = {{0, 0}, {1, 0}, {0, 1}};  // column, row of three placed pieces
    for (const auto& c : cells) {
      strokeRoundedRect(cr, Rect{board.x + c[0] * cw, board.y + c[1] * ch, cw, ch}, 2, 1.5, kWhite,
                        0.35);
    }
  }

  const Rect tray{colX + 20, t + 134, pw - 40, 28};
  fillRoundedRect(cr, tray, 6, colors.trayFill, 1.0);
  strokeRoundedRect(cr, tray, 6, 1, colors.trayBorder, 1.0);
  // Five squares of 18 at a pitch of a fifth of the inner width: in a tray 320 wide they start at
  // 10, 70, 130, 190 and 250.
  for (int i = 0; i < 5; ++i) {
    fillRoundedRect(cr, Rect{tray.x + 10 + (tray.w - 20) * i / 5, tray.y + 14 - 9, 18, 18}, 3,
                    kWhite, 0.18);
  }
}

// Nothing reaches the settings before OK, so Cancel and Escape have nothing to undo.
void SettingsScreen::drawPicker(Ctx& ctx, store::Settings& settings) {
  cairo_t* cr = ctx.cr;
  const double cw = std::min(ctx.w - 64, 420.0), ch = kPickerCardH;
  const Rect card = modalCard(ctx, cw, ch);
  const double cx = card.x, cy = card.y;

  // Hue strip: 1.5 wide columns at a pitch of 1, so that no seam shows between them.
  const double sw = cw - 48;
  const Rect strip{cx + 24, cy + 60, sw, 34};
  const int columns = static_cast<int>(sw);
  // The strip shows hues at full saturation, so it is more vivid than the result box, which has
  // the picker's fixed saturation.
  for (int i = 0; i < columns; ++i) {
    fillRect(cr, Rect{strip.x + i, strip.y, 1.5, 34}, hslToRgb(360.0 * i / sw, 1, 0.5), 1.0);
  }
  strokeRoundedRect(cr, strip, 4, 1, kBorder, 1.0);
  // The hue follows a held pointer over the strip, wherever the press began; no click needed.
  if (ctx.in.mouseDown && strip.contains(ctx.in.mouseX, ctx.in.mouseY)) {
    // On a strip 372 wide, a pointer 186 from its left edge gives hue 180. The marker line below
    // uses the inverse of this formula, so the two must change together.
    pickerHue = std::clamp((ctx.in.mouseX - strip.x) / sw * 360, 0.0, 360.0);
  }
  const double hx = strip.x + sw * pickerHue / 360;
  drawLine(cr, hx, strip.y - 3, hx, strip.y + 34 + 3, 2, kWhite, 1.0);

  drawText(cr, cx + 24, cy + 110, i18n::tr("settings.brightness"),
           textStyle(13, true, kMuted, Align::Left));
  pickerLightness = slider(ctx, Rect{cx + 24, cy + 136, sw, 24}, pickerLightness);

  const uint32_t rgb = pickerColor(pickerHue, pickerLightness);
  const Rect result{cx + 24, cy + 176, sw, 44};
  fillRoundedRect(cr, result, 8, rgb, 1.0);
  strokeRoundedRect(cr, result, 8, 1, kBorder, 1.0);

  // Margins of 24 at both sides and a gap of 16 make 64: a card 420 wide gets two buttons of 178.
  const double bw = (cw - 64) / 2, by = cy + ch - 64;
  if (plainButton(ctx, Rect{cx + 24, by, bw, 44}, i18n::tr("common.cancel"), false))
    pickerTarget = -1;
  if (plainButton(ctx, Rect{cx + 24 + bw + 16, by, bw, 44}, i18n::tr("common.ok"), true)) {
    if (pickerTarget < kColorSlots) {
      // Uses the colour shown in the result box this frame, so what is stored is what was seen.
      store::OptColor& slot = colorSlot(settings, pickerTarget);
      slot.set = true;
      slot.rgb = rgb;
    }
    pickerTarget = -1;
  }
  ctx.clickTaken = true;                             // a click beside the card does nothing
  if (ctx.in.hasKey(kKeyEscape)) pickerTarget = -1;  // the slot keeps its colour
}

}  // namespace pages
}  // namespace ui
