// The menu: the wavy title over the drifting pieces and the column of buttons that leads to
// every other area. It keeps no state: Continue and the new-puzzle choice are read from the
// store in every frame, so a puzzle cleared elsewhere takes its button away at once.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "core/difficulty.h"
#include "core/levels.h"
#include "i18n/i18n.h"
#include "platform/version.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/background.h"
#include "ui/draw.h"
#include "ui/screens/menus_common.h"
#include "ui/widgets.h"

namespace ui {

namespace menus {

MenuLayout menuLayout(double w, double h, bool withContinue) {
  const bool compact = isCompact(w, h);
  MenuLayout l;
  l.titleSize = titleSize(w, compact ? 36.0 : 56.0);
  l.titleY = std::min(compact ? 90.0 : 150.0, 0.2 * h) + l.titleSize / 2;
  l.taglineSize = taglineSize(compact);
  l.taglineY = l.titleY + 0.85 * l.titleSize;
  l.bw = std::min(w / 2, 320.0);
  l.bh = compact ? 44 : 52;
  l.x = (w - l.bw) / 2;
  l.step = l.bh + 12;
  l.buttons = withContinue ? 7 : 6;
  // The column is placed as if it had one button and one gap fewer than it draws, so the
  // last button may reach further down (towards the footer) than the centring suggests.
  const double placed = withContinue ? 6 * l.bh + 60 : 5 * l.bh + 48;
  l.y = std::min(h - placed - 60, std::max((h - placed) / 2 + 30, l.titleY + l.titleSize + 40));
  // In a low window with Continue the column reaches down to the footer; the footer then
  // gives way rather than print over the Quit button.
  const Rect last = l.button(l.buttons - 1);
  l.footer = last.y + last.h <= h - kFooterH;
  return l;
}

Rect MenuLayout::button(int i) const { return Rect{x, y + i * step, bw, bh}; }

bool continueOffered(const store::SavedPuzzle& slot) {
  return slot.valid && core::levelById(slot.imageId) != nullptr;
}

const core::Level* newPuzzleLevel(const std::vector<core::Level>& levels,
                                  const std::vector<store::SolveEntry>& history) {
  if (levels.empty()) return nullptr;
  std::set<std::string> solved;
  for (const store::SolveEntry& s : history) solved.insert(s.imageId);
  for (const core::Level& l : levels)
    if (!solved.count(l.id)) return &l;
  return &levels.front();
}

}  // namespace menus

namespace {

using namespace menus;

GameState entry(int screen) {
  GameState s;
  s.screen = screen;
  return s;
}

GameState playing(const std::string& imageId, int rows, int cols) {
  GameState s = entry(Playing);
  s.imageId = imageId;
  s.rows = rows;
  s.cols = cols;
  return s;
}

// New Puzzle: the first level without any solve, at the stored difficulty. Whatever puzzle
// was in progress is given up without asking.
void startNewPuzzle() {
  const core::Level* level = newPuzzleLevel(core::levels(), store::solves());
  if (!level) return;
  const core::DifficultyDef& d = core::difficultyAt(store::settings().difficulty);
  store::clearPuzzle();
  Game::instance().push(playing(level->id, d.rows, d.cols));
}

class MenuScreen : public Screen {
 public:
  void update(Ctx& ctx) override {
    backgroundPiecesUpdate(ctx);
    const store::SavedPuzzle& slot = store::currentPuzzle();
    const bool withContinue = continueOffered(slot);
    const MenuLayout l = menuLayout(ctx.w, ctx.h, withContinue);
    wavyTitle(ctx, ctx.w / 2, l.titleY, platform::kProductTitle, l.titleSize);
    drawTextCentered(ctx.cr, ctx.w / 2, l.taglineY, i18n::tr("app.tagline"),
                     textStyle(l.taglineSize, false, kMuted, Align::Centre, ctx.w - kTitleRoom));

    Game& game = Game::instance();
    int i = 0;
    // A clicked button ends the frame: nothing below it is drawn.
    if (withContinue) {
      if (menuButton(ctx, l.button(i++), i18n::tr("menu.continue"), true)) {
        game.push(playing(slot.imageId, slot.rows, slot.cols));
        return;
      }
    }
    if (menuButton(ctx, l.button(i++), i18n::tr("menu.levelSelect"), !withContinue)) {
      game.push(entry(LevelSelect));
      return;
    }
    if (menuButton(ctx, l.button(i++), i18n::tr("menu.newPuzzle"), false)) {
      startNewPuzzle();
      return;
    }
    if (menuButton(ctx, l.button(i++), i18n::tr("menu.gallery"), false)) {
      game.push(entry(Gallery));
      return;
    }
    if (menuButton(ctx, l.button(i++), i18n::tr("menu.settings"), false)) {
      game.push(entry(Settings));
      return;
    }
    if (menuButton(ctx, l.button(i++), i18n::tr("menu.about"), false)) {
      game.push(entry(About));
      return;
    }
    if (menuButton(ctx, l.button(i++), i18n::tr("menu.quit"), false)) {
      ctx.quit = true;
      return;
    }
    if (l.footer) footer(ctx, ctx.h);
    if (ctx.in.hasKey(kKeyEscape)) ctx.quit = true;
  }
};

}  // namespace

std::unique_ptr<Screen> makeMenuScreen() { return std::make_unique<MenuScreen>(); }

}  // namespace ui
