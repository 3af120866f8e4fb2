// The playing screen: the factory and the order of one frame. The steps themselves live in
// the files of their jobs: playing_board.cpp (board, pieces, header, hint, solve effects),
// playing_input.cpp (board input), playing_tray.cpp (tray strips), playing_save.cpp (first
// frame, play time, saving, dialogs, solve).
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/difficulty.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/rest.h"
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

  // 1. A level that does not exist: forget its save and go back to the menu.
  const core::Level* level = core::levelById(imageId);
  if (!level) {
    store::clearPuzzle();
    GameState menu;
    menu.screen = Menu;
    Game::instance().resetTo(menu);
    leaving = true;
    return;
  }

  // 2.-3. Layout for this window; a turn of the window opens both strips again.
  puzzle.layout(ctx.w, ctx.h, headerHeight(s.showSecondRow), s.boardLayout, kTrayDepth);
  placeStrips(ctx, s);
  const bool scrollTray = s.boardLayout == store::BoardLayout::ScrollTray;

  // 4. First frame: demo placement, resume, rotations, tray.
  if (!started) firstFrame(ctx, s);

  // 5. Solved test, play time and input. A solve sequence ends when the puzzle stops being
  // solved (a restart during it), so an unsolved puzzle is never handed to the solved screen.
  solvedAtStart = solved();
  if (solveTime >= 0 && !solvedAtStart) solveTime = -1;
  if (solvedAtStart || dialog != kNoDialog) {
    lastTime = ctx.time;
  } else {
    puzzle.elapsedMs += playTimeStep(ctx.time - lastTime, &timeCarryMs);
    lastTime = ctx.time;
    // The header shows whole seconds: its text changes when the next one is reached.
    ctx.requestFrameAt(nextClockSecond(ctx.time, puzzle.elapsedMs, timeCarryMs));
    handleInput(ctx, s);
    if (leaving) return;
  }
  placeStrips(ctx, s);  // a handle press may just have collapsed or opened one

  {
    // While a confirmation is open the page is drawn but inert.
    InertScope inert(ctx, dialog != kNoDialog);
    drawBoardFrame(s);  // 6.
    // 7. The picture pieces are cut from, at the board's pixel size.
    cairo_surface_t* picture = boardPicture(puzzle);
    drawPieces(s, picture);                  // 8.
    drawSolveFade(picture);                  // 9.
    if (scrollTray) drawStrips(ctx, s, picture);  // 10.
    if (!drawHeader(ctx, s, *level)) return;      // 11.
    drawRotateHint(ctx, s);                  // 12.
    clock = ctx.time;                        // 13.
    drawSolveGlow(ctx);                      // 14.
  }
  if (dialog != kNoDialog) runDialog(ctx, s);  // 15.

  // 16. The first solved frame: sound, record, clear.
  if (solvedAtStart && solveTime < 0 && solved()) startSolve(ctx.time);

  // 17. Hand-over to the solved screen. Until then every frame of the glow, the picture's
  // fade and the flash is asked for, and after them the frame of the hand-over.
  if (solveTime >= 0) {
    if (ctx.time - solveTime < kSolveEffectsEnd) ctx.requestFrame();
    ctx.requestFrameAt(justAfter(solveTime, kSolvedHandOver));
  }
  if (solveTime >= 0 && ctx.time - solveTime > kSolvedHandOver) {
    GameState next;
    next.screen = Solved;
    next.imageId = imageId;
    next.rows = puzzle.rows;
    next.cols = puzzle.cols;
    next.elapsedMs = puzzle.elapsedMs;
    Game::instance().replace(next);
    leaving = true;
    return;
  }

  // 18. Autosave: at most every 0.4 s while there are unsaved moves; a failed write keeps
  // them unsaved, so the next interval tries again.
  if (dirty && ctx.time - lastSave > kAutosaveInterval && !solvedAtStart) {
    save(core::isLandscape(ctx.w, ctx.h));
    lastSave = ctx.time;
  }
  // Moves still unsaved are saved in the first frame the interval allows, resting or not.
  if (dirty && !solved()) ctx.requestFrameAt(justAfter(lastSave, kAutosaveInterval));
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
  puzzle.computeZones(ctx.w, ctx.h, playing::headerHeight(s.showSecondRow), s.boardLayout, playing::kTrayDepth);
  playing::boardPicture(puzzle);
}

}  // namespace ui
