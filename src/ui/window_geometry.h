#pragma once
// Window geometry: where the window opens from the stored state, and how window events
// update the stored state so that it always describes the plain (not maximised, not
// fullscreen) window, which the next start restores. Positions are those of the window's
// client area, inside any frame of a window manager, as SDL reports them. Pure functions over
// their arguments, apart from the two that ask SDL (displayBounds, settleWindowPlacement).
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

// The window is plain when the fullscreen setting is off and its flags hold none of
// fullscreen, fullscreen-desktop, minimised and maximised.
bool plainWindow(uint32_t windowFlags, bool fullscreenSetting);

// Applies one SDL window event to g, given the window's flags at that moment; true when a
// stored value changed and the settings should be saved.
bool trackWindowEvent(const SDL_WindowEvent& e, uint32_t windowFlags, WindowGeometry& g);

// Under a window manager the window opens with its frame's corner at the position asked for
// (X11's default gravity), which puts the client area one frame further right and down: each
// start would move the window by its frame. So an opening at a stored position stays pending
// until the window is plain and its frame is known (a start in fullscreen or maximised: once
// the player leaves that), and the window is then moved once to put its client area there.
struct StartPlacement {
  bool pending = false;
  int x = 0, y = 0;  // where the client area belongs
};
// Pending when the window opened at a position of its own (not centred); place is
// windowPlacement's answer.
StartPlacement startPlacement(const SDL_Rect& place);
// One look at the window while pending: whether it is plain, (x, y) its client area's position
// now, frameLeft and frameTop its frame's widths (0 while unknown, or without a frame). The
// first look at a plain window with a frame settles the placement: true, with *to, when the
// window must move for it.
bool settlePlacement(StartPlacement& p, bool plain, int x, int y, int frameLeft, int frameTop,
                     SDL_Point* to);
// The same for the real window, which is moved when needed; called on every window event.
void settleWindowPlacement(SDL_Window* window, bool fullscreenSetting, StartPlacement& p);

}  // namespace ui
