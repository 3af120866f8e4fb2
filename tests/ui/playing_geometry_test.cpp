// The playing screen's fixed geometry and small rules, checked against numbers worked out by
// hand: the tray strips and their collapse handles in portrait and landscape windows, the
// header height, the grid's luminance rule (and the board drawn by it), the demo percentage
// and the play-time count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "playing_support.h"
#include "ui/screens/playing_screen.h"

namespace {

using ui::Rect;
using namespace ui::playing;

void expectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_DOUBLE_EQ(got.x, want.x) << what;
  EXPECT_DOUBLE_EQ(got.y, want.y) << what;
  EXPECT_DOUBLE_EQ(got.w, want.w) << what;
  EXPECT_DOUBLE_EQ(got.h, want.h) << what;
}

TEST(PlayingGeometry, HeaderHeightAndOrientation) {
  EXPECT_EQ(headerHeight(true), 96);
  EXPECT_EQ(headerHeight(false), 56);
  EXPECT_TRUE(core::isPortrait(720, 1000));
  EXPECT_FALSE(core::isPortrait(1280, 800));
  EXPECT_FALSE(core::isPortrait(900, 900));  // a square window is landscape
}

// Strips: margin 8, depth 112; landscape strips run down the left and right edges below the
// header, portrait strips across under the header and along the bottom.
TEST(PlayingGeometry, StripRectangles) {
  struct Case {
    const char* what;
    int index;
    bool portrait;
    double w, h, hH;
    Rect want;
  } cases[] = {
      {"landscape left", 0, false, 1280, 800, 96, {8, 96, 112, 688}},
      {"landscape right", 1, false, 1280, 800, 96, {1160, 96, 112, 688}},
      {"landscape left, one header row", 0, false, 800, 560, 56, {8, 56, 112, 488}},
      {"landscape right, one header row", 1, false, 800, 560, 56, {680, 56, 112, 488}},
      {"portrait top", 0, true, 720, 1000, 56, {8, 56, 704, 112}},
      {"portrait bottom", 1, true, 720, 1000, 56, {8, 880, 704, 112}},
      {"portrait top, two header rows", 0, true, 600, 900, 96, {8, 96, 584, 112}},
      {"portrait bottom, two header rows", 1, true, 600, 900, 96, {8, 780, 584, 112}},
  };
  for (const Case& c : cases)
    expectRect(stripRect(c.index, c.portrait, c.w, c.h, c.hH), c.want, c.what);
}

// Handles: 46 x 20 in portrait centred on m = 8 + (w - 16) / 2, 20 x 46 in landscape centred on
// c = hH + (h - hH - 16) / 2; an open strip's handle on its inner edge, a folded one at the
// window edge. Directions 0 up, 1 right, 2 down, 3 left.
TEST(PlayingGeometry, HandleRectanglesAndDirections) {
  struct Case {
    const char* what;
    int index;
    bool collapsed, portrait;
    Rect want;
    int dir;
  } cases[] = {
      // 1280 x 800, hH 96: c = 96 + 688 / 2 = 440, handle top 417.
      {"landscape left open", 0, false, false, {100, 417, 20, 46}, 3},
      {"landscape left folded", 0, true, false, {8, 417, 20, 46}, 1},
      {"landscape right open", 1, false, false, {1160, 417, 20, 46}, 1},
      {"landscape right folded", 1, true, false, {1252, 417, 20, 46}, 3},
      // 720 x 1000, hH 56: m = 8 + 704 / 2 = 360, handle left 337.
      {"portrait top open", 0, false, true, {337, 148, 46, 20}, 0},
      {"portrait top folded", 0, true, true, {337, 56, 46, 20}, 2},
      {"portrait bottom open", 1, false, true, {337, 880, 46, 20}, 2},
      {"portrait bottom folded", 1, true, true, {337, 972, 46, 20}, 0},
  };
  for (const Case& c : cases) {
    const double w = c.portrait ? 720 : 1280, h = c.portrait ? 1000 : 800,
                 hH = c.portrait ? 56 : 96;
    expectRect(handleRect(c.index, c.collapsed, c.portrait, w, h, hH), c.want, c.what);
    EXPECT_EQ(handleDirection(c.index, c.collapsed, c.portrait), c.dir) << c.what;
  }
}

// The one rule the board and the settings page's miniature share: luminance
// (299 R + 587 G + 114 B) / 1000, fractions kept; the grid hides only above 220.
TEST(PlayingGeometry, GridHiddenOnlyOnLightBackgrounds) {
  struct Case {
    bool set;
    uint32_t rgb;
    bool visible;
  } cases[] = {
      {false, 0xFFFFFF, true},                          // an unset colour never hides the grid
      {true, 0x0E1320, true},  {true, 0xDCDCDC, true},  // 220000 / 1000 = 220.000: not above
      {true, 0x9BFAEC, true},                           // 219999: 219.999
      {true, 0x9EFBDF, false},                          // 220001: 220.001
      {true, 0xB2EEEF, false},                          // 220174: 220.174
      {true, 0x9CFBED, false},                          // 220999: 220.999, still below 221
      {true, 0xDDDDDD, false},                          // 221
      {true, 0xFFFF00, false},                          // 225.93
      {true, 0x00FFFF, true},                           // 178.76
      {true, 0xFFFFFF, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::gridShownOn(c.set, c.rgb), c.visible) << std::hex << c.rgb << " set " << c.set;
  }
}

// The board draws by that rule: a grid of a contrasting colour (alpha 0.38) marks the column
// of its first vertical line against the middle of the cell beside it, or leaves it alone.
// 0xB2EEEF lies between 220 and 221, where a rule that drops the fraction still drew the lines.
TEST(PlayingGeometry, BoardGridFollowsTheBackgroundRule) {
  struct Case {
    bool set;
    uint32_t rgb;
    uint32_t line;
    bool lines;
  } cases[] = {{false, 0, 0xFFFFFF, true},
               {true, 0xDCDCDC, 0x000000, true},
               {true, 0xB2EEEF, 0x000000, false},
               {true, 0xDDDDDD, 0x000000, false}};
  for (const Case& c : cases) {
    ptest::Rig rig;
    store::Settings& s = store::settings();
    s.bgColor = store::OptColor{c.set, c.rgb};
    s.gridColor = store::OptColor{true, c.line};
    rig.open("level1", 5, 6);  // the pieces wait in the tray: the board is empty
    rig.frame();
    const core::Puzzle& pz = rig.puzzle();
    const int y = static_cast<int>(rig.sy(pz.boardY + pz.cellH / 2));
    const double lineX = rig.sx(pz.boardX + pz.cellW);
    const auto at = [&](double x) {
      SDL_Surface* px = rig.pixels();
      const uint32_t v =
          static_cast<const uint32_t*>(px->pixels)[y * (px->pitch / 4) + static_cast<int>(x)];
      return static_cast<int>((v >> 8) & 0xFF);  // green: the brightest channel of all four
    };
    // The 1 px line covers at least half of the pixel column under its centre.
    const int onLine = at(std::floor(lineX));
    const int inCell = at(rig.sx(pz.boardX + pz.cellW * 1.5));
    if (c.lines) {
      EXPECT_GT(std::abs(onLine - inCell), 40) << std::hex << c.rgb;
    } else {
      EXPECT_EQ(onLine, inCell) << std::hex << c.rgb;
    }
    rig.close();
  }
}

TEST(PlayingGeometry, DemoPercent) {
  struct Case {
    const char* value;
    int want;
  } cases[] = {{"50", 50}, {"3", 3},  {"99", 99},  {"100", 100}, {"150", 100},
               {"0", 0},   {"-5", 0}, {"text", 0}, {"", 0},      {"99999999999999999999", 100}};
  for (const Case& c : cases) EXPECT_EQ(demoPercent(c.value), c.want) << c.value;
  EXPECT_EQ(demoPercent(nullptr), 0);
}

// The play time must follow the clock: whole milliseconds per frame would lose 2/3 ms of every
// 60 Hz frame (4 %) and everything of frames shorter than 1 ms.
TEST(PlayingGeometry, PlayTimeFollowsTheClockAtAnyFrameRate) {
  struct Case {
    double hz;
    int frames;
    int64_t wantMs;  // frames / hz seconds
  } cases[] = {
      {60, 600, 10000}, {144, 1440, 10000}, {2000, 20000, 10000}, {5000, 5000, 1000}, {30, 3, 100}};
  for (const Case& c : cases) {
    double carry = 0;
    int64_t total = 0;
    double last = 12.345;  // the frame loop's clock does not start at 0
    for (int i = 1; i <= c.frames; ++i) {
      const double t = 12.345 + i / c.hz;
      total += playTimeStep(t - last, &carry);
      last = t;
    }
    EXPECT_GE(total, c.wantMs - 1) << c.hz << " Hz";
    EXPECT_LE(total, c.wantMs) << c.hz << " Hz";
  }
}

TEST(PlayingGeometry, PlayTimeStepEdges) {
  double carry = 0;
  EXPECT_EQ(playTimeStep(5.25, &carry), 5250);  // a long gap counts whole
  EXPECT_EQ(playTimeStep(0, &carry), 0);
  EXPECT_EQ(playTimeStep(-1, &carry), 0);  // a clock going back adds nothing
  carry = 0;
  EXPECT_EQ(playTimeStep(0.0004, &carry), 0);
  EXPECT_EQ(playTimeStep(0.0004, &carry), 0);
  EXPECT_EQ(playTimeStep(0.0004, &carry), 1);  // 1.2 ms carried together
  EXPECT_NEAR(carry, 0.2, 1e-6);
}

}  // namespace
