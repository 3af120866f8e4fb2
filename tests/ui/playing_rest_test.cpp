// The playing screen at rest: which frames it asks for (Ctx::nextFrameAt) and that every rule
// that counts time still holds when frames are far apart. The frame loop draws a resting screen
// only at the moments it names (or on input); `rest()` below does the same with the rig's clock:
// the next frame comes at the moment asked for, or one display frame later when asked "at once".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "playing_support.h"
#include "ui/app.h"
#include "ui/keys.h"
#include "ui/rest.h"
#include "ui/widgets.h"

namespace {

using ptest::boxH;
using ptest::boxW;
using ui::kNever;
using ui::playing::PlayingScreen;

constexpr double kFrame = 1.0 / 60;

class Resting : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("MERVATIL_DEMO");
    store::Settings& s = store::settings();
    s.boardLayout = store::BoardLayout::Scatter;
    s.rotationMode = store::RotationMode::Off;
  }

  PlayingScreen& start(int rows = 5, int cols = 6) {
    PlayingScreen& s = rig.open("level1", rows, cols);
    rig.frame();
    return s;
  }
  double wake() { return rig.ctx().nextFrameAt(); }
  bool atOnce() { return wake() <= rig.now(); }
  // What the frame loop does without input: the next frame at the moment asked for, no sooner
  // than a display frame later. False (and no frame) when nothing was asked for.
  bool rest() {
    const double t = wake();
    if (t == kNever) return false;
    rig.frameAt(std::max(t, rig.now() + kFrame));
    return true;
  }
  // Moves the piece by (dx, dy) screen pixels with a drag.
  void nudge(core::Piece& p, double dx, double dy) {
    rig.move(rig.centreX(p), rig.centreY(p));
    rig.press(rig.centreX(p), rig.centreY(p));
    rig.dragTo(rig.in().mouseX + dx, rig.in().mouseY + dy, 3);
    rig.release();
  }
  ptest::Rig rig;
};

// Play time is the clock's, however far apart the frames are: frames five seconds apart add
// five seconds each (the step cap of 0.1 s would have added a tenth).
TEST_F(Resting, PlayTimeCountsTheWholeWaitBetweenFrames) {
  PlayingScreen& s = start();
  const long long before = s.puzzle.elapsedMs;
  const double t0 = rig.now();
  for (int i = 1; i <= 3; ++i) rig.frameAt(t0 + 5 * i);
  EXPECT_EQ(s.puzzle.elapsedMs - before, 15000);
  EXPECT_EQ(ui::formatTime(s.puzzle.elapsedMs), "00:15");
}

// A board where nothing moves asks for one frame a second: the one in which its clock shows the
// next whole second of play, and not a moment sooner or later.
TEST_F(Resting, AnIdleBoardAsksOnlyForItsClocksNextSecond) {
  PlayingScreen& s = start();
  const double t0 = rig.now();  // the first frame: play time 0
  EXPECT_DOUBLE_EQ(wake(), t0 + 1);
  rig.frameAt(t0 + 0.25);
  EXPECT_EQ(s.puzzle.elapsedMs, 250);
  EXPECT_NEAR(wake(), t0 + 1, 1e-9);  // still the same second: nothing before it
  for (int second = 1; second <= 4; ++second) {
    ASSERT_TRUE(rest());
    EXPECT_EQ(s.puzzle.elapsedMs, 1000 * second) << "the frame shows the new second";
    EXPECT_NEAR(rig.now(), t0 + second, 1e-9);
  }
}

// Moves not saved yet are saved in the first frame the 0.4 s interval allows, with no input in
// between: the screen asks for that frame, and the save happens in it.
TEST_F(Resting, UnsavedMovesAreSavedWhenTheIntervalEndsWithoutInput) {
  PlayingScreen& s = start();
  rig.frames(40);
  core::Piece* a = rig.topmostLoosePiece();
  ASSERT_NE(a, nullptr);
  const size_t saves = ptest::saveTimes().size();
  nudge(*a, 9, 4);
  ASSERT_EQ(ptest::saveTimes().size(), saves + 1);  // the first move: saved in its own frame
  const double firstSave = s.clocks.lastSave;
  core::Piece* b = rig.topmostLoosePiece();
  ASSERT_NE(b, nullptr);
  nudge(*b, -7, 5);  // a second move within the interval: unsaved
  ASSERT_TRUE(s.dirty);
  ASSERT_EQ(ptest::saveTimes().size(), saves + 1);
  EXPECT_LE(wake(), ui::justAfter(firstSave, ui::playing::kAutosaveInterval));

  // The player rests: frames come only when the screen asks (the clock may ask first).
  for (int i = 0; i < 5 && ptest::saveTimes().size() == saves + 1; ++i) ASSERT_TRUE(rest());
  ASSERT_EQ(ptest::saveTimes().size(), saves + 2);
  const double saved = ptest::saveTimes().back();
  EXPECT_GT(saved - firstSave, ui::playing::kAutosaveInterval);
  EXPECT_LE(saved - firstSave, ui::playing::kAutosaveInterval + 1e-9);
  EXPECT_FALSE(s.dirty);
  EXPECT_EQ(ptest::reloadedSlot().pieces.size(), 30u);
  EXPECT_GT(wake(), rig.now());  // saved: back to the clock alone
}

// The rotate hint stands still for 5 s, fades for a second (every frame of it is asked for) and
// is gone after 6 s. The confirmation holds the clock here, so the hint is all that asks.
TEST_F(Resting, TheRotateHintAsksForItsFadeAndItsEnd) {
  store::settings().rotationMode = store::RotationMode::Deg90;
  PlayingScreen& s = start();
  const double shown = s.effects.hintStart;
  ASSERT_GE(shown, 0);
  s.dialog = ui::playing::kReshuffle;
  rig.frame();
  EXPECT_EQ(wake(), ui::justAfter(shown, 5));
  ASSERT_TRUE(rest());
  int fadeFrames = 0;
  while (rig.now() - shown <= 6) {
    EXPECT_TRUE(atOnce()) << "at " << rig.now() - shown << " s";
    ++fadeFrames;
    ASSERT_TRUE(rest());
  }
  EXPECT_NEAR(fadeFrames, 60, 1);  // a second of frames at 60 Hz
  EXPECT_EQ(wake(), kNever);       // gone: nothing more to ask for
}

// From the solve on every frame is asked for while the glow, the picture and the flash play
// (until 2.2 s); then nothing moves until the hand-over, which gets a frame of its own at 2.5 s.
TEST_F(Resting, TheSolveSequenceAsksForItsEffectsThenForTheHandOver) {
  PlayingScreen& s = start();
  core::Puzzle& pz = rig.puzzle();
  for (core::Piece& p : pz.pieces) {
    pz.targetOf(p, &p.x, &p.y);
    pz.drop(p, store::settings().boardLayout);
  }
  ASSERT_EQ(pz.placedCount(), 30);
  rig.frame();
  const double solvedAt = s.clocks.solveTime;
  ASSERT_DOUBLE_EQ(solvedAt, rig.now());
  int effectFrames = 0;
  while (rig.now() - solvedAt < ui::playing::kSolveEffectsEnd) {
    EXPECT_TRUE(atOnce()) << "at " << rig.now() - solvedAt << " s";
    ++effectFrames;
    ASSERT_TRUE(rest());
  }
  EXPECT_NEAR(effectFrames, 132, 1);  // 2.2 s of frames at 60 Hz
  EXPECT_EQ(wake(), ui::justAfter(solvedAt, 2.5));
  ASSERT_TRUE(rest());
  EXPECT_TRUE(s.leaving);
  EXPECT_EQ(ui::Game::instance().top().screen, ui::Solved);
}

// A coasting board or strip asks for every frame until it stops: from 600 px/s, slowing by
// exp(-6 / 60) a frame at 60 Hz and stopped below 20 px/s, that is after 34 frames still at
// 600 e^-3.4 = 20.02 and in the 35th at 18.1, so stopped.
TEST_F(Resting, ACoastingPanOrStripAsksForEveryFrameUntilItStops) {
  struct Case {
    const char* what;
    store::BoardLayout layout;
    void (*push)(PlayingScreen&);
    double (*speed)(const PlayingScreen&);
  } cases[] = {
      {"the zoomed board", store::BoardLayout::Scatter, [](PlayingScreen& s) { s.view.velX = 600; },
       [](const PlayingScreen& s) { return s.view.velX; }},
      {"the left strip", store::BoardLayout::ScrollTray,
       [](PlayingScreen& s) { s.strips.vel[0] = 600; },
       [](const PlayingScreen& s) { return s.strips.vel[0]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store::settings().boardLayout = c.layout;
    PlayingScreen& s = start();
    rig.key(ui::kKeyPlus);
    rig.key(ui::kKeyPlus);  // zoomed to 1.5, so the board may coast
    rig.frame();
    ASSERT_FALSE(atOnce());
    c.push(s);
    for (int frame = 1; frame <= 40; ++frame) {
      rig.frame();
      EXPECT_EQ(atOnce(), frame <= 34) << "frame " << frame;
      EXPECT_EQ(c.speed(s) == 0, frame >= 35) << "frame " << frame;
    }
    rig.close();
  }
}

}  // namespace
