#pragma once
// Frame pacing: presenting with vsync normally paces the loop, but some renderers return from
// a present at once (SDL's software renderer on some drivers manages about 18,000 empty frames
// a second) and a window without output presents nothing at all. Then the loop waits out the
// rest of the display's frame instead of burning a core.
#include <SDL.h>

namespace ui {

// Seconds of one display frame for the window's display; 1/60 when the rate is unknown.
double refreshPeriod(SDL_Window* window);
// How long to wait after a frame that took `elapsed` seconds (from the start of the frame to
// the end of its present): the rest of the display frame when the frame came back in under
// three quarters of a period, else 0.
double paceWait(double elapsed, double period);
void sleepSeconds(double s);  // sleeps about s seconds; nothing for s <= 0

}  // namespace ui
