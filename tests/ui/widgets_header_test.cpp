// Header, back button, footer, wavy title and the two time formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "frame_rig.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/widgets.h"

namespace {

using namespace uitest;

ui::TextStyle titleStyle(double size) {
  ui::TextStyle s{};
  s.family = "DejaVu Sans, Quorvel Puzzle CJK";
  s.size = size;
  s.bold = true;
  s.color = 0xF5A623;
  s.alpha = 1.0;
  s.align = 1;
  s.minScale = 0.6;
  return s;
}

// ---- header ----

TEST(Header, HeightAndBackButtonByWindowSize) {
  struct Case {
    double w, h, height, margin;
  } cases[] = {{1000, 600, 52, 12}, {899, 700, 52, 12}, {900, 620, 60, 16}, {1280, 800, 60, 16}};
  for (const Case& c : cases) {
    for (double inset : {1.0, 129.0}) {
      resetSounds();
      Canvas cv(static_cast<int>(c.w), static_cast<int>(c.h));
      ui::Ctx ctx = handBuiltCtx(cv, c.w, c.h, c.margin + inset, c.margin + 1);
      ctx.in.clicked = true;
      bool back = false;
      EXPECT_EQ(ui::screenHeader(ctx, "Levels", &back), c.height) << c.w << "x" << c.h;
      EXPECT_TRUE(back) << c.w << "x" << c.h << " at +" << inset;
      EXPECT_EQ(sounds(audio::Click), 1);
    }
    // Just outside the back button's rectangle.
    Canvas cv(static_cast<int>(c.w), static_cast<int>(c.h));
    ui::Ctx ctx = handBuiltCtx(cv, c.w, c.h, c.margin + 130, c.margin + 1);
    ctx.in.clicked = true;
    bool back = true;
    ui::screenHeader(ctx, "Levels", &back);
    EXPECT_FALSE(back);
  }
}

TEST(Header, WithoutAFlagStillDrawsAndSounds) {
  resetSounds();
  Canvas cv(1280, 200);
  ui::Ctx ctx = handBuiltCtx(cv, 1280, 800, 30, 30);
  ctx.in.clicked = true;
  EXPECT_EQ(ui::screenHeader(ctx, "Gallery", nullptr), 60);
  EXPECT_EQ(sounds(audio::Click), 1);
  EXPECT_TRUE(ctx.clickTaken);
  const Box title = inkBox(cv, 400, 0, 480, 60, 0, 60);
  ASSERT_FALSE(title.empty());
  EXPECT_NEAR((title.x0 + title.x1 + 1) / 2.0, 640, 3);      // centred on the window
  EXPECT_FALSE(inkBox(cv, 16, 16, 130, 34, 0, 60).empty());  // the back label
}

// ---- footer ----

TEST(Footer, TwoCentredLinesJustAboveY) {
  Canvas cv(800, 600);
  ui::Ctx ctx = handBuiltCtx(cv, 800, 600);
  ui::footer(ctx, 600);
  const Box lines = inkBox(cv, 0, 0, 800, 600, 0, 30);
  ASSERT_FALSE(lines.empty());
  EXPECT_NEAR((lines.x0 + lines.x1 + 1) / 2.0, 400, 40);
  EXPECT_GE(lines.y0, 600 - 26 - 12);  // first line centred on y - 26
  EXPECT_LE(lines.y1, 600 - 10 + 8);   // second on y - 10
  // The second line alone: "v1.1.0 Build 1000" at 12 px, centred.
  ui::TextStyle s = titleStyle(12);
  s.bold = false;
  double w = 0, h = 0;
  ui::measureText(cv.cr(), "v1.1.0 Build 1000", s, &w, &h);
  const Box version = inkBox(cv, 0, 600 - 17, 800, 17, 0, 30);
  EXPECT_NEAR(version.x1 - version.x0 + 1, w, 3);
}

// ---- wavy title ----

TEST(WavyTitle, WidthCountsEveryGlyphAndSpaces) {
  Canvas cv(400, 200);
  ui::Ctx ctx = handBuiltCtx(cv, 400, 200);
  const ui::TextStyle s = titleStyle(40);
  double a = 0, nbsp = 0, b = 0, h = 0;
  ui::measureText(cv.cr(), "A", s, &a, &h);
  ui::measureText(cv.cr(), "\u00A0", s, &nbsp, &h);
  ui::measureText(cv.cr(), "B", s, &b, &h);
  ASSERT_GT(nbsp, 0);
  EXPECT_DOUBLE_EQ(ui::wavyTitle(ctx, 200, 100, "A B", 40), a + nbsp + b + 6);
  EXPECT_EQ(ui::wavyTitle(ctx, 200, 100, "", 40), 0);
}

TEST(WavyTitle, MultiByteGlyphsAndACutSequence) {
  Canvas cv(400, 200);
  ui::Ctx ctx = handBuiltCtx(cv, 400, 200);
  const ui::TextStyle s = titleStyle(30);
  double e = 0, h = 0;
  ui::measureText(cv.cr(), "\u00E9", s, &e, &h);
  EXPECT_DOUBLE_EQ(ui::wavyTitle(ctx, 200, 100, "\u00E9\u00E9", 30), 2 * (e + 2));
  // A lead byte of a three-byte sequence with one byte left: one cut glyph, no crash.
  const std::string cut = std::string("\xE2") + "\x82";
  EXPECT_GE(ui::wavyTitle(ctx, 200, 100, cut, 30), 2);
}

// At time 0 glyph i is lifted by 0.2 size sin(0.45 i), counting the space: the second I of
// "I I" has phase index 2, so at size 100 it sits 20 sin(0.9) = 15.7 px below the first (index 1
// or 3 would give 8.7 or 19.5). An I is symmetric, so its sway does not move its ink.
TEST(WavyTitle, EachGlyphBobsWithItsOwnPhase) {
  Canvas cv(400, 200);
  ui::Ctx ctx = handBuiltCtx(cv, 400, 200);
  ctx.time = 0;
  ui::wavyTitle(ctx, 200, 100, "I I", 100);
  auto inkCentreY = [&](int x0, int x1) {
    double sum = 0, weight = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = x0; x < x1; ++x) {
        const double v = (cv.rgb(x, y) >> 16) & 0xFF;  // red channel of the accent
        sum += v * (y + 0.5);
        weight += v;
      }
    return sum / weight;
  };
  const double ya = inkCentreY(0, 195), yb = inkCentreY(205, 400);
  EXPECT_NEAR(yb - ya, 20 * std::sin(0.9), 1.5);
}

// ---- time formats ----

TEST(FormatTime, MinutesBelowAnHourHoursFromThenOn) {
  struct Case {
    long long ms;
    const char* text;
  } cases[] = {
      {0, "00:00"},           {999, "00:00"},         {59999, "00:59"},
      {61000, "01:01"},       {3599999, "59:59"},     {3600000, "1:00:00"},
      {36061000, "10:01:01"}, {86399999, "23:59:59"}, {360000000, "100:00:00"},
      {-5000, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::formatTime(c.ms), c.text) << c.ms;
}

// Dates are broken down in the local time zone; the zone is set in a child process so that the
// test's own process keeps its environment.
TEST(FormatDateTime, DayMonthYearHourMinuteInLocalTime) {
  struct Case {
    const char* tz;
    long long ms;
    const char* text;
  } cases[] = {
      {"UTC0", 0, "01.01.1970 00:00"},
      {"UTC0", 1700000000000LL, "14.11.2023 22:13"},
      {"UTC0", 1700000059999LL, "14.11.2023 22:14"},
      {"XYZ-2", 0, "01.01.1970 02:00"},
      {"XYZ+5", 1700000000000LL, "14.11.2023 17:13"},
      {"UTC0", 951782400000LL, "29.02.2000 00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          setenv("TZ", c.tz, 1);
          tzset();
          const std::string got = ui::formatDateTime(c.ms);
          if (got != c.text) {
            fprintf(stderr, "got %s\n", got.c_str());
            _exit(1);
          }
          _exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.tz << " " << c.ms;
  }
}

}  // namespace
