// The look and the card grid shared by the level select and gallery screens.
#include "ui/screens/menus_common.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace menus {

namespace {
constexpr double kMargin = 20;  // left and right of the grid
constexpr double kGap = 14;     // between cards, above the first row and below the last
}  // namespace

double titleSize(double w, double cap) { return std::min((w - kTitleRoom) / 12.24, cap); }

double taglineSize(bool compact) { return compact ? 14 : 16; }

CardGrid cardGrid(double W, double H, double y0, int n, double band) {
  CardGrid g;
  g.cols = W >= 1500 ? 4 : W >= 1100 ? 3 : W >= 760 ? 2 : 1;
  g.cellW = (W - 2 * kMargin - (g.cols - 1) * kGap) / g.cols;
  g.thumbH = std::round(std::min(0.42 * H, g.cellW / 1.5));  // std::round takes halves away from 0
  g.cellH = g.thumbH + band;
  g.rowStep = g.cellH + kGap;
  const int rows = n > 0 ? (g.cols + n - 1) / g.cols : 0;
  g.contentH = rows * g.rowStep + kGap;
  g.y0 = y0;
  g.viewport = Rect{0, y0, W, H - y0};
  return g;
}

Rect CardGrid::card(int i, double scroll) const {
  const int column = i % cols, row = i / cols;
  return Rect{kMargin + column * (cellW + kGap), y0 + kGap + row * rowStep - scroll, cellW, cellH};
}

bool CardGrid::visible(const Rect& c) const {
  return !(y0 > c.y + c.h) && !(c.y > viewport.y + viewport.h);
}

}  // namespace menus
}  // namespace ui
