#pragma once
// Shared by the widget sources only: the palette, the one text family and the click contract.
#include <cstdint>
#include <string>

#include "ui/app.h"
#include "ui/draw.h"
#include "ui/palette.h"

namespace ui {
namespace widgets_detail {

constexpr const char* kFamily = kUiFamily;

// A text style in the interface's family, opaque, shrinking down to 0.6 at most.
TextStyle textStyle(double size, bool bold, uint32_t color, int align = 1, double maxWidth = 0);

// Compact layout: a window narrower than 900 or lower than 620 logical pixels.
bool isCompact(const Ctx& ctx);

// The click contract: take the frame's click for r and, when it was ours, play the Click effect.
bool reportClick(Ctx& ctx, const Rect& r);

}  // namespace widgets_detail
}  // namespace ui
