// The gallery: the solve history as a scrolling grid of cards, newest first, each with the
// sharp picture, the grid, the solve time and the date. A card opens its finished picture again
// on the solved screen. The list is copied from the store when the screen is built.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/levels.h"
#include "i18n/i18n.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/screens/menus_common.h"
#include "ui/widgets.h"

namespace ui {

namespace menus {

std::vector<store::SolveEntry> galleryEntries(const std::vector<store::SolveEntry>& history) {
  std::vector<store::SolveEntry> out;
  for (const store::SolveEntry& s : history)
    if (core::levelById(s.imageId))
      out.push_back(s);  // a solve of a level we no longer ship is left out
  return out;
}

std::string galleryInfoLine(int rows, int cols, long long elapsedMs) {
  // The five spaces after the dot leave room for the clock icon drawn over the line.
  return gridLabel(rows, cols) + "  \u00B7     " + formatTime(elapsedMs);
}

}  // namespace menus

namespace {

using namespace menus;

// The clock sits over the gap after the dot, 52 % of the way along the line.
constexpr double kClockAlong = 0.52;

class GalleryScreen : public Screen {
 public:
  GalleryScreen() : entries(galleryEntries(store::solves())) {}

  void update(Ctx& ctx) override {
    ctx.allowRest();  // it changes with input, a fling and thumbnails still to come
    bool back = false;
    const double y0 = screenHeader(ctx, i18n::tr("gallery.title"), &back);
    if (back || ctx.in.hasKey(kKeyEscape)) {
      Game::instance().pop();
      return;
    }
    if (entries.empty()) {
      drawTextCentered(ctx.cr, ctx.w / 2, ctx.h / 2, i18n::tr("gallery.empty"),
                       textStyle(16, false, kMuted));
      return;
    }
    const CardGrid g = cardGrid(ctx.w, ctx.h, y0, static_cast<int>(entries.size()), kGalleryBand);
    applyScroll(ctx, g.viewport, g.contentH, &scroll);
    beginScrollView(ctx, g.viewport);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Rect card = g.card(static_cast<int>(i), scroll);
      if (!g.visible(card)) continue;
      const core::Level* level = core::levelById(entries[i].imageId);
      if (!level) continue;
      drawCard(ctx, g, entries[i], *level, card);
    }
    endScrollView(ctx);
    if (levelThumbsPending()) ctx.requestFrame();  // one thumbnail is painted per frame
    scrollbar(ctx, g.viewport, g.contentH, scroll);
  }

 private:
  void drawCard(Ctx& ctx, const CardGrid& g, const store::SolveEntry& e, const core::Level& level,
                const Rect& card) {
    cairo_t* cr = ctx.cr;
    const double x = card.x, y = card.y, cx = x + g.cellW / 2;
    SDL_Texture* thumb = levelThumb(e.imageId, false, gpuPixels(g.cellW), gpuPixels(g.thumbH));
    if (thumb) gpuBlit(thumb, x, y, g.cellW, g.thumbH, ctx.hover(card) ? 0.85 : 1.0);
    fillRect(cr, Rect{x, y + g.thumbH, g.cellW, kGalleryBand}, kPanel, 1.0);
    strokeRoundedRect(cr, card, 14, 1, kGreen, 1.0);
    levelBadge(cr, x, y, level.number);

    const std::string info = galleryInfoLine(e.rows, e.cols, e.elapsedMs);
    const TextStyle infoStyle = textStyle(13, true, kAccent);
    double tw = 0, th = 0;
    measureText(cr, info, infoStyle, &tw, &th);
    drawTextCentered(cr, cx, y + g.thumbH + 18, info, infoStyle);
    drawClockIcon(cr, (cx - tw / 2) + kClockAlong * tw, y + g.thumbH + 18, 14, kAccent, 1.0);
    drawTextCentered(cr, cx, y + g.thumbH + 38, formatDateTime(e.solvedAt),
                     textStyle(11, false, kMuted));

    if (ctx.takeClick(card)) {
      GameState next;
      next.screen = Solved;
      next.imageId = e.imageId;
      next.rows = e.rows;
      next.cols = e.cols;
      next.elapsedMs = e.elapsedMs;
      Game::instance().push(next);
    }
  }

  std::vector<store::SolveEntry> entries;
  double scroll = 0;
};

}  // namespace

std::unique_ptr<Screen> makeGalleryScreen() { return std::make_unique<GalleryScreen>(); }

}  // namespace ui
