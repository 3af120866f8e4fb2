#pragma once
// The colours of the whole user interface (0xRRGGBB); alpha always travels separately.
#include <cstdint>

namespace ui {
constexpr uint32_t kDarkest =
    0x0E1320;                           // default window background, dark fills, text on the accent
constexpr uint32_t kPanel = 0x182033;   // panels, cards, caption bands, secondary buttons
constexpr uint32_t kBorder = 0x2A3350;  // borders, dividers, tracks
constexpr uint32_t kAccent = 0xF5A623;  // titles, values, primary buttons, selections, the board
constexpr uint32_t kLight = 0xF2F2F2;   // light text
constexpr uint32_t kMuted = 0x8892A6;   // muted text, scroll bars
constexpr uint32_t kOnPrimary = 0x1A1A1A;   // text on a primary menu button
constexpr uint32_t kGreen = 0x4CAF50;       // solved outlines and chips
constexpr uint32_t kLightGreen = 0xA5D6A7;  // label of a solved chip
constexpr uint32_t kResetText = 0xFF4A6A;   // the reset button ...
constexpr uint32_t kResetFill = 0x3A1620;   // ... on its fill

// The channels of a colour, 0..255 each: red in bits 16-23, green in 8-15, blue in 0-7; the top
// byte is ignored.
constexpr uint8_t redOf(uint32_t rgb) { return static_cast<uint8_t>((rgb >> 16) & 0xFF); }
constexpr uint8_t greenOf(uint32_t rgb) { return static_cast<uint8_t>((rgb >> 8) & 0xFF); }
constexpr uint8_t blueOf(uint32_t rgb) { return static_cast<uint8_t>(rgb & 0xFF); }

// Brightness of a colour as the eye weighs it: (299 R + 587 G + 114 B) / 1000 over its bytes,
// 0 (black) to 255 (white), kept in double so that no fraction is lost.
constexpr double luminance(uint32_t rgb) {
  return (299.0 * redOf(rgb) + 587.0 * greenOf(rgb) + 114.0 * blueOf(rgb)) / 1000;
}
// The board's grid lines, and those of its miniature on the settings page, would vanish into a
// light window background, so they are left out on one lighter than this.
constexpr double kGridHidingLuminance = 220;
// Whether grid lines are drawn over the window background; bgSet false is the built-in dark one.
constexpr bool gridShownOn(bool bgSet, uint32_t bg) {
  return !bgSet || luminance(bg) <= kGridHidingLuminance;
}
}  // namespace ui
