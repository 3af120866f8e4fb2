// The settings page driven frame by frame in a 1280 x 800 window: the column, the scroll range,
// every control reaching the settings record (and the sound layer), leaving with a save, the
// language list that rebuilds the page, the reset of progress, and the overlays that keep the
// page beneath inert.
//
// Geometry at 1280 x 800: the column is {190, 900}, the header 60 high, so the page top is
// 76 - scroll; the page content is 1454 high and scrolls up to 1454 - 740 = 714.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/difficulty.h"
#include "i18n/i18n.h"
#include "pages_support.h"
#include "platform/audio.h"
#include "store/json.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/screens/pages.h"
#include "ui/widgets.h"

namespace {

using ptest_pages::dataFile;
using ptest_pages::exists;
using ptest_pages::Rig;
using ui::pages::SettingsScreen;

constexpr double kColX = 190, kColW = 900, kY0 = 60;

std::string settingsText(const store::Settings& s) {
  return store::detail::settingsToJson(s).dump();
}

class SettingsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ptest_pages::freshWorld();
    rig.driveScreen(&page);
    rig.frame();  // the first frame measures the content
  }
  // Top of a page row at the page's current scroll.
  double top(double offset) const { return kY0 + 16 - page.scroll + offset; }
  void scrollTo(double s) {
    page.scroll = s;
    rig.frame();
  }
  SettingsScreen page;
  Rig rig;
};

TEST(SettingsColumn, CentresNineHundredOnlyWithMoreThanTwentyASide) {
  struct Case {
    double windowW, x, w;
  } cases[] = {{1280, 190, 900}, {1000, 50, 900}, {941, 20.5, 900}, {940, 20, 900}, {800, 20, 760}};
  for (const Case& c : cases) {
    const ui::pages::Column col = ui::pages::settingsColumn(c.windowW);
    EXPECT_DOUBLE_EQ(col.x, c.x) << c.windowW;
    EXPECT_DOUBLE_EQ(col.w, c.w) << c.windowW;
  }
}

TEST(SettingsValueLabel, RoundsHalvesUpward) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{0.35, "35%"}, {0.125, "13%"}, {0.995, "100%"},
               {0, "0%"},     {1, "100%"},    {0.754, "75%"}};
  for (const Case& c : cases) EXPECT_EQ(ui::percentLabel(c.v), c.text) << c.v;
}

TEST_F(SettingsPage, FirstFrameScrollsWithTwoThousandThenWithTheMeasuredHeight) {
  SettingsScreen fresh;
  EXPECT_DOUBLE_EQ(fresh.contentHeight, 2000);
  EXPECT_DOUBLE_EQ(page.contentHeight, 1454);
  rig.pointAt(640, 400);
  for (int i = 0; i < 40; ++i) rig.wheel(-1);
  EXPECT_DOUBLE_EQ(page.scroll, 714);
}

TEST(SettingsPageCompact, ScrollRangeFollowsTheCompactHeader) {
  ptest_pages::freshWorld();
  SettingsScreen page;
  Rig rig(800, 560);
  rig.driveScreen(&page);
  rig.frame();
  EXPECT_DOUBLE_EQ(page.contentHeight, 1454);
  rig.pointAt(400, 300);
  for (int i = 0; i < 40; ++i) rig.wheel(-1);
  EXPECT_DOUBLE_EQ(page.scroll, 1454 - (560 - 52));
}

TEST_F(SettingsPage, OptionButtonsAndSwitchesWriteTheRecordButNotTheFile) {
  const store::Settings& s = store::settings();
  const double bw = (kColW - 40) / 6, ow = (kColW - 16) / 3;
  rig.click(kColX + 4 * (bw + 8) + bw / 2, top(24) + 20);  // master
  EXPECT_EQ(s.difficulty, core::difficulties()[4].id);
  rig.click(kColX + ow / 2, top(110) + 22);  // scattered
  EXPECT_EQ(s.boardLayout, store::BoardLayout::Scatter);
  rig.click(kColX + 2 * (ow + 8) + ow / 2, top(200) + 22);  // mouse wheel zoom
  EXPECT_EQ(s.boardZoomMode, store::BoardZoomMode::Pinch);
  rig.click(kColX + 2 * (ow + 8) + ow / 2, top(290) + 22);  // four directions
  EXPECT_EQ(s.rotationMode, store::RotationMode::Deg90);
  rig.click(kColX + kColW / 2, top(356) + 20);
  EXPECT_FALSE(s.showSecondRow);
  rig.click(kColX + kColW / 2, top(404) + 20);
  EXPECT_TRUE(s.hideConnectedBorder);
  EXPECT_EQ(uitest::sounds(audio::Click), 6);
  EXPECT_FALSE(exists(dataFile("settings.dat")));
}

TEST_F(SettingsPage, MusicSliderIsSilentAndReachesTheSoundLayer) {
  scrollTo(714);
  const double y = top(1084) + 12, w = kColW - 70;
  rig.move(kColX + 0.5 * w, y);
  rig.press(kColX + 0.5 * w, y);
  EXPECT_DOUBLE_EQ(store::settings().musicVolume, 0.5);
  EXPECT_DOUBLE_EQ(audio::musicVolume(), 0.5);
  rig.dragTo(kColX + 0.2 * w, y, 1);
  rig.release();
  EXPECT_DOUBLE_EQ(store::settings().musicVolume, 0.2);
  EXPECT_DOUBLE_EQ(audio::musicVolume(), 0.2);
  EXPECT_EQ(uitest::sounds(audio::Click), 0);
}

// The fault this guards: the press on a slider also began the page's scroll drag, which took
// the pointer after 5 px of vertical wobble; the knob froze (a drag from 0.35 to 0.71 ended at
// 0.40) while the page scrolled. The slider that took the press keeps the pointer until the
// release, wherever it goes, and the page stays where it was.
TEST_F(SettingsPage, ASliderKeepsThePointerItTookUntilTheRelease) {
  scrollTo(600);  // volumes and sound switch in view, the page free to scroll both ways
  const double y = top(1084) + 12, w = kColW - 70;
  const double sfx = store::settings().sfxVolume;
  const bool soundOn = store::settings().soundOn;
  rig.move(kColX + 0.35 * w, y);
  rig.press(kColX + 0.35 * w, y);
  for (int i = 1; i <= 12; ++i) {
    rig.dragTo(kColX + (0.35 + 0.03 * i) * w, y + (i % 2 ? 1 : -1), 1);
    EXPECT_NEAR(store::settings().musicVolume, 0.35 + 0.03 * i, 1e-9) << "frame " << i;
  }
  EXPECT_DOUBLE_EQ(page.scroll, 600);
  // Nor does the wheel scroll the page meanwhile.
  rig.wheel(-2);
  EXPECT_DOUBLE_EQ(page.scroll, 600);
  // Far above its row, then over the effects slider: the music slider still follows alone.
  rig.dragTo(kColX + 0.5 * w, y - 80, 1);
  EXPECT_NEAR(store::settings().musicVolume, 0.5, 1e-9);
  rig.dragTo(kColX + 0.6 * w, top(1148) + 12, 1);
  EXPECT_NEAR(store::settings().musicVolume, 0.6, 1e-9);
  EXPECT_DOUBLE_EQ(store::settings().sfxVolume, sfx);
  // Let go over the sound switch: the release is no click for it.
  rig.dragTo(kColX + 0.2 * w, top(1192) + 20, 1);
  rig.release();
  EXPECT_NEAR(store::settings().musicVolume, 0.2, 1e-9);
  EXPECT_EQ(store::settings().soundOn, soundOn);
  EXPECT_DOUBLE_EQ(page.scroll, 600);
  EXPECT_EQ(uitest::sounds(audio::Click), 0);
  // Afterwards the page scrolls by a drag again, and the next press on a slider is its own.
  const double pageY = top(1060);
  rig.move(kColX + kColW / 2, pageY);
  rig.press(kColX + kColW / 2, pageY);
  rig.dragTo(kColX + kColW / 2, top(1060) - 30, 1);
  rig.release();
  EXPECT_GE(page.scroll, 630);             // the 30 px of the drag, and the fling has begun
  const double effectsY = top(1148) + 12;  // where the slider is before the fling moves it
  rig.move(kColX + 0.9 * w, effectsY);
  rig.press(kColX + 0.9 * w, effectsY);
  EXPECT_NEAR(store::settings().sfxVolume, 0.9, 1e-9);
  rig.release();
}

TEST_F(SettingsPage, EffectsSliderClicksInEveryFrameItsValueMoves) {
  scrollTo(714);
  const double y = top(1148) + 12, w = kColW - 70;
  rig.move(kColX + 0.5 * w, y);
  rig.press(kColX + 0.5 * w, y);
  rig.dragTo(kColX + 0.6 * w, y, 1);
  rig.dragTo(kColX + 0.7 * w, y, 1);
  EXPECT_EQ(uitest::sounds(audio::Click), 3);
  EXPECT_DOUBLE_EQ(audio::sfxVolume(), 0.7);
  rig.frames(5);  // held still: silent
  EXPECT_EQ(uitest::sounds(audio::Click), 3);
  rig.release();
  EXPECT_DOUBLE_EQ(store::settings().sfxVolume, 0.7);
  EXPECT_EQ(uitest::sounds(audio::Click), 3);
}

TEST_F(SettingsPage, SoundSwitchOffAndOnAgainRestartsTheMusic) {
  scrollTo(714);
  audio::setEnabled(true);
  audio::startMusic();
  const double y = top(1192) + 20;
  rig.click(kColX + kColW / 2, y);
  EXPECT_FALSE(store::settings().soundOn);
  EXPECT_FALSE(audio::enabled());
  EXPECT_FALSE(audio::musicWanted());
  rig.click(kColX + kColW / 2, y);
  EXPECT_TRUE(store::settings().soundOn);
  EXPECT_TRUE(audio::enabled());
  EXPECT_TRUE(audio::musicWanted());
}

// ---- Leaving ----------------------------------------------------------------------------------

class SettingsOnStack : public ::testing::Test {
 protected:
  void SetUp() override {
    ptest_pages::freshWorld();
    ui::Game::instance().push(ui::GameState{ui::Settings, "", 0, 0, 0});
    rig.frame();  // the stack builds the page
  }
  SettingsScreen* page() { return dynamic_cast<SettingsScreen*>(ui::Game::instance().screen()); }
  Rig rig;
};

TEST_F(SettingsOnStack, BackAndEscapeSaveAndPop) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "back");
    ptest_pages::freshWorld();
    ui::Game& game = ui::Game::instance();
    game.push(ui::GameState{ui::Settings, "", 0, 0, 0});
    rig.frame();
    ASSERT_NE(page(), nullptr);
    store::settings().difficulty = 5;  // changed in memory only
    const uint32_t v = game.version;
    if (byKey) {
      rig.key(27);
    } else {
      rig.click(40, 32);
    }
    EXPECT_EQ(game.entries().size(), 1u);
    EXPECT_EQ(game.top().screen, ui::Menu);
    EXPECT_EQ(game.version, v + 1);
    ASSERT_TRUE(exists(dataFile("settings.dat")));
    store::resetForTesting();
    store::init();
    EXPECT_EQ(store::settings().difficulty, 5);
  }
}

TEST_F(SettingsOnStack, AsTheOnlyEntryItSavesAndIsBuiltAnew) {
  ui::Game& game = ui::Game::instance();
  game.resetTo(ui::GameState{ui::Settings, "", 0, 0, 0});
  rig.frame();
  SettingsScreen* first = page();
  ASSERT_NE(first, nullptr);
  rig.key(27);
  EXPECT_TRUE(exists(dataFile("settings.dat")));
  EXPECT_EQ(game.entries().size(), 1u);
  rig.frame();
  EXPECT_NE(page(), first);
  EXPECT_EQ(game.top().screen, ui::Settings);
}

// ---- Language list ----------------------------------------------------------------------------

// The list card at 1280 x 800: 420 x 560 at (430, 120); its list area starts at y 172, a row
// every 40 pixels, row 0 the system language, row i the language i - 1.
constexpr double kListX = 640, kListTop = 172;

TEST_F(SettingsOnStack, ChoosingALanguageSavesAndRebuildsThePageInIt) {
  ui::Game& game = ui::Game::instance();
  SettingsScreen* old = page();
  old->scroll = 714;
  rig.frame();
  const double buttonY = kY0 + 16 - 714 + 1272 + 23;
  rig.click(kColX + 100, buttonY);
  ASSERT_TRUE(old->languageListOpen);
  EXPECT_EQ(uitest::sounds(audio::Click), 1);

  int de = -1;
  const auto& langs = i18n::languages();
  for (size_t i = 0; i < langs.size(); ++i)
    if (langs[i].code == "de") de = static_cast<int>(i);
  ASSERT_GE(de, 0);
  ASSERT_LT(de + 1, 12) << "the row must be in the list's first screenful";
  const uint32_t v = game.version;
  // The choice; the stack rebuilds the page at the start of the next frame.
  rig.click(kListX, kListTop + 40 * (de + 1) + 18);
  EXPECT_EQ(store::settings().language, "de");
  EXPECT_EQ(i18n::currentLanguage(), "de");
  EXPECT_EQ(game.version, v + 1);
  EXPECT_FALSE(old->languageListOpen);
  ASSERT_TRUE(exists(dataFile("settings.dat")));

  rig.frame();
  SettingsScreen* rebuilt = page();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, old);
  EXPECT_DOUBLE_EQ(rebuilt->scroll, 0);
  EXPECT_FALSE(rebuilt->languageListOpen);
  EXPECT_EQ(game.top().screen, ui::Settings);
  EXPECT_EQ(game.entries().size(), 2u);

  store::resetForTesting();
  store::init();
  EXPECT_EQ(store::settings().language, "de");
}

TEST_F(SettingsOnStack, ChoosingTheLanguageInUseStillSavesAndRebuilds) {
  ui::Game& game = ui::Game::instance();
  page()->languageListOpen = true;
  rig.frame();
  const uint32_t v = game.version;
  rig.click(kListX, kListTop + 18);  // row 0: the system language, already chosen
  EXPECT_EQ(store::settings().language, "");
  EXPECT_EQ(game.version, v + 1);
  EXPECT_TRUE(exists(dataFile("settings.dat")));
  EXPECT_EQ(uitest::sounds(audio::Click), 1);
}

TEST_F(SettingsPage, LanguageListClosesByEscapeOnlyAndLeavesThePageOpen) {
  page.languageListOpen = true;
  rig.frame();
  rig.click(100, 400);  // beside the card
  EXPECT_TRUE(page.languageListOpen);
  EXPECT_EQ(uitest::sounds(audio::Click), 0);
  const uint32_t v = ui::Game::instance().version;
  rig.key(27);
  EXPECT_FALSE(page.languageListOpen);
  EXPECT_EQ(ui::Game::instance().version, v);
  EXPECT_FALSE(exists(dataFile("settings.dat")));
}

TEST_F(SettingsPage, LanguageListScrollsItsOwnRowsOnly) {
  page.languageListOpen = true;
  rig.frame();
  rig.pointAt(kListX, 400);
  for (int i = 0; i < 40; ++i) rig.wheel(-1);
  EXPECT_DOUBLE_EQ(page.languageScroll, 23 * 40 - 496.0);  // 23 rows in a list area 496 high
  EXPECT_DOUBLE_EQ(page.scroll, 0);
}

// ---- Reset of progress ------------------------------------------------------------------------

class ResetProgress : public SettingsPage {
 protected:
  void SetUp() override {
    SettingsPage::SetUp();
    store::recordSolve("level1", 5, 6, 61000);
    store::recordSolve("level2", 6, 7, 99000);
    store::SavedPuzzle p;
    p.imageId = "level3";
    p.rows = 5;
    p.cols = 6;
    p.elapsedMs = 1234;
    ASSERT_TRUE(store::savePuzzle(p));
    store::settings().difficulty = 4;  // in memory only
    store::settings().bgColor = store::OptColor{true, 0x1A0E0E};
    before = settingsText(store::settings());
    scrollTo(714);
    rig.click(kColX + 160, top(1348) + 23);
  }
  std::string before;
};

// The dialog at 1280 x 800: panel 360 x 220 at (460, 290); cancel {480, 444, 150, 46},
// confirm {650, 444, 150, 46}.

TEST_F(ResetProgress, ConfirmEmptiesHistoryAndPuzzleAndNothingElse) {
  ASSERT_TRUE(page.resetConfirmOpen);
  EXPECT_EQ(uitest::sounds(audio::Click), 1);
  const uint32_t v = ui::Game::instance().version;
  rig.click(725, 467);
  EXPECT_FALSE(page.resetConfirmOpen);
  EXPECT_TRUE(store::solves().empty());
  EXPECT_FALSE(store::currentPuzzle().valid);
  EXPECT_EQ(settingsText(store::settings()), before);
  EXPECT_FALSE(exists(dataFile("settings.dat")));
  EXPECT_EQ(ui::Game::instance().version, v);  // the page stays
  EXPECT_EQ(uitest::sounds(audio::Click), 2);

  store::resetForTesting();
  store::init();
  EXPECT_TRUE(store::solves().empty());
  EXPECT_FALSE(store::currentPuzzle().valid);
}

TEST_F(ResetProgress, CancelBesideTheDialogChangesNothing) {
  rig.click(260, 120);  // on the veil, over the "Easy" button of the page
  EXPECT_FALSE(page.resetConfirmOpen);
  EXPECT_EQ(store::solves().size(), 2u);
  EXPECT_TRUE(store::currentPuzzle().valid);
  EXPECT_EQ(settingsText(store::settings()), before);
  EXPECT_EQ(uitest::sounds(audio::Click), 2);  // the reset button and the dialog's cancel
}

TEST_F(ResetProgress, EscapeCancelsTheDialogAndKeepsThePage) {
  const uint32_t v = ui::Game::instance().version;
  rig.key(27);
  EXPECT_FALSE(page.resetConfirmOpen);
  EXPECT_EQ(store::solves().size(), 2u);
  EXPECT_EQ(ui::Game::instance().version, v);
  EXPECT_FALSE(exists(dataFile("settings.dat")));
}

// ---- Overlays keep the page inert -------------------------------------------------------------

struct OverlayCase {
  const char* name;
  void (*open)(SettingsScreen&);
  int soundsPerClickBeside;  // the dialog cancels (with a click) on a click beside it; the cards do
                             // nothing
};

class UnderAnOverlay : public SettingsPage, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(UnderAnOverlay, PageControlsNeitherActNorSoundNorScroll) {
  const std::string before = settingsText(store::settings());
  const uint32_t v = ui::Game::instance().version;
  // The back button, the "Easy" button and the switch rows lie beside every overlay's card.
  const double points[][2] = {{40, 32}, {kColX + 40, top(24) + 20}, {kColX + 20, top(356) + 20}};
  for (const auto& pt : points) {
    GetParam().open(page);
    rig.frame();
    rig.click(pt[0], pt[1]);
  }
  EXPECT_EQ(uitest::sounds(audio::Click), 3 * GetParam().soundsPerClickBeside);
  GetParam().open(page);
  rig.frame();
  rig.pointAt(kColX + 20, top(356) + 20);
  rig.wheel(-3);
  EXPECT_DOUBLE_EQ(page.scroll, 0);
  EXPECT_EQ(settingsText(store::settings()), before);
  EXPECT_EQ(ui::Game::instance().version, v);
  EXPECT_EQ(ui::Game::instance().entries().size(), 1u);
  EXPECT_FALSE(exists(dataFile("settings.dat")));
}

TEST_P(UnderAnOverlay, HeldPointerOnAPageSliderMovesNothing) {
  scrollTo(714);
  GetParam().open(page);
  rig.frame();
  const double y = top(1084) + 12;
  rig.move(kColX + 5, y);
  rig.press(kColX + 5, y);  // left of every card
  rig.dragTo(kColX + 10, y, 1);
  rig.release();
  EXPECT_DOUBLE_EQ(store::settings().musicVolume, 0.35);
  EXPECT_DOUBLE_EQ(page.scroll, 714);
}

TEST_P(UnderAnOverlay, EscapeClosesTheOverlayAndNeverLeavesThePage) {
  ui::Game& game = ui::Game::instance();
  game.push(ui::GameState{ui::Settings, "", 0, 0, 0});
  const size_t entries = game.entries().size();
  GetParam().open(page);
  rig.frame();
  rig.key(27);
  EXPECT_LT(page.pickerTarget, 0);
  EXPECT_FALSE(page.languageListOpen);
  EXPECT_FALSE(page.resetConfirmOpen);
  EXPECT_EQ(game.entries().size(), entries);
  EXPECT_FALSE(exists(dataFile("settings.dat")));
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, UnderAnOverlay,
    ::testing::Values(
        OverlayCase{"picker", [](SettingsScreen& p) { p.pickerTarget = 2; }, 0},
        OverlayCase{"languages", [](SettingsScreen& p) { p.languageListOpen = true; }, 0},
        OverlayCase{"reset", [](SettingsScreen& p) { p.resetConfirmOpen = true; }, 1}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsPage, OverlayButtonOverAPageControlActsOnTheOverlayOnly) {
  // The picker's Cancel button {454, 496, 178, 44} lies over the hide-border switch row
  // {190, 480, 900, 40} of the page beneath.
  rig.click(kColX + kColW - 65, top(460) + 9);  // Custom of the background row
  ASSERT_EQ(page.pickerTarget, 0);
  uitest::resetSounds();
  rig.click(543, 518);
  EXPECT_EQ(page.pickerTarget, -1);
  EXPECT_FALSE(store::settings().hideConnectedBorder);
  EXPECT_FALSE(store::settings().bgColor.set);
  EXPECT_EQ(uitest::sounds(audio::Click), 1);
}

}  // namespace
