// Scrolling: wheel and clamping, the drag that swallows the click after 5 px, the fling and its
// decay, the one gesture that all areas share, the scroll bar, and the view that limits clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame_rig.h"
#include "ui/app.h"
#include "ui/widgets.h"

namespace {

using namespace uitest;

const ui::Rect kArea{0, 100, 400, 500};

// The next frame of a hand-built context, whose whole input the test then writes: these cases
// feed applyScroll inputs the rig's script would not make (a dy without a pointer move, a
// button held without a press). The click is free again; gesture, lock and clips stay.
void handBuiltNextFrame(ui::Ctx& ctx, double mx, double my) {
  ctx.in = ui::Input{};
  ctx.in.mouseX = mx;
  ctx.in.mouseY = my;
  ctx.clickTaken = false;
}

class Scroll : public ::testing::Test {
 protected:
  void SetUp() override { resetSounds(); }
  Canvas canvas{400, 700};
  ui::Ctx ctx = handBuiltCtx(canvas, 400, 700, 200, 300);

  // One hand-built frame: input as given (dy need not match a pointer move), then applyScroll
  // of the area.
  void step(double* scroll, double contentH, bool down, bool pressed = false, bool clicked = false,
            double dy = 0, double mx = 200, double my = 300) {
    handBuiltNextFrame(ctx, mx, my);
    ctx.in.mouseDown = down;
    ctx.in.pressed = pressed;
    ctx.in.clicked = clicked;
    ctx.in.dy = dy;
    ui::applyScroll(ctx, kArea, contentH, scroll);
  }
};

TEST_F(Scroll, WheelStepsAndClamping) {
  struct Case {
    double contentH, start, wheel, mx, my, want;
  } cases[] = {
      {400, 0, -1, 200, 300, 0},         // content that fits never scrolls
      {2000, 0, -1, 200, 300, 60},       // one step down
      {2000, 100, 1, 200, 300, 40},      // one step up
      {2000, 0, 1, 200, 300, 0},         // clamped at the top
      {2000, 1480, -1, 200, 300, 1500},  // clamped at the bottom (2000 - 500)
      {2000, 0, -1, 200, 50, 0},         // the pointer outside the area
      {2000, 0, -1, 200, 600, 0},        // the bottom edge is outside
      {2000, 0, -1, 0, 100, 60},         // the top-left corner is inside
      {2000, 2500, 0, 200, 300, 1500},   // an offset out of range is clamped
      {2000, -5, 0, 200, 300, 0},
  };
  for (const Case& c : cases) {
    double scroll = c.start;
    handBuiltNextFrame(ctx, c.mx, c.my);
    ctx.in.wheel = c.wheel;
    ui::applyScroll(ctx, kArea, c.contentH, &scroll);
    EXPECT_DOUBLE_EQ(scroll, c.want) << c.contentH << " " << c.start << " " << c.wheel;
  }
}

// A drag of 4 px and release still lets a card drawn after the list take the click; 6 px do not.
TEST_F(Scroll, ShortDragLeavesTheClickLongerDragSwallowsIt) {
  for (double moved : {4.0, 6.0}) {
    ctx.scrollDragging = false;
    double scroll = 0;
    step(&scroll, 2000, true, true);
    step(&scroll, 2000, true, false, false, -moved / 2);
    step(&scroll, 2000, true, false, false, -moved / 2);
    EXPECT_DOUBLE_EQ(scroll, moved);
    step(&scroll, 2000, false, false, true);
    EXPECT_FALSE(ctx.scrollDragging);
    const bool cardClicked = ui::plainButton(ctx, ui::Rect{0, 280, 400, 40}, "card", false);
    EXPECT_EQ(cardClicked, moved < 5) << moved;
  }
}

TEST_F(Scroll, PressAndReleaseInOneFrameIsAClick) {
  double scroll = 0;
  step(&scroll, 2000, false, true, true);
  EXPECT_FALSE(ctx.scrollDragging);
  EXPECT_FALSE(ctx.clickTaken);
}

TEST_F(Scroll, DragFollowsTheButtonOutsideTheAreaButNotAListThatFits) {
  double scroll = 0;
  step(&scroll, 2000, true, true);
  step(&scroll, 2000, true, false, false, -30, 200, 20);  // far above the area
  EXPECT_DOUBLE_EQ(scroll, 30);
  EXPECT_TRUE(ctx.clickTaken);

  ctx.scrollDragging = false;
  double fits = 0;
  step(&fits, 300, true, true);
  EXPECT_FALSE(ctx.scrollDragging);  // a list that fits starts no drag
}

TEST_F(Scroll, VelocityIsASmoothedDragSpeed) {
  double scroll = 0;
  ctx.scrollVelocity = 0;
  step(&scroll, 2000, true, true);
  ctx.dt = 0.01;
  // -dy / dt = 1000 px/s each frame: 0.3 * 1000 + 0.7 * previous.
  const double want[] = {300, 510, 657};
  for (double w : want) {
    step(&scroll, 2000, true, false, false, -10);
    EXPECT_NEAR(ctx.scrollVelocity, w, 1e-9);
  }
  EXPECT_EQ(ctx.scrollTarget, &scroll);
}

// After a fast drag the offset coasts, slowing by exp(-6 dt) per frame, and stops below 20 px/s.
TEST_F(Scroll, FlingCoastsAndDecays) {
  double scroll = 100;
  ctx.dt = 1.0 / 60;
  step(&scroll, 5000, true, true);
  for (int i = 0; i < 5; ++i) step(&scroll, 5000, true, false, false, -20);
  double v = ctx.scrollVelocity;
  ASSERT_GT(v, 100);
  int frames = 0;
  double before = scroll;
  step(&scroll, 5000, false, false, true);  // the release coasts already
  while (true) {
    ++frames;
    EXPECT_NEAR(scroll - before, v * ctx.dt, 1e-9) << "frame " << frames;
    double next = v * std::exp(-6 * ctx.dt);
    if (std::fabs(next) < 20) next = 0;
    EXPECT_NEAR(ctx.scrollVelocity, next, 1e-9) << "frame " << frames;
    v = ctx.scrollVelocity;
    if (v == 0) break;
    before = scroll;
    step(&scroll, 5000, false);
    ASSERT_LT(frames, 1000);
  }
  const double stopped = scroll;
  step(&scroll, 5000, false);
  EXPECT_DOUBLE_EQ(scroll, stopped);
}

// A coasting fling asks for the next frame at once until it has stopped, so a resting screen
// keeps drawing it: from 600 px/s at 60 Hz it coasts 34 frames (600 e^-3.4 = 20.02 is still
// above the 20 px/s floor, 600 e^-3.5 = 18.1 is not). Another area's fling asks nothing here.
TEST_F(Scroll, AFlingAsksForEveryFrameUntilItStops) {
  double scroll = 300, other = 300;
  ctx.dt = 1.0 / 60;
  ctx.time = 5;
  ctx.scrollTarget = &scroll;
  ctx.scrollVelocity = 600;
  for (int n = 1; n <= 40; ++n) {
    ctx.beginFrame();
    ctx.allowRest();
    step(&scroll, 5000, false);
    EXPECT_EQ(ctx.nextFrameAt() <= ctx.time, n <= 34) << "frame " << n;
    EXPECT_EQ(ctx.scrollVelocity == 0, n >= 35) << "frame " << n;
  }
  ctx.scrollTarget = &other;
  ctx.scrollVelocity = 600;
  ctx.beginFrame();
  ctx.allowRest();
  step(&scroll, 5000, false);
  EXPECT_EQ(ctx.nextFrameAt(), std::numeric_limits<double>::infinity());
}

TEST_F(Scroll, FlingStopsAtAnEnd) {
  double scroll = 1490;  // 10 px from the bottom of 2000 - 500
  ctx.scrollTarget = &scroll;
  ctx.scrollVelocity = 900;
  step(&scroll, 2000, false);
  EXPECT_DOUBLE_EQ(scroll, 1500);
  EXPECT_EQ(ctx.scrollVelocity, 0);
}

TEST_F(Scroll, PressingAnywhereStopsTheFling) {
  double scroll = 300;
  ctx.scrollTarget = &scroll;
  ctx.scrollVelocity = 900;
  step(&scroll, 2000, true, false, false, 0, 200, 20);  // held outside the area
  EXPECT_EQ(ctx.scrollVelocity, 0);
  EXPECT_DOUBLE_EQ(scroll, 300);
}

TEST_F(Scroll, OnlyTheTargetCoasts) {
  double scroll = 300, other = 300;
  ctx.scrollTarget = &other;
  ctx.scrollVelocity = 900;
  step(&scroll, 2000, false);
  EXPECT_DOUBLE_EQ(scroll, 300);
  EXPECT_EQ(ctx.scrollVelocity, 900);
}

// All areas share one gesture: a drag begun in one area drives every scrollable area that calls
// applyScroll while the button is held, and the last one called becomes the target.
TEST_F(Scroll, OneGestureSharedByAllAreas) {
  const ui::Rect other{0, 620, 400, 60};
  double a = 0, b = 0;
  handBuiltNextFrame(ctx, 200, 300);
  ctx.in.mouseDown = ctx.in.pressed = true;
  ui::applyScroll(ctx, kArea, 2000, &a);
  ui::applyScroll(ctx, other, 500, &b);
  handBuiltNextFrame(ctx, 200, 300);
  ctx.in.mouseDown = true;
  ctx.in.dy = -12;
  ui::applyScroll(ctx, kArea, 2000, &a);
  ui::applyScroll(ctx, other, 500, &b);
  EXPECT_DOUBLE_EQ(a, 12);
  EXPECT_DOUBLE_EQ(b, 12);
  EXPECT_EQ(ctx.scrollTarget, &b);
  // A new area picks up the gesture under way (a new screen does not: the screen stack ends
  // the gesture whenever it builds one).
  double fresh = 0;
  handBuiltNextFrame(ctx, 200, 300);
  ctx.in.mouseDown = true;
  ctx.in.dy = -3;
  ui::applyScroll(ctx, kArea, 2000, &fresh);
  EXPECT_DOUBLE_EQ(fresh, 3);
}

// The page beneath an open overlay does not scroll: no wheel, no new drag, no coasting.
TEST_F(Scroll, InertPageDoesNotScroll) {
  double scroll = 300;
  {
    ui::InertScope page(ctx, true);
    handBuiltNextFrame(ctx, 200, 300);
    ctx.in.wheel = -2;
    ctx.in.mouseDown = ctx.in.pressed = true;
    ui::applyScroll(ctx, kArea, 2000, &scroll);
    EXPECT_DOUBLE_EQ(scroll, 300);
    EXPECT_FALSE(ctx.scrollDragging);
    ctx.scrollTarget = &scroll;
    ctx.scrollVelocity = 900;
    handBuiltNextFrame(ctx, 200, 300);
    ui::applyScroll(ctx, kArea, 2000, &scroll);
    EXPECT_DOUBLE_EQ(scroll, 300);
    EXPECT_FALSE(ctx.clickTaken);
  }
}

// ---- scroll bar ----

TEST(Scrollbar, ThumbGeometry) {
  struct Case {
    double contentH, scroll;
    int top, length;  // expected rows of the thumb in column 394
  } cases[] = {
      {1000, 250, 227, 246},  // t = 500 * 492 / 1000; y = 104 + (492 - 246) * 0.5
      {1000, 0, 104, 246},
      {1000, 500, 350, 246},
      {100000, 0, 104, 30},  // never shorter than 30
  };
  for (const Case& c : cases) {
    Canvas cv(400, 700);
    ui::Ctx ctx = handBuiltCtx(cv, 400, 700);
    ui::scrollbar(ctx, kArea, c.contentH, c.scroll);
    int first = -1, count = 0;
    for (int y = 0; y < 700; ++y) {
      if ((cv.rgb(394, y) & 0xFF) > 0x29) {  // more than half of 0x8892A6 * 0.5 in blue
        if (first < 0) first = y;
        ++count;
      }
    }
    EXPECT_NEAR(first, c.top, 1) << c.contentH << " " << c.scroll;
    EXPECT_NEAR(count, c.length, 1) << c.contentH << " " << c.scroll;
    EXPECT_LE(colorDistance(cv.rgb(393, c.top + c.length / 2), over(0, 0x8892A6, 0.5)), 1);
    EXPECT_EQ(cv.rgb(391, c.top + c.length / 2), 0u);  // 4 wide at x = 392
    EXPECT_EQ(cv.rgb(396, c.top + c.length / 2), 0u);
  }
}

TEST(Scrollbar, NothingWhenTheContentFits) {
  for (double contentH : {500.0, 300.0}) {
    Canvas cv(400, 700);
    ui::Ctx ctx = handBuiltCtx(cv, 400, 700);
    ui::scrollbar(ctx, kArea, contentH, 0);
    EXPECT_TRUE(inkBox(cv, 0, 0, 400, 700, 0, 0).empty()) << contentH;
  }
}

// ---- the view of a scroll area ----

// Controls of a scroll area are drawn clipped to its view; one scrolled under the header is
// invisible and must not take the click either. What is drawn after the view still can.
TEST(ScrollView, ControlOutsideTheViewTakesNoClick) {
  resetSounds();
  Canvas cv(400, 700);
  ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, 60, 30);
  ctx.in.clicked = true;
  const ui::Rect view{0, 60, 400, 640};
  ui::beginScrollView(ctx, view);
  const ui::Rect hiddenChip{40, 20, 100, 30};  // scrolled up under the header
  EXPECT_FALSE(ui::difficultyChip(ctx, hiddenChip, "5\u00D76", ui::ChipState::Normal));
  ui::endScrollView(ctx);
  EXPECT_FALSE(ctx.clickTaken);
  EXPECT_EQ(sounds(audio::Click), 0);
  EXPECT_TRUE(inkBox(cv, 0, 0, 400, 60, 0, 0).empty());  // nothing of it shows above the view
  EXPECT_TRUE(ui::backButton(ctx));                      // the header drawn afterwards gets it
  EXPECT_EQ(sounds(audio::Click), 1);
}

TEST(ScrollView, ControlInsideTheViewWorksAndAPartlyHiddenOneOnlyInItsVisiblePart) {
  resetSounds();
  const ui::Rect view{0, 60, 400, 640};
  const ui::Rect chip{40, 45, 100, 30};  // half under the header
  for (double y : {50.0, 65.0}) {
    Canvas cv(400, 700);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, 60, y);
    ctx.in.clicked = true;
    ui::beginScrollView(ctx, view);
    EXPECT_EQ(ui::difficultyChip(ctx, chip, "5\u00D76", ui::ChipState::Normal), y >= 60) << y;
    ui::endScrollView(ctx);
  }
  EXPECT_EQ(sounds(audio::Click), 1);
}

// A view inside another view is clickable only where both show it.
TEST(ScrollView, NestedViewsClickOnlyInTheirOverlap) {
  resetSounds();
  const ui::Rect outer{0, 60, 400, 300}, inner{0, 300, 400, 300};  // overlap: y 300..360
  for (double y : {330.0, 400.0}) {
    Canvas cv(400, 700);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, 60, y);
    ctx.in.clicked = true;
    ui::beginScrollView(ctx, outer);
    ui::beginScrollView(ctx, inner);
    EXPECT_EQ(ui::plainButton(ctx, ui::Rect{0, 300, 400, 200}, "row", false), y < 360) << y;
    ui::endScrollView(ctx);
    ui::endScrollView(ctx);
    EXPECT_TRUE(ctx.clickClips.empty());
  }
  EXPECT_EQ(sounds(audio::Click), 1);
}

TEST(ScrollView, SliderHiddenByTheViewDoesNotMove) {
  Canvas cv(400, 700);
  ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, 200, 40);
  ctx.in.mouseDown = true;
  ui::beginScrollView(ctx, ui::Rect{0, 60, 400, 640});
  EXPECT_EQ(ui::slider(ctx, ui::Rect{100, 30, 200, 24}, 0.2), 0.2);
  ui::endScrollView(ctx);
}

}  // namespace
