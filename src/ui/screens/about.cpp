// The about page: the product title, the version and the credits in one centred column, three
// link-styled lines and a button to the licences. No state: everything is laid out anew each
// frame. The links only look like links: a click on one is taken and nothing is opened.
#include <algorithm>
#include <memory>
#include <string>

#include "i18n/i18n.h"
#include "platform/install_paths.h"
#include "platform/version.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/palette.h"
#include "ui/screens/pages.h"
#include "ui/widgets.h"

namespace ui {
namespace pages {

namespace {

// Draws a link line centred on (cx, y) and takes a click on it; returns its height.
double link(Ctx& ctx, double cx, double y, const std::string& text, double size) {
  TextStyle s = textStyle(size, false, kAccent);
  double tw = 0, th = 0;
  measureText(ctx.cr, text, s, &tw, &th);
  const Rect r{cx - tw / 2, y - th / 2, tw, th};
  if (ctx.hover(r)) s.alpha = 0.8;
  drawTextCentered(ctx.cr, cx, y, text, s);
  drawLine(ctx.cr, r.x, r.y + r.h, r.x + r.w, r.y + r.h, 1, kAccent, s.alpha);
  ctx.takeClick(r);  // taken so that nothing beneath reacts; no program is started
  return th;
}

class AboutScreen : public Screen {
 public:
  void update(Ctx& ctx) override {
    ctx.allowRest();  // a still page: it changes only with input
    bool back = false;
    const double y0 = screenHeader(ctx, i18n::tr("about.title"), &back);
    if (back || ctx.in.hasKey(kKeyEscape)) {
      Game::instance().pop();
      return;
    }
    cairo_t* cr = ctx.cr;
    const double k = aboutFactor(ctx.w, ctx.h);
    const double cx = ctx.w / 2;
    const double d = aboutDividerHalf(ctx.w);
    auto text = [&](double y, const std::string& t, double size, bool bold, uint32_t color) {
      drawTextCentered(cr, cx, y, t, textStyle(size * k, bold, color));
    };
    auto divider = [&](double y) { drawLine(cr, cx - d, y, cx + d, y, 1, kBorder, 1.0); };

    double y = y0 + 30 * k;
    text(y, platform::kProductTitle, 44, true, kAccent);
    y += 44 * k;
    text(y, versionLabel(), 16, false, kMuted);
    y += 40 * k;
    divider(y);
    y += 30 * k;
    text(y, i18n::tr("about.developedBy"), 13, false, kMuted);
    y += 26 * k;
    text(y, i18n::tr("about.developer"), 22, true, kLight);
    y += 28 * k;
    text(y, i18n::tr("about.company"), 17, true, kLight);
    y += 24 * k;
    text(y, i18n::tr("about.year"), 14, false, kMuted);
    y += 34 * k;
    divider(y);
    // Each link moves the cursor by its own height plus half its text size.
    y += 28 * k;
    // The contact and credits links name the installed README and CREDITS.md by full path.
    y += link(ctx, cx, y, i18n::tr("about.email", {{"path", platform::kReadmePath}}), 17 * k) +
         8.5 * k;
    y += link(ctx, cx, y, i18n::tr("about.website", {{"path", platform::kCreditsPath}}), 17 * k) +
         8.5 * k;
    y += 18 * k;
    divider(y);
    y += 26 * k;
    text(y, i18n::tr("about.creditsTitle"), 13, false, kMuted);
    y += 26 * k;
    text(y, i18n::tr("about.photosBy"), 15, false, kLight);
    y += 24 * k;
    text(y, i18n::tr("about.musicBy"), 15, false, kLight);
    y += 22 * k;
    y += link(ctx, cx, y, i18n::tr("about.musicSite"), 15 * k) + 7.5 * k;

    if (plainButton(ctx, aboutLicensesButton(ctx.w, ctx.h, k, y), i18n::tr("licenses.title"),
                    false)) {
      Game::instance().push(GameState{Licenses, "", 0, 0, 0});
    }
  }
};

}  // namespace

double aboutFactor(double w, double h) {
  if (h < 620) return 0.62;
  if (w < 900) return 0.78;
  return 1.0;
}

double aboutDividerHalf(double w) { return w - 80 < 520 ? (w - 80) / 2 : 260; }

Rect aboutLicensesButton(double w, double h, double k, double cursorY) {
  const double bw = std::min(w - 64, 280.0);
  // In a low window the button may meet the lines above it, but never leaves the window.
  return Rect{w / 2 - bw / 2, std::min(h - 80 * k, cursorY + 20 * k), bw, 52 * k};
}

}  // namespace pages

std::unique_ptr<Screen> makeAboutScreen() { return std::make_unique<pages::AboutScreen>(); }

}  // namespace ui
