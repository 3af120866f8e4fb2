// The licences screen: the table's rows, their versions and licence lines, each row drawn in its
// own band, the scroll range, the links that take a click and open nothing, and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "pages_support.h"
#include "ui/app.h"
#include "ui/screens/pages.h"

namespace {

using ptest_pages::Rig;
using ui::pages::LicensesScreen;

TEST(LicenseTable, RowsInOrderEachWithLicenceAuthorsAndAddress) {
  const char* names[] = {"SDL2",
                         "SDL2_mixer",
                         "cairo",
                         "Pixman",
                         "Pango",
                         "GLib / GObject / GIO",
                         "HarfBuzz",
                         "FreeType",
                         "fontconfig",
                         "FriBidi",
                         "libpng / zlib",
                         "libogg / libvorbis",
                         "Opus / opusfile / FLAC",
                         "mpg123 / LAME",
                         "libsndfile / libsamplerate",
                         "FluidSynth / libmodplug",
                         "libsodium",
                         "stb_image",
                         "DejaVu Sans",
                         "Quorvel Puzzle CJK (aus Noto Sans CJK)",
                         "Musik: Quiet Tiles",
                         "Klangeffekte"};
  static_assert(sizeof names / sizeof names[0] == ui::pages::kLicenseRowCount, "one name per row");
  const ui::pages::LicenseRow* rows = ui::pages::licenseRows();
  for (size_t i = 0; i < ui::pages::kLicenseRowCount; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_STREQ(rows[i].name, names[i]);
    ASSERT_NE(rows[i].version, nullptr);
    EXPECT_GT(std::strlen(rows[i].license), 0u);
    EXPECT_GT(std::strlen(rows[i].authors), 0u);
    EXPECT_GT(std::strlen(rows[i].url), 0u);
  }
  EXPECT_STREQ(rows[16].license, "ISC");
  EXPECT_STREQ(rows[20].license, "CC BY 4.0");
  EXPECT_STREQ(rows[21].license, "CC0 1.0");
  EXPECT_DOUBLE_EQ(ui::pages::kLicensesContentH, 2094);
}

TEST(LicenseTable, LicenceLineCarriesTheVersionOnlyWhereThereIsOne) {
  const ui::pages::LicenseRow withVersion{"x", "4.0.2", "CC0-1.0 / BSD-2-Clause", "a", "u"};
  EXPECT_EQ(ui::pages::licenseLine(withVersion), "v4.0.2  \u00B7  CC0-1.0 / BSD-2-Clause");
  const ui::pages::LicenseRow without{"x", "", "MIT", "a", "u"};
  EXPECT_EQ(ui::pages::licenseLine(without), "MIT");
  const std::set<std::string> versioned = {"SDL2",       "SDL2_mixer", "cairo",    "Pango",
                                           "fontconfig", "libsodium",  "stb_image"};
  const ui::pages::LicenseRow* rows = ui::pages::licenseRows();
  for (size_t i = 0; i < ui::pages::kLicenseRowCount; ++i) {
    const bool hasVersion = *rows[i].version != '\0';
    EXPECT_EQ(hasVersion, versioned.count(rows[i].name) == 1) << rows[i].name;
    EXPECT_EQ(ui::pages::licenseLine(rows[i]).rfind("v", 0) == 0, hasVersion) << rows[i].name;
  }
}

// The version in the first line of the stb_image header the build compiles in.
std::string stbImageHeaderVersion() {
  std::ifstream header(MERVATIL_STB_IMAGE_HEADER);
  std::string first;
  std::getline(header, first);
  std::smatch m;
  return std::regex_search(first, m, std::regex("stb_image - v([0-9.]+)")) ? m[1].str() : "";
}

// Every version the page shows is the one of the library built in: pkg-config's version of each
// linked library (the Debian packages that also carry the libraries the program loads) and the
// stb_image header's own line. Rows that name no single library show none.
TEST(LicenseTable, EveryVersionShownIsTheBuiltLibrarys) {
  struct Case {
    const char* name;
    std::string version;
  };
  const Case cases[] = {
      {"SDL2", MERVATIL_PKG_SDL2},
      {"SDL2_mixer", MERVATIL_PKG_SDL2_MIXER},
      {"cairo", MERVATIL_PKG_CAIRO},
      {"Pango", MERVATIL_PKG_PANGO},
      {"fontconfig", MERVATIL_PKG_FONTCONFIG},
      {"libsodium", MERVATIL_PKG_SODIUM},
      {"stb_image", stbImageHeaderVersion()},
  };
  const ui::pages::LicenseRow* rows = ui::pages::licenseRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.version.empty()) << "no version to compare with";
    const ui::pages::LicenseRow* row = nullptr;
    for (size_t i = 0; i < ui::pages::kLicenseRowCount; ++i) {
      if (std::string(rows[i].name) == c.name) row = &rows[i];
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->version, c.version);
    EXPECT_EQ(ui::pages::licenseLine(*row), "v" + c.version + "  \u00B7  " + row->license);
  }
}

class LicensesPage : public ::testing::Test {
 protected:
  void SetUp() override { ptest_pages::freshWorld(); }
  LicensesScreen page;
};

TEST_F(LicensesPage, ScrollRangeIsTheContentLessTheView) {
  struct Case {
    int w, h;
    double maxScroll;
  } cases[] = {{1280, 800, 2094 - 740}, {800, 560, 2094 - 508}, {1280, 2200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    LicensesScreen fresh;
    Rig rig(c.w, c.h);
    rig.driveScreen(&fresh);
    rig.pointAt(c.w / 2.0, c.h / 2.0);
    for (int i = 0; i < 60; ++i) rig.wheel(-1);
    EXPECT_DOUBLE_EQ(fresh.scroll, c.maxScroll);
    for (int i = 0; i < 60; ++i) rig.wheel(1);
    EXPECT_DOUBLE_EQ(fresh.scroll, 0);
  }
}

TEST_F(LicensesPage, NoScrollBarWhenEverythingFits) {
  Rig tall(1280, 2200);
  tall.driveScreen(&page);
  tall.frame();
  for (int y = 80; y < 2190; y += 50) EXPECT_EQ(tall.pixel(1274, y), ptest_pages::kBackground) << y;
  LicensesScreen other;
  Rig normal(1280, 800);
  normal.driveScreen(&other);
  normal.frame();
  EXPECT_NE(normal.pixel(1274, 70), ptest_pages::kBackground);  // the thumb at the top of the view
}

TEST_F(LicensesPage, LinkClickIsTakenSilentlyAndChangesNothing) {
  Rig rig(1280, 800);
  rig.driveScreen(&page);
  rig.frame();
  ui::Game::instance().push(ui::GameState{ui::Licenses, "", 0, 0, 0});
  const uint32_t v = ui::Game::instance().version;
  // The first row's top is 60 + 50: its address line is centred at 182.
  rig.click(640, 182);
  EXPECT_TRUE(rig.clickTaken());
  EXPECT_EQ(uitest::sounds(audio::Click), 0);
  EXPECT_EQ(ui::Game::instance().version, v);
  EXPECT_DOUBLE_EQ(page.scroll, 0);
  rig.click(640, 124);  // the row's name is no control
  EXPECT_FALSE(rig.clickTaken());
  EXPECT_EQ(ui::Game::instance().version, v);
}

TEST_F(LicensesPage, EscapeLeavesAndAsOnlyEntryComesBackAtTheTop) {
  ui::Game& game = ui::Game::instance();
  game.resetTo(ui::GameState{ui::Licenses, "", 0, 0, 0});
  Rig rig(1280, 800);
  rig.frame();
  auto* first = dynamic_cast<LicensesScreen*>(game.screen());
  ASSERT_NE(first, nullptr);
  rig.pointAt(640, 400);
  rig.wheel(-5);
  EXPECT_GT(first->scroll, 0);
  rig.key(27);
  rig.frame();
  auto* again = dynamic_cast<LicensesScreen*>(game.screen());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_DOUBLE_EQ(again->scroll, 0);
  EXPECT_EQ(game.entries().size(), 1u);
}

// Row i fills the 92-pixel band that starts 50 + 92 i below the header (less the scroll): its
// name 14 into the band, the licence line at 36, the authors at 55, the address at 72 and the
// separator at 86, the last row without one. Each band wholly in view is compared with the
// row's own texts drawn so on a blank sheet; the texts come from the table, so the check does
// not depend on what a version string reads.
TEST_F(LicensesPage, EachRowKeepsToItsOwnBand) {
  const struct {
    int w, h;
    int steps;  // wheel notches down, 60 px each
  } cases[] = {
      {1280, 800, 0}, {800, 560, 0}, {1280, 800, 5}, {800, 560, 27}};  // the last: to the end
  auto style = [](double size, bool bold, bool italic, uint32_t color) {
    ui::TextStyle s;
    s.family = "DejaVu Sans, Quorvel Puzzle CJK";
    s.size = size;
    s.bold = bold;
    s.italic = italic;
    s.color = color;
    s.alpha = 1;
    s.minScale = 0.6;
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scrolled " << c.steps * 60);
    LicensesScreen fresh;
    Rig rig(c.w, c.h);
    rig.driveScreen(&fresh);
    rig.pointAt(5, c.h / 2.0);
    for (int i = 0; i < c.steps; ++i) rig.wheel(-1);
    rig.frame();
    const double y0 = c.w < 900 || c.h < 620 ? 52 : 60, mid = c.w / 2.0;
    ASSERT_DOUBLE_EQ(fresh.scroll, std::min(60.0 * c.steps, 2094 - (c.h - y0)));
    rig.writePng(uitest::pngPath("licenses_" + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                 "_" + std::to_string(c.steps) + ".png"));
    uitest::Canvas sheet(c.w, c.h, ptest_pages::kBackground);
    int compared = 0;
    for (size_t i = 0; i < ui::pages::kLicenseRowCount; ++i) {
      const double t = y0 + 50 + 92.0 * i - fresh.scroll;
      if (t < y0 || t + 92 > c.h) continue;  // only bands wholly in view
      const ui::pages::LicenseRow& row = ui::pages::licenseRows()[i];
      cairo_t* cr = sheet.cr();
      ui::drawTextCentered(cr, mid, t + 14, row.name, style(16, true, false, 0xF2F2F2));
      ui::drawTextCentered(cr, mid, t + 36, ui::pages::licenseLine(row),
                           style(12, false, false, 0xF5A623));
      ui::drawTextCentered(cr, mid, t + 55, row.authors, style(12, false, true, 0x8892A6));
      ui::drawTextCentered(cr, mid, t + 72, row.url, style(11, false, false, 0xF5A623));
      if (i + 1 < ui::pages::kLicenseRowCount)
        ui::drawLine(cr, mid - 120, t + 86, mid + 120, t + 86, 1, 0x2A3350, 0.4);
      int differ = 0;  // the scroll bar lies right of w - 12
      for (int y = static_cast<int>(t); y < static_cast<int>(t) + 92; ++y)
        for (int x = 0; x < c.w - 12; ++x)
          differ += uitest::colorDistance(rig.pixel(x, y), sheet.rgb(x, y)) > 2;
      EXPECT_EQ(differ, 0) << "row " << i << " (" << row.name << ")";
      ++compared;
    }
    EXPECT_GE(compared, 4);
  }
}

}  // namespace
