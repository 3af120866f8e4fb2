// The level list: 40 picture cards in a scrolling grid. This is where levels unlock: level 1 is
// always open and every later level opens once the one before it has a solve at any grid. A
// chip on an open card starts (or resumes) that level at that grid; a chip on a locked card
// opens a small dialog that names the level to solve first.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/difficulty.h"
#include "core/levels.h"
#include "i18n/i18n.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/rest.h"
#include "ui/screens/menus_common.h"
#include "ui/widgets.h"

namespace ui {

namespace menus {

int difficultyIndex(int rows, int cols) {
  const auto& grids = core::difficulties();
  for (std::size_t d = 0; d < grids.size(); ++d)
    if (grids[d].rows == rows && grids[d].cols == cols) return static_cast<int>(d);
  return -1;
}

std::vector<LevelEntry> levelEntries(const std::vector<core::Level>& levels,
                                     const std::vector<store::SolveEntry>& history,
                                     const store::SavedPuzzle& slot) {
  // Any solve of a level counts for opening the next one, whatever its grid.
  std::set<std::string> solvedIds;
  for (const store::SolveEntry& s : history) solvedIds.insert(s.imageId);
  const int last = static_cast<int>(core::difficulties().size()) - 1;

  std::vector<LevelEntry> entries;
  entries.reserve(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const core::Level& level = levels[i];
    LevelEntry e;
    e.level = &level;
    e.locked = i > 0 && !solvedIds.count(levels[i - 1].id);
    for (const store::SolveEntry& s : history) {
      if (s.imageId != level.id) continue;
      const int d = difficultyIndex(s.rows, s.cols);
      if (d >= 0) e.solvedDifficulties.insert(d);
    }
    e.inProgress = slot.valid && slot.imageId == level.id;
    e.inProgressDifficulty = e.inProgress ? difficultyIndex(slot.rows, slot.cols) : -1;
    if (e.solvedDifficulties.empty()) {
      e.nextDifficulty = 0;
    } else {
      const int m = *e.solvedDifficulties.rbegin();  // gaps below it are not suggested
      e.nextDifficulty = m < last ? m + 1 : -1;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

ChipState chipState(const LevelEntry& e, int d) {
  if (e.inProgress && e.inProgressDifficulty == d) return ChipState::Current;
  if (e.solvedDifficulties.count(d)) return ChipState::Solved;
  if (e.nextDifficulty == d) return ChipState::Next;
  return ChipState::Normal;
}

Rect chipRect(const CardGrid& g, double x, double y, int d) {
  const double chipW = (g.cellW - 28) / 3;
  return Rect{x + 8 + (d % 3) * (chipW + 6), y + g.thumbH + 8 + (d / 3) * 36, chipW, 30};
}

}  // namespace menus

namespace {

using namespace menus;

class LevelSelectScreen : public Screen {
 public:
  LevelSelectScreen() { rebuild(); }

  void update(Ctx& ctx) override {
    // Its picture changes only with input, a fling (applyScroll asks), a thumbnail still to
    // come and the preparation of a hovered card.
    ctx.allowRest();
    // While the dialog is open the page beneath is drawn but inert: no chip, no back button,
    // no scrolling, no sound; the frame's click is left for the dialog.
    const bool dialogOpen = lockedDialogLevel > 0;
    {
      InertScope inert(ctx, dialogOpen);
      bool back = false;
      const double y0 = screenHeader(ctx, i18n::tr("levels.title"), &back);
      if (!dialogOpen && (back || ctx.in.hasKey(kKeyEscape))) {
        Game::instance().pop();
        return;
      }
      const CardGrid g = cardGrid(ctx.w, ctx.h, y0, static_cast<int>(entries.size()), kLevelBand);
      if (!dialogOpen) applyScroll(ctx, g.viewport, g.contentH, &scroll);
      // Cards scrolled partly under the header are cut at the viewport, for drawing and clicks.
      beginScrollView(ctx, g.viewport);
      int hovered = -1;  // the open card under the pointer
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const Rect card = g.card(static_cast<int>(i), scroll);
        if (!g.visible(card)) continue;
        drawCard(ctx, g, entries[i], card.x, card.y);
        if (!entries[i].locked && ctx.hover(card)) hovered = static_cast<int>(i);
      }
      endScrollView(ctx);
      if (levelThumbsPending()) ctx.requestFrame();  // one thumbnail is painted per frame
      if (Game::instance().top().screen == LevelSelect) prepareHovered(ctx, hovered);
      scrollbar(ctx, g.viewport, g.contentH, scroll);
    }
    if (lockedDialogLevel > 0) {
      const int n = lockedDialogLevel;
      const int result =
          confirmDialog(ctx, i18n::tr("levels.lockedTitle"),
                        i18n::tr("levels.lockedMessage",
                                 {{"prev", std::to_string(n - 1)}, {"level", std::to_string(n)}}),
                        i18n::tr("common.ok"), i18n::tr("common.cancel"));
      // Both buttons only close it: the dialog explains, it offers nothing to start.
      if (result != 0) lockedDialogLevel = 0;
    }
  }

 private:
  void rebuild() {
    entries = levelEntries(core::levels(), store::solves(), store::currentPuzzle());
  }

  void drawCard(Ctx& ctx, const CardGrid& g, const LevelEntry& e, double x, double y) {
    cairo_t* cr = ctx.cr;
    const core::Level& level = *e.level;
    SDL_Texture* thumb =
        levelThumb(level.id, e.solvedDifficulties.empty(), gpuPixels(g.cellW), gpuPixels(g.thumbH));
    if (thumb) gpuBlit(thumb, x, y, g.cellW, g.thumbH, e.locked ? 0.75 : 1.0);
    fillRect(cr, Rect{x, y + g.thumbH, g.cellW, kLevelBand}, kPanel, e.locked ? 0.75 : 1.0);
    if (e.inProgress)
      strokeRoundedRect(cr, Rect{x, y, g.cellW, g.cellH}, 14, 2, kAccent, 1.0);
    else
      strokeRoundedRect(cr, Rect{x, y, g.cellW, g.cellH}, 14, 1,
                        e.solvedDifficulties.empty() ? kBorder : kGreen, 1.0);
    levelBadge(cr, x, y, level.number);
    if (e.locked) {
      fillRect(cr, Rect{x, y, g.cellW, g.thumbH}, 0x000000, 0.6);
      drawLockIcon(cr, x + g.cellW / 2, y + g.thumbH / 2 - 16, 44, kLight, 1.0);
      drawTextCentered(cr, x + g.cellW / 2, y + g.thumbH / 2 + 20, i18n::tr("levels.locked"),
                       textStyle(13, true, kLight));
    }
    const auto& grids = core::difficulties();
    for (int d = 0; d < static_cast<int>(grids.size()); ++d) {
      if (!difficultyChip(ctx, chipRect(g, x, y, d), gridLabel(grids[d].rows, grids[d].cols),
                          chipState(e, d)))
        continue;
      if (e.locked) {
        lockedDialogLevel = level.number;  // the dialog shows at the end of this frame
        continue;
      }
      startLevel(level, grids[d].rows, grids[d].cols);
    }
  }

  // Starts the level at that grid. The saved puzzle survives only when it is this very level
  // and grid (it is resumed); any other one is given up without asking.
  static void startLevel(const core::Level& level, int rows, int cols) {
    const store::SavedPuzzle& slot = store::currentPuzzle();
    if (!(slot.valid && slot.imageId == level.id && slot.rows == rows && slot.cols == cols))
      store::clearPuzzle();
    GameState next;
    next.screen = Playing;
    next.imageId = level.id;
    next.rows = rows;
    next.cols = cols;
    Game::instance().push(next);
  }

  // A player rests the pointer on a card before clicking one of its chips. Its picture is
  // decoded then, in one slow frame while nothing moves, so that the click opens the board at
  // once instead of waiting for the decoder.
  void prepareHovered(Ctx& ctx, int hovered) {
    if (hovered != hoverCard) {
      hoverCard = hovered;
      hoverSince = ctx.time;
      prepared = false;
    }
    if (hovered < 0 || prepared) return;
    if (ctx.time - hoverSince < kPrepareAfterS) {
      ctx.requestFrameAt(justAfter(hoverSince, kPrepareAfterS));  // the pointer may rest here
      return;
    }
    preparePlayingPicture(ctx, entries[hovered].level->id);
    prepared = true;
  }

  static constexpr double kPrepareAfterS = 0.2;  // rest on a card this long first

  std::vector<LevelEntry> entries;
  int hoverCard = -1;     // the open card under the pointer in the last frame, or -1
  double hoverSince = 0;  // ctx.time when the pointer came to it
  bool prepared = false;  // its picture was asked for
  double scroll = 0;
  int lockedDialogLevel = 0;  // number of the locked level whose chip was clicked; 0: closed
};

}  // namespace

std::unique_ptr<Screen> makeLevelSelectScreen() { return std::make_unique<LevelSelectScreen>(); }

}  // namespace ui
