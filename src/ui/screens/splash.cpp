// The splash: the product title and the tagline for three seconds, then the menu. Any click or
// key press leaves it at once.
#include <algorithm>
#include <memory>

#include "i18n/i18n.h"
#include "platform/version.h"
#include "ui/app.h"
#include "ui/background.h"
#include "ui/draw.h"
#include "ui/screens/menus_common.h"
#include "ui/widgets.h"

namespace ui {

namespace menus {

SplashLayout splashLayout(double w, double h) {
  const bool compact = isCompact(w, h);
  SplashLayout l;
  l.titleSize = titleSize(w, compact ? 34.0 : 48.0);
  l.titleY = h / 2 - 20;
  l.taglineSize = taglineSize(compact);
  l.taglineY = h / 2 + 0.9 * l.titleSize;
  return l;
}

}  // namespace menus

namespace {

using namespace menus;

constexpr double kSplashSeconds = 3.0;

class SplashScreen : public Screen {
 public:
  void update(Ctx& ctx) override {
    if (startTime < 0) startTime = ctx.time;
    const SplashLayout l = splashLayout(ctx.w, ctx.h);
    wavyTitle(ctx, ctx.w / 2, l.titleY, platform::kProductTitle, l.titleSize);
    drawTextCentered(ctx.cr, ctx.w / 2, l.taglineY, i18n::tr("app.tagline"),
                     textStyle(l.taglineSize, false, kMuted, Align::Centre, ctx.w - kTitleRoom));
    footer(ctx, ctx.h);
    // The menu's backdrop needs four decoded pictures; decoding them here, one a frame after
    // the first frame is up, keeps the menu from freezing when it appears.
    if (framesShown++ > 0) backgroundPreloadStep();
    // The click is only looked at, not taken: nothing else on this screen wants it.
    if (ctx.in.clicked || !ctx.in.keys.empty() || ctx.time - startTime > kSplashSeconds) {
      GameState menu;
      menu.screen = Menu;
      Game::instance().replace(menu);
    }
  }

 private:
  double startTime = -1;  // ctx.time of the first frame
  int framesShown = 0;
};

}  // namespace

std::unique_ptr<Screen> makeSplashScreen() { return std::make_unique<SplashScreen>(); }

}  // namespace ui
