#pragma once
// Frame pacing: no frame begins less than one display period after the one before. Presenting
// with vsync paces the loop by itself where the present waits for the display; SDL's software
// renderer never waits (and on some drivers manages about 18,000 empty frames a second), and a
// window without output presents nothing at all. There the loop waits out the rest of the
// display's frame instead of burning a core or drawing frames the display never shows.
#include <SDL.h>

namespace ui {

// Seconds of one display frame for the window's display; 1/60 when the rate is unknown.
double refreshPeriod(SDL_Window* window);
// Whether the renderer's present waits for the display: an accelerated renderer made with
// vsync that reports it. The software renderer copies its frame out at once whatever its flags
// say, and so does a renderer without vsync.
bool presentWaits(SDL_Renderer* renderer);
// How long to wait after a frame that took `elapsed` seconds (from the start of the frame to
// the end of its present) before the next one begins. Where the present waits for the display,
// only a frame that came back in under three quarters of a period waits (the rest of the
// period: its present did not wait, as for a window without output), so vsync jitter never
// costs a display frame. Where it does not, the frame waits out the rest of its period.
double paceWait(double elapsed, double period, bool presentWaits);
void sleepSeconds(double s);  // sleeps about s seconds; nothing for s <= 0

}  // namespace ui
