#pragma once
// The store: settings, the one puzzle in progress and the solve history.
// This header starts with the plain value types that the puzzle core shares with the store.
#include <cstdint>
#include <string>
#include <vector>

namespace store {

// Setting enumerations, stored by name in the data files.
enum class BoardLayout : int32_t { Scatter = 0, Tray = 1, ScrollTray = 2 };    // "scatter", "tray", "scrollTray"
enum class BoardZoomMode : int32_t { Off = 0, AutoOnPickup = 1, Pinch = 2 };  // "off", "autoOnPickup", "pinch"
enum class RotationMode : int32_t { Off = 0, Deg180 = 1, Deg90 = 2 };          // "off", "180", "90"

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

}  // namespace store
