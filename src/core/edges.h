#pragma once
// The shape of every piece: the seeded generator and string hash of the puzzle core, the tab
// directions of a whole grid, and the jigsaw outline of one piece.
// Everything here is deterministic: no clock, no other source of chance, the same results on
// every machine (32-bit unsigned arithmetic throughout). Nothing here can fail.
//
// The outline is offered in a drawing-library-neutral form: `piecePath` lists its steps
// (move, line, cubic curve, close). `buildPiecePath` replays them onto a cairo context; it is a
// template so that the core itself never links cairo: the calls bind to cairo's functions in
// the caller's translation unit, which has cairo.h because it holds a cairo_t*.
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// The four sides of one piece: 0 flat border, +1 tab pointing out, -1 blank pointing in.
struct PieceEdges {
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t left = 0;
};

// Mulberry32: the published 32-bit generator. Cut, tray order, scatter and start rotations
// depend on every bit of it.
struct Mulberry32 {
  uint32_t state;
  explicit Mulberry32(uint32_t seed) : state(seed) {}
  double next();  // advances the state; a number in [0, 1) with 32 random bits
};

uint32_t hash31(const std::string& s);  // h = h * 31 + byte over the bytes; "" -> 0
void shuffleIndices(std::vector<int>& a,
                    Mulberry32& g);  // in place, exactly size - 1 draws (none below 2)

// Sides of every piece, [row][col]; one generator over all horizontal seams, then all vertical
// ones, each row-major. Non-positive sizes give an empty grid.
std::vector<std::vector<PieceEdges>> generateEdges(int rows, int cols, uint32_t seed);

// One step of an outline path.
struct PathStep {
  enum Kind { Move, Line, Curve, Close };
  Kind kind = Move;
  double x1 = 0, y1 = 0;  // Move/Line: the point; Curve: first control point
  double x2 = 0, y2 = 0;  // Curve: second control point
  double x3 = 0, y3 = 0;  // Curve: end point
};

// A whole outline: at most 1 move, 4 sides of up to 4 segments each, 1 close.
struct PiecePath {
  static constexpr int kMaxSteps = 18;
  PathStep steps[kMaxSteps];
  int count = 0;
};

// The closed clockwise outline of a piece whose cell is w x h with its top-left corner at
// (pad, pad); tabs reach 0.9 * pad beyond the cell, so it stays inside (0, 0)-(w + 2pad, h + 2pad).
PiecePath piecePath(double w, double h, double pad, const PieceEdges& e);

// True when (x, y), in the path's own coordinates, lies inside the closed outline (even-odd
// rule). Curves are flattened into kPathChords chords each: a chord strays at most 0.07 px from
// its curve on a 100 px cell, in proportion on other sizes. On which side a point lying exactly
// on the outline falls is not settled.
constexpr int kPathChords = 16;
bool pathContains(const PiecePath& path, double x, double y);

// Replaces the current path of cr with piecePath(w, h, pad, e); neither fills, strokes nor clips.
template <class Context>
void buildPiecePath(Context* cr, double w, double h, double pad, const PieceEdges& e) {
  const PiecePath path = piecePath(w, h, pad, e);
  cairo_new_path(cr);
  for (int i = 0; i < path.count; ++i) {
    const PathStep& s = path.steps[i];
    switch (s.kind) {
      case PathStep::Move:
        cairo_move_to(cr, s.x1, s.y1);
        break;
      case PathStep::Line:
        cairo_line_to(cr, s.x1, s.y1);
        break;
      case PathStep::Curve:
        cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3);
        break;
      case PathStep::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

}  // namespace core
