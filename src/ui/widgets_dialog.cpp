// The modal confirmation dialog. It is the top layer of its frame: it answers the click itself
// (its buttons, its panel, the veil around it) and then swallows it, whatever happened.
#include <algorithm>

#include "platform/audio.h"
#include "ui/keys.h"
#include "ui/widgets.h"
#include "ui/widgets_internal.h"

namespace ui {

namespace {

constexpr double kPanelH = 220;

}  // namespace

Rect modalCard(Ctx& ctx, double w, double h) {
  fillRect(ctx.cr, Rect{0, 0, ctx.w, ctx.h}, 0x000000, 0.7);
  const Rect card{(ctx.w - w) / 2, (ctx.h - h) / 2, w, h};
  fillRoundedRect(ctx.cr, card, 18, kPanel, 1.0);
  strokeRoundedRect(ctx.cr, card, 18, 1, kBorder, 1.0);
  return card;
}

int confirmDialog(Ctx& ctx, const std::string& title, const std::string& message,
                  const std::string& confirmLabel, const std::string& cancelLabel) {
  cairo_t* cr = ctx.cr;
  const double pw = std::min(ctx.w - 64, 360.0);
  const Rect panel = modalCard(ctx, pw, kPanelH);
  const double mid = panel.x + pw / 2;
  drawTextCentered(cr, mid, panel.y + 40, title,
                   textStyle(20, true, kAccent, Align::Centre, pw - 48));
  drawTextCentered(cr, mid, panel.y + 100, message,
                   textStyle(15, false, kLight, Align::Centre, pw - 48));

  const double bw = (pw - 60) / 2;
  const Rect cancel{panel.x + 20, panel.y + 154, bw, 46};
  const Rect confirm{panel.x + 40 + bw, panel.y + 154, bw, 46};
  // The dialog is drawn over everything and is never inert itself, so it tests the pointer
  // directly rather than through ctx.hover, which an inert page beneath would have switched off.
  const double mx = ctx.in.mouseX, my = ctx.in.mouseY;
  const bool overCancel = cancel.contains(mx, my);
  const bool overConfirm = confirm.contains(mx, my);

  fillRoundedRect(cr, cancel, 12, kDarkest, overCancel ? 1.0 : 0.9);
  strokeRoundedRect(cr, cancel, 12, 1, kBorder, 1.0);
  drawTextCentered(cr, cancel.x + bw / 2, cancel.y + 23, cancelLabel,
                   textStyle(15, true, kLight, Align::Centre, bw - 16));
  fillRoundedRect(cr, confirm, 12, kAccent, overConfirm ? 1.0 : 0.92);
  drawTextCentered(cr, confirm.x + bw / 2, confirm.y + 23, confirmLabel,
                   textStyle(15, true, kDarkest, Align::Centre, bw - 16));

  int result = 0;
  if (ctx.in.clicked && !ctx.clickTaken) {
    if (overConfirm) {
      result = 1;
    } else if (overCancel) {
      result = -1;
    } else if (!panel.contains(mx, my)) {
      result = -1;  // a click on the veil beside the panel cancels
    }
    if (result != 0) audio::play(audio::Sfx::Click);
  }
  // Keys win over the click and are silent; they stay in the input for later readers.
  if (ctx.in.hasKey(kKeyReturn) || ctx.in.hasKey(kKeyReturn2)) result = 1;
  if (ctx.in.hasKey(kKeyEscape)) result = -1;

  ctx.clickTaken = true;
  return result;
}

}  // namespace ui
