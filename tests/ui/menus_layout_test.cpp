// Layout rules of the splash, the menu column, the card grid of the level list and the
// gallery, and the solved picture view, checked against numbers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/screens/menus_common.h"

namespace {

using namespace ui::menus;

TEST(MenusCompactLayout, NarrowOrLowWindowsAreCompact) {
  EXPECT_TRUE(ui::isCompact(800, 560));
  EXPECT_TRUE(ui::isCompact(899, 800));
  EXPECT_TRUE(ui::isCompact(1280, 619));
  EXPECT_FALSE(ui::isCompact(900, 620));
  EXPECT_FALSE(ui::isCompact(1280, 800));
}

struct SplashCase {
  double w, h;
  double titleSize, titleY, taglineSize, taglineY;
};

TEST(SplashLayout, TitleAndTaglineFollowTheWindow) {
  const SplashCase cases[] = {
      // compact: the cap 34 is below (800 - 48) / 12.24 = 61.4
      {800, 560, 34, 260, 14, 280 + 0.9 * 34},
      {1280, 800, 48, 380, 16, 400 + 0.9 * 48},
      {900, 620, 48, 290, 16, 310 + 0.9 * 48},
      // a window so narrow that the width limits the title: (400 - 48) / 12.24
      {400, 700, 352 / 12.24, 330, 14, 350 + 0.9 * 352 / 12.24},
  };
  for (const SplashCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const SplashLayout l = splashLayout(c.w, c.h);
    EXPECT_NEAR(l.titleSize, c.titleSize, 1e-9);
    EXPECT_NEAR(l.titleY, c.titleY, 1e-9);
    EXPECT_EQ(l.taglineSize, c.taglineSize);
    EXPECT_NEAR(l.taglineY, c.taglineY, 1e-9);
  }
}

struct MenuCase {
  double w, h;
  bool withContinue;
  double titleSize, titleY, bw, bh, x, y, lastBottom;
};

TEST(MenuLayout, ColumnWithAndWithoutContinue) {
  const MenuCase cases[] = {
      // 800 x 560 with Continue: H = 6*44 + 60 = 324; y = min(176, max(148, 184)) = 176;
      // the seventh button ends at 176 + 6*56 + 44 = 556.
      {800, 560, true, 36, 108, 320, 44, 240, 176, 556},
      // 800 x 560 without: H = 5*44 + 48 = 268; y = min(232, max(176, 184)) = 184.
      {800, 560, false, 36, 108, 320, 44, 240, 184, 184 + 5 * 56 + 44},
      // 1280 x 800 without: titleY = 150 + 28; H = 308; y = min(432, max(276, 274)) = 276.
      {1280, 800, false, 56, 178, 320, 52, 480, 276, 276 + 5 * 64 + 52},
      // 1280 x 800 with: H = 372; y = min(368, max(244, 274)) = 274.
      {1280, 800, true, 56, 178, 320, 52, 480, 274, 274 + 6 * 64 + 52},
      // 1920 x 1080 without: H = 308; y = min(712, max(416, 274)) = 416.
      {1920, 1080, false, 56, 178, 320, 52, 800, 416, 416 + 5 * 64 + 52},
      // 1000 x 600 is compact by its height: titleY = min(90, 120) + 18; bw = 320.
      // H = 268: y = min(272, max(196, 184)) = 196.
      {1000, 600, false, 36, 108, 320, 44, 340, 196, 196 + 5 * 56 + 44},
      // 420 wide (narrower than the window's minimum): bw = w / 2 and the title limited by
      // the width, (420 - 48) / 12.24 = 30.4; H = 268: y = min(572, max(346, 175.6)) = 346.
      {420, 900, false, 372 / 12.24, 90 + 372 / 12.24 / 2, 210, 44, 105, 346, 346 + 5 * 56 + 44},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.w << "x" << c.h << (c.withContinue ? " with Continue" : ""));
    const MenuLayout l = menuLayout(c.w, c.h, c.withContinue);
    EXPECT_NEAR(l.titleSize, c.titleSize, 1e-9);
    EXPECT_NEAR(l.titleY, c.titleY, 1e-9);
    EXPECT_NEAR(l.taglineY, c.titleY + 0.85 * c.titleSize, 1e-9);
    EXPECT_EQ(l.buttons, c.withContinue ? 7 : 6);
    for (int i = 0; i < l.buttons; ++i) {
      const ui::Rect r = l.button(i);
      EXPECT_DOUBLE_EQ(r.x, c.x);
      EXPECT_DOUBLE_EQ(r.w, c.bw);
      EXPECT_DOUBLE_EQ(r.h, c.bh);
      EXPECT_NEAR(r.y, c.y + i * (c.bh + 12), 1e-9);
    }
    const ui::Rect last = l.button(l.buttons - 1);
    EXPECT_NEAR(last.y + last.h, c.lastBottom, 1e-9);
  }
  // The footer's two lines take the bottom 36 px; it is left out where the column reaches them.
  EXPECT_FALSE(menuLayout(800, 560, true).footer);  // the column ends at 556
  EXPECT_TRUE(menuLayout(800, 560, false).footer);  // ... at 508
  EXPECT_TRUE(menuLayout(1280, 800, true).footer);  // ... at 710
}

struct GridCase {
  double W, H, y0;
  int n;
  double band;
  int cols;
  double cellW, thumbH, cellH, rowStep, contentH;
};

TEST(CardGrid, ColumnsSizesAndContentHeight) {
  const GridCase cases[] = {
      // 1600 x 1000: cellW = (1600 - 40 - 42) / 4 = 379.5, thumbH = round(min(420, 253)).
      {1600, 1000, 60, 40, 76, 4, 379.5, 253, 329, 343, 10 * 343 + 14},
      {1500, 900, 60, 40, 76, 4, (1500 - 40 - 42) / 4.0, 236, 312, 326,
       10 * 326 + 14},  // 354.5 / 1.5 = 236.33
      {1499, 900, 60, 40, 76, 3, (1499 - 40 - 28) / 3.0, 318, 394, 408,
       14 * 408 + 14},  // 477 / 1.5 = 318
      // 1280 x 800: cellW = 404, thumbH = round(269.33) = 269.
      {1280, 800, 60, 40, 76, 3, 404, 269, 345, 359, 14 * 359 + 14},
      {1280, 800, 60, 7, 52, 3, 404, 269, 321, 335, 3 * 335 + 14},
      {1100, 800, 60, 40, 76, 3, (1100 - 40 - 28) / 3.0, 229, 305, 319,
       14 * 319 + 14},  // 344 / 1.5 = 229.33
      {1099, 800, 60, 40, 76, 2, (1099 - 40 - 14) / 2.0, 336, 412, 426,
       20 * 426 + 14},  // min(336, 348.3)
      // the minimum window: two columns of 373, thumbH = round(min(235.2, 248.67)) = 235.
      {800, 560, 52, 40, 76, 2, 373, 235, 311, 325, 20 * 325 + 14},
      {760, 560, 52, 1, 52, 2, 353, 235, 287, 301, 301 + 14},
      {759, 560, 52, 40, 76, 1, 719, 235, 311, 325, 40 * 325 + 14},
      // a half is rounded away from zero: cellW = 300.75 gives 200.5, shown 201 high.
      {340.75, 2000, 60, 2, 52, 1, 300.75, 201, 253, 267, 2 * 267 + 14},
      // no cards: only the gap below the header.
      {1280, 800, 60, 0, 76, 3, 404, 269, 345, 359, 14},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " n " << c.n << " band " << c.band);
    const CardGrid g = cardGrid(c.W, c.H, c.y0, c.n, c.band);
    EXPECT_EQ(g.cols, c.cols);
    EXPECT_NEAR(g.cellW, c.cellW, 1e-9);
    EXPECT_EQ(g.thumbH, c.thumbH);
    EXPECT_EQ(g.cellH, c.cellH);
    EXPECT_EQ(g.rowStep, c.rowStep);
    EXPECT_EQ(g.contentH, c.contentH);
    EXPECT_EQ(g.viewport.x, 0);
    EXPECT_EQ(g.viewport.y, c.y0);
    EXPECT_EQ(g.viewport.w, c.W);
    EXPECT_EQ(g.viewport.h, c.H - c.y0);
  }
}

TEST(CardGrid, CardsFillRowsLeftToRightAndMoveWithTheScroll) {
  const CardGrid g = cardGrid(1280, 800, 60, 40, 76);  // 3 columns of 404, rowStep 359
  struct {
    int i;
    double scroll, x, y;
  } cases[] = {
      {0, 0, 20, 74},  {1, 0, 438, 74},    {2, 0, 856, 74},
      {3, 0, 20, 433}, {5, 100, 856, 333}, {39, 0, 20, 74 + 13 * 359},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "card " << c.i << " scroll " << c.scroll);
    const ui::Rect r = g.card(c.i, c.scroll);
    EXPECT_DOUBLE_EQ(r.x, c.x);
    EXPECT_DOUBLE_EQ(r.y, c.y);
    EXPECT_DOUBLE_EQ(r.w, 404);
    EXPECT_DOUBLE_EQ(r.h, 345);
  }
}

TEST(CardGrid, OnlyCardsReachingIntoTheViewportAreVisible) {
  const CardGrid g = cardGrid(1280, 800, 60, 40, 76);  // cellH 345
  EXPECT_TRUE(g.visible(ui::Rect{20, 74, 404, 345}));
  EXPECT_TRUE(g.visible(ui::Rect{20, 60 - 345, 404, 345}));   // its bottom edge touches the header
  EXPECT_FALSE(g.visible(ui::Rect{20, 59 - 345, 404, 345}));  // wholly above
  EXPECT_TRUE(g.visible(ui::Rect{20, 800, 404, 345}));        // its top edge on the window's bottom
  EXPECT_FALSE(g.visible(ui::Rect{20, 801, 404, 345}));       // wholly below
}

TEST(CardGrid, ChipsSitInTwoRowsOfThreeBelowThePicture) {
  const CardGrid g = cardGrid(1280, 800, 60, 40, 76);  // cellW 404, thumbH 269: chipW 376 / 3
  const double chipW = 376.0 / 3;
  for (int d = 0; d < 6; ++d) {
    SCOPED_TRACE(d);
    const ui::Rect r = chipRect(g, 20, 74, d);
    EXPECT_NEAR(r.x, 28 + (d % 3) * (chipW + 6), 1e-9);
    EXPECT_DOUBLE_EQ(r.y, 74 + 269 + 8 + (d / 3) * 36);
    EXPECT_NEAR(r.w, chipW, 1e-9);
    EXPECT_DOUBLE_EQ(r.h, 30);
  }
  // The last chip ends 8 px inside the card and inside its band.
  const ui::Rect last = chipRect(g, 20, 74, 5);
  EXPECT_NEAR(last.x + last.w, 20 + 404 - 8, 1e-9);
  EXPECT_LE(last.y + last.h, 74 + 345);
}

TEST(SolvedView, PictureFitsTheLimitingDirection) {
  // 1280 x 800, header 60: the view is 1280 x 656; its box 1228.8 x 629.76.
  const ui::Rect V = solvedViewRect(1280, 800, 60);
  EXPECT_DOUBLE_EQ(V.y, 60);
  EXPECT_DOUBLE_EQ(V.h, 656);
  double w = 0, h = 0;
  fitPicture(1.5, V, &w, &h);  // 1228.8 / 1.5 = 819.2 > 629.76: the height limits
  EXPECT_NEAR(h, 629.76, 1e-9);
  EXPECT_NEAR(w, 944.64, 1e-9);
  fitPicture(0.75, V, &w, &h);  // portrait: the height limits too
  EXPECT_NEAR(h, 629.76, 1e-9);
  EXPECT_NEAR(w, 472.32, 1e-9);
  fitPicture(4.0, V, &w, &h);  // panorama: 1228.8 / 4 = 307.2 fits, the width limits
  EXPECT_NEAR(w, 1228.8, 1e-9);
  EXPECT_NEAR(h, 307.2, 1e-9);
}

TEST(SolvedView, TextureIsTwiceTheDisplayButNeverWiderThanThePicture) {
  EXPECT_EQ(solvedTextureWidth(2500, 1.0, 944.64), 1889);  // lround(1889.28)
  EXPECT_EQ(solvedTextureWidth(2500, 2.0, 944.64), 2500);  // 3778.56 is more than the picture
  EXPECT_EQ(solvedTextureWidth(1000, 1.0, 472.25), 945);   // 944.5 rounds away from zero
}

TEST(SolvedView, ZoomKeepsThePointUnderThePointer) {
  double zoom = 1, panX = 0, panY = 0;
  // Pointer 100 px right of and 50 px above the centre (640, 388).
  zoomAbout(1.15, 740, 338, 640, 388, &zoom, &panX, &panY);
  EXPECT_NEAR(zoom, 1.15, 1e-12);
  EXPECT_NEAR(panX, 100 - 100 * 1.15, 1e-9);
  EXPECT_NEAR(panY, -50 + 50 * 1.15, 1e-9);
  // The picture point under the pointer: (pointer - centre - pan) / zoom stays 100, -50.
  EXPECT_NEAR((740 - 640 - panX) / zoom, 100, 1e-9);
  EXPECT_NEAR((338 - 388 - panY) / zoom, -50, 1e-9);
  // Zooming out below 1 stops at 1 with the pans brought back accordingly.
  zoomAbout(1 / 1.15, 740, 338, 640, 388, &zoom, &panX, &panY);
  zoomAbout(1 / 1.15, 740, 338, 640, 388, &zoom, &panX, &panY);
  EXPECT_DOUBLE_EQ(zoom, 1);
  zoom = 4.9;
  zoomAbout(1.15, 640, 388, 640, 388, &zoom, &panX, &panY);
  EXPECT_DOUBLE_EQ(zoom, 5);
}

TEST(SolvedView, PanLimitsAndClamp) {
  // Zoom 1, a picture smaller than the view: it may still move by a quarter of the view
  // minus the free margin, never below 0.
  EXPECT_NEAR(panLimit(944.64, 1, 1280), (944.64 - 1280) / 2 + 320, 1e-9);  // 152.32
  EXPECT_DOUBLE_EQ(panLimit(100, 1, 1280), 0);                              // raised to 0
  EXPECT_NEAR(panLimit(629.76, 2, 656), (1259.52 - 656) / 2 + 164, 1e-9);
  EXPECT_DOUBLE_EQ(clampPan(500, 152), 152);
  EXPECT_DOUBLE_EQ(clampPan(-500, 152), -152);
  EXPECT_DOUBLE_EQ(clampPan(10, 152), 10);
  EXPECT_DOUBLE_EQ(clampPan(10, 0), 0);
}

TEST(SolvedView, ContinueButtonStaysCentredInNarrowWindows) {
  const ui::Rect wide = solvedContinueRect(1280, 800);
  EXPECT_DOUBLE_EQ(wide.w, 240);
  EXPECT_DOUBLE_EQ(wide.x, 520);
  EXPECT_DOUBLE_EQ(wide.y, 732);
  EXPECT_DOUBLE_EQ(wide.h, 52);
  const ui::Rect narrow = solvedContinueRect(300, 500);  // narrower than 304
  EXPECT_DOUBLE_EQ(narrow.w, 236);
  EXPECT_DOUBLE_EQ(narrow.x, 32);
}

}  // namespace
