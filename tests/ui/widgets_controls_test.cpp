// Buttons, chips, controls and icons: geometry and colours from the game's own numbers, the click
// contract (first drawn wins, a reported click is heard), and inert controls under an overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame_rig.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/widgets.h"

namespace {

using namespace uitest;

constexpr uint32_t kDarkest = 0x0E1320, kPanel = 0x182033, kBorder = 0x2A3350, kAccent = 0xF5A623;
constexpr uint32_t kLight = 0xF2F2F2, kGreen = 0x4CAF50, kLightGreen = 0xA5D6A7,
                   kOnPrimary = 0x1A1A1A;

class Widgets : public ::testing::Test {
 protected:
  void SetUp() override { resetSounds(); }
  Canvas canvas{400, 300};
};

void click(ui::Ctx& ctx, double x, double y) {
  ctx.in.mouseX = x;
  ctx.in.mouseY = y;
  ctx.in.clicked = true;
}

// ---- back button position ----

struct WindowCase {
  double w, h, margin;
};

TEST(BackButtonRect, MarginFollowsTheCompactRule) {
  const WindowCase cases[] = {{899, 700, 12}, {900, 620, 16},  {1000, 600, 12},
                              {900, 619, 12}, {1280, 800, 16}, {800, 560, 12}};
  for (const WindowCase& c : cases) {
    Canvas canvas(10, 10);
    ui::Ctx ctx = handBuiltCtx(canvas, c.w, c.h);
    const ui::Rect r = ui::backButtonRect(ctx);
    EXPECT_EQ(r.x, c.margin) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.margin) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, 130);
    EXPECT_EQ(r.h, 34);
  }
}

// ---- menu button ----

// The label of a primary button is drawn at min(0.42 h, 18): its ink must match a reference text
// of that size drawn alone on the same fill.
TEST_F(Widgets, MenuButtonLabelSizeIsCappedAt18) {
  struct Case {
    double h, size;
  } cases[] = {{52, 18}, {40, 16.8}};
  for (const Case& c : cases) {
    Canvas button(300, 100), reference(300, 100);
    ui::Ctx ctx = handBuiltCtx(button, 1280, 800);
    const ui::Rect r{20, 20, 260, c.h};
    ui::menuButton(ctx, r, "Continue", true);
    ui::fillRect(reference.cr(), ui::Rect{0, 0, 300, 100}, kAccent, 1.0);
    ui::TextStyle s{};
    s.family = "DejaVu Sans, Quorvel Puzzle CJK";
    s.size = c.size;
    s.bold = true;
    s.color = kOnPrimary;
    s.alpha = 1.0;
    s.align = 1;
    s.maxWidth = 0;
    s.minScale = 0.6;
    ui::drawTextCentered(reference.cr(), r.x + r.w / 2, r.y + r.h / 2, "Continue", s);
    const Box got = inkBox(button, 24, 24, 252, static_cast<int>(c.h) - 8, kAccent);
    const Box want = inkBox(reference, 24, 24, 252, static_cast<int>(c.h) - 8, kAccent);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(got == want) << "height " << c.h << ": label box " << got.x0 << "," << got.y0 << "-"
                             << got.x1 << "," << got.y1 << " instead of " << want.x0 << ","
                             << want.y0 << "-" << want.x1 << "," << want.y1;
  }
}

// Hover shows the accent ring; a held button removes it and dims body and border to 0.7.
TEST_F(Widgets, MenuButtonHoverRingAndPressedLook) {
  const ui::Rect r{50, 50, 200, 52};
  struct Case {
    const char* name;
    bool hover, down;
    uint32_t body;     // a pixel inside, away from the label
    uint32_t outside;  // the pixel column just left of the edge
  } cases[] = {
      {"idle", false, false, kPanel, over(0, kBorder, 0.5)},
      {"hover", true, false, kPanel, over(over(0, kBorder, 0.5), kAccent, 0.55)},
      {"pressed", true, true, over(0, kPanel, 0.7), over(0, kBorder, 0.35)},
  };
  for (const Case& c : cases) {
    Canvas cv(300, 200);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, c.hover ? 60 : 5, c.hover ? 76 : 5);
    ctx.in.mouseDown = c.down;
    ui::menuButton(ctx, r, "New puzzle", false);
    EXPECT_LE(colorDistance(cv.rgb(60, 56), c.body), 2) << c.name;
    EXPECT_LE(colorDistance(cv.rgb(49, 76), c.outside), 3) << c.name;
  }
}

TEST_F(Widgets, ClickGoesOnlyToTheFirstOfTwoOverlappingButtons) {
  ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800);
  click(ctx, 100, 40);
  EXPECT_TRUE(ui::menuButton(ctx, ui::Rect{20, 20, 200, 52}, "first", true));
  EXPECT_FALSE(ui::menuButton(ctx, ui::Rect{60, 30, 200, 52}, "second", false));
  EXPECT_EQ(sounds(audio::Click), 1);
}

TEST_F(Widgets, NoClickNoSoundWhileOnlyHoveringOrHolding) {
  ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800, 100, 40);
  ctx.in.mouseDown = true;
  ctx.in.pressed = true;
  EXPECT_FALSE(ui::menuButton(ctx, ui::Rect{20, 20, 200, 52}, "x", true));
  EXPECT_FALSE(ui::plainButton(ctx, ui::Rect{20, 20, 200, 52}, "x", false));
  EXPECT_EQ(sounds(audio::Click), 0);
}

// ---- difficulty chip ----

TEST_F(Widgets, ChipLooksByState) {
  const ui::Rect r{100, 100, 100, 30};
  struct Case {
    int state;
    bool hover;
    double fillAlpha;
    uint32_t fill, border, label;
    double borderWidth;
  } cases[] = {
      {0, false, 1.0, kDarkest, kBorder, kLight, 1},
      {1, false, 0.18, kGreen, kGreen, kLightGreen, 1},
      {2, false, 0.08, kAccent, kAccent, kAccent, 2},
      {3, false, 0.30, kAccent, kAccent, kLight, 2},
      {7, false, 1.0, kDarkest, kBorder, kLight, 1},
      {1, true, 0.30, kGreen, kGreen, kLightGreen, 1},
      {3, true, 0.42, kAccent, kAccent, kLight, 2},
      {0, true, 1.0, kDarkest, kBorder, kLight, 1},
  };
  for (const Case& c : cases) {
    Canvas cv(300, 200);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, c.hover ? 195 : 5, c.hover ? 125 : 5);
    ui::difficultyChip(ctx, r, "5\u00D76", static_cast<ui::ChipState>(c.state));
    const std::string name = "state " + std::to_string(c.state) + (c.hover ? " hovered" : "");
    EXPECT_LE(colorDistance(cv.rgb(105, 115), over(0, c.fill, c.fillAlpha)), 2) << name;
    // The row just above the top edge: a 2 px border covers it, a 1 px border half of it.
    EXPECT_LE(colorDistance(cv.rgb(150, 99), over(0, c.border, c.borderWidth == 2 ? 1.0 : 0.5)), 8)
        << name;
    // The label's own colour shows in the solid parts of its glyphs.
    bool labelSeen = false;
    for (int y = 105; y < 125 && !labelSeen; ++y)
      for (int x = 125; x < 175 && !labelSeen; ++x)
        labelSeen = colorDistance(cv.rgb(x, y), c.label) <= 12;
    EXPECT_TRUE(labelSeen) << name;
  }
}

TEST_F(Widgets, SolvedChipShowsAGreenCheckAtItsRightEnd) {
  ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800);
  const ui::Rect r{100, 100, 100, 30};
  ui::difficultyChip(ctx, r, "5\u00D76", ui::ChipState::Solved);
  const Box check = inkBox(canvas, 180, 103, 18, 24, over(0, kGreen, 0.18), 60);
  ASSERT_FALSE(check.empty());
  EXPECT_NEAR((check.x0 + check.x1 + 1) / 2.0, 188, 2.5);  // centred on x + w - 12
  bool green = false;
  for (int y = check.y0; y <= check.y1; ++y)
    for (int x = check.x0; x <= check.x1; ++x)
      green = green || colorDistance(canvas.rgb(x, y), kGreen) <= 12;
  EXPECT_TRUE(green);
}

// ---- glyph button ----

TEST_F(Widgets, DisabledLetterButtonNeverClicksAndHasNoPlate) {
  const ui::Rect r{100, 100, 40, 40};
  ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800);
  click(ctx, 103, 120);
  EXPECT_FALSE(ui::letterButton(ctx, r, "?", true));
  EXPECT_FALSE(ctx.clickTaken);
  EXPECT_EQ(sounds(audio::Click), 0);
  // Veil only: 0x0E1320 at 0.7 over the black ground, no 0x182033 plate beneath it.
  EXPECT_LE(colorDistance(canvas.rgb(103, 120), over(0, kDarkest, 0.7)), 2);

  Canvas live(400, 300);
  ui::Ctx ctx2 = handBuiltCtx(live, 1280, 800);
  click(ctx2, 103, 120);
  EXPECT_TRUE(ui::letterButton(ctx2, r, "?", false));
  EXPECT_LE(colorDistance(live.rgb(103, 120), over(0, kPanel, 0.9)), 2);  // the hover plate
  EXPECT_EQ(sounds(audio::Click), 1);
}

// ---- plain button ----

TEST_F(Widgets, PlainButtonFills) {
  const ui::Rect r{100, 100, 120, 44};
  struct Case {
    bool selected, hover;
    uint32_t fill;
  } cases[] = {
      {true, false, kAccent}, {false, true, kPanel}, {false, false, over(0, kPanel, 0.85)}};
  for (const Case& c : cases) {
    Canvas cv(300, 200);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, c.hover ? 105 : 5, c.hover ? 110 : 5);
    ui::plainButton(ctx, r, "Easy\n5\u00D76", c.selected);
    EXPECT_LE(colorDistance(cv.rgb(106, 122), c.fill), 2) << c.selected << c.hover;
  }
}

// ---- slider ----

TEST_F(Widgets, SliderFollowsTheHeldPointerInItsGrownRectangle) {
  const ui::Rect r{100, 200, 200, 24};
  struct Case {
    double mx, my;
    bool down;
    double value, want;
  } cases[] = {
      {200, 212, true, 0.3, 0.5},   {88, 212, true, 0.3, 0.0},     {87.9, 212, true, 0.3, 0.3},
      {311.9, 212, true, 0.3, 1.0}, {312, 212, true, 0.3, 0.3},    {150, 190, true, 0.3, 0.25},
      {150, 189.9, true, 0.3, 0.3}, {150, 233.9, true, 0.3, 0.25}, {150, 234, true, 0.3, 0.3},
      {200, 212, false, 1.5, 1.5},  {200, 212, false, -0.2, -0.2},
  };
  for (const Case& c : cases) {
    Canvas cv(400, 300);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, c.mx, c.my);
    ctx.in.mouseDown = c.down;
    EXPECT_DOUBLE_EQ(ui::slider(ctx, r, c.value), c.want) << c.mx << "," << c.my;
    EXPECT_EQ(ctx.clickTaken, c.want != c.value) << c.mx << "," << c.my;
  }
  EXPECT_EQ(sounds(audio::Click), 0);
}

TEST_F(Widgets, SliderKnobSitsAtTheValue) {
  ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800);
  ui::slider(ctx, ui::Rect{100, 200, 200, 24}, 0.25);
  EXPECT_LE(colorDistance(canvas.rgb(150, 212), kDarkest), 2);  // inner disc at x + w v
  EXPECT_LE(colorDistance(canvas.rgb(158, 212), kAccent), 2);   // its accent ring
  EXPECT_LE(colorDistance(canvas.rgb(130, 212), kAccent), 2);   // filled part of the track
  EXPECT_LE(colorDistance(canvas.rgb(250, 212), kBorder), 2);   // the rest of the track
  EXPECT_LE(colorDistance(canvas.rgb(250, 203), 0x000000), 2);  // the track is 8 high
}

// A slider reads the held button itself, so it must keep out of the way on its own: under an
// overlay, outside the view that shows it, and when the pointer already belongs to someone else
// (a widget that took the click, or another slider that holds it). Only the slider that holds
// the pointer moves whoever took the click before it.
TEST_F(Widgets, SliderStaysStillWhenInertHiddenOrTaken) {
  const ui::Rect r{100, 200, 200, 24};
  {
    ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800, 200, 212);
    ctx.in.mouseDown = true;
    ui::InertScope page(ctx, true);
    EXPECT_EQ(ui::slider(ctx, r, 0.3), 0.3);
    EXPECT_FALSE(ctx.clickTaken);
  }
  {
    ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800, 200, 212);
    ctx.in.mouseDown = true;
    ctx.pushClickClip(ui::Rect{0, 0, 400, 150});
    EXPECT_EQ(ui::slider(ctx, r, 0.3), 0.3);
    ctx.popClickClip();
    EXPECT_EQ(ui::slider(ctx, r, 0.3), 0.5);
  }
  {
    ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800, 200, 212);
    ctx.in.mouseDown = true;
    ctx.clickTaken = true;
    EXPECT_EQ(ui::slider(ctx, r, 0.3), 0.3);
    ctx.heldSlider = ui::Rect{100, 180, 200, 24};  // another slider holds the pointer
    ctx.clickTaken = false;
    EXPECT_EQ(ui::slider(ctx, r, 0.3), 0.3);
    EXPECT_FALSE(ctx.clickTaken);
    ctx.heldSlider = r;  // this one holds it
    ctx.clickTaken = true;
    EXPECT_EQ(ui::slider(ctx, r, 0.3), 0.5);
  }
}

// The fault this guards: a press on a slider in a scroll area also began the area's drag, which
// took the pointer after 5 px of vertical wobble and froze the knob while the area scrolled.
// The slider that took the press keeps the pointer until the release: the area does not
// scroll, the knob follows wherever the pointer goes (out of the view too), no other slider
// moves, and the release is no click for what is drawn after it.
TEST_F(Widgets, SliderThatTookThePressKeepsThePointerUntilRelease) {
  const ui::Rect view{0, 60, 400, 240}, music{100, 200, 200, 24}, effects{100, 260, 200, 24};
  const ui::Rect button{0, 0, 400, 60};  // drawn after the sliders, under the last pointer
  double scroll = 100, m = 0.3, e = 0.8;
  bool clicked = false;
  FrameRig rig(1280, 800);
  rig.driveWidgets([&](ui::Ctx& ctx) {
    ui::applyScroll(ctx, view, 1000, &scroll);
    ui::beginScrollView(ctx, view);
    m = ui::slider(ctx, music, m);
    e = ui::slider(ctx, effects, e);
    ui::endScrollView(ctx);
    clicked = ui::plainButton(ctx, button, "next", false);
  });
  rig.move(140, 212);
  EXPECT_DOUBLE_EQ(m, 0.3);
  rig.press(140, 212);
  EXPECT_DOUBLE_EQ(m, 0.2);
  for (int i = 1; i <= 10; ++i) {
    rig.dragTo(140 + 10 * i, 212 + (i % 2 ? 1 : -1), 1);
    EXPECT_DOUBLE_EQ(m, 0.2 + 0.05 * i) << "frame " << i;
  }
  EXPECT_DOUBLE_EQ(scroll, 100);
  rig.dragTo(180, 272, 1);  // over the other slider
  EXPECT_DOUBLE_EQ(m, 0.4);
  EXPECT_DOUBLE_EQ(e, 0.8);
  rig.dragTo(260, 30, 1);  // above the view, over the button
  EXPECT_DOUBLE_EQ(m, 0.8);
  rig.release();
  EXPECT_FALSE(clicked);
  EXPECT_DOUBLE_EQ(m, 0.8);
  EXPECT_DOUBLE_EQ(scroll, 100);
  EXPECT_EQ(rig.ctx().scrollVelocity, 0);
  rig.frame();
  EXPECT_EQ(rig.ctx().heldSlider.w, 0);
  EXPECT_EQ(sounds(audio::Click), 0);
  // Without a slider under it, the same press and wobble scroll the area and keep the click.
  rig.move(50, 212);
  rig.press(50, 212);
  for (int i = 1; i <= 10; ++i) rig.dragTo(50, 212 + (i % 2 ? 1 : -1) - 2 * i, 1);
  EXPECT_DOUBLE_EQ(scroll, 100 + 20 + 1);
  EXPECT_DOUBLE_EQ(m, 0.8);
}

// ---- toggle row ----

TEST_F(Widgets, ToggleRowTogglesOnAClickAnywhereOnTheRow) {
  const ui::Rect r{20, 100, 360, 44};
  for (bool on : {false, true}) {
    Canvas cv(400, 300);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800);
    click(ctx, 30, 110);  // on the label, far from the switch
    EXPECT_EQ(ui::toggleRow(ctx, r, "Show second row", on), !on);
    ui::Ctx idle = handBuiltCtx(cv, 1280, 800, 30, 110);
    EXPECT_EQ(ui::toggleRow(idle, r, "Show second row", on), on);
  }
  EXPECT_EQ(sounds(audio::Click), 2);
}

TEST_F(Widgets, ToggleKnobPosition) {
  const ui::Rect r{20, 100, 360, 44};  // track {322, 108, 52, 28}, cy 122
  for (bool on : {false, true}) {
    Canvas cv(400, 300);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800);
    ui::toggleRow(ctx, r, "Sound", on);
    const uint32_t track = on ? kAccent : kBorder;
    EXPECT_LE(colorDistance(cv.rgb(on ? 360 : 336, 122), kDarkest), 2) << on;  // knob
    EXPECT_LE(colorDistance(cv.rgb(on ? 336 : 360, 122), track), 2) << on;     // bare track
  }
}

// ---- swatch ----

TEST_F(Widgets, SwatchFillAndBorder) {
  const ui::Rect r{100, 100, 40, 40};
  for (bool selected : {false, true}) {
    Canvas cv(300, 200);
    ui::Ctx ctx = handBuiltCtx(cv, 1280, 800);
    click(ctx, 120, 120);
    EXPECT_TRUE(ui::colorSwatch(ctx, r, 0x3366CC, selected));
    EXPECT_LE(colorDistance(cv.rgb(120, 120), 0x3366CC), 1);
    // Column x: a 3 px border covers it whole; a 1 px border half of it, over the fill.
    const uint32_t edge = selected ? kAccent : over(0x3366CC, kBorder, 0.5);
    EXPECT_LE(colorDistance(cv.rgb(100, 120), edge), 3) << selected;
  }
  EXPECT_EQ(sounds(audio::Click), 2);
}

// ---- icons ----

TEST(Icons, TriangleDirections) {
  struct Case {
    int dir;
    int fx, fy;  // just inside the tip
    int ex, ey;  // where the opposite tip would be
  } cases[] = {{0, 50, 34, 50, 66}, {1, 66, 50, 34, 50}, {2, 50, 66, 50, 34},
               {3, 34, 50, 66, 50}, {5, 34, 50, 66, 50}, {-1, 34, 50, 66, 50}};
  for (const Case& c : cases) {
    Canvas cv(100, 100);
    ui::drawTriangleIcon(cv.cr(), 50, 50, 40, c.dir, 0xFFFFFF, 1.0);
    EXPECT_GT(cv.rgb(c.fx, c.fy) & 0xFF, 100u) << "dir " << c.dir;
    EXPECT_EQ(cv.rgb(c.ex, c.ey), 0u) << "dir " << c.dir;
  }
}

TEST(Icons, LockBodyShackleAndKeyhole) {
  Canvas cv(200, 200);
  const double s =
      100;  // body {69, 89, 62, 50}; keyhole about (100, 114); shackle top at 87 - 19.84
  ui::drawLockIcon(cv.cr(), 100, 100, s, 0xFFFFFF, 1.0);
  EXPECT_EQ(cv.rgb(80, 130), 0xFFFFFFu);                    // body
  EXPECT_LE(colorDistance(cv.rgb(100, 114), kDarkest), 2);  // keyhole
  EXPECT_EQ(cv.rgb(100, 67), 0xFFFFFFu);                    // top of the shackle
  EXPECT_EQ(cv.rgb(100, 78), 0u);                           // inside the shackle
  EXPECT_EQ(cv.rgb(100, 145), 0u);                          // below the body
}

TEST(Icons, ClockRingAndHands) {
  Canvas cv(200, 200);
  ui::drawClockIcon(cv.cr(), 100, 100, 100, 0xFFFFFF, 1.0);  // rho 42
  EXPECT_EQ(cv.rgb(100, 58), 0xFFFFFFu);                     // the ring at the top
  EXPECT_EQ(cv.rgb(100, 85), 0xFFFFFFu);                     // the hand pointing up (0.55 rho)
  EXPECT_EQ(cv.rgb(80, 100), 0u);                            // no hand to the left
  EXPECT_EQ(cv.rgb(100, 70), 0u);                            // the up hand stops short of 0.55 rho
}

// ---- modal overlays and views ----

// While an overlay is open, the page beneath is drawn exactly as usual but nothing on it reacts:
// no click taken, no sound, no hover look.
TEST_F(Widgets, ControlsUnderAnOpenOverlayAreDrawnButInert) {
  const ui::Rect r{50, 50, 200, 52};
  Canvas inert(300, 200), idle(300, 200);
  ui::Ctx ctx = handBuiltCtx(inert, 1280, 800);
  click(ctx, 100, 70);
  {
    ui::InertScope page(ctx, true);
    EXPECT_FALSE(ui::menuButton(ctx, r, "New puzzle", false));
    EXPECT_FALSE(ui::plainButton(ctx, r, "x", false));
    EXPECT_FALSE(ui::difficultyChip(ctx, r, "x", ui::ChipState::Normal));
    EXPECT_FALSE(ui::letterButton(ctx, r, "?", false));
    EXPECT_FALSE(ui::colorSwatch(ctx, r, 0x123456, false));
    EXPECT_TRUE(ui::toggleRow(ctx, r, "x", true));
    EXPECT_FALSE(ui::backButton(ctx));
  }
  EXPECT_FALSE(ctx.locked);
  EXPECT_FALSE(ctx.clickTaken);
  EXPECT_EQ(sounds(audio::Click), 0);
  // The click is still there for the overlay drawn afterwards.
  EXPECT_TRUE(ui::menuButton(ctx, r, "overlay", true));
  EXPECT_EQ(sounds(audio::Click), 1);

  // Drawn like an idle button: no hover ring under the pointer.
  Canvas a(300, 200), b(300, 200);
  ui::Ctx pointed = handBuiltCtx(a, 1280, 800, 100, 70);
  {
    ui::InertScope page(pointed, true);
    ui::menuButton(pointed, r, "New puzzle", false);
  }
  ui::Ctx away = handBuiltCtx(b, 1280, 800);
  ui::menuButton(away, r, "New puzzle", false);
  EXPECT_EQ(a.rgb(49, 76), b.rgb(49, 76));
}

TEST_F(Widgets, InertScopeWithoutOverlayChangesNothing) {
  ui::Ctx ctx = handBuiltCtx(canvas, 1280, 800);
  click(ctx, 100, 70);
  {
    ui::InertScope page(ctx, false);
    EXPECT_TRUE(ui::menuButton(ctx, ui::Rect{50, 50, 200, 52}, "x", true));
  }
  EXPECT_EQ(sounds(audio::Click), 1);
}

}  // namespace
