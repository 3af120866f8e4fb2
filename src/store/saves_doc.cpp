// The saves document: the puzzle slot and the solve history of "saves.dat", and the trimming
// of the history.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

#include "core/difficulty.h"
#include "core/levels.h"
#include "store/enum_names.h"
#include "store/json.h"
#include "store/storage.h"

namespace store::detail {
namespace {

js::Value text(const std::string& s) { return js::stringValue(s); }
js::Value flag(bool b) { return js::boolValue(b); }
js::Value number(double d) { return js::numberValue(d); }

js::Value object() { return js::objectValue(); }

// Members are added in key order, so the hint makes each insertion constant time; the frame
// waits for every autosave.
void put(js::Value& obj, const char* key, js::Value v) {
  obj.object.emplace_hint(obj.object.end(), key, std::move(v));
}

std::string stringOr(const js::Value& v) {
  return v.type == js::Value::String ? v.string : std::string();
}

bool boolOr(const js::Value& v) { return v.type == js::Value::Bool && v.boolean; }

// Positions and board sizes; a non-finite number would poison the layout, so it counts as none.
double numberOr(const js::Value& v) {
  return v.type == js::Value::Number && std::isfinite(v.number) ? v.number : 0.0;
}

// Times in milliseconds, fraction dropped. NaN, infinities and magnitudes beyond 64 bits have no
// integer to convert to (the cast would be undefined), so they count as missing.
int64_t millisOr(const js::Value& v) {
  if (v.type != js::Value::Number) return 0;
  const double t = std::trunc(v.number);
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) return 0;
  return static_cast<int64_t>(t);
}

js::Value slotToJson(const SavedPuzzle& p) {
  js::Value pieces;
  pieces.type = js::Value::Array;
  pieces.array.reserve(p.pieces.size());
  for (const SavedPiece& sp : p.pieces) {
    js::Value e = object();
    put(e, "id", text(sp.id));
    put(e, "inTray", flag(sp.inTray));
    put(e, "placed", flag(sp.placed));
    put(e, "rotation", number(sp.rotation));
    put(e, "x", number(sp.x));
    put(e, "y", number(sp.y));
    pieces.array.push_back(std::move(e));
  }
  js::Value c = object();
  put(c, "boardH", number(p.boardH));
  put(c, "boardW", number(p.boardW));
  put(c, "boardX", number(p.boardX));
  put(c, "boardY", number(p.boardY));
  put(c, "cols", number(p.cols));
  put(c, "elapsedMs", number(static_cast<double>(p.elapsedMs)));
  put(c, "imageId", text(p.imageId));
  put(c, "orientation", text(p.landscape ? "landscape" : "portrait"));
  put(c, "pieces", std::move(pieces));
  put(c, "rotationMode", text(storedName(p.rotationMode)));
  put(c, "rows", number(p.rows));
  put(c, "savedAt", number(static_cast<double>(p.savedAt)));
  return c;
}

// One of the grids a puzzle is ever cut into. The grid sizes every allocation of a puzzle, so a
// file must not be able to ask for another one.
bool isTableGrid(int32_t rows, int32_t cols) {
  for (const core::DifficultyDef& d : core::difficulties())
    if (d.rows == rows && d.cols == cols) return true;
  return false;
}

enum class SlotRead { Accepted, Damaged, UnknownGrid, UnknownLevel };

// Reads the slot from c into a default record out, which is a slot (valid) only when Accepted
// and otherwise holds what was read before the verdict. A slot the game could not have written
// whole (no level id, no grid, no piece) is Damaged; a whole one may name a grid or a level the
// game does not have.
SlotRead slotFromJson(const js::Value& c, SavedPuzzle* out) {
  if (c.type != js::Value::Object || c["imageId"].type != js::Value::String)
    return SlotRead::Damaged;
  SavedPuzzle& p = *out;
  p.imageId = c["imageId"].string;
  p.rows = c["rows"].asInt(0);
  p.cols = c["cols"].asInt(0);
  if (p.rows < 1 || p.cols < 1) return SlotRead::Damaged;
  if (!isTableGrid(p.rows, p.cols)) return SlotRead::UnknownGrid;
  if (!core::levelById(p.imageId)) return SlotRead::UnknownLevel;
  p.boardW = numberOr(c["boardW"]);
  p.boardH = numberOr(c["boardH"]);
  p.boardX = numberOr(c["boardX"]);
  p.boardY = numberOr(c["boardY"]);
  const js::Value& orientation = c["orientation"];
  p.landscape = !(orientation.type == js::Value::String && orientation.string == "portrait");
  p.elapsedMs = millisOr(c["elapsedMs"]);
  p.savedAt = millisOr(c["savedAt"]);
  p.rotationMode = fromStoredName<RotationMode>(stringOr(c["rotationMode"]));  // non-text: fallback
  // The puzzle has rows * cols pieces and restoring looks each saved one up among them, so more
  // than that many can only be repeats, and they would cost time at every resume.
  const std::size_t most = static_cast<std::size_t>(p.rows) * static_cast<std::size_t>(p.cols);
  for (const js::Value& e : c["pieces"].array) {  // a non-array holds no elements
    if (p.pieces.size() == most) break;
    SavedPiece sp;
    sp.id = stringOr(e["id"]);
    if (sp.id.empty()) continue;
    sp.x = numberOr(e["x"]);
    sp.y = numberOr(e["y"]);
    sp.placed = boolOr(e["placed"]);
    sp.rotation = e["rotation"].asInt(0);
    sp.inTray = boolOr(e["inTray"]);
    p.pieces.push_back(std::move(sp));
  }
  if (p.pieces.empty()) return SlotRead::Damaged;
  p.valid = true;
  return SlotRead::Accepted;
}

}  // namespace

js::Value savesToJson(const SavedPuzzle& slot, const std::vector<SolveEntry>& history) {
  js::Value list;
  list.type = js::Value::Array;
  list.array.reserve(history.size());
  for (const SolveEntry& s : history) {
    js::Value e = object();
    put(e, "cols", number(s.cols));
    put(e, "elapsedMs", number(static_cast<double>(s.elapsedMs)));
    put(e, "id", text(s.id));
    put(e, "imageId", text(s.imageId));
    put(e, "rows", number(s.rows));
    put(e, "solvedAt", number(static_cast<double>(s.solvedAt)));
    list.array.push_back(std::move(e));
  }
  js::Value root = object();
  if (slot.valid) put(root, "current_puzzle", slotToJson(slot));
  put(root, "solves_list", std::move(list));
  return root;
}

void savesFromJson(const js::Value& root, SavedPuzzle* slot, std::vector<SolveEntry>* history,
                   const std::string& file) {
  *slot = SavedPuzzle{};
  history->clear();
  if (root.type != js::Value::Object) return;
  SavedPuzzle read;
  const SlotRead verdict = slotFromJson(root["current_puzzle"], &read);
  if (verdict == SlotRead::Accepted) *slot = std::move(read);
  // A refused slot ends the puzzle in progress without the player having done anything, so it
  // is said why; damage is dropped without a word.
  if (!file.empty() && verdict == SlotRead::UnknownGrid)
    std::fprintf(stderr, "[storage] %s: Spielstand mit unbekanntem Raster %dx%d verworfen\n",
                 file.c_str(), static_cast<int>(read.rows), static_cast<int>(read.cols));
  if (!file.empty() && verdict == SlotRead::UnknownLevel)
    std::fprintf(stderr, "[storage] %s: Spielstand eines unbekannten Levels verworfen\n",
                 file.c_str());
  for (const js::Value& e : root["solves_list"].array) {
    SolveEntry s;
    s.imageId = stringOr(e["imageId"]);
    if (s.imageId.empty()) continue;
    s.id = stringOr(e["id"]);
    s.rows = e["rows"].asInt(0);
    s.cols = e["cols"].asInt(0);
    s.elapsedMs = millisOr(e["elapsedMs"]);
    s.solvedAt = millisOr(e["solvedAt"]);
    history->push_back(std::move(s));
  }
}

void trimHistory(std::vector<SolveEntry>* history) {
  if (history->size() <= kHistoryCap) return;
  // Unlocking, the solved marks and the choice of the next puzzle read only this list, so the
  // newest solve of every level and grid outlives the cap; the rest beyond it goes.
  std::set<std::tuple<std::string, int32_t, int32_t>> seen;
  std::vector<SolveEntry> kept;
  kept.reserve(history->size());
  for (std::size_t i = 0; i < history->size(); ++i) {
    SolveEntry& s = (*history)[i];
    const bool fresh = seen.emplace(s.imageId, s.rows, s.cols).second;
    if (i < kHistoryCap || fresh) kept.push_back(std::move(s));
  }
  *history = std::move(kept);
}

}  // namespace store::detail
