// Buttons, chips and controls. Each widget works out its look from the pointer, draws, and only
// then asks for the frame's click, so the first widget drawn under the pointer gets it.
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "ui/widgets_internal.h"

namespace ui {

bool reportClick(Ctx& ctx, const Rect& r) {
  if (!ctx.takeClick(r)) return false;
  audio::play(audio::Sfx::Click);
  return true;
}

namespace {

struct ChipLook {
  uint32_t fill;
  double fillAlpha;
  uint32_t border;
  double borderWidth;
  uint32_t label;
};

ChipLook chipLook(ChipState state) {
  switch (state) {
    case ChipState::Solved:
      return {kGreen, 0.18, kGreen, 1, kLightGreen};
    case ChipState::Next:
      return {kAccent, 0.08, kAccent, 2, kAccent};
    case ChipState::Current:
      return {kAccent, 0.30, kAccent, 2, kLight};
    default:
      return {kDarkest, 1.0, kBorder, 1, kLight};
  }
}

}  // namespace

bool menuButton(Ctx& ctx, const Rect& r, const std::string& label, bool primary) {
  const bool hot = ctx.hover(r);
  const bool pressed = hot && ctx.in.mouseDown;
  const double a = pressed ? 0.7 : 1.0;
  fillRoundedRect(ctx.cr, r, 14, primary ? kAccent : kPanel, a);
  strokeRoundedRect(ctx.cr, r, 14, 1, primary ? kAccent : kBorder, a);
  if (hot && !pressed) strokeRoundedRect(ctx.cr, r, 14, 2, kAccent, 0.55);  // hover ring
  drawTextCentered(ctx.cr, r.x + r.w / 2, r.y + r.h / 2, label,
                   textStyle(std::min(0.42 * r.h, 18.0), true, primary ? kOnPrimary : kMuted,
                             Align::Centre, r.w - 24));
  return reportClick(ctx, r);
}

Rect backButtonRect(const Ctx& ctx) {
  const double m = isCompact(ctx.w, ctx.h) ? 12 : 16;
  return Rect{m, m, 130, 34};
}

bool difficultyChip(Ctx& ctx, const Rect& r, const std::string& label, ChipState state) {
  ChipLook look = chipLook(state);
  if (ctx.hover(r)) look.fillAlpha = std::min(look.fillAlpha + 0.12, 1.0);
  fillRoundedRect(ctx.cr, r, 8, look.fill, look.fillAlpha);
  strokeRoundedRect(ctx.cr, r, 8, look.borderWidth, look.border, 1.0);
  const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  const TextStyle labelStyle = textStyle(13, true, look.label, Align::Centre, r.w - 10);
  if (state == ChipState::Solved) {
    drawTextCentered(ctx.cr, cx - 6, cy, label, labelStyle);
    drawTextCentered(ctx.cr, r.x + r.w - 12, cy, "\u2713", textStyle(13, true, kGreen));
  } else {
    drawTextCentered(ctx.cr, cx, cy, label, labelStyle);
  }
  return reportClick(ctx, r);
}

void levelBadge(cairo_t* cr, double x, double y, int number) {
  fillRoundedRect(cr, Rect{x + 8, y + 8, 66, 24}, 8, 0x000000, 0.65);
  drawTextCentered(cr, x + 8 + 33, y + 8 + 12, "LVL " + std::to_string(number),
                   textStyle(13, true, kAccent));
}

bool letterButton(Ctx& ctx, const Rect& r, const std::string& label, bool disabled) {
  if (!disabled && ctx.hover(r)) fillRoundedRect(ctx.cr, r, 8, kPanel, 0.9);
  drawTextCentered(ctx.cr, r.x + r.w / 2, r.y + r.h / 2, label, textStyle(18, true, kAccent));
  if (disabled) {
    fillRect(ctx.cr, r, kDarkest, 0.7);
    return false;
  }
  return reportClick(ctx, r);
}

bool plainButton(Ctx& ctx, const Rect& r, const std::string& label, bool selected) {
  if (selected) {
    fillRoundedRect(ctx.cr, r, 12, kAccent, 1.0);
    strokeRoundedRect(ctx.cr, r, 12, 2, kAccent, 1.0);
  } else {
    fillRoundedRect(ctx.cr, r, 12, kPanel, ctx.hover(r) ? 1.0 : 0.85);
    strokeRoundedRect(ctx.cr, r, 12, 1, kBorder, 1.0);
  }
  drawTextCentered(ctx.cr, r.x + r.w / 2, r.y + r.h / 2, label,
                   textStyle(15, selected, selected ? kDarkest : kLight, Align::Centre, r.w - 16));
  return reportClick(ctx, r);
}

double slider(Ctx& ctx, const Rect& r, double value) {
  const double cy = r.y + r.h / 2;
  // NaN is drawn as empty; anything outside 0..1 is only drawn clamped.
  const double v = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  fillRoundedRect(ctx.cr, Rect{r.x, cy - 4, r.w, 8}, 4, kBorder, 1.0);
  if (r.w * v > 0) fillRoundedRect(ctx.cr, Rect{r.x, cy - 4, r.w * v, 8}, 4, kAccent, 1.0);
  fillCircle(ctx.cr, r.x + r.w * v, cy, 10, kAccent, 1.0);
  fillCircle(ctx.cr, r.x + r.w * v, cy, 6, kDarkest, 1.0);

  const Input& in = ctx.in;
  const double mx = in.mouseX, my = in.mouseY;
  // The grab area: the track grown by 12 px left and right and 10 px up and down.
  auto reaches = [mx, my](const Rect& a) {
    return mx >= a.x - 12 && mx < a.x + a.w + 12 && my >= a.y - 10 && my < a.y + a.h + 10;
  };
  // A hold left over by a slider that was not drawn again at its release ends with the next
  // frame without the button, or with a press out of its reach (a press within it is the same
  // slider's to take again).
  if ((!in.mouseDown && !in.clicked) || (in.pressed && !reaches(ctx.heldSlider)))
    ctx.heldSlider = Rect{};
  const Rect& held = ctx.heldSlider;
  const bool holding =
      held.w > 0 && held.x == r.x && held.y == r.y && held.w == r.w && held.h == r.h;
  if (holding && !ctx.locked) {
    if (in.mouseDown) {
      // Wherever the pointer has gone, the knob follows it; nothing drawn later gets it.
      ctx.clickTaken = true;
      return std::clamp((mx - r.x) / r.w, 0.0, 1.0);
    }
    // The release ends the hold; it is no click for anything drawn after the slider.
    ctx.heldSlider = Rect{};
    if (in.clicked) ctx.clickTaken = true;
    return value;
  }
  if (held.w > 0) return value;  // another slider holds the pointer

  // The slider reads the held button directly rather than a click, so it must itself stay out of
  // the way of an overlay, of a view that hides it, and of a pointer someone drawn earlier owns
  // this frame (a widget that took the click).
  if (!ctx.interactive() || ctx.clickTaken || !in.mouseDown || !(r.w > 0)) return value;
  if (!reaches(r)) return value;
  ctx.clickTaken = true;
  if (in.pressed) {
    // This slider took the press and keeps the pointer until the release. The same press began
    // the page's scroll drag, which would take the pointer after 5 px of vertical wobble and
    // freeze the knob: it ends here, and no fling follows.
    ctx.heldSlider = r;
    ctx.scrollDragging = false;
    ctx.scrollDragDist = 0;
    ctx.scrollVelocity = 0;
  }
  return std::clamp((mx - r.x) / r.w, 0.0, 1.0);
}

bool toggleRow(Ctx& ctx, const Rect& r, const std::string& label, bool on) {
  const double cy = r.y + r.h / 2;
  drawText(ctx.cr, r.x, cy - 10, label, textStyle(15, false, kLight, Align::Left, r.w - 110));
  const Rect track{r.x + r.w - 58, cy - 14, 52, 28};
  fillRoundedRect(ctx.cr, track, 14, on ? kAccent : kBorder, 1.0);
  fillCircle(ctx.cr, track.x + (on ? 38 : 14), cy, 11, kDarkest, 1.0);
  return reportClick(ctx, r) ? !on : on;
}

bool colorSwatch(Ctx& ctx, const Rect& r, uint32_t rgb, bool selected) {
  fillRoundedRect(ctx.cr, r, 8, rgb, 1.0);
  if (selected) {
    strokeRoundedRect(ctx.cr, r, 8, 3, kAccent, 1.0);
  } else {
    strokeRoundedRect(ctx.cr, r, 8, 1, kBorder, 1.0);
  }
  return reportClick(ctx, r);
}

InertScope::InertScope(Ctx& ctx, bool inert) : ctx_(ctx), previous_(ctx.locked) {
  if (inert) ctx_.locked = true;
}

InertScope::~InertScope() { ctx_.locked = previous_; }

}  // namespace ui
