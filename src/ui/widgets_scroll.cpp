// Scrolling of list areas. The program has one drag gesture and one fling, kept in ctx and shared
// by every scroll area of every screen; scrollTarget names the offset that the last drag drove.
#include <algorithm>
#include <cmath>

#include "ui/fling.h"
#include "ui/gpu.h"
#include "ui/widgets.h"
#include "ui/widgets_internal.h"

namespace ui {

namespace {

constexpr double kWheelStepPx = 60;
constexpr double kClickSlopPx = 5;  // a drag longer than this is no click

void clampScroll(double* scroll, double maxScroll) {
  if (!(*scroll > 0)) *scroll = 0;  // also catches NaN
  if (*scroll > maxScroll) *scroll = maxScroll;
}

void fling(Ctx& ctx, double* scroll, double maxScroll) {
  if (scroll != ctx.scrollTarget || !Fling::moving(ctx.scrollVelocity)) return;
  Fling::coast(scroll, &ctx.scrollVelocity, ctx.dt);
  if (*scroll <= 0 || *scroll >= maxScroll) ctx.scrollVelocity = 0;  // an end was reached
  if (ctx.scrollVelocity != 0) ctx.requestFrame();                   // still coasting
}

}  // namespace

void applyScroll(Ctx& ctx, const Rect& area, double contentH, double* scroll) {
  if (!scroll) return;
  double maxScroll = contentH - area.h;
  const bool scrollable = maxScroll > 0;
  if (!scrollable) maxScroll = 0;

  // The page beneath an overlay does not scroll: it neither starts nor continues a gesture.
  if (ctx.locked) {
    clampScroll(scroll, maxScroll);
    return;
  }
  const Input& in = ctx.in;
  const bool inside = ctx.interactive() && area.contains(in.mouseX, in.mouseY);

  // While a slider holds the pointer the page stays where it is, under the wheel too: the
  // slider knows itself by its place on the page.
  const bool sliderHeld = ctx.heldSlider.w > 0 && in.mouseDown;
  if (inside && in.wheel != 0 && !sliderHeld) *scroll -= in.wheel * kWheelStepPx;
  if (inside && scrollable && in.pressed) {
    ctx.scrollDragging = true;
    ctx.scrollDragDist = 0;
  }

  if (ctx.scrollDragging) {
    if (in.mouseDown) {
      // The drag follows the held button even when the pointer leaves the area.
      if (scrollable) {
        *scroll -= in.dy;
        ctx.scrollDragDist += std::fabs(in.dy);
        if (ctx.dt > 0) ctx.scrollVelocity = Fling::follow(ctx.scrollVelocity, -in.dy, ctx.dt);
        ctx.scrollTarget = scroll;
        if (ctx.scrollDragDist > kClickSlopPx) ctx.clickTaken = true;
      }
    } else {
      // The release that ends a real drag is no click for what is drawn after the area.
      if (ctx.scrollDragDist > kClickSlopPx) ctx.clickTaken = true;
      ctx.scrollDragging = false;
      fling(ctx, scroll, maxScroll);
    }
  } else if (in.mouseDown) {
    if (scroll == ctx.scrollTarget) ctx.scrollVelocity = 0;  // holding the button stops a fling
  } else {
    fling(ctx, scroll, maxScroll);
  }
  clampScroll(scroll, maxScroll);
}

void scrollbar(Ctx& ctx, const Rect& area, double contentH, double scroll) {
  if (!(contentH > area.h)) return;
  const ScrollThumb t = scrollThumb(area.h, contentH, scroll / (contentH - area.h));
  drawScrollThumb(ctx.cr, Rect{area.x + area.w - 8, area.y + 4 + t.pos, 4, t.length});
}

ScrollThumb scrollThumb(double viewLen, double contentLen, double fraction) {
  const double length = std::max(viewLen * (viewLen - 8) / contentLen, 30.0);
  return ScrollThumb{(viewLen - 8 - length) * fraction, length};
}

void drawScrollThumb(cairo_t* cr, const Rect& thumb) { fillRoundedRect(cr, thumb, 2, kMuted, 0.5); }

void beginScrollView(Ctx& ctx, const Rect& view) {
  cairo_save(ctx.cr);
  cairo_new_path(ctx.cr);
  cairo_rectangle(ctx.cr, view.x, view.y, view.w, view.h);
  cairo_clip(ctx.cr);
  gpuSetClip(view.x, view.y, view.w, view.h);
  // A view inside another view shows only their overlap, and only there may it be clicked.
  Rect visible = view;
  if (!ctx.clickClips.empty()) {
    const Rect& outer = ctx.clickClips.back();
    const double x0 = std::max(view.x, outer.x), y0 = std::max(view.y, outer.y);
    const double x1 = std::min(view.x + view.w, outer.x + outer.w);
    const double y1 = std::min(view.y + view.h, outer.y + outer.h);
    visible = Rect{x0, y0, std::max(x1 - x0, 0.0), std::max(y1 - y0, 0.0)};
  }
  ctx.pushClickClip(visible);
}

void endScrollView(Ctx& ctx) {
  ctx.popClickClip();
  gpuClearClip();
  cairo_restore(ctx.cr);
}

}  // namespace ui
