#include "core/edges.h"

#include <cassert>

namespace core {

double Mulberry32::next() {
  state += 0x6D2B79F5u;
  uint32_t t = state;
  t = (t ^ (t >> 15)) * (t | 1u);
  t ^= t + (t ^ (t >> 7)) * (t | 61u);
  t ^= t >> 14;
  return static_cast<double>(t) * (1.0 / 4294967296.0);
}

uint32_t hash31(const std::string& s) {
  uint32_t h = 0;
  for (unsigned char c : s) h = h * 31u + c;
  return h;
}

void shuffleIndices(std::vector<int>& a, Mulberry32& g) {
  for (int i = static_cast<int>(a.size()) - 1; i >= 1; --i) {
    const double r = g.next();
    int j = static_cast<int>(r * (i + 1));
    if (j >= i + 1) j = i;  // r is below 1, but keep the index inside even so
    std::swap(a[i], a[j]);
  }
}

std::vector<std::vector<PieceEdges>> generateEdges(int rows, int cols, uint32_t seed) {
  if (rows <= 0 || cols <= 0) return {};
  Mulberry32 g(seed);
  // A seam value belongs to the piece above or to the left; its neighbour gets the negation.
  std::vector<std::vector<int>> hs(rows + 1, std::vector<int>(cols, 0));
  std::vector<std::vector<int>> vs(rows, std::vector<int>(cols + 1, 0));
  for (int r = 1; r < rows; ++r)
    for (int c = 0; c < cols; ++c) hs[r][c] = g.next() < 0.5 ? 1 : -1;
  for (int r = 0; r < rows; ++r)
    for (int c = 1; c < cols; ++c) vs[r][c] = g.next() < 0.5 ? 1 : -1;

  std::vector<std::vector<PieceEdges>> out(rows, std::vector<PieceEdges>(cols));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      PieceEdges& e = out[r][c];
      e.top = -hs[r][c];
      e.right = vs[r][c + 1];
      e.bottom = hs[r + 1][c];
      e.left = -vs[r][c];
    }
  }
  return out;
}

namespace {

void push(PiecePath& p, PathStep::Kind kind, double x1 = 0, double y1 = 0, double x2 = 0,
          double y2 = 0, double x3 = 0, double y3 = 0) {
  // The steps of one move, four sides and one close always fit; no edge value can add more.
  assert(p.count < PiecePath::kMaxSteps);
  PathStep& s = p.steps[p.count++];
  s.kind = kind;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  s.x3 = x3;
  s.y3 = y3;
}

// One side from corner (px, py) along unit direction (ux, uy) with outward normal (nx, ny).
// Every point is measured from the side's own start corner, so the bottom and left sides,
// which run backwards, mirror the top and right ones exactly.
void side(PiecePath& p, double px, double py, double ux, double uy, double nx, double ny,
          double len, double pad, int s) {
  auto ax = [&](double f, double k) { return px + f * len * ux + k * nx; };
  auto ay = [&](double f, double k) { return py + f * len * uy + k * ny; };
  if (s == 0) {
    push(p, PathStep::Line, ax(1, 0), ay(1, 0));
    return;
  }
  const double t = s * pad;
  push(p, PathStep::Line, ax(0.35, 0), ay(0.35, 0));
  // The outer control points lie before the start and beyond the end of the bulge: that
  // pinches the tab's neck.
  push(p, PathStep::Curve, ax(0.30, 0.15 * t), ay(0.30, 0.15 * t), ax(0.20, 0.90 * t),
       ay(0.20, 0.90 * t), ax(0.50, 0.90 * t), ay(0.50, 0.90 * t));
  push(p, PathStep::Curve, ax(0.80, 0.90 * t), ay(0.80, 0.90 * t), ax(0.70, 0.15 * t),
       ay(0.70, 0.15 * t), ax(0.65, 0), ay(0.65, 0));
  push(p, PathStep::Line, ax(1, 0), ay(1, 0));
}

}  // namespace

PiecePath piecePath(double w, double h, double pad, const PieceEdges& e) {
  PiecePath p;
  push(p, PathStep::Move, pad, pad);
  side(p, pad, pad, 1, 0, 0, -1, w, pad, e.top);
  side(p, pad + w, pad, 0, 1, 1, 0, h, pad, e.right);
  side(p, pad + w, pad + h, -1, 0, 0, 1, w, pad, e.bottom);
  side(p, pad, pad + h, 0, -1, -1, 0, h, pad, e.left);
  push(p, PathStep::Close);
  return p;
}

namespace {

// One edge of the outline against the ray from (px, py) towards +x: flips inside when it
// crosses. The half-open test on y counts a vertex shared by two edges once.
void crossRay(double ax, double ay, double bx, double by, double px, double py, bool& inside) {
  if ((ay > py) == (by > py)) return;
  const double x = ax + (py - ay) * (bx - ax) / (by - ay);
  if (x > px) inside = !inside;
}

double cubic(double a, double b, double c, double d, double t) {
  const double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

}  // namespace

bool pathContains(const PiecePath& path, double px, double py) {
  bool inside = false;
  double cx = 0, cy = 0, startX = 0, startY = 0;
  bool open = false;
  for (int i = 0; i < path.count; ++i) {
    const PathStep& s = path.steps[i];
    switch (s.kind) {
      case PathStep::Move:
        if (open) crossRay(cx, cy, startX, startY, px, py, inside);
        cx = startX = s.x1;
        cy = startY = s.y1;
        open = true;
        break;
      case PathStep::Line:
        crossRay(cx, cy, s.x1, s.y1, px, py, inside);
        cx = s.x1;
        cy = s.y1;
        break;
      case PathStep::Curve: {
        // The curve lies within the hull of its four points: when all of them lie on one side
        // of the ray's line, or left of the point, no chord can cross and none is made.
        const bool above = cy > py && s.y1 > py && s.y2 > py && s.y3 > py;
        const bool below = cy <= py && s.y1 <= py && s.y2 <= py && s.y3 <= py;
        const bool left = cx <= px && s.x1 <= px && s.x2 <= px && s.x3 <= px;
        if (!above && !below && !left) {
          double ax = cx, ay = cy;
          for (int k = 1; k <= kPathChords; ++k) {
            const double t = static_cast<double>(k) / kPathChords;
            const double bx = cubic(cx, s.x1, s.x2, s.x3, t), by = cubic(cy, s.y1, s.y2, s.y3, t);
            crossRay(ax, ay, bx, by, px, py, inside);
            ax = bx;
            ay = by;
          }
        }
        cx = s.x3;
        cy = s.y3;
        break;
      }
      case PathStep::Close:
        crossRay(cx, cy, startX, startY, px, py, inside);
        cx = startX;
        cy = startY;
        open = false;
        break;
    }
  }
  if (open) crossRay(cx, cy, startX, startY, px, py, inside);  // a fill closes an open path too
  return inside;
}

}  // namespace core
