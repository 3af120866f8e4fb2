#pragma once
// Building blocks of the menu backdrop's animation, used by backgroundPiecesUpdate and open to
// tests. Every function that draws chance takes it from rand(), in the order the comments give.
#include <cairo.h>

#include <string>
#include <vector>

#include "core/edges.h"

namespace ui {

// One floating piece in a 130 x 130 texture square: a 93.6 cell with 18.2 of margin for the tabs.
struct BgPiece {
  int image = 0;             // source picture, 0..3
  int row = 0;               // picture cell, 0..4
  int col = 0;               // picture cell, 0..5
  core::PieceEdges edges{};  // each side +1 or -1, never flat
  double x = 0, y = 0;       // top-left of the 130 x 130 square, logical pixels
  double vx = 0, vy = 0;     // logical pixels per second
  double angle = 0;          // degrees
  double spin = 0;           // degrees per second
  std::string key;  // texture key "bg_<image>_<row>_<col>_<top+1><right+1><bottom+1><left+1>"
};

// How many pieces a W x H window gets (18 to 80; fewer cap for small portrait windows).
int bgPieceCount(double w, double h);
// The texture key of a piece's picture cell and edges.
std::string bgPieceKey(int image, int row, int col, const core::PieceEdges& edges);
// Makes `count` new pieces from rand(), each placed outside a W x H window by spawnFromEdge.
std::vector<BgPiece> makeBgPieces(int count, int pictures, double w, double h);
// Puts a piece just outside a random edge of a W x H window, heading in, with a fresh spin.
void spawnFromEdge(BgPiece& p, double w, double h);
// Moves every piece by dt (capped at 0.1 s) without collisions.
void moveBgPieces(std::vector<BgPiece>& pieces, double dt);
// Lets touching, approaching pieces bounce off each other (pairs in list order).
void collideBgPieces(std::vector<BgPiece>& pieces);
// Whether a piece has drifted so far out of a W x H window that it comes back in.
bool bgPieceIsLost(const BgPiece& p, double w, double h);

// Texture painter (a ui::PaintFn); user points at a BgPaint.
struct BgPaint {
  const BgPiece* piece;
  cairo_surface_t* picture;  // null: a flat orange piece
};
void paintBgPiece(cairo_t* cr, void* user);

// The backdrop's current pieces, in drawing order (read-only).
const std::vector<BgPiece>& bgPieces();

}  // namespace ui
