// The tray strips of the ScrollTray layout, driven frame by frame in a 1280 x 800 window (strips
// {8, 96, 112, 688} and {1160, 96, 112, 688}, cells 96 at a pitch of 104 starting 4 below the
// strip's top and centred across it, so the k-th cell of the left strip is centred on
// (64, 148 + 104 k)) and in a 720 x 1000 portrait window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio.h"
#include "playing_support.h"

namespace {

using ptest::boxH;
using ptest::boxW;
using ptest::sounds;
using ui::playing::PlayingScreen;

constexpr double kLeftCellX = 64, kRightCellX = 1216, kFirstCellY = 148, kPitch = 104;

class Strips : public ::testing::Test {
 protected:
  void SetUp() override {
    ptest::resetSounds();
    unsetenv("MERVATIL_DEMO");
    store::Settings& s = store::settings();
    s.boardLayout = store::BoardLayout::ScrollTray;
    s.rotationMode = store::RotationMode::Off;
    s.showSecondRow = true;
  }
  void TearDown() override { unsetenv("MERVATIL_DEMO"); }
  PlayingScreen& start(ptest::Rig& r) {
    PlayingScreen& s = r.open("level1", 5, 6);
    r.frame();
    return s;
  }
};

TEST_F(Strips, AnOddTrayPutsTheExtraPieceInTheFirstStrip) {
  setenv("MERVATIL_DEMO", "4", 1);  // 30 * 4 / 100 = 1 piece placed, 29 in the tray
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  const std::vector<core::Piece*> trays = rig.puzzle().trayPieces();
  ASSERT_EQ(trays.size(), 29u);
  struct Case {
    double x, y;
    int strip;
    size_t index;  // into the tray order
  } cases[] = {{kLeftCellX, kFirstCellY, 0, 0},
               {kLeftCellX, kFirstCellY + 2 * kPitch, 0, 2},
               {kRightCellX, kFirstCellY, 1, 15},
               {kRightCellX, kFirstCellY + 3 * kPitch, 1, 18}};
  // 15 lines in strip 0, 14 in strip 1, 6 visible: the furthest scroll is 9 or 8 pitches.
  rig.move(kLeftCellX, 400);
  rig.in().wheel = -100;
  rig.frame();
  EXPECT_DOUBLE_EQ(s.strips.scroll[0], 9 * kPitch);
  rig.move(kRightCellX, 400);
  rig.in().wheel = -100;
  rig.frame();
  EXPECT_DOUBLE_EQ(s.strips.scroll[1], 8 * kPitch);
  s.strips.scroll[0] = s.strips.scroll[1] = 0;
  rig.frame();
  for (const Case& c : cases) {
    rig.move(c.x, c.y);
    rig.press(c.x, c.y);
    EXPECT_EQ(s.strips.pressIndex, c.strip);
    EXPECT_EQ(s.strips.pressPiece, trays[c.index]) << c.index;
    EXPECT_EQ(s.strips.gesture, PlayingScreen::Strips::kUndecided);
    // Forget the press (a release would tap the piece out of the tray).
    s.strips.pressIndex = PlayingScreen::Strips::kNoPress;
    s.strips.pressPiece = nullptr;
    rig.in().mouseDown = false;
    rig.frame();
  }
}

TEST_F(Strips, TheWheelScrollsOnePitchPerStepWithinRangeAndDoesNotZoom) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  rig.move(kLeftCellX, 300);
  const double steps[] = {-1, -1, 1, 1, 1};
  const double want[] = {104, 208, 104, 0, 0};
  for (int i = 0; i < 5; ++i) {
    rig.in().wheel = steps[i];
    rig.frame();
    EXPECT_DOUBLE_EQ(s.strips.scroll[0], want[i]) << i;
  }
  EXPECT_DOUBLE_EQ(s.view.zoom, 1);
  EXPECT_DOUBLE_EQ(s.strips.scroll[1], 0);
}

TEST_F(Strips, DraggingAcrossTheStripTakesThePieceOut) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  core::Piece* p = rig.puzzle().trayPieces()[0];
  rig.move(kLeftCellX, kFirstCellY);
  rig.press(kLeftCellX, kFirstCellY);
  rig.dragTo(kLeftCellX + 10, kFirstCellY + 2, 1);  // 10 across: not yet decided
  EXPECT_EQ(s.drag.held, nullptr);
  EXPECT_TRUE(p->inTray);
  rig.dragTo(kLeftCellX + 20, kFirstCellY + 2, 1);
  EXPECT_EQ(s.drag.held, p);
  EXPECT_TRUE(s.drag.dragging);
  EXPECT_FALSE(p->inTray);
  EXPECT_EQ(sounds(audio::Pickup), 1);
  EXPECT_NEAR(rig.centreX(*p), kLeftCellX + 20, 1e-9);  // centred on the pointer
  EXPECT_NEAR(rig.centreY(*p), kFirstCellY + 2, 1e-9);
  EXPECT_EQ(s.strips.pressIndex, PlayingScreen::Strips::kNoPress);

  double tx = 0, ty = 0;
  rig.puzzle().targetOf(*p, &tx, &ty);
  rig.dragTo(rig.sx(tx + boxW(rig.puzzle()) / 2), rig.sy(ty + boxH(rig.puzzle()) / 2), 10);
  rig.release();
  EXPECT_TRUE(p->placed);
  EXPECT_EQ(sounds(audio::Snap), 1);
  EXPECT_EQ(rig.puzzle().trayPieces().size(), 29u);
}

TEST_F(Strips, APieceDroppedOffTheBoardGoesBackToTheTray) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  core::Piece* p = rig.puzzle().trayPieces()[0];
  rig.move(kLeftCellX, kFirstCellY);
  rig.press(kLeftCellX, kFirstCellY);
  rig.dragTo(kLeftCellX + 30, kFirstCellY, 2);
  ASSERT_EQ(s.drag.held, p);
  rig.release();
  EXPECT_TRUE(p->inTray);
  EXPECT_EQ(sounds(audio::Drop), 1);
}

TEST_F(Strips, DraggingAlongTheStripScrollsItAndItCoasts) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  core::Piece* p = rig.puzzle().trayPieces()[1];
  const double y0 = kFirstCellY + kPitch;
  rig.move(kLeftCellX, y0);
  rig.press(kLeftCellX, y0);
  for (int i = 1; i <= 5; ++i) rig.dragTo(kLeftCellX, y0 - 10 * i, 1);
  // The first 10 px decide nothing; the next four frames scroll 10 each.
  EXPECT_EQ(s.strips.gesture, PlayingScreen::Strips::kScrolling);
  EXPECT_DOUBLE_EQ(s.strips.scroll[0], 40);
  EXPECT_TRUE(p->inTray);
  EXPECT_EQ(s.drag.held, nullptr);
  rig.release();
  EXPECT_EQ(s.strips.pressIndex, PlayingScreen::Strips::kNoPress);
  const double released = s.strips.scroll[0];
  rig.frames(120);
  EXPECT_GT(s.strips.scroll[0], released + 20);  // the fling goes on
  EXPECT_LE(s.strips.scroll[0], 9 * kPitch);
  EXPECT_EQ(s.strips.vel[0], 0);  // and has stopped after two seconds
  EXPECT_EQ(sounds(audio::Pickup), 0);
}

// A portrait window: strips run left to right, so along is x and across is y.
TEST_F(Strips, InPortraitASlowDownwardDragTakesThePieceOutPastTwelvePixels) {
  ptest::Rig rig(720, 1000);
  PlayingScreen& s = start(rig);
  // Top strip {8, 96, 704, 112}: cell k spans x 12 + 104 k .. + 96 and y 104 .. 200.
  const double x = 12 + 48, y = 152;
  core::Piece* p = rig.puzzle().trayPieces()[0];
  rig.move(x, y);
  rig.press(x, y);
  for (int i = 1; i <= 12; ++i) {
    rig.dragTo(x + 0.5 * i, y + i, 1);
    ASSERT_EQ(s.drag.held, nullptr) << i;
  }
  rig.dragTo(x + 6.5, y + 13, 1);
  EXPECT_EQ(s.drag.held, p);
  EXPECT_FALSE(p->inTray);
  rig.release();
}

TEST_F(Strips, ATapSoundsThePickupAndLeavesThePieceInTheTray) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  core::Piece* p = rig.puzzle().trayPieces()[0];
  rig.move(kLeftCellX, kFirstCellY);
  rig.press(kLeftCellX, kFirstCellY);
  rig.release();
  EXPECT_EQ(sounds(audio::Pickup), 1);
  EXPECT_EQ(sounds(audio::Snap), 0);
  EXPECT_TRUE(p->inTray);
  EXPECT_EQ(s.drag.held, nullptr);
  EXPECT_FALSE(s.drag.dragging);
  EXPECT_EQ(s.strips.pressIndex, PlayingScreen::Strips::kNoPress);
}

TEST_F(Strips, RightClickTurnsAThumbnailWhenRotationIsOn) {
  store::settings().rotationMode = store::RotationMode::Deg90;
  ptest::Rig rig;
  start(rig);
  core::Piece* p = rig.puzzle().trayPieces()[0];
  const int r0 = p->rotation;
  rig.rightClick(kLeftCellX, kFirstCellY);
  EXPECT_EQ(p->rotation, (r0 + 90) % 360);
  EXPECT_EQ(sounds(audio::Click), 1);
}

TEST_F(Strips, AHandleFoldsAndOpensItsStrip) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  // Left strip's handle {100, 417, 20, 46} while open, {8, 417, 20, 46} while folded.
  rig.move(110, 440);
  rig.press(110, 440);
  EXPECT_TRUE(s.strips.collapsed[0]);
  EXPECT_EQ(s.strips.rect[0].w, 0);
  EXPECT_EQ(sounds(audio::Click), 1);
  // The press went to the handle only.
  EXPECT_EQ(s.strips.pressIndex, PlayingScreen::Strips::kNoPress);
  rig.release();
  // A press where the strip was records nothing now.
  rig.move(kLeftCellX, kFirstCellY);
  rig.press(kLeftCellX, kFirstCellY);
  EXPECT_EQ(s.strips.pressIndex, PlayingScreen::Strips::kNoPress);
  rig.release();
  rig.move(18, 440);
  rig.press(18, 440);
  EXPECT_FALSE(s.strips.collapsed[0]);
  EXPECT_EQ(s.strips.rect[0].w, 112);
  EXPECT_EQ(sounds(audio::Click), 2);
}

// A press on a folded strip's handle opens the strip under the pointer in the same frame; the
// press belongs to the handle alone and reaches neither the strip's background nor the
// thumbnail that now lies beneath it (a release would then tap that piece out).
TEST_F(Strips, APressOnAHandleDoesNotAlsoReachTheStrip) {
  struct Case {
    const char* what;
    int w, h;
    int strip;
    double x, y;  // inside the folded handle and inside a cell of the opened strip
  } cases[] = {
      // Landscape: left handle folded {8, 417, 20, 46}; cells of the left strip x 16 .. 112.
      {"landscape, left", 1280, 800, 0, 20, 440},
      // Right handle folded {1252, 417, 20, 46}; cells of the right strip x 1168 .. 1264.
      {"landscape, right", 1280, 800, 1, 1260, 440},
      // Portrait 720 x 1000: top handle folded {337, 96, 46, 20}; cell 3 spans x 324 .. 420,
      // y 104 .. 200.
      {"portrait, top", 720, 1000, 0, 360, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ptest::resetSounds();
    ptest::Rig rig(c.w, c.h);
    PlayingScreen& s = start(rig);
    s.strips.collapsed[c.strip] = true;
    rig.frame();
    const size_t inTray = rig.puzzle().trayPieces().size();
    rig.move(c.x, c.y);
    rig.press(c.x, c.y);
    ASSERT_FALSE(s.strips.collapsed[c.strip]);
    const ui::Rect& strip = s.strips.rect[c.strip];
    EXPECT_TRUE(strip.contains(c.x, c.y));
    EXPECT_EQ(s.strips.pressIndex, PlayingScreen::Strips::kNoPress);
    EXPECT_EQ(s.strips.pressPiece, nullptr);
    rig.release();
    EXPECT_EQ(sounds(audio::Click), 1);
    EXPECT_EQ(sounds(audio::Pickup), 0);
    EXPECT_EQ(s.drag.held, nullptr);
    EXPECT_EQ(rig.puzzle().trayPieces().size(), inTray);
  }
}

// Reshuffle in the ScrollTray layout: every unplaced piece goes back into the tray, those
// lying loose on the board too; placed pieces stay in their cells.
TEST_F(Strips, ReshuffleSendsEveryUnplacedPieceBackToTheTray) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  core::Puzzle& pz = rig.puzzle();
  // Takes the first piece of the left strip out and drops its box centre at board point (bx, by).
  auto takeOut = [&](double bx, double by) {
    core::Piece* p = pz.trayPieces()[0];
    rig.move(kLeftCellX, kFirstCellY);
    rig.press(kLeftCellX, kFirstCellY);
    rig.dragTo(kLeftCellX + 30, kFirstCellY, 2);
    rig.dragTo(rig.sx(bx), rig.sy(by), 6);
    rig.release();
    return p;
  };
  core::Piece* placed = pz.trayPieces()[0];
  double tx = 0, ty = 0;
  pz.targetOf(*placed, &tx, &ty);
  takeOut(tx + boxW(pz) / 2, ty + boxH(pz) / 2);
  ASSERT_TRUE(placed->placed);
  // Two more loose on the board, each half a cell beside another's cell so that neither snaps.
  std::vector<core::Piece*> loose;
  for (int i = 0; i < 2; ++i) {
    core::Piece* next = pz.trayPieces()[0];
    pz.targetOf(*next, &tx, &ty);
    const double bx = tx + boxW(pz) / 2 + (tx < pz.boardX + pz.boardW / 2 ? 1.5 : -1.5) * pz.cellW;
    loose.push_back(takeOut(bx, ty + boxH(pz) / 2));
    ASSERT_FALSE(loose.back()->inTray);
    ASSERT_FALSE(loose.back()->placed);
  }
  ASSERT_EQ(pz.trayPieces().size(), 27u);

  const ui::Rect ok = [] {  // the confirmation's OK button in a 1280 x 800 window
    const double pw = 360, px = (1280 - pw) / 2, py = (800 - 220) / 2.0, bw = (pw - 60) / 2;
    return ui::Rect{px + 40 + bw, py + 154, bw, 46};
  }();
  const double shuffleX = (1280 - 132) / 2.0 + 46 + 20, shuffleY = 56 + 17;
  rig.move(shuffleX, shuffleY);
  rig.press(shuffleX, shuffleY);
  rig.release();
  ASSERT_EQ(s.dialog, ui::playing::kReshuffle);
  rig.move(ok.x + ok.w / 2, ok.y + ok.h / 2);
  rig.press(ok.x + ok.w / 2, ok.y + ok.h / 2);
  rig.release();
  EXPECT_EQ(s.dialog, ui::playing::kNoDialog);
  EXPECT_TRUE(placed->placed);
  EXPECT_FALSE(placed->inTray);
  for (const core::Piece& p : pz.pieces) EXPECT_EQ(p.inTray, !p.placed) << p.id;
  EXPECT_EQ(pz.trayPieces().size(), 29u);
  EXPECT_EQ(pz.placedCount(), 1);
}

TEST_F(Strips, TurningTheWindowOpensBothStripsOnTheOtherEdges) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  rig.move(1170, 440);  // right strip's handle {1160, 417, 20, 46}
  rig.press(1170, 440);
  rig.release();
  ASSERT_TRUE(s.strips.collapsed[1]);
  rig.resize(720, 1000);
  rig.frame();
  EXPECT_FALSE(s.strips.collapsed[0]);
  EXPECT_FALSE(s.strips.collapsed[1]);
  EXPECT_EQ(s.strips.rect[0].x, 8);
  EXPECT_EQ(s.strips.rect[0].y, 96);
  EXPECT_EQ(s.strips.rect[0].w, 704);
  EXPECT_EQ(s.strips.rect[0].h, 112);
  EXPECT_EQ(s.strips.rect[1].y, 880);
}

TEST_F(Strips, UnderAConfirmationTheStripsTakeNoInput) {
  ptest::Rig rig;
  PlayingScreen& s = start(rig);
  s.dialog = ui::playing::kReshuffle;
  rig.move(kLeftCellX, kFirstCellY);
  rig.in().wheel = -1;
  rig.frame();
  EXPECT_EQ(s.strips.scroll[0], 0);
  rig.press(kLeftCellX, kFirstCellY);
  EXPECT_EQ(s.strips.pressIndex, PlayingScreen::Strips::kNoPress);
  rig.in().mouseDown = false;
  rig.rightClick(kLeftCellX, kFirstCellY);
  EXPECT_EQ(sounds(audio::Click), 0);
}

}  // namespace
