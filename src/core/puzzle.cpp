#include "core/puzzle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace core {
namespace {

constexpr size_t kUndoDepth = 50;

std::string gridKey(const std::string& imageId, int rows, int cols) {
  return imageId + "_" + std::to_string(rows) + "_" + std::to_string(cols);
}

int normalDegrees(int r) { return (r % 360 + 360) % 360; }

// True when piece a lies below piece b on the board.
bool stacksBelow(const std::vector<Piece>& pieces, int a, int b) {
  const Piece& pa = pieces[a];
  const Piece& pb = pieces[b];
  if (pa.placed != pb.placed) return pa.placed;  // placed pieces lie under loose ones
  if (pa.z != pb.z) return pa.z < pb.z;
  return a < b;
}

// The point lies inside the piece's outline turned by `rotation` (0, 90, 180 or 270) about its
// box centre, the way the piece is drawn.
bool insideOutline(const Piece& p, int rotation, double cellW, double cellH, double pad, double px,
                   double py) {
  const double bw = cellW + 2 * pad;
  const double bh = cellH + 2 * pad;
  // The point relative to the box centre, turned back by the piece's clockwise turn (y grows
  // downwards), then in the unturned box whose top-left corner is the outline's origin.
  const double dx = px - (p.x + bw / 2), dy = py - (p.y + bh / 2);
  double lx = dx, ly = dy;
  switch (rotation) {
    case 90:
      lx = dy;
      ly = -dx;
      break;
    case 180:
      lx = -dx;
      ly = -dy;
      break;
    case 270:
      lx = -dy;
      ly = dx;
      break;
    default:
      break;
  }
  return pathContains(piecePath(cellW, cellH, pad, p.edges), lx + bw / 2, ly + bh / 2);
}

}  // namespace

Puzzle::Puzzle(std::string imageIdArg, int rowsArg, int colsArg)
    : imageId(std::move(imageIdArg)), rows(rowsArg), cols(colsArg) {
  seed = hash31(gridKey(imageId, rows, cols));
  buildPieces();
}

void Puzzle::buildPieces() {
  const auto edges = generateEdges(rows, cols, seed);
  pieces.clear();
  for (int r = 0; r < static_cast<int>(edges.size()); ++r) {
    for (int c = 0; c < static_cast<int>(edges[r].size()); ++c) {
      Piece p;
      p.row = r;
      p.col = c;
      p.id = std::to_string(r) + "_" + std::to_string(c);
      p.edges = edges[r][c];
      pieces.push_back(std::move(p));
    }
  }
  trayOrder.resize(pieces.size());
  for (size_t i = 0; i < trayOrder.size(); ++i) trayOrder[i] = static_cast<int>(i);
  Mulberry32 g(seed * 101u + 5u);
  shuffleIndices(trayOrder, g);
}

std::vector<int> Puzzle::drawOrder() const {
  std::vector<int> order;
  order.reserve(pieces.size());
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
    if (!pieces[i].inTray) order.push_back(i);
  std::sort(order.begin(), order.end(), [this](int a, int b) { return stacksBelow(pieces, a, b); });
  return order;
}

Piece* Puzzle::hitTest(double px, double py) {
  const double bw = cellW + 2 * pad;
  const double bh = cellH + 2 * pad;
  // A piece of no size (before the first layout) has no outline to test: its box decides alone.
  const bool outlined = cellW > 0 && cellH > 0;
  const std::vector<int> order = drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Piece& p = pieces[*it];
    const int r = normalDegrees(p.rotation);
    double left = p.x, top = p.y, w = bw, h = bh;
    if (r % 180 != 0) {
      // A quarter turn about the centre: the footprint the turned piece is drawn in.
      const double d = (bh - bw) / 2;
      left = p.x - d;
      top = p.y + d;
      w = bh;
      h = bw;
    }
    if (!(left <= px && px <= left + w && top <= py && py <= top + h)) continue;
    if (!outlined || insideOutline(p, r, cellW, cellH, pad, px, py)) return &p;
    // Inside the box but on its transparent part: the piece beneath may show there.
  }
  return nullptr;
}

void Puzzle::bringToFront(Piece& p) { p.z = nextZ++; }

void Puzzle::targetOf(const Piece& p, double* x, double* y) const {
  if (x) *x = p.col * cellW + boardX - pad;
  if (y) *y = p.row * cellH + boardY - pad;
}

double Puzzle::snapThreshold() const { return std::min(cellW, cellH) * 0.5; }

bool Puzzle::drop(Piece& p, store::BoardLayout layout) {
  const int r = normalDegrees(p.rotation);
  double tx = 0, ty = 0;
  targetOf(p, &tx, &ty);
  const double dist = std::hypot(p.x - tx, p.y - ty);
  if (dist < snapThreshold() && r == 0) {
    p.placed = true;
    p.x = tx;
    p.y = ty;
    p.rotation = 0;
    p.inTray = false;
    undoIds.push_back(p.id);
    if (undoIds.size() > kUndoDepth) undoIds.erase(undoIds.begin());
    return true;
  }
  if (layout == store::BoardLayout::ScrollTray) {
    // A cell-sized rectangle at the piece that misses the board sends it back to the tray.
    const bool touches = p.x <= boardX + boardW && p.x + cellW >= boardX &&
                         p.y <= boardY + boardH && p.y + cellH >= boardY;
    if (!touches) p.inTray = true;
  }
  clampLoose();
  return false;
}

bool Puzzle::undo() {
  if (undoIds.empty()) return false;
  const std::string id = undoIds.back();
  undoIds.pop_back();
  for (Piece& p : pieces) {
    if (p.id != id) continue;
    if (!p.placed) return false;  // picked up again since it snapped
    p.placed = false;
    p.rotation = 0;
    p.z = nextZ++;
    return true;
  }
  return false;
}

void Puzzle::rotate(Piece& p, store::RotationMode mode) {
  if (mode == store::RotationMode::Off || p.placed) return;
  const int step = mode == store::RotationMode::Deg180 ? 180 : 90;
  p.rotation = normalDegrees(normalDegrees(p.rotation) + step);
}

void Puzzle::applyRotationMode(store::RotationMode mode) {
  Mulberry32 g(hash31(gridKey(imageId, rows, cols) + "_rot_" + std::to_string(scatterRound)));
  for (Piece& p : pieces) {
    if (p.placed || mode == store::RotationMode::Off) {
      p.rotation = 0;
      continue;
    }
    const double r = g.next();
    if (mode == store::RotationMode::Deg180) {
      p.rotation = r < 0.5 ? 0 : 180;
    } else {
      const int k = std::min(3, static_cast<int>(r * 4));
      p.rotation = k * 90;
    }
  }
}

void Puzzle::fillTray() {
  for (Piece& p : pieces)
    if (!p.placed) p.inTray = true;
}

void Puzzle::clearTray() {
  for (Piece& p : pieces) p.inTray = false;
}

std::vector<Piece*> Puzzle::trayPieces() {
  std::vector<Piece*> out;
  for (int i : trayOrder) {
    if (i < 0 || i >= static_cast<int>(pieces.size())) continue;
    Piece& p = pieces[i];
    if (p.inTray && !p.placed) out.push_back(&p);
  }
  return out;
}

void Puzzle::restart() {
  for (Piece& p : pieces) {
    p.placed = false;
    p.rotation = 0;
    p.inTray = false;
    p.z = 0;
  }
  undoIds.clear();
  elapsedMs = 0;
  nextZ = 1;
  scatter(7);
  if (layoutMode == store::BoardLayout::ScrollTray) fillTray();
}

int Puzzle::placedCount() const {
  int n = 0;
  for (const Piece& p : pieces) n += p.placed ? 1 : 0;
  return n;
}

}  // namespace core
