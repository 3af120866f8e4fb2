#pragma once
// Turns the SDL events of one frame into the frame's ui::Input. Keeps the one piece of state
// that outlives a frame (the time of the previous left release, for double clicks); reads no
// clock of its own, so it can be driven with made-up events and times.
#include <SDL.h>

#include "ui/app.h"

namespace ui {

// What the entry point must do about one event beyond filling the input.
enum class EventAction {
  None,              // nothing (the event filled the input, or was dropped)
  Quit,              // the window was closed or Ctrl+Q pressed: end after this frame
  ToggleFullscreen,  // F11 went down (a key repeat does not toggle)
  Window,            // a window event: geometry tracking
};

struct EventState {
  double lastReleaseTime = -10;  // the first release of the run is never a double click
};

// Applies ev, handled at time now (seconds), to in. Key presses other than F11 and Ctrl+Q
// are appended to in.keys, repeats included except Escape's; F11 and Ctrl+Q never reach the
// screens.
EventAction handleEvent(const SDL_Event& ev, double now, EventState& st, Input& in);

// Fills the polled part of the input: pointer, held buttons, motion since (prevX, prevY), the
// modifiers and whether Space is held.
void pollPointer(Input& in, double prevX, double prevY);

}  // namespace ui
