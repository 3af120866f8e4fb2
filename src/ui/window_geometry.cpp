// Window placement at start and tracking of the plain window's geometry.
#include "ui/window_geometry.h"

#include <algorithm>

namespace ui {

// The size is cut before the position is clamped, because the right and bottom limits depend on
// it. With bounds 1920x1080 at (0, 0), a 1280x800 window stored at (1000, 500) opens at (640,
// 280). Unknown bounds leave the stored size and position as they are.
SDL_Rect windowPlacement(const WindowGeometry& g, bool sizeGiven, const SDL_Rect& b) {
  if (sizeGiven) return SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, g.w, g.h};
  const bool known = b.w > 0 && b.h > 0;
  SDL_Rect r{0, 0, g.w, g.h};
  if (known) {
    // Room for the window manager's frame and a panel.
    r.w = std::min(r.w, b.w - 20);
    r.h = std::min(r.h, b.h - 80);
  }
  // Only x carries the "not stored" mark: a y of -1 beside a real x is used as a position.
  if (g.x < -9999 || g.x == -1 || g.y < -9999) {
    r.x = SDL_WINDOWPOS_CENTERED;
    r.y = SDL_WINDOWPOS_CENTERED;
    return r;
  }
  r.x = g.x;
  r.y = g.y;
  if (known) {
    if (r.x < b.x)
      r.x = b.x;
    else
      r.x = std::min(r.x, b.x + b.w - r.w);
    if (r.y < b.y + 30)
      r.y = b.y + 30;  // keep the title bar reachable
    else
      r.y = std::min(r.y, b.y + b.h - r.h);
  }
  return r;
}

// With a bound of 1920 and a minimum of 800, a width of 2000 becomes 1920 and 600 stays 600; with
// a bound of 700, 1000 becomes 800.
bool fitDisplay(int* w, int* h, const SDL_Rect& b, int minW, int minH) {
  if (b.w <= 0 || b.h <= 0) return false;
  const int fitW = std::min(*w, std::max(b.w, minW));
  const int fitH = std::min(*h, std::max(b.h, minH));
  const bool cut = fitW != *w || fitH != *h;
  *w = fitW;
  *h = fitH;
  return cut;
}

SDL_Rect displayBounds() {
  SDL_Rect b{0, 0, 0, 0};
  // A zero width counts as failure even when SDL reports success, and leads to the full bounds.
  if (SDL_GetDisplayUsableBounds(0, &b) != 0 || b.w <= 0) {
    b = SDL_Rect{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &b) != 0) b = SDL_Rect{0, 0, 0, 0};
  }
  return b;
}

bool plainWindow(uint32_t flags, bool fullscreenSetting) {
  const uint32_t notPlain = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                            SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED;
  return !fullscreenSetting && (flags & notPlain) == 0;
}

bool trackWindowEvent(const SDL_WindowEvent& e, uint32_t flags, WindowGeometry& g) {
  const bool plain = plainWindow(flags, g.fullscreen);
  switch (e.event) {
    case SDL_WINDOWEVENT_RESIZED:
      // Sizes reported while the window is maximised or fullscreen are dropped, so g keeps the
      // last plain size.
      if (!plain) return false;
      g.w = e.data1;
      g.h = e.data2;
      return true;
    case SDL_WINDOWEVENT_MOVED:
      if (!plain) return false;
      g.x = e.data1;
      g.y = e.data2;
      return true;
    // Not tested for plain: the maximised flag itself makes a window not plain, so the change
    // would be lost.
    case SDL_WINDOWEVENT_MAXIMIZED:
      g.maximized = true;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      g.maximized = false;
      return true;
    default:
      return false;
  }
}

StartPlacement startPlacement(const SDL_Rect& place) {
  StartPlacement p;
  p.pending = !SDL_WINDOWPOS_ISCENTERED(place.x) && !SDL_WINDOWPOS_ISCENTERED(place.y);
  p.x = place.x;
  p.y = place.y;
  return p;
}

bool settlePlacement(StartPlacement& p, bool plain, int x, int y, int frameLeft, int frameTop,
                     SDL_Point* to) {
  // One known frame side is enough; until then the placement stays pending for a later look.
  if (!p.pending || !plain || (frameLeft <= 0 && frameTop <= 0)) return false;
  // Cleared before the comparison, so a window already in place is settled too and later moves by
  // the player are not undone.
  p.pending = false;
  if (x == p.x && y == p.y) return false;  // the window manager put the client area there itself
  *to = SDL_Point{p.x, p.y};
  return true;
}

void settleWindowPlacement(SDL_Window* window, bool fullscreenSetting, StartPlacement& p) {
  if (!p.pending) return;
  const bool plain = plainWindow(SDL_GetWindowFlags(window), fullscreenSetting);
  int top = 0, left = 0, bottom = 0, right = 0, x = 0, y = 0;
  // Without known borders the frame counts as zero, which keeps the placement pending.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_Point to;
  // SDL places the client area, taking off the frame it knows by now.
  if (settlePlacement(p, plain, x, y, left, top, &to)) SDL_SetWindowPosition(window, to.x, to.y);
}

}  // namespace ui
