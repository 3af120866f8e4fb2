// A saves document of arbitrary bytes, resumed as the playing screen resumes it: the slot the
// store accepts is built into a puzzle of its level and grid, laid out for a few windows and
// board layouts, and restored, once as read and once on a board of the saved size (so that the
// saved positions are taken). Never crashes, runs out of memory or stalls, and afterwards every
// piece is where a piece may be: a placed one in its cell unturned, every other one turned by a
// quarter-turn step, a loose one inside the loose-piece bounds, and none in a tray that is not
// shown.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/levels.h"
#include "core/puzzle.h"
#include "store/json.h"
#include "store/storage.h"

namespace {

// The playing screen's header with its second row, and the thickness of its tray strips.
constexpr double kHeaderH = 96;
constexpr double kTrayDepth = 112;

struct Window {
  double w, h;
};

// The default window, the smallest one and a portrait one.
constexpr Window kWindows[] = {{1280, 800}, {800, 560}, {700, 1000}};
constexpr store::BoardLayout kLayouts[] = {store::BoardLayout::Scatter, store::BoardLayout::Tray,
                                           store::BoardLayout::ScrollTray};

bool inBounds(const core::Puzzle& puzzle, const core::Piece& p) {
  if (p.placed) {
    double tx = 0, ty = 0;
    puzzle.targetOf(p, &tx, &ty);
    return p.x == tx && p.y == ty && p.rotation == 0 && !p.inTray;
  }
  if (p.rotation < 0 || p.rotation >= 360 || p.rotation % 90 != 0) return false;
  // A piece in the tray is drawn in its strip, not at its position; it only needs one to have.
  if (p.inTray)
    return puzzle.layoutMode == store::BoardLayout::ScrollTray && std::isfinite(p.x) &&
           std::isfinite(p.y);
  return p.x >= puzzle.looseMinX && p.x <= puzzle.looseMaxX && p.y >= puzzle.looseMinY &&
         p.y <= puzzle.looseMaxY;
}

// The playing screen's first frame: layout, restore, the tray filled in its layout. The rotation
// setting in force is taken to be the one the slot was saved for, so the saved turns stand
// instead of fresh start rotations.
void resume(const store::SavedPuzzle& slot, const Window& win, store::BoardLayout layout) {
  core::Puzzle puzzle(slot.imageId, slot.rows, slot.cols);
  puzzle.layout(win.w, win.h, kHeaderH, layout, kTrayDepth);
  const bool landscape = win.w > win.h;
  if (!puzzle.restore(slot, landscape)) __builtin_trap();  // the slot names this very puzzle
  if (puzzle.elapsedMs != slot.elapsedMs) __builtin_trap();
  if (layout == store::BoardLayout::ScrollTray) puzzle.fillTray();
  if (puzzle.pieces.size() !=
      static_cast<std::size_t>(slot.rows) * static_cast<std::size_t>(slot.cols))
    __builtin_trap();
  for (const core::Piece& p : puzzle.pieces)
    if (!inBounds(puzzle, p)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  store::SavedPuzzle slot;
  std::vector<store::SolveEntry> history;
  store::detail::savesFromJson(js::parse(input), &slot, &history);
  // The playing screen leaves at once for a level that does not exist.
  if (!slot.valid || !core::levelById(slot.imageId)) return 0;

  for (const Window& win : kWindows) {
    for (store::BoardLayout layout : kLayouts) {
      resume(slot, win, layout);
      // The same window the puzzle was saved in: the board has the saved size, so positions
      // come back, shifted by however far the board moved.
      core::Puzzle probe(slot.imageId, slot.rows, slot.cols);
      probe.computeZones(win.w, win.h, kHeaderH, layout, kTrayDepth);
      store::SavedPuzzle same = slot;
      same.boardW = probe.boardW;
      same.boardH = probe.boardH;
      same.landscape = win.w > win.h;
      resume(same, win, layout);
    }
  }
  return 0;
}
