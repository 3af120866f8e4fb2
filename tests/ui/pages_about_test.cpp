// The about page: its size factors, the column's geometry in pixels at 1280 x 800 and in a
// compact window, the links that take a click and do nothing, the licenses button and leaving.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "i18n/i18n.h"
#include "pages_support.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/screens/pages.h"

namespace {

using ptest_pages::Rig;

TEST(AboutGeometry, SizeFactorByWindow) {
  struct Case {
    double w, h, k;
  } cases[] = {{1280, 800, 1.0}, {800, 700, 0.78}, {1000, 600, 0.62}, {899, 620, 0.78},
               {900, 619, 0.62}, {900, 620, 1.0},  {800, 560, 0.62}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ui::pages::aboutFactor(c.w, c.h), c.k) << c.w << "x" << c.h;
  EXPECT_DOUBLE_EQ(44 * ui::pages::aboutFactor(800, 700), 34.32);
  EXPECT_DOUBLE_EQ(44 * ui::pages::aboutFactor(1000, 600), 27.28);
}

TEST(AboutGeometry, DividerAndButtonWidths) {
  EXPECT_DOUBLE_EQ(ui::pages::aboutDividerHalf(1280), 260);
  EXPECT_DOUBLE_EQ(ui::pages::aboutDividerHalf(600), 260);
  EXPECT_DOUBLE_EQ(ui::pages::aboutDividerHalf(599), 259.5);
  EXPECT_DOUBLE_EQ(ui::pages::aboutDividerHalf(400), 160);
  EXPECT_DOUBLE_EQ(ui::pages::aboutLicensesButton(1280, 800, 1, 500).w, 280);
  EXPECT_DOUBLE_EQ(ui::pages::aboutLicensesButton(344, 800, 1, 500).w, 280);
  EXPECT_DOUBLE_EQ(ui::pages::aboutLicensesButton(343, 800, 1, 500).w, 279);
  const ui::Rect r = ui::pages::aboutLicensesButton(1280, 800, 1, 500);
  EXPECT_DOUBLE_EQ(r.x, 500);
  EXPECT_DOUBLE_EQ(r.y, 520);
  EXPECT_DOUBLE_EQ(r.h, 52);
  // Never lower than h - 80 k.
  EXPECT_DOUBLE_EQ(ui::pages::aboutLicensesButton(1000, 600, 0.62, 580).y, 600 - 80 * 0.62);
}

class AboutPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ptest_pages::freshWorld();
    ui::Game::instance().push(ui::GameState{ui::About, "", 0, 0, 0});
  }
};

// Rows of the canvas in [y0, y1) that hold divider ink (0x2A3350 over the background) from
// x0 to x1 but not just beyond either end.
bool dividerAt(Rig& rig, int y, int x0, int x1) {
  const uint32_t bg = ptest_pages::kBackground;
  auto ink = [&](int x) { return uitest::colorDistance(rig.pixel(x, y), bg) >= 6; };
  return ink(x0 + 2) && ink((x0 + x1) / 2) && ink(x1 - 2) && !ink(x0 - 3) && !ink(x1 + 3);
}

TEST_F(AboutPage, ColumnAtFullSizeFollowsTheDesignNumbers) {
  Rig rig(1280, 800);
  rig.frame();
  // Title centred at y 90 (header 60 + 30), version at 134, first divider at 174, 520 long.
  const uitest::Box title =
      uitest::inkBox(rig.canvas(), 300, 62, 680, 58, ptest_pages::kBackground, 60);
  ASSERT_FALSE(title.empty());
  EXPECT_NEAR((title.x0 + title.x1) / 2.0, 640, 2);
  EXPECT_NEAR((title.y0 + title.y1) / 2.0, 90, 6);
  EXPECT_GT(title.y1 - title.y0, 25);  // 44 px bold
  const uitest::Box version =
      uitest::inkBox(rig.canvas(), 300, 122, 680, 24, ptest_pages::kBackground, 40);
  ASSERT_FALSE(version.empty());
  EXPECT_NEAR((version.y0 + version.y1) / 2.0, 134, 4);
  EXPECT_TRUE(dividerAt(rig, 173, 380, 900) || dividerAt(rig, 174, 380, 900));
  EXPECT_FALSE(dividerAt(rig, 168, 380, 900));
}

TEST_F(AboutPage, CompactWindowShrinksTheColumn) {
  Rig rig(800, 560);  // k = 0.62 under the 52-high compact header
  rig.frame();
  // Title at 52 + 18.6 = 70.6, version 97.88, divider 122.68 and 260 to each side of x 400.
  EXPECT_TRUE(dividerAt(rig, 122, 140, 660) || dividerAt(rig, 123, 140, 660));
  const uitest::Box title =
      uitest::inkBox(rig.canvas(), 200, 54, 400, 34, ptest_pages::kBackground, 60);
  ASSERT_FALSE(title.empty());
  EXPECT_NEAR((title.y0 + title.y1) / 2.0, 70.6, 5);
  EXPECT_LT(title.y1 - title.y0, 25);  // 27.28 px
}

// The cursor at the e-mail link at 1280 x 800: 60 + 30 + 44 + 40 + 30 + 26 + 28 + 24 + 34 + 28.
constexpr double kEmailY = 344;

TEST_F(AboutPage, ClickOnALinkIsTakenAndDoesNothing) {
  Rig rig(1280, 800);
  rig.frame();
  const uint32_t v = ui::Game::instance().version;
  rig.click(640, kEmailY);
  EXPECT_TRUE(rig.clickTaken());
  EXPECT_EQ(uitest::sounds(audio::Click), 0);
  EXPECT_EQ(ui::Game::instance().version, v);
  // A widget drawn later in the same frame over the same point gets nothing.
  bool later = true;
  rig.driveWidgets([&](ui::Ctx& ctx) {
    ui::Game::instance().update(ctx);
    later = ctx.takeClick(ui::Rect{0, 0, 1280, 800});
  });
  rig.pointAt(640, kEmailY);
  rig.in().clicked = true;
  rig.frame();
  EXPECT_FALSE(later);
}

// The two links name the installed README, with the section that tells how to report a problem,
// and the installed CREDITS.md, by full path: each link's line looks exactly like that text drawn
// on its own in the link's style (0xF5A623, 17 px), above the link's underline.
TEST_F(AboutPage, LinksNameTheInstalledDocuments) {
  const std::string docDir = MERVATIL_DOC_DIR;
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"contact", docDir + "/README.md \u2192 Reporting problems"},
      {"credits", docDir + "/CREDITS.md"},
  };
  Rig rig(1280, 800);
  rig.frame();
  const ui::TextStyle link = ui::textStyle(17, false, 0xF5A623);
  double y = kEmailY;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uitest::Canvas alone(1280, 800, ptest_pages::kBackground);
    double tw = 0, th = 0;
    ui::measureText(alone.cr(), c.text, link, &tw, &th);
    ui::drawTextCentered(alone.cr(), 640, y, c.text, link);
    int differing = 0, inked = 0;
    for (int py = static_cast<int>(y - th / 2); py < static_cast<int>(y + th / 2) - 1; ++py) {
      for (int px = 0; px < 1280; ++px) {
        if (uitest::colorDistance(rig.pixel(px, py), alone.rgb(px, py)) > 8) ++differing;
        if (alone.rgb(px, py) != ptest_pages::kBackground) ++inked;
      }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(differing, 0) << "the link does not read \"" << c.text << "\"";
    y += th + 8.5;
  }
}

TEST_F(AboutPage, PlainTextTakesNoClick) {
  Rig rig(1280, 800);
  rig.frame();
  rig.click(640, 90);  // the product title
  EXPECT_FALSE(rig.clickTaken());
}

TEST_F(AboutPage, LicensesButtonSitsBelowTheMusicLinkAndPushesTheLicences) {
  Rig rig(1280, 800);
  rig.frame();
  // Where the button goes, from the link heights as drawText measures them.
  ui::TextStyle link{};
  link.family = ui::kUiFamily;
  link.minScale = 0.6;
  double tw = 0, th17a = 0, th17b = 0, th15 = 0;
  link.size = 17;
  const std::string docDir = MERVATIL_DOC_DIR;
  ui::measureText(rig.canvas().cr(), i18n::tr("about.email", {{"path", docDir + "/README.md"}}),
                  link, &tw, &th17a);
  ui::measureText(rig.canvas().cr(), i18n::tr("about.website", {{"path", docDir + "/CREDITS.md"}}),
                  link, &tw, &th17b);
  link.size = 15;
  ui::measureText(rig.canvas().cr(), i18n::tr("about.musicSite"), link, &tw, &th15);
  const double musicLinkY = kEmailY + th17a + 8.5 + th17b + 8.5 + 18 + 26 + 26 + 24 + 22;
  const double buttonTop = musicLinkY + th15 + 7.5 + 20;
  rig.frame();
  // The button's panel fill (0x182033 at 0.85) starts at its top edge.
  EXPECT_LE(uitest::colorDistance(rig.pixel(640, static_cast<int>(buttonTop) + 4),
                                  uitest::over(ptest_pages::kBackground, 0x182033, 0.85)),
            2);
  EXPECT_EQ(rig.pixel(640, static_cast<int>(buttonTop) - 3), ptest_pages::kBackground);
  rig.click(640 - 130, buttonTop + 26);
  EXPECT_EQ(uitest::sounds(audio::Click), 1);
  EXPECT_EQ(ui::Game::instance().top().screen, ui::Licenses);
  EXPECT_EQ(ui::Game::instance().entries().size(), 3u);
}

TEST_F(AboutPage, BackAndEscapeLeave) {
  Rig rig(1280, 800);
  rig.frame();
  rig.key(27);
  EXPECT_EQ(ui::Game::instance().top().screen, ui::Menu);
  ui::Game::instance().push(ui::GameState{ui::About, "", 0, 0, 0});
  rig.frame();
  rig.click(40, 32);
  EXPECT_EQ(ui::Game::instance().top().screen, ui::Menu);
  EXPECT_EQ(ui::Game::instance().entries().size(), 1u);
}

}  // namespace
