#pragma once
// The puzzle in play: pieces, their positions and states, tray order, undo list, board
// geometry, free zones and the seeded scatter; snapshot and restore of the saved puzzle.
// Draws nothing and reads no file, clock or environment: everything random comes from
// generators seeded from the level id and the grid, so the same level and grid always give the
// same cut, tray order, start rotations and (for the same geometry) the same scatter.
// All positions are in layout space: logical window pixels of the board at zoom 1.
// No operation fails; results say whether something happened (a null piece, false).
#include <cstdint>
#include <string>
#include <vector>

#include "core/edges.h"
#include "store/storage.h"

namespace core {

struct Piece {
  int32_t row = 0;  // home cell, 0-based
  int32_t col = 0;
  std::string id;  // "row_col", the key of the piece in the saves file
  PieceEdges edges;
  double x = 0;  // top-left of the piece's box: the cell plus pad on every side
  double y = 0;
  double homeX = 0;  // where the last scatter put it (moved along with the board)
  double homeY = 0;
  bool placed = false;   // sits in its home cell
  int32_t rotation = 0;  // clockwise degrees: 0, 90, 180 or 270
  bool inTray = false;   // waits in the tray strips (ScrollTray layout only)
  int32_t z = 0;         // stacking order within the placed and within the loose pieces
};

// A free rectangle beside the board where loose pieces are put.
struct Zone {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// A W x H window is portrait when it is taller than wide; a square one counts as landscape. The
// layout puts the ScrollTray strips by it, and the playing screen draws them by it.
inline bool isPortrait(double W, double H) { return H > W; }
// The orientation a saved puzzle records and a restore compares: landscape only when wider than
// tall. It is not the opposite of isPortrait: a square window is landscape there, not here.
inline bool isLandscape(double W, double H) { return W > H; }

struct Puzzle {
  int64_t elapsedMs = 0;  // play time; the playing screen advances it
  std::string imageId;    // level id
  int32_t rows = 0;
  int32_t cols = 0;
  uint32_t seed = 0;                 // hash31 of "<imageId>_<rows>_<cols>"
  int32_t scatterRound = 0;          // running sum of the salts passed to scatter
  std::vector<Piece> pieces;         // row-major: index = row * cols + col
  std::vector<int> trayOrder;        // order of the pieces in the tray strips
  std::vector<std::string> undoIds;  // snapped pieces, oldest first, at most 50
  std::vector<Zone> zones;           // free zones of the last layout
  int32_t nextZ = 1;                 // next stacking value to hand out
  double viewW = 0, viewH = 0;       // window size of the last layout
  double boardX = 0, boardY = 0, boardW = 0, boardH = 0;  // boardW 0: never laid out
  double cellW = 0, cellH = 0;
  double pad = 0;  // tab margin: 0.22 * the smaller cell side
  double looseMinX = 0, looseMaxX = 0, looseMinY = 0,
         looseMaxY = 0;                                            // range of a loose box position
  store::BoardLayout layoutMode = store::BoardLayout::ScrollTray;  // layout of the last layout call

  // --- construction and play (puzzle.cpp) ---
  Puzzle(std::string imageId, int rows, int cols);  // seeds, cuts and orders; not laid out yet
  void buildPieces();  // (re)creates pieces and tray order from the seed

  // The one stacking order of the board, bottom to top: placed pieces under loose ones, then
  // ascending z, then position in `pieces`. Pieces in the tray are not on the board and absent.
  // Drawing and hitTest both follow it, so a press takes the piece drawn on top.
  std::vector<int> drawOrder() const;
  // The topmost board piece whose outline, turned as it is drawn, holds the point, or null. A
  // point on the transparent part of a piece's box falls through to the pieces beneath.
  Piece* hitTest(double x, double y);
  void bringToFront(Piece& p);                                // p.z = nextZ++
  void targetOf(const Piece& p, double* x, double* y) const;  // box position of the home cell
  double snapThreshold() const;                               // half the smaller cell side
  bool drop(Piece& p, store::BoardLayout layout);  // true when it snapped into its own cell
  bool undo();  // true when the newest snapped piece left its cell
  void rotate(Piece& p,
              store::RotationMode mode);  // one turn step; nothing for placed pieces or Off
  void applyRotationMode(store::RotationMode mode);  // seeded start rotations; placed pieces get 0
  void fillTray();                                   // every unplaced piece into the tray
  void clearTray();                                  // no piece in the tray
  std::vector<Piece*> trayPieces();  // tray contents in tray order; valid until pieces are rebuilt
  void restart();                    // all unplaced, undo cleared, time 0, scattered anew (salt 7)
  int placedCount() const;           // pieces with placed set

  // --- geometry (puzzle_layout.cpp) ---
  // W x H window, `top` header height, `trayD` tray strip thickness.
  void computeZones(double W, double H, double top, store::BoardLayout layout,
                    double trayD);  // board, cells, bounds, zones; no piece moves
  void layout(double W, double H, double top, store::BoardLayout layout,
              double trayD);  // computeZones, then pieces follow a new board or layout
  void scatter(int salt);     // new positions for every unplaced piece
  void clampLoose();          // loose pieces back inside the loose bounds

  // --- saved puzzle (puzzle_save.cpp) ---
  store::SavedPuzzle snapshot(bool landscape)
      const;  // the record for the store; placed pieces saved unrotated, not in tray
  // Applies a record of this level and grid (false and no change otherwise). Positions come
  // back only on a board of the same size and orientation; tray flags only in the ScrollTray
  // layout, so that no piece is left in a tray that is not shown.
  bool restore(const store::SavedPuzzle& saved, bool landscape);
};

}  // namespace core
