// Pictures of the settings, about and licenses pages, for a look by eye: every page and overlay
// at 1280 x 800 and at the smallest window 800 x 560, in English, in two languages with long
// words, in Japanese and in Arabic. Written into MERVATIL_TEST_PNG when set, else the test's
// scratch folder. Each picture must show ink beyond the header.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "i18n/i18n.h"
#include "pages_support.h"
#include "ui/app.h"
#include "ui/screens/pages.h"

namespace {

using ptest_pages::Rig;
using ui::pages::LicensesScreen;
using ui::pages::SettingsScreen;

class PagePictures : public ::testing::TestWithParam<std::tuple<const char*, std::pair<int, int>>> {
 protected:
  void SetUp() override {
    ptest_pages::freshWorld();
    lang = std::get<0>(GetParam());
    w = std::get<1>(GetParam()).first;
    h = std::get<1>(GetParam()).second;
    i18n::setLanguage(lang);
    store::settings().language = lang;
  }
  std::string name(const char* page) const {
    return std::string(page) + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) +
           ".png";
  }
  void shoot(Rig& rig, const char* page) {
    EXPECT_TRUE(rig.writePng(uitest::pngPath(name(page)))) << name(page);
    const uitest::Box ink =
        uitest::inkBox(rig.canvas(), 0, 70, w, h - 70, ptest_pages::kBackground, 30);
    EXPECT_FALSE(ink.empty()) << name(page);
  }
  std::string lang;
  int w = 0, h = 0;
};

TEST_P(PagePictures, Settings) {
  SettingsScreen page;
  Rig rig(w, h);
  rig.driveScreen(&page);
  rig.frames(2);
  shoot(rig, "settings");
  page.scroll = 400;
  rig.frame();
  shoot(rig, "settings_middle");
  page.scroll = 5000;
  rig.frame();
  shoot(rig, "settings_bottom");
  // The preview on a light background just above the grid's luminance limit: no grid lines.
  store::settings().bgColor = store::OptColor{true, 0xB2EEEF};
  page.scroll -= 200;  // the whole preview in the smallest window too
  rig.frame();
  shoot(rig, "settings_bottom_light");
  store::settings().bgColor = store::OptColor{};
  page.pickerTarget = 1;
  page.pickerHue = 140;
  page.pickerLightness = 0.35;
  rig.frame();
  shoot(rig, "settings_picker");
  page.pickerTarget = -1;
  page.languageListOpen = true;
  rig.frame();
  shoot(rig, "settings_languages");
  page.languageListOpen = false;
  page.resetConfirmOpen = true;
  rig.frame();
  shoot(rig, "settings_reset");
}

TEST_P(PagePictures, AboutAndLicenses) {
  {
    ui::Game::instance().resetTo(ui::GameState{ui::About, "", 0, 0, 0});
    Rig rig(w, h);
    rig.frame();
    shoot(rig, "about");
  }
  LicensesScreen page;
  Rig rig(w, h);
  rig.driveScreen(&page);
  rig.frame();
  shoot(rig, "licenses");
  page.scroll = 1000;
  rig.frame();
  shoot(rig, "licenses_middle");
  page.scroll = 5000;
  rig.frame();
  shoot(rig, "licenses_bottom");
}

INSTANTIATE_TEST_SUITE_P(Languages, PagePictures,
                         ::testing::Combine(::testing::Values("en", "de", "fi", "ja", "ar"),
                                            ::testing::Values(std::make_pair(1280, 800),
                                                              std::make_pair(800, 560))),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" +
                                  std::to_string(std::get<1>(info.param).first);
                         });

}  // namespace
