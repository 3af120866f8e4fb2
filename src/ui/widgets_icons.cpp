// The four small vector icons. Each keeps its line cap and width to itself (save/restore), so a
// later line drawn by the caller still gets cairo's default butt caps.
#include <algorithm>
#include <cmath>

#include "ui/widgets.h"
#include "ui/widgets_internal.h"

namespace ui {

// Two mirrored S-curves cross at the centre and each ends in an arrowhead on the right. For size
// 20, half is 10: the curves run from cx - 10 to cx + 7.5 at heights cy ± 5.5, and the arrow tips
// reach cx + 8.
void drawShuffleIcon(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha) {
  const double half = size / 2;
  cairo_save(cr);
  setColor(cr, rgb, alpha);
  // The floor of 1.6 takes over below a size of about 14.5, so that small icons keep a visible
  // line.
  cairo_set_line_width(cr, std::max(0.11 * size, 1.6));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  const double up = cy - 0.55 * half, down = cy + 0.55 * half;
  cairo_move_to(cr, cx - half, up);
  cairo_curve_to(cr, cx - 0.2 * half, up, cx + 0.2 * half, down, cx + 0.75 * half, down);
  cairo_move_to(cr, cx - half, down);
  cairo_curve_to(cr, cx - 0.2 * half, down, cx + 0.2 * half, up, cx + 0.75 * half, up);
  cairo_stroke(cr);
  // cairo_stroke has emptied the path, so it now gathers just the two arrowheads, which one fill
  // then paints.
  for (double yk : {up, down}) {
    cairo_move_to(cr, cx + 0.35 * half, yk - 0.3 * half);
    cairo_line_to(cr, cx + 0.8 * half, yk);
    cairo_line_to(cr, cx + 0.35 * half, yk + 0.3 * half);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// The tip lies a full h from the centre but the base only 0.7 h behind it: pointing up at size 20,
// the tip is 10 above cy and the base 7 below.
void drawTriangleIcon(cairo_t* cr, double cx, double cy, double size, int dir, uint32_t rgb,
                      double alpha) {
  const double h = size / 2;
  double p[3][2];
  switch (dir) {
    case kUp:
      p[0][0] = cx;
      p[0][1] = cy - h;
      p[1][0] = cx - h;
      p[1][1] = cy + 0.7 * h;
      p[2][0] = cx + h;
      p[2][1] = cy + 0.7 * h;
      break;
    case kRight:
      p[0][0] = cx + h;
      p[0][1] = cy;
      p[1][0] = cx - 0.7 * h;
      p[1][1] = cy - h;
      p[2][0] = cx - 0.7 * h;
      p[2][1] = cy + h;
      break;
    case kDown:
      p[0][0] = cx;
      p[0][1] = cy + h;
      p[1][0] = cx - h;
      p[1][1] = cy - 0.7 * h;
      p[2][0] = cx + h;
      p[2][1] = cy - 0.7 * h;
      break;
    // Taking kLeft together with out-of-range values here means p is filled on every path before
    // it is read.
    default:
      p[0][0] = cx - h;
      p[0][1] = cy;
      p[1][0] = cx + 0.7 * h;
      p[1][1] = cy - h;
      p[2][0] = cx + 0.7 * h;
      p[2][1] = cy + h;
      break;
  }
  cairo_new_path(cr);
  cairo_move_to(cr, p[0][0], p[0][1]);
  cairo_line_to(cr, p[1][0], p[1][1]);
  cairo_line_to(cr, p[2][0], p[2][1]);
  cairo_close_path(cr);
  setColor(cr, rgb, alpha);
  cairo_fill(cr);
}

void drawLockIcon(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha) {
  const double s = size;
  const Rect body{cx - 0.31 * s, cy - 0.11 * s, 0.62 * s, 0.5 * s};
  cairo_save(cr);
  setColor(cr, rgb, alpha);
  cairo_set_line_width(cr, std::max(0.1 * s, 1.6));
  // Starting a sub-path drops the current point; otherwise cairo_arc would first draw a line from
  // it to the arc's start.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, body.y - 0.02 * s, 0.32 * 0.62 * s, M_PI, 2 * M_PI);  // the shackle
  cairo_stroke(cr);
  cairo_restore(cr);
  fillRoundedRect(cr, body, 0.1 * s, rgb, alpha);
  // Drawn after the body, which would otherwise cover it; 0.25 s is half the body's height.
  fillCircle(cr, cx, body.y + 0.25 * s, 0.075 * s, kDarkest, alpha);  // keyhole
}

void drawClockIcon(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha) {
  const double rho = 0.42 * size;
  const double lw = std::max(0.09 * size, 1.4);
  cairo_save(cr);
  strokeCircle(cr, cx, cy, rho, lw, rgb, alpha);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - 0.55 * rho);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + 0.42 * rho, cy + 0.18 * rho);
  // Neither colour nor width is set for the hands, so they are stroked with what the context holds
  // after strokeCircle.
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace ui
