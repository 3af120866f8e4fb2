#pragma once
// When the frame loop draws its next frame. An immediate-mode loop that redraws identical
// pictures while nothing moves keeps a core busy for nothing; so after each drawn frame the loop
// may rest in the event queue instead, until something can have changed:
// - input: a frame that had events is followed by one more frame at once (a control that takes a
//   click shows its new state in the next frame: an option button is drawn before it is clicked),
//   and an event that arrives while resting ends the rest at once;
// - a held mouse button: a gesture smooths its speed frame by frame while the button is down,
//   so a pointer held still must still bring frames, or the release would fling the page with
//   the speed of the last motion;
// - the live screen's next frame (Ctx::nextFrameAt): an animation, a coasting fling, a deadline
//   such as the next second of a clock; a screen that does not allow resting asks for every
//   frame, and is drawn as before;
// - a window-geometry save that waits for its throttle.
// Every frame is also paced to the display (pacing.h), resting or not. Where the present waits
// for the display, only a frame that followed the one before back to back tells whether it
// really did: a frame after a rest begins at any point of the display's period, and holding the
// next one back to that point would only add latency to a loop that vsync already paces.
//
// Pure: takes times (seconds on the loop's clock) and returns times; reads no clock, waits for
// nothing and fails in no way.
#include <limits>

namespace ui {

// The longest single wait of a rest: a termination request is seen at least this often.
constexpr double kRestSliceS = 0.1;
constexpr double kNever = std::numeric_limits<double>::infinity();

// What the loop knows at the end of a drawn frame.
struct FrameFacts {
  double start = 0;                // when the frame began
  double end = 0;                  // after its present
  double period = 1.0 / 60;        // one display frame
  bool presentWaits = false;       // the present waits for the display (pacing.h)
  bool backToBack = false;         // the frame began right after the previous one's present,
                                   // with no pacing or rest between them
  double screenWake = 0;           // Ctx::nextFrameAt() after the update (kNever: no request)
  double geometrySaveAt = kNever;  // a pending window-geometry save is due then
  bool hadInput = false;           // events arrived in this frame
  bool buttonHeld = false;         // a mouse button is held (polled)
};

struct NextFrame {
  double paceUntil = 0;  // the next frame does not begin before this, whatever arrives
  double restUntil = 0;  // without input it waits until this (never before paceUntil; kNever:
                         // until an event); an event ends the wait at once
};

NextFrame planNextFrame(const FrameFacts& f);

// Milliseconds for one SDL_WaitEventTimeout call at `now` on the way to `until`: 0 when the
// frame is due (now >= until), otherwise what is left rounded up to a whole millisecond (so the
// wait never ends before the deadline), at most kRestSliceS.
int restSliceMs(double now, double until);

// The earliest time t for which `t - since > interval` holds: when a rule "more than interval
// after since" first applies (the autosave, the splash, the hand-over after a solve). Asking
// for a frame exactly then makes that frame the one the rule acts in.
double justAfter(double since, double interval);

}  // namespace ui
