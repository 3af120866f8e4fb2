#pragma once
// Shared by the widget sources only: the palette, the one text family and the click contract.
#include <cstdint>
#include <string>

#include "ui/app.h"
#include "ui/draw.h"

namespace ui {
namespace widgets_detail {

// The palette of the whole interface.
constexpr uint32_t kDarkest = 0x0E1320;     // window background, dark fills, text on the accent
constexpr uint32_t kPanel = 0x182033;       // panels, cards, secondary buttons
constexpr uint32_t kBorder = 0x2A3350;      // borders, dividers, tracks
constexpr uint32_t kAccent = 0xF5A623;      // titles, values, primary buttons, selections
constexpr uint32_t kLight = 0xF2F2F2;       // light text
constexpr uint32_t kMuted = 0x8892A6;       // muted text, scroll bars
constexpr uint32_t kOnPrimary = 0x1A1A1A;   // text on a primary menu button
constexpr uint32_t kGreen = 0x4CAF50;       // solved outlines and chips
constexpr uint32_t kLightGreen = 0xA5D6A7;  // label of a solved chip

constexpr const char* kFamily = kUiFamily;

// A text style in the interface's family, opaque, shrinking down to 0.6 at most.
TextStyle textStyle(double size, bool bold, uint32_t color, int align = 1, double maxWidth = 0);

// Compact layout: a window narrower than 900 or lower than 620 logical pixels.
bool isCompact(const Ctx& ctx);

// Left and top edges inclusive, right and bottom exclusive; an empty rectangle holds nothing.
bool contains(const Rect& r, double px, double py);

// The click contract: take the frame's click for r and, when it was ours, play the Click effect.
bool reportClick(Ctx& ctx, const Rect& r);

}  // namespace widgets_detail
}  // namespace ui
