#pragma once
// The fling: how a dragged list, tray strip or zoomed picture coasts on after the button lets
// go. While the drag lasts each step blends its speed into a velocity estimate; afterwards the
// velocity decays exponentially, frame by frame, until it is too slow to see. The scroll areas
// (ui::applyScroll), the playing screen's pan and tray strips and the solved screen's pan all
// coast by this one rule; what each adds of its own (the ends of a list, where a pan's clamp lies,
// two axes that coast together) stays with it. Velocities are in logical pixels per second.
#include <cmath>

namespace ui {

struct Fling {
  static constexpr double kDecayPerS = 6;     // velocity falls by exp(-6 dt) per frame
  static constexpr double kStopPxPerS = 20;   // a coast that slows below this stops
  static constexpr double kIdlePxPerS = 1;    // at or below this there is nothing to coast
  static constexpr double kClampedPx = 0.01;  // a clamp that moves a pan further stops it
  // A drag step's speed counts 0.3 in the estimate, the estimate so far 0.7: the last few
  // frames of a drag decide the fling, one jittery frame does not.
  static constexpr double kStepWeight = 0.3, kKeptWeight = 0.7;

  // The estimate after a drag step of d pixels in dt seconds (dt > 0).
  static double follow(double v, double d, double dt) {
    return kKeptWeight * v + kStepWeight * (d / dt);
  }
  // Whether v is fast enough to coast at all.
  static bool moving(double v) { return std::fabs(v) > kIdlePxPerS; }
  // One frame of coasting: *pos moves on by *v dt, then *v decays, and is 0 once below
  // kStopPxPerS.
  static void coast(double* pos, double* v, double dt) {
    *pos += *v * dt;
    *v *= std::exp(-kDecayPerS * dt);
    if (std::fabs(*v) < kStopPxPerS) *v = 0;
  }
  // A pan that its clamp moved from `wanted` to `kept` has hit an edge: *v stops there at once.
  static void stopAtClamp(double wanted, double kept, double* v) {
    if (std::fabs(kept - wanted) > kClampedPx) *v = 0;
  }
};

}  // namespace ui
