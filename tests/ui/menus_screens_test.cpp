// The splash, menu, level list and gallery driven frame by frame through the real screen
// stack: where each click leads, what the store holds afterwards, which sounds play, and how the
// lock dialog keeps the page beneath it inert.
#include <gtest/gtest.h>

#include <cmath>

#include "core/difficulty.h"
#include "core/levels.h"
#include "core/puzzle.h"
#include "menus_support.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/images.h"
#include "ui/screens/menus_common.h"

namespace {

using mtest::Rig;
using mtest::state;
using ui::menus::CardGrid;
using ui::menus::cardGrid;
using ui::menus::chipRect;
using ui::menus::menuLayout;

constexpr int kClick = 0;
constexpr int kEscape = 27;
constexpr int kReturn = 13;
constexpr int kSpace = 32;

double cx(const ui::Rect& r) { return r.x + r.w / 2; }
double cy(const ui::Rect& r) { return r.y + r.h / 2; }

// ---- Splash ------------------------------------------------------------------------------

TEST(SplashScreen, AClickOrKeyInTheFirstFrameLeavesAtOnceWithoutSound) {
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how == 0 ? "click" : "key");
    Rig rig;
    rig.stack({state(ui::Splash)});
    mtest::resetSounds();
    rig.in().mouseX = 640;
    rig.in().mouseY = 400;
    if (how == 0)
      rig.in().clicked = true;
    else
      rig.in().keys.push_back(kSpace);
    rig.frame();
    EXPECT_EQ(rig.top().screen, ui::Menu);
    EXPECT_EQ(rig.depth(), 1u);  // replaced, not pushed
    EXPECT_EQ(mtest::sounds(kClick), 0);
  }
}

TEST(SplashScreen, LeavesInTheFirstFrameMoreThanThreeSecondsAfterItsFirst) {
  Rig rig;
  rig.stack({state(ui::Splash)});
  rig.frameAt(10.0);  // the first frame: the three seconds start here
  rig.frameAt(12.5);
  rig.frameAt(13.0);
  EXPECT_EQ(rig.top().screen, ui::Splash);
  rig.frameAt(13.001);
  EXPECT_EQ(rig.top().screen, ui::Menu);
}

TEST(SplashScreen, EscapeLeavesItToo) {
  Rig rig;
  rig.stack({state(ui::Splash)});
  rig.frame();
  rig.key(kEscape);
  EXPECT_EQ(rig.top().screen, ui::Menu);
}

// ---- Menu --------------------------------------------------------------------------------

TEST(MenuScreen, EachButtonLeadsToItsScreen) {
  struct {
    int button;
    int screen;
  } cases[] = {{0, ui::LevelSelect}, {2, ui::Gallery}, {3, ui::Settings}, {4, ui::About}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Rig rig;
    rig.stack({state(ui::Menu)});
    rig.frame();
    mtest::resetSounds();
    rig.click(cx(menuLayout(1280, 800, false).button(c.button)),
              cy(menuLayout(1280, 800, false).button(c.button)));
    EXPECT_EQ(rig.top().screen, c.screen);
    EXPECT_EQ(rig.depth(), 2u);  // pushed over the menu
    EXPECT_EQ(mtest::sounds(kClick), 1);
  }
}

TEST(MenuScreen, QuitAndEscapeEndTheProgram) {
  Rig rig;
  rig.stack({state(ui::Menu)});
  const ui::Rect quit = menuLayout(1280, 800, false).button(5);
  rig.click(cx(quit), cy(quit));
  EXPECT_TRUE(rig.ctx().quit);

  Rig other;
  other.stack({state(ui::Menu)});
  other.frame();
  EXPECT_FALSE(other.ctx().quit);
  other.key(kEscape);
  EXPECT_TRUE(other.ctx().quit);
}

TEST(MenuScreen, ContinueResumesThePuzzleInProgress) {
  Rig rig;
  mtest::saveSlot("level3", 7, 8);
  rig.stack({state(ui::Menu)});
  const ui::menus::MenuLayout l = menuLayout(1280, 800, true);
  rig.click(cx(l.button(0)), cy(l.button(0)));
  EXPECT_EQ(rig.top().screen, ui::Playing);
  EXPECT_EQ(rig.top().imageId, "level3");
  EXPECT_EQ(rig.top().rows, 7);
  EXPECT_EQ(rig.top().cols, 8);
  EXPECT_EQ(rig.top().elapsedMs, 0);
  EXPECT_TRUE(store::currentPuzzle().valid);  // kept for the playing screen to resume
}

TEST(MenuScreen, WithContinueTheLevelListIsTheSecondButton) {
  Rig rig;
  mtest::saveSlot("level3", 7, 8);
  rig.stack({state(ui::Menu)});
  const ui::menus::MenuLayout l = menuLayout(1280, 800, true);
  rig.click(cx(l.button(1)), cy(l.button(1)));
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
}

TEST(MenuScreen, ASlotOfAnUnknownLevelOffersNoContinue) {
  Rig rig;
  mtest::saveSlot("level99", 7, 8);
  rig.stack({state(ui::Menu)});
  const ui::menus::MenuLayout l = menuLayout(1280, 800, false);  // six buttons: Level select on top
  rig.click(cx(l.button(0)), cy(l.button(0)));
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
}

TEST(MenuScreen, NewPuzzleStartsTheFirstUnsolvedLevelAtTheStoredDifficulty) {
  Rig rig;
  store::recordSolve("level1", 5, 6, 1000);
  store::recordSolve("level2", 9, 10, 1000);
  store::recordSolve("level5", 5, 6, 1000);
  store::settings().difficulty = 2;  // hard: 7 x 8
  mtest::saveSlot("level7", 5, 6);   // another level in progress: given up without asking
  rig.stack({state(ui::Menu)});
  const ui::menus::MenuLayout l = menuLayout(1280, 800, true);
  rig.click(cx(l.button(2)), cy(l.button(2)));
  EXPECT_EQ(rig.top().screen, ui::Playing);
  EXPECT_EQ(rig.top().imageId, "level3");
  EXPECT_EQ(rig.top().rows, 7);
  EXPECT_EQ(rig.top().cols, 8);
  EXPECT_FALSE(store::currentPuzzle().valid);
}

TEST(MenuScreen, ContinueGoesAsSoonAsThePuzzleIsCleared) {
  Rig rig;
  mtest::saveSlot("level3", 7, 8);
  rig.stack({state(ui::Menu)});
  rig.frame();
  store::clearPuzzle();
  // The same frame-to-frame screen: the top button is now Level select.
  const ui::menus::MenuLayout l = menuLayout(1280, 800, false);
  rig.click(cx(l.button(0)), cy(l.button(0)));
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
}

TEST(MenuScreen, CompactWindowPlacesTheColumnByItsOwnSizes) {
  Rig rig(800, 560);
  mtest::saveSlot("level3", 7, 8);
  rig.stack({state(ui::Menu)});
  rig.frame();
  rig.shot("menu_800x560_continue");
  // With Continue the About button spans 176 + 5 * 56 = 456 .. 500.
  rig.click(400, 478);
  EXPECT_EQ(rig.top().screen, ui::About);
}

// ---- Level select ------------------------------------------------------------------------

// The 1280 x 800 grid of the level list (header 60).
CardGrid levelGrid(double w = 1280, double h = 800) {
  return cardGrid(w, h, w < 900 || h < 620 ? 52 : 60, 40, 76);
}

ui::Rect chip(int levelIndex, int d, double scroll = 0, double w = 1280, double h = 800) {
  const CardGrid g = levelGrid(w, h);
  const ui::Rect card = g.card(levelIndex, scroll);
  return chipRect(g, card.x, card.y, d);
}

// The confirmation dialog's buttons in a w x h window.
ui::Rect dialogOk(double w, double h) {
  const double pw = std::min(w - 64, 360.0), px = (w - pw) / 2, py = (h - 220) / 2,
               bw = (pw - 60) / 2;
  return ui::Rect{px + 40 + bw, py + 154, bw, 46};
}
ui::Rect dialogCancel(double w, double h) {
  const double pw = std::min(w - 64, 360.0), px = (w - pw) / 2, py = (h - 220) / 2,
               bw = (pw - 60) / 2;
  return ui::Rect{px + 20, py + 154, bw, 46};
}

class LevelSelectScreen : public testing::Test {
 protected:
  void open(Rig& rig) {
    rig.stack({state(ui::Menu), state(ui::LevelSelect)});
    rig.frame();
    mtest::resetSounds();
  }
  // The header's right end without text: the window background, or darker under the veil.
  static bool veiled(Rig& rig) {
    return rig.pixel(static_cast<int>(rig.ctx().w) - 80, 20) != 0x0E1320;
  }
};

TEST_F(LevelSelectScreen, AChipOfAnOpenCardStartsThatGrid) {
  Rig rig;
  open(rig);
  rig.click(cx(chip(0, 3)), cy(chip(0, 3)));
  EXPECT_EQ(rig.top().screen, ui::Playing);
  EXPECT_EQ(rig.top().imageId, "level1");
  EXPECT_EQ(rig.top().rows, 8);
  EXPECT_EQ(rig.top().cols, 9);
  EXPECT_EQ(rig.depth(), 3u);
  EXPECT_EQ(mtest::sounds(kClick), 1);
}

TEST_F(LevelSelectScreen, TheMatchingSavedPuzzleIsResumedAnyOtherGivenUp) {
  struct {
    const char* level;
    int rows, cols;
    int clickLevel, clickD;
    bool kept;
  } cases[] = {
      {"level5", 6, 7, 4, 1, true},   // the Current chip: resumed
      {"level5", 6, 7, 4, 0, false},  // same level, other grid
      {"level5", 6, 7, 0, 1, false},  // other level, same grid
      {"level5", 3, 3, 4, 0, false},  // an odd grid matches no chip
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.rows << "x" << c.cols << " click "
                                    << c.clickLevel << "/" << c.clickD);
    Rig rig;
    for (int n = 1; n <= 4; ++n)
      store::recordSolve("level" + std::to_string(n), 5, 6, 1000);  // level 5 open
    mtest::saveSlot(c.level, c.rows, c.cols);
    open(rig);
    const ui::Rect r = chip(c.clickLevel, c.clickD);
    rig.click(cx(r), cy(r));
    ASSERT_EQ(rig.top().screen, ui::Playing);
    EXPECT_EQ(store::currentPuzzle().valid, c.kept);
    if (c.kept) {
      EXPECT_EQ(store::currentPuzzle().imageId, c.level);
    }
    store::clearSolves();
  }
}

// The picture size a board of the level asks for in a 1280 x 800 window with the default
// settings: the header with its second row (96) and the tray strips 112 deep.
void boardPictureSize(const std::string& id, int* w, int* h) {
  core::Puzzle p(id, 5, 6);
  p.computeZones(1280, 800, 96, store::BoardLayout::ScrollTray, 112);
  *w = static_cast<int>(std::lround(p.boardW));
  *h = static_cast<int>(std::lround(p.boardH));
}

// Resting the pointer on an open card decodes its picture ahead, at the board's size, so that
// the click on a chip finds it; passing over a card, or resting on a locked one, decodes nothing.
TEST_F(LevelSelectScreen, RestingOnAnOpenCardPreparesItsBoardPicture) {
  struct {
    const char* name;
    int card;
    double rest;
    bool held;
  } cases[] = {{"rest on level 1", 0, 0.3, true},
               {"pass over level 1", 0, 0.1, false},
               {"rest on locked level 2", 1, 0.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    open(rig);
    ASSERT_EQ(store::settings().boardLayout, store::BoardLayout::ScrollTray);
    ASSERT_TRUE(store::settings().showSecondRow);
    const std::string id = core::levels()[c.card].id;
    int w = 0, h = 0;
    boardPictureSize(id, &w, &h);
    ASSERT_GT(w, 0);
    EXPECT_FALSE(ui::boardImageHeld(id, w, h));
    const ui::Rect r = chip(c.card, 0);
    rig.move(cx(r), cy(r));
    for (double t = 0; t < c.rest; t += 0.05) rig.frame(0.05);
    EXPECT_EQ(ui::boardImageHeld(id, w, h), c.held);
    EXPECT_EQ(rig.top().screen, ui::LevelSelect);
    ui::imagesShutdown();
  }
}

TEST_F(LevelSelectScreen, ALockedChipOpensTheDialogAndStartsNothing) {
  Rig rig;
  open(rig);
  EXPECT_FALSE(veiled(rig));
  rig.click(cx(chip(1, 0)), cy(chip(1, 0)));  // level 2: locked
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
  EXPECT_EQ(mtest::sounds(kClick), 1);
  EXPECT_TRUE(veiled(rig));  // drawn at the end of the very frame of the click
  rig.shot("levels_dialog_1280x800");
}

TEST_F(LevelSelectScreen, EveryWayOutOfTheDialogClosesItAndNoneStartsAnything) {
  const double w = 1280, h = 800;
  enum How { Ok, Cancel, Outside, OverBack, Return, Escape };
  for (How how : {Ok, Cancel, Outside, OverBack, Return, Escape}) {
    SCOPED_TRACE(how);
    Rig rig;
    open(rig);
    rig.click(cx(chip(1, 0)), cy(chip(1, 0)));
    ASSERT_TRUE(veiled(rig));
    mtest::resetSounds();
    switch (how) {
      case Ok:
        rig.click(cx(dialogOk(w, h)), cy(dialogOk(w, h)));
        break;
      case Cancel:
        rig.click(cx(dialogCancel(w, h)), cy(dialogCancel(w, h)));
        break;
      case Outside:
        rig.click(cx(chip(0, 0)), cy(chip(0, 0)));
        break;  // over an open chip
      case OverBack:
        rig.click(40, 32);
        break;
      case Return:
        rig.key(kReturn);
        break;
      case Escape:
        rig.key(kEscape);
        break;
    }
    EXPECT_EQ(rig.top().screen, ui::LevelSelect);
    EXPECT_EQ(rig.depth(), 2u);
    // A click closes with the dialog's own sound; keys are silent. Nothing beneath sounds.
    EXPECT_EQ(mtest::sounds(kClick), how == Return || how == Escape ? 0 : 1);
    rig.frame();
    EXPECT_FALSE(veiled(rig));
    EXPECT_FALSE(store::currentPuzzle().valid);
  }
}

TEST_F(LevelSelectScreen, AClickOnTheDialogPanelKeepsItOpen) {
  Rig rig;
  open(rig);
  rig.click(cx(chip(1, 0)), cy(chip(1, 0)));
  mtest::resetSounds();
  rig.click(640, 330);  // the panel's title
  rig.frame();
  EXPECT_TRUE(veiled(rig));
  EXPECT_EQ(mtest::sounds(kClick), 0);
}

TEST_F(LevelSelectScreen, ASecondEscapeLeavesTheScreen) {
  Rig rig;
  open(rig);
  rig.click(cx(chip(1, 0)), cy(chip(1, 0)));
  rig.key(kEscape);
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
  rig.key(kEscape);
  EXPECT_EQ(rig.top().screen, ui::Menu);
}

TEST_F(LevelSelectScreen, TheDialogsOkAnswersWhereItLiesOverAChip) {
  // In the smallest window the OK button covers chips of level 2's card.
  const double w = 800, h = 560;
  Rig rig(w, h);
  open(rig);
  const ui::Rect ok = dialogOk(w, h);
  const ui::Rect under = chip(1, 3, 0, w, h);
  ASSERT_TRUE(cx(ok) >= under.x && cx(ok) < under.x + under.w && cy(ok) >= under.y &&
              cy(ok) < under.y + under.h);
  rig.click(cx(chip(1, 0, 0, w, h)), cy(chip(1, 0, 0, w, h)));
  ASSERT_TRUE(veiled(rig));
  rig.shot("levels_dialog_800x560");
  rig.click(cx(ok), cy(ok));
  rig.frame();
  EXPECT_FALSE(veiled(rig));
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
}

TEST_F(LevelSelectScreen, WhileTheDialogIsOpenTheListDoesNotScroll) {
  Rig rig;
  open(rig);
  rig.click(cx(chip(1, 0)), cy(chip(1, 0)));
  rig.wheel(640, 600, -3);
  rig.key(kEscape);
  // Unscrolled, level 1's easy chip is still where it was.
  rig.click(cx(chip(0, 0)), cy(chip(0, 0)));
  EXPECT_EQ(rig.top().screen, ui::Playing);
}

// The fault this guards: the fling of the one frame context outlived the screen, so a list
// flicked before Escape was already scrolling when it was opened again.
TEST_F(LevelSelectScreen, AFlingDoesNotCarryIntoTheNextScreen) {
  Rig rig;
  open(rig);
  rig.drag(640, 700, 640, 300, 4);  // a fast flick upwards: the list coasts on
  ASSERT_GT(rig.ctx().scrollVelocity, 1000);
  rig.key(kEscape);
  rig.frame();
  ASSERT_EQ(rig.top().screen, ui::Menu);
  const ui::Rect levels = menuLayout(1280, 800, false).button(0);
  rig.click(cx(levels), cy(levels));
  rig.frames(30);
  ASSERT_EQ(rig.top().screen, ui::LevelSelect);
  // No fling is left over: the old one waits only for a list at the old list's address, which
  // the new screen may or may not get from the allocator.
  EXPECT_EQ(rig.ctx().scrollVelocity, 0);
  // Unscrolled, level 1's easy chip is where it was.
  rig.click(cx(chip(0, 0)), cy(chip(0, 0)));
  EXPECT_EQ(rig.top().screen, ui::Playing);
  EXPECT_EQ(rig.top().imageId, "level1");
}

TEST_F(LevelSelectScreen, TheWheelScrollsTheCardsAndOnlyVisibleChipsTakeClicks) {
  Rig rig;
  open(rig);
  rig.wheel(640, 400, -5);  // 5 steps of 60: scroll 300
  // Level 1's easy chip now spans y 51..81 under a header 60 high: its upper part is hidden.
  const ui::Rect r = chip(0, 0, 300);
  ASSERT_LT(r.y, 60);
  ASSERT_GT(r.y + r.h, 60);
  rig.shot("levels_scrolled");
  rig.click(cx(r), 55);
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
  EXPECT_EQ(mtest::sounds(kClick), 0);
  rig.click(cx(r), 70);
  EXPECT_EQ(rig.top().screen, ui::Playing);
  EXPECT_EQ(rig.top().imageId, "level1");
}

TEST_F(LevelSelectScreen, CardsCutAtTheHeaderDrawNothingIntoIt) {
  Rig rig;
  open(rig);
  rig.wheel(640, 400, -5);  // level 1's thumbnail (74..343) now at -226..43: all under the header
  rig.frame();
  for (int y = 0; y < 60; y += 3)
    for (int x = 200; x < 400; x += 5) ASSERT_EQ(rig.gpuPixel(x, y), 0x0E1320u) << x << "," << y;
}

TEST_F(LevelSelectScreen, BackAndEscapeReturnToTheMenu) {
  for (bool useKey : {false, true}) {
    Rig rig;
    open(rig);
    if (useKey)
      rig.key(kEscape);
    else
      rig.click(40, 32);
    EXPECT_EQ(rig.top().screen, ui::Menu);
    EXPECT_EQ(mtest::sounds(kClick), useKey ? 0 : 1);
  }
}

TEST_F(LevelSelectScreen, AloneOnTheStackEscapeRebuildsIt) {
  Rig rig;
  rig.stack({state(ui::LevelSelect)});
  rig.wheel(640, 400, -5);
  const uint32_t version = ui::Game::instance().version;
  rig.key(kEscape);
  EXPECT_EQ(rig.top().screen, ui::LevelSelect);
  EXPECT_EQ(rig.depth(), 1u);
  EXPECT_GT(ui::Game::instance().version, version);
  // Rebuilt at the top of the list: level 1's chip is back in its first place.
  rig.click(cx(chip(0, 0)), cy(chip(0, 0)));
  EXPECT_EQ(rig.top().screen, ui::Playing);
}

TEST_F(LevelSelectScreen, SolvedLevelsShowTheirSharpPicture) {
  // The thumbnail of an unsolved level is its blurred twin; once solved, the sharp picture.
  // The two differ in the fine detail: compare a row of pixels between two renders.
  auto row = [](Rig& rig) {
    std::vector<uint32_t> px;
    for (int x = 30; x < 410; ++x) px.push_back(rig.gpuPixel(x, 200));
    return px;
  };
  Rig before;
  open(before);
  const auto blurred = row(before);
  store::recordSolve("level1", 9, 10, 1000);
  open(before);  // rebuilt from the store
  const auto sharp = row(before);
  int differ = 0;
  for (std::size_t i = 0; i < sharp.size(); ++i) differ += sharp[i] != blurred[i];
  EXPECT_GT(differ, 200);
  before.shot("levels_1280x800");
}

// ---- Gallery -----------------------------------------------------------------------------

class GalleryScreen : public testing::Test {
 protected:
  static CardGrid grid(double w = 1280, double h = 800) { return cardGrid(w, h, 60, 3, 52); }
};

TEST_F(GalleryScreen, ACardOpensItsSolveNewestFirstSilently) {
  Rig rig;
  store::recordSolve("level4", 5, 6, 1000);
  store::recordSolve("level99", 5, 6, 2000);  // a level the game does not have: no card
  store::recordSolve("level2", 6, 7, 65000);
  store::recordSolve("level2", 8, 9, 3000);
  rig.stack({state(ui::Menu), state(ui::Gallery)});
  rig.frame();
  rig.shot("gallery_1280x800");
  mtest::resetSounds();
  struct {
    int card;
    const char* level;
    int rows, cols;
    long long ms;
  } cases[] = {{0, "level2", 8, 9, 3000}, {1, "level2", 6, 7, 65000}, {2, "level4", 5, 6, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    const ui::Rect r = grid().card(c.card, 0);
    rig.click(cx(r), cy(r));
    ASSERT_EQ(rig.top().screen, ui::Solved);
    EXPECT_EQ(rig.top().imageId, c.level);
    EXPECT_EQ(rig.top().rows, c.rows);
    EXPECT_EQ(rig.top().cols, c.cols);
    EXPECT_EQ(rig.top().elapsedMs, c.ms);
    ui::Game::instance().pop();
    rig.frame();
  }
  EXPECT_EQ(mtest::sounds(kClick), 0);
  // There is no fourth card: level99's solve is left out.
  const ui::Rect fourth = cardGrid(1280, 800, 60, 4, 52).card(3, 0);
  rig.click(cx(fourth), cy(fourth));
  EXPECT_EQ(rig.top().screen, ui::Gallery);
}

TEST_F(GalleryScreen, HoveringACardDimsOnlyItsPicture) {
  Rig rig;
  store::recordSolve("level1", 5, 6, 1000);
  rig.stack({state(ui::Gallery)});
  const ui::Rect card = grid().card(0, 0);
  rig.move(5, 700);
  const uint32_t plain = rig.gpuPixel(200, 200);
  const uint32_t band = rig.pixel(40, static_cast<int>(card.y + card.h - 4));
  rig.move(200, 200);
  const uint32_t dimmed = rig.gpuPixel(200, 200);
  for (int shift : {16, 8, 0}) {
    const double p = (plain >> shift) & 0xFF, bg = (0x0E1320 >> shift) & 0xFF;
    EXPECT_NEAR((dimmed >> shift) & 0xFF, 0.85 * p + 0.15 * bg, 2.5) << shift;
  }
  EXPECT_EQ(rig.pixel(40, static_cast<int>(card.y + card.h - 4)), band);
}

TEST_F(GalleryScreen, EmptyShowsOnlyTheMessageAndBackLeaves) {
  Rig rig;
  store::recordSolve("level99", 5, 6, 1000);  // unknown levels only: empty too
  rig.stack({state(ui::Menu), state(ui::Gallery)});
  rig.frame();
  rig.shot("gallery_empty");
  // Nothing where the first card would be.
  for (int y = 80; y < 380; y += 20) EXPECT_EQ(rig.pixel(100, y), 0x0E1320u) << y;
  rig.click(200, 200);
  EXPECT_EQ(rig.top().screen, ui::Gallery);
  rig.click(40, 32);
  EXPECT_EQ(rig.top().screen, ui::Menu);
}

TEST_F(GalleryScreen, AloneOnTheStackEscapeKeepsIt) {
  Rig rig;
  rig.stack({state(ui::Gallery)});
  rig.frame();
  rig.key(kEscape);
  EXPECT_EQ(rig.top().screen, ui::Gallery);
  EXPECT_EQ(rig.depth(), 1u);
}

}  // namespace
