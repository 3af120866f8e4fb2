// The solved screen through the real stack: where its three ways back lead (also when it is
// the only entry), the solve time in the header, and the finished picture's place on the
// renderer as the wheel, a double click and a drag zoom and pan it. Level 1's picture is
// 2500 x 1667; at 1280 x 800 its view is 1280 x 656 below the header of 60, so at zoom 1 it is
// 944.45 x 629.76, centred on (640, 388): device columns 168 to 1111. (Worked out with a short
// independent script.)
#include <gtest/gtest.h>

#include "menus_support.h"
#include "ui/app.h"
#include "ui/draw.h"

namespace {

using mtest::Rig;
using mtest::state;

constexpr int kEscape = 27;
constexpr uint32_t kBackground = 0x0E1320;

struct Span {
  int first = -1, last = -1;
};

// The columns of row y that the picture covers on the renderer.
Span pictureColumns(const Rig& rig, int y) {
  Span s;
  for (int x = 0; x < 1280; ++x) {
    if (rig.gpuPixel(x, y) == kBackground) continue;
    if (s.first < 0) s.first = x;
    s.last = x;
  }
  return s;
}

void expectSpan(const Rig& rig, int first, int last) {
  const Span s = pictureColumns(rig, 388);
  EXPECT_NEAR(s.first, first, 1);
  EXPECT_NEAR(s.last, last, 1);
}

Rig& openSolved(Rig& rig, const char* level = "level1") {
  rig.stack({state(ui::Menu), state(ui::LevelSelect), state(ui::Solved, level, 5, 6, 61000)});
  rig.move(640, 388);
  return rig;
}

TEST(SolvedScreen, BackEscapeAndContinueReturnToTheScreenBelow) {
  enum How { Back, Escape, Continue };
  for (How how : {Back, Escape, Continue}) {
    SCOPED_TRACE(how);
    Rig rig;
    rig.stack({state(ui::Menu), state(ui::Gallery), state(ui::Solved, "level2", 6, 7, 1000)});
    rig.frame();
    mtest::resetSounds();
    switch (how) {
      case Back:
        rig.click(40, 32);
        break;
      case Escape:
        rig.key(kEscape);
        break;
      case Continue:
        rig.click(640, 758);
        break;
    }
    EXPECT_EQ(rig.top().screen, ui::Gallery);
    EXPECT_EQ(rig.depth(), 2u);
    EXPECT_EQ(mtest::sounds(0), how == Escape ? 0 : 1);  // the widgets' click, nothing of its own
  }
}

TEST(SolvedScreen, AloneOnTheStackItsWayBackLeadsToTheMenu) {
  // A game started straight from the command line replaced itself with this screen.
  for (bool useKey : {false, true}) {
    Rig rig;
    rig.stack({state(ui::Solved, "level1", 5, 6, 1000)});
    rig.frame();
    if (useKey)
      rig.key(kEscape);
    else
      rig.click(640, 758);
    EXPECT_EQ(rig.top().screen, ui::Menu);
    EXPECT_EQ(rig.depth(), 1u);
  }
}

TEST(SolvedScreen, AnUnknownLevelShowsOnlyTheHeaderAndStillLeaves) {
  Rig rig;
  openSolved(rig, "level99");
  rig.frame();
  rig.shot("solved_unknown");
  EXPECT_EQ(pictureColumns(rig, 388).first, -1);
  rig.click(640, 758);  // no Continue button here
  EXPECT_EQ(rig.top().screen, ui::Solved);
  rig.key(kEscape);
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
}

TEST(SolvedScreen, AtZoomOneThePictureIsCentredAndStaysPut) {
  Rig rig;
  openSolved(rig);
  rig.frame();
  rig.shot("solved_1280x800");
  expectSpan(rig, 168, 1111);
  rig.drag(640, 388, 400, 300, 8);
  rig.frames(20);
  expectSpan(rig, 168, 1111);
}

TEST(SolvedScreen, TheWheelZoomsAboutThePointerInsideThePictureAreaOnly) {
  Rig rig;
  openSolved(rig);
  rig.wheel(640, 30, 1);   // over the header
  rig.wheel(640, 760, 1);  // over the button strip
  rig.frame();
  expectSpan(rig, 168, 1111);
  rig.wheel(640, 388, 1);  // the centre: 1.15 times as wide about it
  rig.frame();
  expectSpan(rig, 97, 1182);
  rig.wheel(640, 388, -1);
  rig.wheel(900, 388, 1);  // about x 900: the left edge goes to 900 - (900 - 167.77) * 1.15
  rig.frame();
  EXPECT_NEAR(pictureColumns(rig, 388).first, 58, 1);
}

TEST(SolvedScreen, ADoubleClickZoomsInAndOutAndTheZoomedPictureKeepsToItsView) {
  Rig rig;
  openSolved(rig);
  rig.doubleClick(900, 300);
  rig.frame();
  // Zoom 2 about the centre: wider than the window, and cut at the header and the button strip.
  const Span s = pictureColumns(rig, 388);
  EXPECT_EQ(s.first, 0);
  EXPECT_EQ(s.last, 1279);
  EXPECT_EQ(rig.gpuPixel(640, 59), kBackground);
  EXPECT_NE(rig.gpuPixel(640, 60), kBackground);
  EXPECT_NE(rig.gpuPixel(640, 715), kBackground);
  EXPECT_EQ(rig.gpuPixel(640, 716), kBackground);
  rig.shot("solved_zoomed");
  rig.frame(0.3);  // a pause, so that the next click's release is no double click of the last
  rig.doubleClick(300, 500);
  rig.frame();
  expectSpan(rig, 168, 1111);
}

TEST(SolvedScreen, ADragPansTheZoomedPictureWithinItsLimits) {
  Rig rig;
  openSolved(rig);
  rig.wheel(640, 388, 1);  // zoom 1.15: columns 97 .. 1182
  rig.drag(640, 388, 600, 388, 8);
  const int afterRelease = pictureColumns(rig, 388).first;
  EXPECT_LE(afterRelease, 97 - 40);  // moved with the pointer
  rig.frames(30);
  EXPECT_LT(pictureColumns(rig, 388).first, afterRelease);  // and coasted on
  // Dragged far to the left, it stops at the limit (1086.12 - 1280) / 2 + 320 = 223.06 from its
  // centred place: the right edge at 1183.06 - 223.06 = 960.
  rig.drag(640, 388, 40, 388, 20);
  rig.frames(60);
  EXPECT_NEAR(pictureColumns(rig, 388).last, 959, 1);
}

// The solve time stands right-aligned 20 from the window's right edge, its box's top 10 above
// the header's middle, in 16 px bold accent; under an hour as minutes and seconds, from an hour
// on with the hours in front. Compared with the text drawn so on a blank sheet.
TEST(SolvedScreen, TheHeaderShowsTheSolveTimeAtItsRightEnd) {
  const struct {
    long long ms;
    const char* text;
  } cases[] = {{0, "00:00"},       {59999, "00:59"},     {61000, "01:01"},
               {3599999, "59:59"}, {3600000, "1:00:00"}, {36061000, "10:01:01"}};
  const struct {
    int w, h;
    double header;  // 52 in a compact window
  } sizes[] = {{1280, 800, 60}, {800, 560, 52}};
  ui::TextStyle time;
  time.family = "DejaVu Sans, Quorvel Puzzle CJK";
  time.size = 16;
  time.bold = true;
  time.color = 0xF5A623;
  time.alpha = 1;
  time.align = 2;  // right edge at x
  time.minScale = 0.6;
  for (const auto& s : sizes) {
    Rig rig(s.w, s.h);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " " << c.ms << " ms");
      rig.stack({state(ui::Menu), state(ui::Solved, "level1", 5, 6, c.ms)});
      rig.frame();
      rig.shot("solved_time_" + std::to_string(s.w) + "x" + std::to_string(s.h) + "_" +
               std::to_string(c.ms));
      uitest::Canvas sheet(s.w, s.h, kBackground);
      ui::drawText(sheet.cr(), s.w - 20, s.header / 2 - 10, c.text, time);
      // The right end of the header: the centred title stays left of it.
      EXPECT_EQ(
          uitest::differingPixels(rig, sheet, s.w - 180, 0, 180, static_cast<int>(s.header), 6), 0);
    }
  }
}

}  // namespace
