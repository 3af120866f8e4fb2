// The colours of the settings page: the HSL conversion (expected values worked out with exact
// fractions by the textbook hue-sector method, halves rounded up), the picker's clamped
// results, the preset rows, the picker card and the preview miniature, seen in its pixels
// (its grid on bright backgrounds by the board's rule).
#include <gtest/gtest.h>

#include <string>

#include "pages_support.h"
#include "store/storage.h"
#include "ui/screens/pages.h"

namespace {

using ptest_pages::Rig;
using ui::pages::SettingsScreen;

TEST(Hsl, ConvertsToBytesWithHalvesRoundedUp) {
  struct Case {
    double h, s, l;
    uint32_t rgb;
  } cases[] = {
      {0, 1, 0.5, 0xFF0000},      {210, 1, 0.5, 0x0080FF},   {210, 0.65, 0.5, 0x2D80D2},
      {360, 1, 0.5, 0xFF0000},    {120, 1, 0.5, 0x00FF00},   {60, 1, 0.5, 0xFFFF00},
      {300, 0.5, 0.75, 0xDF9FDF}, {30, 0.65, 0.2, 0x543312}, {275, 0.65, 0.9, 0xE8D5F6},
      {15, 0.65, 0.3, 0x7E341B},  {180, 0, 0.5, 0x808080},   {45, 1, 1, 0xFFFFFF},
      {90, 1, 0, 0x000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::pages::hslToRgb(c.h, c.s, c.l), c.rgb) << c.h << " " << c.s << " " << c.l;
  }
}

TEST(Hsl, PickerResultNeverReachesBlackOrWhite) {
  struct Case {
    double hue, lightness;
    uint32_t rgb;
  } cases[] = {{210, 0.5, 0x2D80D2}, {0, 0, 0x150404}, {0, 1, 0xFBEAEA},
               {0, -3, 0x150404},    {0, 7, 0xFBEAEA}, {0, 0.05, 0x150404}};
  for (const Case& c : cases)
    EXPECT_EQ(ui::pages::pickerColor(c.hue, c.lightness), c.rgb) << c.lightness;
}

TEST(ColorPresets, FiveTablesOpenWithTheDefaultMarker) {
  const size_t counts[] = {7, 6, 7, 7, 7};
  for (int slot = 0; slot < ui::pages::kColorSlots; ++slot) {
    size_t n = 0;
    const uint32_t* t = ui::pages::colorPresets(slot, &n);
    EXPECT_EQ(n, counts[slot]) << slot;
    EXPECT_EQ(t[0], ui::pages::kDefaultMarker) << slot;
  }
  size_t n = 0;
  EXPECT_EQ(ui::pages::colorPresets(1, &n)[5], 0x8B5CF6u);
}

// ---- Rows and picker at 1280 x 800 -------------------------------------------------------------
// Column {190, 900}, page top 76 - scroll; colour row s at page offset 460 + 80 s.

class ColorRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ptest_pages::freshWorld();
    rig.driveScreen(&page);
    rig.frame();
  }
  double rowTop(int slot) const { return 76 - page.scroll + 460 + 80 * slot; }
  void clickDefault(int slot) { rig.click(190 + 45, rowTop(slot) + 43); }
  void clickSwatch(int slot, int i) { rig.click(190 + 52 * i + 50 + 22, rowTop(slot) + 43); }
  void clickCustom(int slot) { rig.click(190 + 900 - 65, rowTop(slot) + 9); }
  SettingsScreen page;
  Rig rig;
};

TEST_F(ColorRows, FreshRecordShowsDefaultSelectedAndNoSwatch) {
  // A selected plain button is filled with the accent. A swatch's thin frame ends before its
  // second pixel column, which then shows the swatch colour; a selected swatch's thick accent
  // frame covers that column too.
  for (int slot = 0; slot < 3; ++slot) {
    const int y = static_cast<int>(rowTop(slot)) + 26 + 17;
    EXPECT_EQ(rig.pixel(190 + 4, y), 0xF5A623u) << slot;
    size_t n = 0;
    const uint32_t* presets = ui::pages::colorPresets(slot, &n);
    for (size_t i = 1; i < n; ++i)
      EXPECT_EQ(rig.pixel(190 + 52 * static_cast<int>(i) + 50 + 1, y), presets[i]) << slot;
  }
}

TEST_F(ColorRows, SelectedSwatchWearsTheAccentFrame) {
  store::settings().bgColor = store::OptColor{true, 0x1B2838};  // the third swatch
  rig.frame();
  const int y = static_cast<int>(rowTop(0)) + 26 + 17;
  EXPECT_NE(rig.pixel(190 + 4, y), 0xF5A623u);
  EXPECT_NE(rig.pixel(190 + 52 * 3 + 50 + 1, y), 0x1B2838u);
  EXPECT_EQ(rig.pixel(190 + 52 * 2 + 50 + 1, y), 0x1A1A2Eu);
}

TEST_F(ColorRows, SwatchSetsDefaultUnsetsAndRepeatsChangeNothing) {
  store::OptColor& board = store::settings().boardColor;
  clickSwatch(1, 3);  // 0xFF4A6A
  EXPECT_TRUE(board.set);
  EXPECT_EQ(board.rgb, 0xFF4A6Au);
  clickSwatch(1, 3);
  EXPECT_TRUE(board.set);
  EXPECT_EQ(board.rgb, 0xFF4A6Au);
  clickDefault(1);
  EXPECT_FALSE(board.set);
  EXPECT_EQ(board.rgb, 0xFF4A6Au);  // kept, but counts only while set
  clickDefault(1);
  EXPECT_FALSE(board.set);
  EXPECT_EQ(uitest::sounds(audio::Click), 4);
  EXPECT_FALSE(store::settings().bgColor.set);  // the other rows untouched
}

TEST_F(ColorRows, ColourFromThePickerSelectsNoPreset) {
  store::settings().bgColor = store::OptColor{true, 0x2D80D2};
  rig.frame();
  const int y = static_cast<int>(rowTop(0)) + 26 + 17;
  EXPECT_NE(rig.pixel(190 + 4, y), 0xF5A623u);  // Default not selected
  for (int i = 1; i < 7; ++i) {
    // An unselected swatch has a thin border frame; its inner edge shows the swatch colour.
    size_t n = 0;
    const uint32_t c = ui::pages::colorPresets(0, &n)[i];
    EXPECT_EQ(rig.pixel(190 + 52 * i + 50 + 1, y), c) << i;
  }
}

// The picker at 1280 x 800: card 420 x 320 at (430, 240); hue strip {454, 300, 372, 34};
// lightness slider {454, 376, 372, 24}; result {454, 416, 372, 44}; Cancel {454, 496, 178, 44},
// OK {648, 496, 178, 44}.
constexpr double kStripX = 454, kStripW = 372, kStripY = 300;

TEST_F(ColorRows, CustomOpensThePickerOnBlueAndOkWritesIt) {
  clickCustom(1);
  EXPECT_EQ(page.pickerTarget, 1);
  EXPECT_DOUBLE_EQ(page.pickerHue, 210);
  EXPECT_DOUBLE_EQ(page.pickerLightness, 0.5);
  EXPECT_EQ(rig.pixel(640, 438), 0x2D80D2u);  // the result swatch
  rig.click(737, 518);
  EXPECT_EQ(page.pickerTarget, -1);
  EXPECT_TRUE(store::settings().boardColor.set);
  EXPECT_EQ(store::settings().boardColor.rgb, 0x2D80D2u);
  EXPECT_EQ(uitest::sounds(audio::Click), 2);
}

TEST_F(ColorRows, EveryOpeningStartsAgainFromBlue) {
  clickCustom(0);
  page.pickerHue = 20;
  page.pickerLightness = 0.9;
  rig.click(543, 518);  // Cancel
  EXPECT_EQ(page.pickerTarget, -1);
  EXPECT_FALSE(store::settings().bgColor.set);
  EXPECT_DOUBLE_EQ(page.pickerHue, 20);  // kept while closed
  clickCustom(2);
  EXPECT_EQ(page.pickerTarget, 2);
  EXPECT_DOUBLE_EQ(page.pickerHue, 210);
  EXPECT_DOUBLE_EQ(page.pickerLightness, 0.5);
}

TEST_F(ColorRows, HueFollowsTheHeldPointerOverTheStripOnly) {
  clickCustom(2);
  rig.move(kStripX + kStripW / 4, kStripY + 10);
  rig.press(kStripX + kStripW / 4, kStripY + 10);
  EXPECT_DOUBLE_EQ(page.pickerHue, 90);
  rig.dragTo(kStripX + kStripW - 0.5, kStripY + 10, 1);
  const double atEdge = page.pickerHue;
  EXPECT_NEAR(atEdge, 360 * (kStripW - 0.5) / kStripW, 1e-9);
  rig.dragTo(kStripX + kStripW + 30, kStripY + 10, 1);  // beyond the right edge: no longer followed
  EXPECT_DOUBLE_EQ(page.pickerHue, atEdge);
  rig.release();
  rig.pointAt(kStripX + 10, kStripY + 10);  // over the strip, button up
  rig.frame();
  EXPECT_DOUBLE_EQ(page.pickerHue, atEdge);
  EXPECT_EQ(page.pickerTarget, 2);
}

TEST_F(ColorRows, DarkestAndLightestResults) {
  clickCustom(3);
  rig.move(kStripX, kStripY + 10);
  rig.press(kStripX, kStripY + 10);  // hue 0
  rig.release();
  EXPECT_DOUBLE_EQ(page.pickerHue, 0);
  rig.move(454 - 5, 388);
  rig.press(454 - 5, 388);  // the lightness knob's grab area reaches past the track's left end
  rig.release();
  EXPECT_DOUBLE_EQ(page.pickerLightness, 0);
  EXPECT_EQ(rig.pixel(640, 438), 0x150404u);
  rig.click(737, 518);
  EXPECT_EQ(store::settings().trayBorderColor.rgb, 0x150404u);
  clickCustom(3);
  rig.move(kStripX, kStripY + 10);
  rig.press(kStripX, kStripY + 10);
  rig.release();
  rig.move(454 + 372 + 5, 388);
  rig.press(454 + 372 + 5, 388);
  rig.release();
  EXPECT_DOUBLE_EQ(page.pickerLightness, 1);
  rig.click(737, 518);
  EXPECT_EQ(store::settings().trayBorderColor.rgb, 0xFBEAEAu);
}

TEST_F(ColorRows, EscapeClosesThePickerWithoutWriting) {
  clickCustom(0);
  rig.key(27);
  EXPECT_EQ(page.pickerTarget, -1);
  EXPECT_FALSE(store::settings().bgColor.set);
  rig.frame();  // closed: the page is live again
  clickSwatch(0, 1);
  EXPECT_EQ(store::settings().bgColor.rgb, 0x0A0A14u);
}

TEST_F(ColorRows, ClickBesideThePickerCardDoesNothing) {
  clickCustom(0);
  rig.click(260, 120);  // the page's "Easy" button under the veil
  EXPECT_EQ(page.pickerTarget, 0);
  EXPECT_EQ(store::settings().difficulty, 1);
  EXPECT_EQ(uitest::sounds(audio::Click), 1);  // only the Custom button
}

// ---- Preview -----------------------------------------------------------------------------------
// Scrolled to 714 the page top is -638: preview box {190, 246, 360, 150}, board {210, 260, 320, 84}
// (cells 106.7 x 21), tray {210, 356, 320, 28} with pieces at x 220, 280, 340, 400, 460.

class Preview : public ColorRows {
 protected:
  void show() {
    page.scroll = 714;
    rig.frame();
  }
};

TEST_F(Preview, FreshRecordShowsTheBuiltInColours) {
  show();
  EXPECT_EQ(rig.pixel(195, 390), 0x0E1320u);                            // box, below the tray
  EXPECT_EQ(rig.pixel(270, 370), 0x0E1320u);                            // tray between two pieces
  EXPECT_LE(uitest::colorDistance(rig.pixel(300, 356), 0x2A3350), 60);  // the tray's border
  // The board: the accent at 0.04 over the box.
  EXPECT_LE(uitest::colorDistance(rig.pixel(480, 300), uitest::over(0x0E1320, 0xF5A623, 0.04)), 1);
}

TEST_F(Preview, SetColoursFillBoxAndTray) {
  store::Settings& s = store::settings();
  s.bgColor = store::OptColor{true, 0x1A0E0E};
  s.trayBgColor = store::OptColor{true, 0x1F2937};
  s.trayBorderColor = store::OptColor{true, 0xFFFFFF};
  show();
  EXPECT_EQ(rig.pixel(195, 390), 0x1A0E0Eu);
  EXPECT_EQ(rig.pixel(270, 370), 0x1F2937u);
  EXPECT_GE(rig.pixel(300, 356) & 0xFF, 0x80u);  // white border, half covered by the 1 px line
}

// The board's rule, fractions kept: 0xB2EEEF (220.174) hides the lines as it does on the board,
// where the miniature's own integer form once still drew them.
TEST_F(Preview, GridHiddenOnlyAboveLuminance220) {
  store::Settings& s = store::settings();
  s.gridColor = store::OptColor{true, 0x000000};  // drawn at 0.38: an unmistakable line
  s.hideConnectedBorder = true;
  struct Case {
    uint32_t bg;
    bool lines;
  } cases[] = {{0xDCDCDC, true}, {0xB2EEEF, false}, {0x9CFBED, false}, {0xDDDDDD, false}};
  for (const Case& c : cases) {
    // The vertical grid line at x 316.7 darkens pixel 316 against its neighbour 300 in the same
    // cell.
    s.bgColor = store::OptColor{true, c.bg};
    show();
    if (c.lines) {
      EXPECT_GT(uitest::colorDistance(rig.pixel(316, 320), rig.pixel(300, 320)), 40)
          << std::hex << c.bg;
    } else {
      EXPECT_EQ(rig.pixel(316, 320), rig.pixel(300, 320)) << std::hex << c.bg;
    }
  }
}

TEST_F(Preview, HideConnectedBorderRemovesTheWhiteOutlines) {
  // The bottom edge of the outlined cell (0, 0) lies on y 281; cell (2, 0) has no outline.
  show();
  const uint32_t withOutline = rig.pixel(250, 281), plainCell = rig.pixel(480, 281);
  store::settings().hideConnectedBorder = true;
  show();
  EXPECT_GT(uitest::colorDistance(withOutline, rig.pixel(250, 281)), 20);
  EXPECT_EQ(rig.pixel(250, 281), rig.pixel(480, 281));
  EXPECT_EQ(plainCell, rig.pixel(480, 281));
}

}  // namespace
