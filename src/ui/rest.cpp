// The frame loop's choice between drawing, pacing and resting.
#include "ui/rest.h"

#include <algorithm>
#include <cmath>

#include "ui/pacing.h"

namespace ui {

NextFrame planNextFrame(const FrameFacts& f) {
  NextFrame next;
  next.paceUntil = f.end;
  if (!f.presentWaits || f.backToBack)
    next.paceUntil += paceWait(f.end - f.start, f.period, f.presentWaits);
  if (f.hadInput || f.buttonHeld) {
    next.restUntil = next.paceUntil;
    return next;
  }
  // NaN (a screen's arithmetic gone wrong) counts as "at once": better a frame too many than a
  // screen that never wakes.
  const double wake = std::isnan(f.screenWake) ? f.end : f.screenWake;
  const double geometry = std::isnan(f.geometrySaveAt) ? f.end : f.geometrySaveAt;
  next.restUntil = std::max(next.paceUntil, std::min(wake, geometry));
  return next;
}

int restSliceMs(double now, double until) {
  if (!(now < until)) return 0;
  const double left = std::min(until - now, kRestSliceS);
  const int most = static_cast<int>(kRestSliceS * 1000);
  return std::clamp(static_cast<int>(std::ceil(left * 1000)), 1, most);
}

double justAfter(double since, double interval) {
  double t = since + interval;
  if (!std::isfinite(t)) return t;
  // The sum may round either way; step up to the first double for which the rule's own
  // subtraction says "more than".
  while (!(t - since > interval)) t = std::nextafter(t, kNever);
  return t;
}

}  // namespace ui
