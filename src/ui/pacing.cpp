// Frame pacing for renderers whose present does not wait for the display.
#include "ui/pacing.h"

#include <time.h>

#include <cmath>

namespace ui {

double refreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  int rate = 0;
  if (window && SDL_GetWindowDisplayMode(window, &mode) == 0) rate = mode.refresh_rate;
  if (rate <= 0) {
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0) rate = mode.refresh_rate;
  }
  // Rates outside what displays do are treated as unknown.
  if (rate < 20 || rate > 1000) rate = 60;
  return 1.0 / rate;
}

bool presentWaits(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const Uint32 waiting = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  if ((info.flags & waiting) != waiting) return false;
  return !info.name || SDL_strcmp(info.name, "software") != 0;
}

double paceWait(double elapsed, double period, bool presentWaits) {
  if (!(period > 0) || !(elapsed >= 0)) return 0;
  if (elapsed >= period) return 0;
  // A frame honestly paced by vsync takes about one period; only one that came back with at
  // least a quarter of the period to spare waits, so jitter around the period never costs a
  // display frame.
  if (presentWaits && elapsed >= period * 0.75) return 0;
  return period - elapsed;
}

void sleepSeconds(double s) {
  if (!(s > 0)) return;
  if (s > 1) s = 1;
  timespec ts;
  ts.tv_sec = static_cast<time_t>(s);
  ts.tv_nsec = static_cast<long>((s - std::floor(s)) * 1e9);
  // A signal cuts the wait short, which only makes the loop look at its flags sooner.
  nanosleep(&ts, nullptr);
}

}  // namespace ui
