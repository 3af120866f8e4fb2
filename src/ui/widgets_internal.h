#pragma once
// Shared by the widget sources only: the palette, the drawing vocabulary and the click contract.
#include <cstdint>
#include <string>

#include "ui/app.h"
#include "ui/draw.h"
#include "ui/metrics.h"
#include "ui/palette.h"

namespace ui {
namespace widgets_detail {

// The click contract: take the frame's click for r and, when it was ours, play the Click effect.
bool reportClick(Ctx& ctx, const Rect& r);

}  // namespace widgets_detail
}  // namespace ui
