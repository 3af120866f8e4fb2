#pragma once
// The sizes the whole user interface shares, in logical pixels. A size that only one screen or
// one widget uses stays with it; this holds those that several places must agree on.
namespace ui {

// The compact layout: a window narrower than kCompactBelowW or lower than kCompactBelowH. The
// splash, the menu, the screen header and the back button switch to their smaller sizes then.
constexpr double kCompactBelowW = 900;
constexpr double kCompactBelowH = 620;
constexpr bool isCompact(double w, double h) { return w < kCompactBelowW || h < kCompactBelowH; }

// The smallest window, which every screen is laid out to fit: the window manager is told so,
// and a "--size" too large for the display is never cut below it.
constexpr int kMinWindowW = 800, kMinWindowH = 560;

}  // namespace ui
