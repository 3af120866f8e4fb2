#pragma once
// Window geometry: where the window opens from the stored state, and how window events
// update the stored state so that it always describes the plain (not maximised, not
// fullscreen) window, which the next start restores. Pure functions over their arguments.
#include <SDL.h>

#include <cstdint>

namespace ui {

// The stored window state, in logical pixels as SDL reports window sizes and positions.
struct WindowGeometry {
  int w = 1280, h = 800;
  int x = -1, y = -1;  // x == -1: no stored position
  bool maximized = false;
  bool fullscreen = false;
};

// Where and how large the window opens. bounds: the usable area of display 0 (zero when
// unknown). sizeGiven: the size came from "--size" (and fitDisplay has had its say):
// centred, nothing clamped. Positions may be SDL_WINDOWPOS_CENTERED.
SDL_Rect windowPlacement(const WindowGeometry& g, bool sizeGiven, const SDL_Rect& bounds);

// A size from "--size" cut to the usable area: each side at most the bounds' side, but never
// cut below the window's minimum minW x minH (a smaller size that "--size" took stays as it
// is). Zero bounds (unknown) cut nothing. True when *w or *h was cut.
bool fitDisplay(int* w, int* h, const SDL_Rect& bounds, int minW, int minH);

// The usable bounds of display 0, or its full bounds when those are unusable (zero on failure).
SDL_Rect displayBounds();

// Applies one SDL window event to g, given the window's flags at that moment; true when a
// stored value changed and the settings should be saved.
bool trackWindowEvent(const SDL_WindowEvent& e, uint32_t windowFlags, WindowGeometry& g);

}  // namespace ui
