// The licences screen: the table's rows, their versions and licence lines, the scroll range, the
// links that take a click and open nothing, and leaving.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "pages_support.h"
#include "ui/app.h"
#include "ui/screens/pages.h"
#include "widgets_support.h"

namespace {

using ptest_pages::Rig;
using ui::pages::LicensesScreen;

TEST(LicenseTable, RowsInOrderEachWithLicenceAuthorsAndAddress) {
  const char* names[] = {"SDL2", "SDL2_mixer", "cairo", "Pixman", "Pango", "GLib / GObject / GIO", "HarfBuzz",
                         "FreeType", "fontconfig", "FriBidi", "libpng / zlib", "libogg / libvorbis",
                         "Opus / opusfile / FLAC", "mpg123 / LAME", "libsndfile / libsamplerate",
                         "FluidSynth / libmodplug", "libsodium", "stb_image", "DejaVu Sans",
                         "Quorvel Puzzle CJK (aus Noto Sans CJK)", "Musik: Quiet Tiles", "Klangeffekte"};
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
    rig.use(&fresh);
    rig.moveTo(c.w / 2.0, c.h / 2.0);
    for (int i = 0; i < 60; ++i) rig.wheel(-1);
    EXPECT_DOUBLE_EQ(fresh.scroll, c.maxScroll);
    for (int i = 0; i < 60; ++i) rig.wheel(1);
    EXPECT_DOUBLE_EQ(fresh.scroll, 0);
  }
}

TEST_F(LicensesPage, NoScrollBarWhenEverythingFits) {
  Rig tall(1280, 2200);
  tall.use(&page);
  tall.frame();
  for (int y = 80; y < 2190; y += 50) EXPECT_EQ(tall.rgb(1274, y), ptest_pages::kBackground) << y;
  LicensesScreen other;
  Rig normal(1280, 800);
  normal.use(&other);
  normal.frame();
  EXPECT_NE(normal.rgb(1274, 70), ptest_pages::kBackground);  // the thumb at the top of the view
}

TEST_F(LicensesPage, LinkClickIsTakenSilentlyAndChangesNothing) {
  Rig rig(1280, 800);
  rig.use(&page);
  rig.frame();
  ui::Game::instance().push(ui::GameState{ui::Licenses, "", 0, 0, 0});
  const uint32_t v = ui::Game::instance().version;
  // The first row's top is 60 + 50: its address line is centred at 182.
  rig.click(640, 182);
  EXPECT_TRUE(rig.lastClickTaken());
  EXPECT_EQ(wtest::clickSounds(), 0);
  EXPECT_EQ(ui::Game::instance().version, v);
  EXPECT_DOUBLE_EQ(page.scroll, 0);
  rig.click(640, 124);  // the row's name is no control
  EXPECT_FALSE(rig.lastClickTaken());
  EXPECT_EQ(ui::Game::instance().version, v);
}

TEST_F(LicensesPage, EscapeLeavesAndAsOnlyEntryComesBackAtTheTop) {
  ui::Game& game = ui::Game::instance();
  game.resetTo(ui::GameState{ui::Licenses, "", 0, 0, 0});
  Rig rig(1280, 800);
  rig.frame();
  auto* first = dynamic_cast<LicensesScreen*>(game.screen());
  ASSERT_NE(first, nullptr);
  rig.moveTo(640, 400);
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

}  // namespace
