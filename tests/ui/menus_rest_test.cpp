// Which frames the screens ask for when nothing happens (Ctx::nextFrameAt), driven through the
// real screen stack: a screen that names its moments rests once they are drawn, one that
// animates all the time asks for every frame, and the level list asks until its last
// thumbnail is in and for the moment a resting pointer prepares a card.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/levels.h"
#include "core/puzzle.h"
#include "menus_support.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/rest.h"
#include "ui/screens/menus_common.h"

namespace {

using mtest::Rig;
using mtest::state;
using ui::kNever;

bool atOnce(Rig& rig) { return rig.ctx().nextFrameAt() <= rig.now(); }

// The first frame of a new screen is always followed by another (it may measure what the second
// one draws); after that a still page asks for nothing, while the splash and the menu, whose
// title and backdrop never stand still, ask for every frame.
TEST(ScreensAtRest, OnlyScreensThatNameTheirMomentsRest) {
  const struct {
    ui::GameState entry;
    bool rests;
  } cases[] = {
      {state(ui::Splash), false},
      {state(ui::Menu), false},
      {state(ui::Settings), true},
      {state(ui::About), true},
      {state(ui::Licenses), true},
      {state(ui::Gallery), true},
      {state(ui::Solved, "level1", 5, 6, 61000), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.screen);
    Rig rig;
    rig.stack({c.entry});
    rig.frame();
    EXPECT_TRUE(atOnce(rig)) << "the new screen's first frame";
    for (int n = 2; n <= 6; ++n) {
      rig.frame();
      ASSERT_EQ(rig.top().screen, c.entry.screen);
      if (c.rests)
        EXPECT_EQ(rig.ctx().nextFrameAt(), kNever) << "frame " << n;
      else
        EXPECT_TRUE(atOnce(rig)) << "frame " << n;
    }
  }
}

// A 1280 x 800 list shows 9 cards: 3 columns, cards 404 wide with thumbnails 269 high
// (min(0.42 * 800, 404 / 1.5) rounded), rows 359 apart from y = 74 under the 60 px header, the
// third row starting at 792, just inside the window. One thumbnail is painted a frame, so the
// list asks for the next frame at once until the ninth frame has painted the last one, then rests.
TEST(ScreensAtRest, TheLevelListAsksForFramesUntilEveryThumbnailIsIn) {
  Rig rig;
  rig.stack({state(ui::LevelSelect)});
  int frames = 0;
  do {
    rig.frame();
    ++frames;
  } while (atOnce(rig) && frames < 40);
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(rig.ctx().nextFrameAt(), kNever);
  for (int i = 0; i < 9; ++i) {
    const std::string key = "thumb_" + core::levels()[i].id + "_b_404x269";
    EXPECT_TRUE(ui::gpuHasTexture(key, 404, 269)) << key;
  }
  EXPECT_FALSE(ui::gpuHasTexture("thumb_" + core::levels()[9].id + "_b_404x269", 404, 269));
}

// The pointer coming to rest on an open card: the list asks for the frame 0.2 s later in which
// the card's board picture is decoded ahead, and for nothing after it.
TEST(ScreensAtRest, ARestingPointerGetsTheFrameThatPreparesItsCard) {
  Rig rig;
  rig.stack({state(ui::LevelSelect)});
  for (int n = 0; n < 40 && (n < 2 || atOnce(rig)); ++n) rig.frame();
  ASSERT_EQ(rig.ctx().nextFrameAt(), kNever);
  const ui::menus::CardGrid g = ui::menus::cardGrid(1280, 800, 60, 40, ui::menus::kLevelBand);
  const ui::Rect chip = ui::menus::chipRect(g, g.card(0, 0).x, g.card(0, 0).y, 0);
  rig.move(chip.x + chip.w / 2, chip.y + chip.h / 2);
  const double came = rig.now();
  rig.frame();  // the frame after the pointer's event
  EXPECT_EQ(rig.ctx().nextFrameAt(), ui::justAfter(came, 0.2));

  core::Puzzle p("level1", 5, 6);
  p.computeZones(1280, 800, 96, store::BoardLayout::ScrollTray, 112);
  const int w = static_cast<int>(std::lround(p.boardW));
  const int h = static_cast<int>(std::lround(p.boardH));
  EXPECT_FALSE(ui::boardImageHeld("level1", w, h));
  rig.frameAt(rig.ctx().nextFrameAt());
  EXPECT_TRUE(ui::boardImageHeld("level1", w, h));
  EXPECT_EQ(rig.ctx().nextFrameAt(), kNever);
  ui::imagesShutdown();
}

}  // namespace
