// Board geometry, free zones, the seeded scatter and the loose-piece bounds of the puzzle.
#include <algorithm>
#include <cmath>

#include "core/levels.h"
#include "core/puzzle.h"

namespace core {
namespace {

constexpr double kMovedPx = 0.5;  // a board that moves less than this keeps every piece

double clampTo(double v, double lo, double hi) { return v < lo ? lo : std::min(v, hi); }

double levelAspect(const std::string& imageId) {
  const Level* level = levelById(imageId);
  if (level && level->height > 0) return static_cast<double>(level->width) / level->height;
  return 1.5;
}

Zone makeZone(double x, double y, double w, double h) {
  return Zone{x, y, std::max(0.0, w), std::max(0.0, h)};
}

}  // namespace

void Puzzle::computeZones(double W, double H, double top, store::BoardLayout layout, double trayD) {
  const bool portrait = isPortrait(W, H);
  const bool scroll = layout == store::BoardLayout::ScrollTray;

  double leftOff = 0, rightEdge = W, topY = top, bottom = 8, availW = W;
  if (scroll && portrait) {
    topY = top + trayD;
    bottom = 8 + trayD;
  } else if (scroll) {
    leftOff = trayD + 16;
    rightEdge = W - (trayD + 16);
    availW = W - 2 * (trayD + 16);
  }
  const double availH = std::max(H - topY - bottom, 100.0);
  availW = std::max(availW, 100.0);

  const double aspect = levelAspect(imageId);
  double fw = 0.6, fh = 0.85;
  if (scroll) {
    fw = 0.94;
    fh = 0.94;
  } else if (portrait) {
    fw = 0.92;
    fh = 0.55;
  }
  boardW = fw * availW;
  boardH = boardW / aspect;
  if (boardH > fh * availH) {
    boardH = fh * availH;
    boardW = aspect * boardH;
  }
  boardX = leftOff + (availW - boardW) / 2;
  boardY = topY + (availH - boardH) / 2;

  cellW = cols > 0 ? boardW / cols : 0;
  cellH = rows > 0 ? boardH / rows : 0;
  pad = 0.22 * std::min(cellW, cellH);
  const double bw = cellW + 2 * pad;
  const double bh = cellH + 2 * pad;

  looseMinX = leftOff + 4;
  looseMaxX = std::max(looseMinX, rightEdge - bw - 4);
  looseMinY = topY;
  looseMaxY = std::max(topY, H - bottom - bh);

  const double m = 8 + pad;
  const double y0 = topY + pad;
  const double yEnd = H - bottom - pad;
  zones.clear();
  if (!portrait) {
    zones.push_back(makeZone(leftOff + m, y0, boardX - m - (leftOff + m), yEnd - y0));
    const double x2 = boardX + boardW + m;
    zones.push_back(makeZone(x2, y0, (rightEdge - m) - x2, yEnd - y0));
  } else {
    const Zone first = makeZone(leftOff + m, y0, (rightEdge - m) - (leftOff + m), boardY - m - y0);
    zones.push_back(first);
    const double y2 = boardY + boardH + m;
    zones.push_back(makeZone(leftOff + m, y2, first.w, yEnd - y2));
  }
}

void Puzzle::layout(double W, double H, double top, store::BoardLayout layout, double trayD) {
  const double oldX = boardX, oldY = boardY, oldW = boardW, oldH = boardH;
  computeZones(W, H, top, layout, trayD);
  viewW = W;
  viewH = H;

  if (oldW <= 0) {  // first layout
    layoutMode = layout;
    scatter(0);
    if (layout == store::BoardLayout::ScrollTray) fillTray();
    return;
  }

  const bool moved = std::fabs(boardW - oldW) > kMovedPx || std::fabs(boardH - oldH) > kMovedPx ||
                     std::fabs(boardX - oldX) > kMovedPx || std::fabs(boardY - oldY) > kMovedPx;

  if (layout != layoutMode) {
    // The mode changes first so that the scatter is the new layout's kind (a neat grid for
    // Tray, a random spread for Scatter).
    layoutMode = layout;
    if (layout == store::BoardLayout::ScrollTray) {
      fillTray();
    } else {
      clearTray();
      scatter(0);
    }
    // The loose pieces now lie on the new geometry already (scattered, or waiting in the
    // tray), so moving them as if they had lain on the old board would misplace them; only
    // placed pieces follow the board.
    if (moved) {
      for (Piece& p : pieces)
        if (p.placed) targetOf(p, &p.x, &p.y);
      clampLoose();
    }
    return;
  }
  if (!moved) return;

  const double sx = oldW > 0 ? boardW / oldW : 1;
  const double sy = oldH > 0 ? boardH / oldH : 1;
  auto followX = [&](double x) { return (x - oldX) * sx + boardX; };
  auto followY = [&](double y) { return (y - oldY) * sy + boardY; };
  for (Piece& p : pieces) {
    if (p.placed) {
      targetOf(p, &p.x, &p.y);
    } else if (!p.inTray) {
      p.x = followX(p.x);
      p.y = followY(p.y);
    }
    p.homeX = followX(p.homeX);
    p.homeY = followY(p.homeY);
  }
  clampLoose();
}

void Puzzle::scatter(int salt) {
  // Unsigned sum: wraps instead of overflowing after very many reshuffles.
  scatterRound =
      static_cast<int32_t>(static_cast<uint32_t>(scatterRound) + static_cast<uint32_t>(salt));
  const double bw = cellW + 2 * pad;
  const double bh = cellH + 2 * pad;

  std::vector<const Zone*> usable;
  double total = 0;
  for (const Zone& z : zones) {
    if (z.w > bw && z.h > bh) {
      usable.push_back(&z);
      total += z.w * z.h;
    }
  }
  Mulberry32 g(seed * 31u + static_cast<uint32_t>(scatterRound) * 97u + 11u);

  if (layoutMode != store::BoardLayout::Tray) {
    for (Piece& p : pieces) {
      if (p.placed) continue;
      if (usable.empty() || !(total > 0)) {
        p.x = looseMinX;
        p.y = looseMinY;
      } else {
        const double r1 = g.next();
        const double r2 = g.next();
        const double r3 = g.next();
        // Zones are chosen in proportion to their areas.
        double a = r1 * total;
        const Zone* zone = usable.front();
        for (const Zone* z : usable) {
          a -= z->w * z->h;
          if (a <= 0) {
            zone = z;
            break;
          }
        }
        p.x = clampTo(zone->x + r2 * std::max(zone->w - bw, 0.0), looseMinX, looseMaxX);
        p.y = clampTo(zone->y + r3 * std::max(zone->h - bh, 0.0), looseMinY, looseMaxY);
      }
      p.homeX = p.x;
      p.homeY = p.y;
    }
    return;
  }

  // Tray layout: a neat grid, filled evenly over the zones, row by row within a zone; a full
  // zone starts again at its first cell, each pass shifted a little further.
  std::vector<int> order(pieces.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  shuffleIndices(order, g);
  const double spacing = std::max(bw, bh) + 6;
  struct Slots {
    const Zone* zone;
    int gridCols, capacity, used;
  };
  std::vector<Slots> slots;
  for (const Zone* z : usable) {
    const int gc = std::max(1, static_cast<int>(std::floor(z->w / spacing)));
    const int gr = std::max(1, static_cast<int>(std::floor(z->h / spacing)));
    slots.push_back(Slots{z, gc, gc * gr, 0});
  }
  for (int index : order) {
    Piece& p = pieces[index];
    if (p.placed) continue;
    if (slots.empty()) {
      p.x = looseMinX;
      p.y = looseMinY;
    } else {
      Slots* best = &slots.front();
      for (Slots& s : slots)
        if (static_cast<double>(s.used) / s.capacity <
            static_cast<double>(best->used) / best->capacity)
          best = &s;
      const Zone& z = *best->zone;
      const int cell = best->used % best->capacity;
      const int pass = best->used / best->capacity;
      const double offset = std::min(24, 5 * pass);
      const int column = cell % best->gridCols;
      const int row = cell / best->gridCols;
      const double x = clampTo(z.x + column * spacing + offset, z.x, z.x + std::max(z.w - bw, 0.0));
      const double y = clampTo(z.y + row * spacing + offset, z.y, z.y + std::max(z.h - bh, 0.0));
      p.x = clampTo(x, looseMinX, looseMaxX);
      p.y = clampTo(y, looseMinY, looseMaxY);
      ++best->used;
    }
    p.homeX = p.x;
    p.homeY = p.y;
  }
}

void Puzzle::clampLoose() {
  for (Piece& p : pieces) {
    if (p.placed || p.inTray) continue;
    p.x = clampTo(p.x, looseMinX, looseMaxX);
    p.y = clampTo(p.y, looseMinY, looseMaxY);
  }
}

}  // namespace core
