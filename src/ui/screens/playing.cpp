// The playing screen: the factory and the order of one frame. The steps themselves live in
// the files of their jobs: playing_board.cpp (board, pieces, header, hint, solve effects),
// playing_input.cpp (board input), playing_tray.cpp (tray strips), playing_save.cpp (first
// frame, play time, saving, dialogs, solve). Each of them alone writes its own part of the
// screen's record (see playing_screen.h); the frame only calls them in order.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/difficulty.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/screens/playing_screen.h"
#include "ui/widgets.h"

namespace ui {
namespace playing {

double headerHeight(bool showSecondRow) { return showSecondRow ? kHeaderH2 : kHeaderH; }

PlayingScreen::PlayingScreen(const std::string& id, int rows, int cols)
    : puzzle(id, rows, cols), imageId(id) {}

cairo_surface_t* boardPicture(const core::Puzzle& puzzle) {
  return boardImage(puzzle.imageId, gpuPixels(puzzle.boardW), gpuPixels(puzzle.boardH));
}

bool PlayingScreen::solved() const {
  const int n = puzzle.rows * puzzle.cols;
  return n > 0 && puzzle.placedCount() == n;
}

void PlayingScreen::update(Ctx& ctx) {
  if (leaving) return;  // the menu or the solved screen is built at the start of the next frame
  store::Settings& s = store::settings();
  // Every moment at which this screen's picture changes is announced below or by the steps
  // that animate (pan and strip inertia, the rotate hint, the solve effects).
  ctx.allowRest();

  // A level that does not exist: forget its save and go back to the menu.
  const core::Level* level = core::levelById(imageId);
  if (!level) {
    store::clearPuzzle();
    GameState menu;
    menu.screen = Menu;
    Game::instance().resetTo(menu);
    leaving = true;
    return;
  }

  // The layout of this window comes first: the first frame restores the pieces onto it.
  puzzle.layout(ctx.w, ctx.h, headerHeight(s.showSecondRow), s.boardLayout, kTrayDepth);
  placeStrips(ctx, s);
  if (!started) firstFrame(ctx, s);

  // The board takes input only while the puzzle is unsolved and no confirmation is open, and
  // before anything is drawn, so a dragged piece is drawn where the pointer is in this frame.
  if (stepPlayTime(ctx)) {
    handleInput(ctx, s);
    if (leaving) return;
  }
  placeStrips(ctx, s);  // a handle press may just have collapsed or opened one

  {
    // While a confirmation is open the page is drawn but inert.
    InertScope inert(ctx, dialog != kNoDialog);
    drawBoardFrame(s);
    cairo_surface_t* picture = boardPicture(puzzle);
    drawPieces(s, picture);
    drawSolveFade(ctx, picture);
    if (s.boardLayout == store::BoardLayout::ScrollTray) drawStrips(ctx, s, picture);
    if (!drawHeader(ctx, s, *level)) return;
    drawRotateHint(ctx, s);
    drawSolveGlow(ctx);
  }
  if (dialog != kNoDialog) runDialog(ctx, s);

  if (!followSolve(ctx)) return;  // handed over to the solved screen: nothing is saved now
  autosave(ctx);
}

}  // namespace playing

std::unique_ptr<Screen> makePlayingScreen(const std::string& imageId, int rows, int cols) {
  return std::make_unique<playing::PlayingScreen>(imageId, rows, cols);
}

void preparePlayingPicture(const Ctx& ctx, const std::string& imageId) {
  if (!core::levelById(imageId)) return;
  const store::Settings& s = store::settings();
  // The board's place depends on the window, the header and the layout, not on the grid.
  const core::DifficultyDef& d = core::difficulties().front();
  core::Puzzle puzzle(imageId, d.rows, d.cols);
  puzzle.computeZones(ctx.w, ctx.h, playing::headerHeight(s.showSecondRow), s.boardLayout,
                      playing::kTrayDepth);
  playing::boardPicture(puzzle);
}

}  // namespace ui
