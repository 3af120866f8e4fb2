#pragma once
// The store: settings, the one puzzle in progress and the solve history, the program's only
// persistent state. Held in one record in memory, loaded once by init() from two sealed files
// in the data folder ("settings.dat", "saves.dat"), and written back whole and synchronously
// whenever a caller asks.
// No operation reports failure or throws: a missing file leaves the defaults; a file that is
// there but cannot be read (no permission, a folder or FIFO in its place) leaves the defaults,
// is reported once and is not written during the run; a file that fails to unseal is moved
// aside to the first free name of its name + ".manipuliert", ".manipuliert.2",
// ".manipuliert.3", ... (an earlier copy is never replaced) and reported on standard error; a
// write that cannot happen leaves the old file intact and the values in memory, and is reported
// when a file's saves start failing (once, and again only after a save of it succeeded).
// A new file is written beside the old one (name + ".neu") and renamed over it in one step;
// when a file is missing but its ".neu" twin opens (a crash of an older build between removing
// and renaming), the twin is loaded and takes the name.
// This header starts with the plain value types that the puzzle core shares with the store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

// Setting enumerations, stored by name in the data files; the names and the fallback of each
// are in store/enum_names.h.
enum class BoardLayout : int32_t { Scatter = 0, Tray = 1, ScrollTray = 2 };
enum class BoardZoomMode : int32_t { Off = 0, AutoOnPickup = 1, Pinch = 2 };
enum class RotationMode : int32_t { Off = 0, Deg180 = 1, Deg90 = 2 };

// One piece of a saved puzzle; member names are the saves file's keys.
struct SavedPiece {
  std::string id;  // "row_col"
  double x = 0;
  double y = 0;
  bool placed = false;
  int32_t rotation = 0;
  bool inTray = false;
};

// The slot of the puzzle in progress; a default record is the empty slot.
struct SavedPuzzle {
  bool valid = false;  // not written to the file: a slot read from the file is valid
  std::string imageId;
  int32_t rows = 0;
  int32_t cols = 0;
  double boardW = 0;
  double boardH = 0;
  double boardX = 0;
  double boardY = 0;
  bool landscape = true;
  std::vector<SavedPiece> pieces;
  int64_t elapsedMs = 0;
  int64_t savedAt = 0;  // ms since the Unix epoch
  RotationMode rotationMode = RotationMode::Off;
};

// One solve; member names are the saves file's keys.
struct SolveEntry {
  std::string id;  // "%lld_%d": solve time and the count of entries before it
  std::string imageId;
  int32_t rows = 0;
  int32_t cols = 0;
  int64_t elapsedMs = 0;
  int64_t solvedAt = 0;  // ms since the Unix epoch
};

// An optional colour; rgb (0xRRGGBB) counts only while set.
struct OptColor {
  bool set = false;
  uint32_t rgb = 0;
};

// The user settings; each member's name is its key in the settings file. A default record
// holds the defaults.
struct Settings {
  std::string language;  // empty: the system language
  bool soundOn = true;
  int32_t difficulty = 1;  // row of core::difficulties(), always 0..5
  double musicVolume = 0.35;
  double sfxVolume = 0.75;
  BoardLayout boardLayout = BoardLayout::ScrollTray;
  BoardZoomMode boardZoomMode = BoardZoomMode::AutoOnPickup;
  RotationMode rotationMode = RotationMode::Off;
  bool showSecondRow = true;
  OptColor bgColor;
  OptColor boardColor;
  OptColor trayBgColor;
  OptColor trayBorderColor;
  OptColor gridColor;
  bool hideConnectedBorder = false;
  int32_t windowW = 1280;
  int32_t windowH = 800;
  int32_t windowX = -1;  // -1: no position stored
  int32_t windowY = -1;
  bool maximized = false;
  bool fullscreen = false;
};

// Start-up.
void init();          // loads settings, then saves; only the first call reads the files
void loadSettings();  // reads "settings.dat" into the settings record (init calls it)

// Settings: edit the record in place, then save.
Settings& settings();  // the one record, valid for the whole run
void saveSettings();   // writes the whole record to "settings.dat"

// The puzzle in progress and the solve history; every change rewrites "saves.dat".
SavedPuzzle& currentPuzzle();       // the slot; change it only through savePuzzle and clearPuzzle
std::vector<SolveEntry>& solves();  // newest first; read only
// Stores a copy, marked valid and stamped with nowMs(); true when the file was written (the
// copy is kept in memory either way, so the caller can try the write again).
bool savePuzzle(const SavedPuzzle& p);
void clearPuzzle();  // empties the slot and writes the file
void recordSolve(const std::string& imageId, int rows, int cols,
                 long long elapsedMs);  // adds a solve at the front, trims (kHistoryCap)
void clearSolves();                     // empties the history and writes the file
long long nowMs();                      // wall-clock milliseconds since the Unix epoch

// The history keeps its newest kHistoryCap solves and, beyond them, the newest solve of every
// level and grid (unlocking and the solved marks read only this list). Loading trims nothing.
constexpr std::size_t kHistoryCap = 200;

// Read-only diagnostics, for tests.
int puzzleSaves();  // savePuzzle calls since the process started, failed writes included

// TESTS ONLY: forgets everything in memory, as a new run of the program would start, so that
// the next init() reads the files again (the diagnostics count on). The program never calls it.
void resetForTesting();

}  // namespace store

namespace js {
struct Value;
}

// The store's pieces that work without its record: the documents and the sealed files. Used by
// the store's own sources, its tests, fuzzers and benchmarks; the rest of the program calls the
// functions above instead.
namespace store::detail {
js::Value settingsToJson(const Settings& s);  // the settings document, all 21 keys
void settingsFromJson(const js::Value& root,
                      Settings* s);  // applies every accepted key; the rest stay
js::Value savesToJson(const SavedPuzzle& slot,
                      const std::vector<SolveEntry>& history);  // the saves document
// Replaces both. The slot is taken only when it is a grid of core::difficulties() and a level of
// core::levels(), with at most rows * cols of its pieces; a slot refused for its grid or level is
// reported as `file`'s on standard error (no message without a file name).
void savesFromJson(const js::Value& root, SavedPuzzle* slot, std::vector<SolveEntry>* history,
                   const std::string& file = {});
void trimHistory(std::vector<SolveEntry>* history);  // keeps the newest kHistoryCap and the newest
                                                     // of every level and grid
OptColor colorFromJson(
    const js::Value& v);  // "#rrggbb" (either case) gives a set colour, anything else unset
js::Value colorToJson(const OptColor& c);  // "#%06x" for a set colour, null otherwise
// The unsealed text, or "" (missing, empty, damaged: moved aside). A file that is there but
// cannot be read (no permission, not a regular file) is reported and sets *unreadable: its
// content may still be the player's, so the store must not replace it during this run.
std::string readSealed(const std::string& path, bool* unreadable = nullptr);
// True when the new file took the name; false with errno saying why (EISDIR or EEXIST when
// something other than a regular file holds the name). Prints nothing.
bool writeSealed(const std::string& path, const js::Value& value);
}  // namespace store::detail
