// The life of one game on the playing screen: the first frame (demo placement and resume),
// the play time, saving, the reshuffle and restart confirmations and the solve up to the
// hand-over to the solved screen.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "i18n/i18n.h"
#include "platform/audio.h"
#include "store/storage.h"
#include "ui/rest.h"
#include "ui/screens/playing_screen.h"
#include "ui/widgets.h"

namespace ui::playing {

int64_t playTimeStep(double seconds, double* carryMs) {
  // A clock that stood still or went back adds nothing; a long gap (drawing suspended) counts.
  if (!(seconds > 0)) return 0;
  double total = *carryMs + seconds * 1000.0;
  // The tiny tolerance keeps a sum such as 16.666… + 16.666… + 16.666… from landing just
  // below a whole millisecond because of rounding in the last bit.
  const double whole = std::floor(total + 1e-7);
  *carryMs = total - whole;
  return static_cast<int64_t>(whole);
}

double nextClockSecond(double now, int64_t elapsedMs, double carryMs) {
  const int64_t nextMs = (elapsedMs / 1000 + 1) * 1000;
  return now + (static_cast<double>(nextMs - elapsedMs) - carryMs) / 1000.0;
}

int demoPercent(const char* value) {
  if (!value) return 0;
  errno = 0;
  char* end = nullptr;
  const long p = std::strtol(value, &end, 10);
  if (end == value || errno == ERANGE) return p > 0 && errno == ERANGE ? 100 : 0;
  if (p <= 0) return 0;
  return p > 99 ? 100 : static_cast<int>(p);
}

void PlayingScreen::firstFrame(Ctx& ctx, store::Settings& s) {
  started = true;
  // Demo placement: the first pieces in row-major order are snapped into place, before any
  // saved state is applied.
  if (const char* demo = std::getenv("MERVATIL_DEMO")) {
    const int count = puzzle.rows * puzzle.cols * demoPercent(demo) / 100;
    for (int i = 0; i < count && i < static_cast<int>(puzzle.pieces.size()); ++i) {
      core::Piece& p = puzzle.pieces[i];
      puzzle.targetOf(p, &p.x, &p.y);
      p.rotation = 0;
      p.inTray = false;
      puzzle.drop(p, s.boardLayout);
    }
  }
  const store::SavedPuzzle& saved = store::currentPuzzle();
  const bool resumed = puzzle.restore(saved, core::isLandscape(ctx.w, ctx.h));
  // A fresh game draws its start rotations; a resumed one keeps its own unless the rotation
  // setting changed since it was saved.
  if (!resumed || saved.rotationMode != s.rotationMode) puzzle.applyRotationMode(s.rotationMode);
  if (s.boardLayout == store::BoardLayout::ScrollTray) puzzle.fillTray();
  clocks.lastTime = ctx.time;
}

bool PlayingScreen::stepPlayTime(Ctx& ctx) {
  // Solved is taken before any input of this frame. A solve sequence ends when the puzzle
  // stops being solved (a restart during it), so an unsolved puzzle is never handed to the
  // solved screen.
  solvedAtStart = solved();
  if (clocks.solveTime >= 0 && !solvedAtStart) clocks.solveTime = -1;
  if (solvedAtStart || dialog != kNoDialog) {
    clocks.lastTime = ctx.time;
    return false;
  }
  puzzle.elapsedMs += playTimeStep(ctx.time - clocks.lastTime, &clocks.timeCarryMs);
  clocks.lastTime = ctx.time;
  // The header shows whole seconds: its text changes when the next one is reached.
  ctx.requestFrameAt(nextClockSecond(ctx.time, puzzle.elapsedMs, clocks.timeCarryMs));
  return true;
}

bool PlayingScreen::followSolve(Ctx& ctx) {
  // The first solved frame: sound, record, clear.
  if (solvedAtStart && clocks.solveTime < 0 && solved()) startSolve(ctx.time);
  if (clocks.solveTime < 0) return true;
  // Until the hand-over every frame of the glow, the picture's fade and the flash is asked
  // for, and after them the frame of the hand-over.
  const double e = ctx.time - clocks.solveTime;
  if (e < kSolveEffectsEnd) ctx.requestFrame();
  ctx.requestFrameAt(justAfter(clocks.solveTime, kSolvedHandOver));
  if (e <= kSolvedHandOver) return true;
  GameState next;
  next.screen = Solved;
  next.imageId = imageId;
  next.rows = puzzle.rows;
  next.cols = puzzle.cols;
  next.elapsedMs = puzzle.elapsedMs;
  Game::instance().replace(next);
  leaving = true;
  return false;
}

void PlayingScreen::autosave(Ctx& ctx) {
  // At most every 0.4 s while there are unsaved moves; a failed write keeps them unsaved, so
  // the next interval tries again.
  if (dirty && ctx.time - clocks.lastSave > kAutosaveInterval && !solvedAtStart) {
    save(core::isLandscape(ctx.w, ctx.h));
    clocks.lastSave = ctx.time;
  }
  // Moves still unsaved are saved in the first frame the interval allows, resting or not.
  if (dirty && !solved()) ctx.requestFrameAt(justAfter(clocks.lastSave, kAutosaveInterval));
}

bool PlayingScreen::save(bool landscape) {
  savedLandscape = landscape;
  store::SavedPuzzle sp = puzzle.snapshot(landscape);
  sp.rotationMode = store::settings().rotationMode;
  if (!store::savePuzzle(sp)) return false;  // still unsaved: the next autosave tries again
  dirty = false;
  return true;
}

PlayingScreen::~PlayingScreen() {
  // No frame context here: the orientation of the last save stands in for the window's.
  if (dirty && !solved()) save(savedLandscape);
}

void PlayingScreen::leaveToMenu(Ctx& ctx) {
  if (dirty && !solved()) save(core::isLandscape(ctx.w, ctx.h));
  GameState menu;
  menu.screen = Menu;
  Game::instance().resetTo(menu);
  leaving = true;
}

void PlayingScreen::startSolve(double now) {
  clocks.solveTime = now;
  audio::play(audio::Sfx::Success);
  store::recordSolve(imageId, puzzle.rows, puzzle.cols, puzzle.elapsedMs);
  store::clearPuzzle();
  dirty = false;
}

void PlayingScreen::runDialog(Ctx& ctx, store::Settings& s) {
  const bool reshuffle = dialog == kReshuffle;
  const int r = confirmDialog(
      ctx, i18n::tr(reshuffle ? "playing.confirmShuffleTitle" : "playing.confirmRestartTitle"),
      i18n::tr(reshuffle ? "playing.confirmShuffleMessage" : "playing.confirmRestartMessage"),
      i18n::tr("common.ok"), i18n::tr("common.cancel"));
  if (r == 1 && reshuffle) {
    puzzle.scatter(7);
    puzzle.applyRotationMode(s.rotationMode);
    if (s.boardLayout == store::BoardLayout::ScrollTray) puzzle.fillTray();
    dirty = true;
  } else if (r == 1) {
    // A solve that was seen but not yet recorded is recorded as it stood; the restarted
    // puzzle itself ends any solve sequence, so it never reaches the solved screen.
    if (solved() && clocks.solveTime < 0) startSolve(ctx.time);
    clocks.solveTime = -1;
    puzzle.restart();
    puzzle.applyRotationMode(s.rotationMode);
    store::clearPuzzle();
    clocks.timeCarryMs = 0;
    letGo();
    endStripPress();
    dirty = true;
  }
  if (r != 0) dialog = kNoDialog;
}

}  // namespace ui::playing
