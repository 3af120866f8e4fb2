#pragma once
// The window's SDL renderer: which one a window gets and in what order the kinds are tried.
// Depends on SDL alone, so the render floor of `make bench` makes its renderer the same way.
//
// Failures: null when no renderer could be made; SDL_GetError says why.
#include <SDL.h>

namespace ui {

// Tries the accelerated renderer with vsync, then without, then SDL's software renderer; a
// player's SDL_RENDER_DRIVER is honoured by SDL itself.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

}  // namespace ui
