// The confirmation dialog: its panel geometry, the answer to each kind of click and key, the
// click sound, and a page beneath it that stays inert.
#include <gtest/gtest.h>

#include "frame_rig.h"
#include "ui/app.h"
#include "ui/widgets.h"

namespace {

using namespace uitest;

constexpr uint32_t kPanel = 0x182033, kAccent = 0xF5A623, kDarkest = 0x0E1320;
constexpr int kReturn = 13, kReturn2 = 0x4000009E, kEscape = 27;

int show(ui::Ctx& ctx) {
  return ui::confirmDialog(ctx, "Shuffle?", "Mix the loose pieces again.", "OK", "Cancel");
}

class Dialog : public ::testing::Test {
 protected:
  void SetUp() override { resetSounds(); }
};

// The panel is min(w - 64, 360) wide: count the columns of pure panel colour on a row between the
// message and the buttons (the two edge columns carry the border).
TEST_F(Dialog, PanelWidthFollowsTheWindow) {
  struct Case {
    int w, pw;
  } cases[] = {{300, 236}, {1000, 360}, {424, 360}, {423, 359}};
  for (const Case& c : cases) {
    Canvas cv(c.w, 400, 0x406080);
    ui::Ctx ctx = handBuiltCtx(cv, c.w, 400);
    show(ctx);
    const int py = (400 - 220) / 2;
    int count = 0;
    for (int x = 0; x < c.w; ++x) count += colorDistance(cv.rgb(x, py + 140), kPanel) <= 1;
    EXPECT_EQ(count, c.pw - 2) << "window " << c.w;
    // The veil: black at 0.7 over the page.
    EXPECT_LE(colorDistance(cv.rgb(2, 2), over(0x406080, 0, 0.7)), 1);
  }
}

TEST_F(Dialog, ButtonsSitSideBySideBelowTheMessage) {
  Canvas cv(1000, 800);
  ui::Ctx ctx =
      handBuiltCtx(cv, 1000, 800);  // panel {320, 290, 360, 220}; buttons 150 x 46 at y 444
  show(ctx);
  EXPECT_LE(colorDistance(cv.rgb(346, 467), over(kPanel, kDarkest, 0.9)), 2);  // cancel, x 340..490
  EXPECT_LE(colorDistance(cv.rgb(516, 467), over(kPanel, kAccent, 0.92)),
            2);                                           // confirm, x 510..660
  EXPECT_LE(colorDistance(cv.rgb(500, 467), kPanel), 1);  // the 20 px between
  EXPECT_LE(colorDistance(cv.rgb(516, 442), kPanel), 1);  // above the buttons
  EXPECT_LE(colorDistance(cv.rgb(516, 491), kPanel), 1);  // below them
  // Hovered buttons are drawn at full alpha.
  Canvas hv(1000, 800);
  ui::Ctx h = handBuiltCtx(hv, 1000, 800, 516, 467);
  show(h);
  EXPECT_LE(colorDistance(hv.rgb(516, 467), kAccent), 2);
}

TEST_F(Dialog, AnswerToAClick) {
  struct Case {
    const char* name;
    double x, y;
    int result, sounds;
  } cases[] = {
      {"confirm", 585, 467, 1, 1},
      {"cancel", 415, 467, -1, 1},
      {"confirm left edge", 510, 467, 1, 1},
      {"confirm right edge", 659.9, 467, 1, 1},
      {"panel right of confirm", 660, 467, 0, 0},
      {"beyond the panel's right edge", 680, 467, -1, 1},
      {"between the buttons", 500, 467, 0, 0},
      {"panel top", 500, 300, 0, 0},
      {"veil", 100, 100, -1, 1},
      {"below the panel", 500, 510, -1, 1},
  };
  for (const Case& c : cases) {
    resetSounds();
    Canvas cv(1000, 800);
    ui::Ctx ctx = handBuiltCtx(cv, 1000, 800, c.x, c.y);
    ctx.in.clicked = true;
    EXPECT_EQ(show(ctx), c.result) << c.name;
    EXPECT_EQ(sounds(audio::Click), c.sounds) << c.name;
    EXPECT_TRUE(ctx.clickTaken) << c.name;
  }
}

TEST_F(Dialog, KeysWinOverTheClickAndAreSilent) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool clickCancel;
    int result, sounds;
  } cases[] = {
      {"return", {kReturn}, false, 1, 0},
      {"second return key", {kReturn2}, false, 1, 0},
      {"escape", {kEscape}, false, -1, 0},
      {"escape wins over return", {kReturn, kEscape}, false, -1, 0},
      {"return before escape in either order", {kEscape, kReturn}, false, -1, 0},
      {"return with a click on cancel", {kReturn}, true, 1, 1},
      {"another key", {'a'}, false, 0, 0},
  };
  for (const Case& c : cases) {
    resetSounds();
    Canvas cv(1000, 800);
    ui::Ctx ctx = handBuiltCtx(cv, 1000, 800, 415, 467);
    ctx.in.keys = c.keys;
    ctx.in.clicked = c.clickCancel;
    EXPECT_EQ(show(ctx), c.result) << c.name;
    EXPECT_EQ(sounds(audio::Click), c.sounds) << c.name;
    EXPECT_EQ(ctx.in.keys, c.keys) << c.name;  // left for later readers
  }
}

TEST_F(Dialog, AClickTakenEarlierIsIgnored) {
  Canvas cv(1000, 800);
  ui::Ctx ctx = handBuiltCtx(cv, 1000, 800, 585, 467);
  ctx.in.clicked = true;
  ctx.clickTaken = true;
  EXPECT_EQ(show(ctx), 0);
  EXPECT_EQ(sounds(audio::Click), 0);
}

TEST_F(Dialog, SwallowsTheClickEvenWithNothingToAnswer) {
  Canvas cv(1000, 800);
  ui::Ctx ctx = handBuiltCtx(cv, 1000, 800, 585, 467);
  EXPECT_EQ(show(ctx), 0);
  EXPECT_TRUE(ctx.clickTaken);
}

// A screen with a dialog: the page is drawn inert, then the dialog answers the click. The page's
// button right under the confirm button neither acts nor sounds; the dialog gets the click.
TEST_F(Dialog, PageBeneathStaysInert) {
  Canvas cv(1000, 800);
  ui::Ctx ctx = handBuiltCtx(cv, 1000, 800, 585, 467);
  ctx.in.clicked = true;
  const bool dialogOpen = true;
  bool pageAction = false;
  {
    ui::InertScope page(ctx, dialogOpen);
    pageAction = ui::plainButton(ctx, ui::Rect{560, 440, 100, 50}, "Reset", false);
    bool back = false;
    ui::screenHeader(ctx, "Settings", &back);
    pageAction = pageAction || back;
  }
  EXPECT_FALSE(pageAction);
  EXPECT_EQ(sounds(audio::Click), 0);
  EXPECT_EQ(show(ctx), 1);
  EXPECT_EQ(sounds(audio::Click), 1);
}

// Even if a screen forgets to end the inert page before drawing its dialog, the dialog answers.
TEST_F(Dialog, AnswersEvenWhileThePageIsLocked) {
  Canvas cv(1000, 800);
  ui::Ctx ctx = handBuiltCtx(cv, 1000, 800, 585, 467);
  ctx.in.clicked = true;
  ctx.locked = true;
  EXPECT_EQ(show(ctx), 1);
}

}  // namespace
