/*
 * Fixtures that put the process-wide screen stack and store into a known state before a test draws
 * its frames.
 */
#include "menus_support.h"

namespace mtest {

ui::GameState state(int screen, const std::string& imageId, int rows, int cols,
                    long long elapsedMs) {
  ui::GameState s;
  s.screen = screen;
  s.imageId = imageId;
  s.rows = rows;
  s.cols = cols;
  s.elapsedMs = elapsedMs;
  return s;
}

void saveSlot(const std::string& imageId, int rows, int cols) {
  store::SavedPuzzle p;
  p.imageId = imageId;
  p.rows = rows;
  p.cols = cols;
  // The same single piece goes in whatever rows and cols say; its other fields keep their
  // defaults.
  store::SavedPiece piece;
  piece.id = "0_0";
  p.pieces.push_back(piece);
  store::savePuzzle(p);
}

Rig::Rig(int w, int h) : uitest::FrameRig(w, h, uitest::Gpu::Software) {
  uitest::useSourceAssets();
  store::init();
}

void Rig::stack(std::initializer_list<ui::GameState> entries) {
  ui::Game& game = ui::Game::instance();
  // For {a, b, c} this runs resetTo(a), push(b), push(c), leaving c on top; an empty list calls
  // neither, so the stack stays as it was.
  bool first = true;
  for (const ui::GameState& s : entries) {
    if (first)
      game.resetTo(s);
    else
      game.push(s);
    first = false;
  }
}

}  // namespace mtest
