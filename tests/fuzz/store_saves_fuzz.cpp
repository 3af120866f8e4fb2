// Loading a saves document of arbitrary bytes: never crashes; a slot it yields is a grid of the
// difficulty table and a level of the level table with no more pieces than cells; whatever slot
// and history it yields are written and read back unchanged; and trimming the history never
// loses a level and grid that was in it.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/difficulty.h"
#include "core/levels.h"
#include "store/json.h"
#include "store/storage.h"

namespace {

bool tableGrid(int32_t rows, int32_t cols) {
  for (const core::DifficultyDef& d : core::difficulties())
    if (d.rows == rows && d.cols == cols) return true;
  return false;
}

bool samePiece(const store::SavedPiece& a, const store::SavedPiece& b) {
  return a.id == b.id && a.x == b.x && a.y == b.y && a.placed == b.placed &&
         a.rotation == b.rotation && a.inTray == b.inTray;
}

bool sameSlot(const store::SavedPuzzle& a, const store::SavedPuzzle& b) {
  if (a.valid != b.valid || a.imageId != b.imageId || a.rows != b.rows || a.cols != b.cols ||
      a.boardW != b.boardW || a.boardH != b.boardH || a.boardX != b.boardX ||
      a.boardY != b.boardY || a.landscape != b.landscape || a.elapsedMs != b.elapsedMs ||
      a.savedAt != b.savedAt || a.rotationMode != b.rotationMode ||
      a.pieces.size() != b.pieces.size())
    return false;
  for (std::size_t i = 0; i < a.pieces.size(); ++i)
    if (!samePiece(a.pieces[i], b.pieces[i])) return false;
  return true;
}

bool sameSolve(const store::SolveEntry& a, const store::SolveEntry& b) {
  return a.id == b.id && a.imageId == b.imageId && a.rows == b.rows && a.cols == b.cols &&
         a.elapsedMs == b.elapsedMs && a.solvedAt == b.solvedAt;
}

using Pairs = std::set<std::tuple<std::string, int32_t, int32_t>>;

Pairs pairsOf(const std::vector<store::SolveEntry>& h) {
  Pairs p;
  for (const store::SolveEntry& s : h) p.emplace(s.imageId, s.rows, s.cols);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  store::SavedPuzzle slot;
  std::vector<store::SolveEntry> history;
  store::detail::savesFromJson(js::parse(input), &slot, &history);
  if (slot.valid &&
      (!tableGrid(slot.rows, slot.cols) || !core::levelById(slot.imageId) || slot.pieces.empty() ||
       slot.pieces.size() > static_cast<std::size_t>(slot.rows * slot.cols)))
    __builtin_trap();
  for (const store::SolveEntry& s : history)
    if (s.imageId.empty()) __builtin_trap();

  const std::string text = store::detail::savesToJson(slot, history).dump();
  store::SavedPuzzle slot2;
  std::vector<store::SolveEntry> history2;
  store::detail::savesFromJson(js::parse(text), &slot2, &history2);
  if (!sameSlot(slot, slot2) || history.size() != history2.size()) __builtin_trap();
  for (std::size_t i = 0; i < history.size(); ++i)
    if (!sameSolve(history[i], history2[i])) __builtin_trap();

  const Pairs before = pairsOf(history);
  store::detail::trimHistory(&history2);
  if (pairsOf(history2) != before) __builtin_trap();
  if (history2.size() > store::kHistoryCap + before.size()) __builtin_trap();
  return 0;
}
