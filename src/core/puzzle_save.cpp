// Snapshot of the puzzle in play into the saved-puzzle record, and its restore.
#include <algorithm>
#include <cmath>

#include "core/puzzle.h"

namespace core {
namespace {

constexpr double kSameBoardPx = 0.5;

// Into 0..359 and onto a quarter turn: a piece turned by anything else could never come back
// to 0 and snap, and the puzzle could not be finished.
int savedRotation(int r) {
  r = (r % 360 + 360) % 360;
  return r - r % 90;
}

double clampTo(double v, double lo, double hi) { return v < lo ? lo : std::min(v, hi); }

}  // namespace

store::SavedPuzzle Puzzle::snapshot(bool landscape) const {
  store::SavedPuzzle s;
  s.valid = true;
  s.imageId = imageId;
  s.rows = rows;
  s.cols = cols;
  s.boardW = boardW;
  s.boardH = boardH;
  s.boardX = boardX;
  s.boardY = boardY;
  s.landscape = landscape;
  s.pieces.reserve(pieces.size());
  for (const Piece& p : pieces) {
    store::SavedPiece sp;
    sp.id = p.id;
    sp.x = p.x;
    sp.y = p.y;
    sp.placed = p.placed;
    sp.rotation = p.placed ? 0 : p.rotation;
    sp.inTray = p.placed ? false : p.inTray;
    s.pieces.push_back(sp);
  }
  s.elapsedMs = elapsedMs;
  s.savedAt = 0;
  s.rotationMode = store::RotationMode::Off;
  return s;
}

bool Puzzle::restore(const store::SavedPuzzle& saved, bool landscape) {
  if (!saved.valid || saved.imageId != imageId || saved.rows != rows || saved.cols != cols)
    return false;
  // Positions are layout space: they mean the same only on a board of the same size and
  // orientation. A board that merely moved shifts them along.
  const bool sameBoard = std::fabs(saved.boardW - boardW) < kSameBoardPx &&
                         std::fabs(saved.boardH - boardH) < kSameBoardPx &&
                         saved.landscape == landscape;
  // Only the ScrollTray layout shows the tray; anywhere else a piece left in it would be
  // neither drawn nor hittable and the puzzle could not be finished.
  const bool trayShown = layoutMode == store::BoardLayout::ScrollTray;
  elapsedMs = saved.elapsedMs;

  for (const store::SavedPiece& sp : saved.pieces) {
    auto it =
        std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.id == sp.id; });
    if (it == pieces.end()) continue;
    Piece& p = *it;
    p.placed = sp.placed;
    if (p.placed) {
      p.inTray = false;
      p.rotation = 0;
      targetOf(p, &p.x, &p.y);
      continue;
    }
    p.rotation = savedRotation(sp.rotation);
    // A tray piece brought back where no tray is shown keeps the position the first
    // layout's scatter gave it: its saved spot is not a place on the board.
    const bool outOfHiddenTray = sp.inTray && !trayShown;
    p.inTray = sp.inTray && trayShown;
    if (!sameBoard || outOfHiddenTray) continue;
    const double x = sp.x + (boardX - saved.boardX);
    const double y = sp.y + (boardY - saved.boardY);
    if (std::isfinite(x) && std::isfinite(y)) {  // a damaged number keeps the scatter position
      p.x = clampTo(x, looseMinX, looseMaxX);
      p.y = clampTo(y, looseMinY, looseMaxY);
    }
  }
  return true;
}

}  // namespace core
