#pragma once
// The window's SDL renderer: which kind a window gets and in what order the kinds are tried.
//
// The accelerated renderer comes first, with vsync, then without, then SDL's software
// renderer; except where the accelerated renderer would be OpenGL drawn by a software
// rasteriser (Mesa's llvmpipe, softpipe or swrast: a machine without a GPU). There SDL's
// software renderer, presenting straight to the window, draws the same pixels for a fraction
// of the CPU time and memory, so it is taken instead. A player's SDL_RENDER_DRIVER always
// wins: then SDL picks as it is told and nothing here second-guesses it.
//
// Whether OpenGL is a software rasteriser is asked before the renderer is made, by a child
// process that opens OpenGL on its own and reports its GL_RENDERER string. Asking in the game
// itself would load Mesa's rasteriser into it: some 60 MB that stay resident after its
// renderer is gone (measured on Debian 12, Mesa 22.3). The child starts before the store and
// SDL are set up and its answer is collected when the renderer is made, so its time runs
// alongside the start-up. Should it give no answer, the accelerated renderer is made as before
// and its own renderer string is checked instead (the memory is then spent, the CPU saved).
//
// Depends on SDL and POSIX alone, so the render floor of `make bench` makes its renderer the
// same way. Failures: null when no renderer could be made; SDL_GetError says why.
#include <SDL.h>

namespace ui {

// Starts the probe, unless SDL_RENDER_DRIVER is set. Call once, before SDL_Init and before
// any thread, signal handler or open file of the program exists: the child is a fork.
void startRendererProbe();

// The window's renderer, in the order above; null when none could be made. Collects the
// probe's answer (waiting for it up to two seconds) when one was started.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

// True when an OpenGL renderer string names a software rasteriser: "llvmpipe", "softpipe" or
// "swrast" anywhere in it, in any case (so also a layered one such as "zink (llvmpipe ...)").
// False for null and for the empty string.
bool isSoftwareRasteriser(const char* glRenderer);

}  // namespace ui
