// The frame context's click rule (with the modal lock and click clips) and the screen stack.
// The stack is given factories that build logging screens, whose constructor, update and
// destructor are recorded; the crash context is read back from the crash report's component.
#include "ui/app.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "frame_rig.h"
#include "platform/crash.h"

namespace {

std::vector<std::string>& screenLog() {
  static std::vector<std::string> l;
  return l;
}

// What the crash report would name now.
std::string crashContext() { return platform::crashContext(); }

class LogScreen : public ui::Screen {
 public:
  explicit LogScreen(std::string name) : name_(std::move(name)) {
    screenLog().push_back("new " + name_);
  }
  ~LogScreen() override { screenLog().push_back("delete " + name_); }
  // A still screen: it allows resting and asks for nothing; the test's hook may navigate.
  void update(ui::Ctx& ctx) override {
    screenLog().push_back("update " + name_);
    ctx.allowRest();
    if (updateHook()) updateHook()();
  }
  static std::function<void()>& updateHook() {
    static std::function<void()> hook;
    return hook;
  }

 private:
  std::string name_;
};

std::unique_ptr<ui::Screen> logged(const std::string& name) {
  return std::make_unique<LogScreen>(name);
}

// ---- Factories that log instead of building the real screens -----------------------------------

ui::ScreenFactories loggingFactories() {
  ui::ScreenFactories f;
  f.splash = [] { return logged("Splash"); };
  f.menu = [] { return logged("Menu"); };
  f.levelSelect = [] { return logged("LevelSelect"); };
  f.gallery = [] { return logged("Gallery"); };
  f.settings = [] { return logged("Settings"); };
  f.about = [] { return logged("About"); };
  f.licenses = [] { return logged("Licenses"); };
  f.playing = [](const std::string& id, int rows, int cols) {
    return logged("Playing(" + id + "," + std::to_string(rows) + "," + std::to_string(cols) + ")");
  };
  f.solved = [](const std::string& id, int rows, int cols, long long ms) {
    return logged("Solved(" + id + "," + std::to_string(rows) + "," + std::to_string(cols) + "," +
                  std::to_string(ms) + ")");
  };
  return f;
}

using ui::Ctx;
using ui::Game;
using ui::GameState;
using ui::Rect;

// ---- Frame context
// -------------------------------------------------------------------------------

Ctx ctxAt(double mx, double my, bool clicked = false) {
  Ctx ctx;
  ctx.in.mouseX = mx;
  ctx.in.mouseY = my;
  ctx.in.clicked = clicked;
  return ctx;
}

TEST(Rect, PointInsideHalfOpen) {
  struct Case {
    Rect r;
    double px, py;
    bool inside;
  } cases[] = {
      {{10, 20, 30, 40}, 10, 20, true},  // top-left corner is inside
      {{10, 20, 30, 40}, 39.999, 59.999, true},
      {{10, 20, 30, 40}, 40, 30, false},  // right edge excluded
      {{10, 20, 30, 40}, 20, 60, false},  // bottom edge excluded
      {{10, 20, 30, 40}, 9.999, 30, false},
      {{10, 20, 30, 40}, 20, 19.999, false},
      {{10, 20, 0, 40}, 10, 30, false},   // no width: holds no point
      {{10, 20, 30, -5}, 15, 20, false},  // negative height
      {{-5, -5, 10, 10}, -5, 4.5, true},
  };
  for (const Case& c : cases) {
    Ctx ctx = ctxAt(c.px, c.py, true);
    EXPECT_EQ(ctx.hover(c.r), c.inside) << c.px << "," << c.py;
    EXPECT_EQ(ctx.takeClick(c.r), c.inside) << c.px << "," << c.py;
  }
}

TEST(ClickRule, FirstCallerInDrawingOrderTakesTheClick) {
  Ctx ctx = ctxAt(50, 50, true);
  const Rect below{0, 0, 100, 100}, above{40, 40, 20, 20};
  EXPECT_TRUE(ctx.hover(below));
  EXPECT_TRUE(ctx.hover(above));
  EXPECT_TRUE(ctx.takeClick(below));
  EXPECT_TRUE(ctx.clickTaken);
  EXPECT_FALSE(ctx.takeClick(above));  // later caller: already taken
  EXPECT_FALSE(ctx.takeClick(below));
  EXPECT_TRUE(ctx.hover(above));  // hover ignores clickTaken
}

TEST(ClickRule, NoReleaseNoClickEvenWhileHeld) {
  Ctx ctx = ctxAt(5, 5);
  ctx.in.mouseDown = true;
  ctx.in.pressed = true;
  EXPECT_FALSE(ctx.takeClick(Rect{0, 0, 10, 10}));
  EXPECT_FALSE(ctx.clickTaken);
}

TEST(ClickRule, BeginFrameFreesTheClickButKeepsQuit) {
  Ctx ctx = ctxAt(5, 5, true);
  ctx.quit = true;
  ctx.scrollVelocity = 12;
  ASSERT_TRUE(ctx.takeClick(Rect{0, 0, 10, 10}));
  ctx.beginFrame();
  EXPECT_FALSE(ctx.clickTaken);
  EXPECT_TRUE(ctx.quit);
  EXPECT_EQ(ctx.scrollVelocity, 12);
  EXPECT_TRUE(ctx.takeClick(Rect{0, 0, 10, 10}));  // input untouched: the click is free again
}

TEST(ClickRule, RightClickConsumesNothing) {
  Ctx ctx = ctxAt(5, 5);
  ctx.in.rightClicked = true;
  EXPECT_TRUE(ctx.takeRightClick(Rect{0, 0, 10, 10}));
  EXPECT_TRUE(ctx.takeRightClick(Rect{0, 0, 10, 10}));
  EXPECT_FALSE(ctx.takeRightClick(Rect{20, 0, 10, 10}));
  EXPECT_FALSE(ctx.clickTaken);
}

TEST(ModalLock, LockedControlsAreInertAndTheOverlayGetsTheClick) {
  Ctx ctx = ctxAt(50, 50, true);
  const Rect pageButton{0, 0, 100, 100}, dialogButton{40, 40, 20, 20};
  ctx.locked = true;  // the page beneath an open dialog
  EXPECT_FALSE(ctx.interactive());
  EXPECT_FALSE(ctx.hover(pageButton));
  EXPECT_FALSE(ctx.takeClick(pageButton));
  EXPECT_FALSE(ctx.clickTaken);  // an inert control does not swallow the click
  ctx.locked = false;            // then the dialog
  EXPECT_TRUE(ctx.interactive());
  EXPECT_TRUE(ctx.takeClick(dialogButton));
}

TEST(ClickClips, OutsideTheInnermostClipNothingIsHoveredOrClicked) {
  Ctx ctx = ctxAt(50, 150, true);
  const Rect row{0, 140, 200, 20};  // a list row scrolled below the view
  ctx.pushClickClip(Rect{0, 0, 200, 100});
  EXPECT_FALSE(ctx.interactive());
  EXPECT_FALSE(ctx.hover(row));
  EXPECT_FALSE(ctx.takeClick(row));
  EXPECT_FALSE(ctx.clickTaken);
  ctx.pushClickClip(Rect{0, 120, 200, 100});  // an inner view that does show the pointer
  EXPECT_TRUE(ctx.interactive());
  EXPECT_TRUE(ctx.hover(row));
  ctx.popClickClip();
  EXPECT_FALSE(ctx.hover(row));
  ctx.popClickClip();
  EXPECT_TRUE(ctx.interactive());  // no clip: everywhere
  ctx.popClickClip();              // one pop too many is harmless
  EXPECT_TRUE(ctx.takeClick(row));
}

TEST(ClickClips, BeginFrameUnlocksAndEmptiesTheClipStack) {
  Ctx ctx = ctxAt(50, 150, true);
  ctx.locked = true;
  ctx.pushClickClip(Rect{0, 0, 10, 10});
  ctx.pushClickClip(Rect{0, 0, 10, 10});
  ctx.beginFrame();
  EXPECT_FALSE(ctx.locked);
  EXPECT_TRUE(ctx.clickClips.empty());
  EXPECT_TRUE(ctx.interactive());
}

TEST(Input, HasKey) {
  ui::Input in;
  EXPECT_FALSE(in.hasKey(27));
  in.keys = {113, 27, 113};
  EXPECT_TRUE(in.hasKey(27));
  EXPECT_TRUE(in.hasKey(113));
  EXPECT_FALSE(in.hasKey(13));
}

// ---- Screen stack
// ----------------------------------------------------------------------------------

class StackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screenLog().clear();
    game.setFactoriesForTesting(loggingFactories());
    rig.driveWidgets([this](Ctx& c) { game.update(c); });
  }
  // One frame of the rig, updating this stack; returns what the screens logged.
  std::vector<std::string> frame() {
    screenLog().clear();
    rig.frame();
    return screenLog();
  }
  using Log = std::vector<std::string>;
  Game game;
  uitest::FrameRig rig{64, 48};
  Ctx& ctx = rig.ctx();
};

TEST_F(StackTest, StartsWithTheSplashAndBuildsItInTheFirstUpdate) {
  ASSERT_EQ(game.entries().size(), 1u);
  EXPECT_EQ(game.top().screen, ui::Splash);
  EXPECT_EQ(game.top().imageId, "");
  EXPECT_EQ(game.top().rows, 0);
  EXPECT_EQ(game.top().elapsedMs, 0);
  EXPECT_EQ(game.version, 0u);
  EXPECT_EQ(game.builtVersion, 0xFFFFFFFFu);
  EXPECT_EQ(game.screen(), nullptr);
  EXPECT_EQ(frame(), (Log{"new Splash", "update Splash"}));
  EXPECT_EQ(frame(), (Log{"update Splash"}));  // nothing moved: no rebuild
}

TEST_F(StackTest, NavigationTakesEffectNextFrameNewBeforeOld) {
  frame();
  game.push(GameState{ui::Menu, "", 0, 0, 0});
  EXPECT_EQ(game.version, 1u);
  EXPECT_EQ(frame(), (Log{"new Menu", "delete Splash", "update Menu"}));
  game.push(GameState{ui::Playing, "level7", 6, 7, 0});
  EXPECT_EQ(frame(), (Log{"new Playing(level7,6,7)", "delete Menu", "update Playing(level7,6,7)"}));
  game.replace(GameState{ui::Solved, "level7", 6, 7, 83500});
  EXPECT_EQ(game.entries().size(), 3u);
  EXPECT_EQ(frame(), (Log{"new Solved(level7,6,7,83500)", "delete Playing(level7,6,7)",
                          "update Solved(level7,6,7,83500)"}));
  game.pop();
  EXPECT_EQ(frame(), (Log{"new Menu", "delete Solved(level7,6,7,83500)", "update Menu"}));
  EXPECT_EQ(game.version, 4u);
}

TEST_F(StackTest, PopOfTheLastEntryRebuildsIt) {
  frame();
  game.pop();
  EXPECT_EQ(game.entries().size(), 1u);
  EXPECT_EQ(game.version, 1u);
  EXPECT_EQ(frame(), (Log{"new Splash", "delete Splash", "update Splash"}));
}

TEST_F(StackTest, PushThenPopInOneFrameKeepsTheStackButRebuilds) {
  game.resetTo(GameState{ui::Menu, "", 0, 0, 0});
  frame();
  game.push(GameState{ui::About, "", 0, 0, 0});
  game.pop();
  ASSERT_EQ(game.entries().size(), 1u);
  EXPECT_EQ(game.top().screen, ui::Menu);
  EXPECT_EQ(frame(), (Log{"new Menu", "delete Menu", "update Menu"}));
}

TEST_F(StackTest, SeveralOperationsInOneFrameRebuildOnceFromTheFinalTop) {
  frame();
  game.push(GameState{ui::Menu, "", 0, 0, 0});
  game.push(GameState{ui::Gallery, "", 0, 0, 0});
  game.push(GameState{ui::Solved, "level2", 5, 6, 1000});
  game.resetTo(GameState{ui::Settings, "", 0, 0, 0});
  EXPECT_EQ(game.version, 4u);
  ASSERT_EQ(game.entries().size(), 1u);
  EXPECT_EQ(frame(), (Log{"new Settings", "delete Splash", "update Settings"}));
}

TEST_F(StackTest, ReplaceOverwritesAllFiveMembers) {
  game.push(GameState{ui::Playing, "level3", 7, 8, 99});
  game.replace(GameState{ui::Menu, "", 0, 0, 0});
  ASSERT_EQ(game.entries().size(), 2u);
  const GameState& t = game.top();
  EXPECT_EQ(t.screen, ui::Menu);
  EXPECT_EQ(t.imageId, "");
  EXPECT_EQ(t.rows, 0);
  EXPECT_EQ(t.cols, 0);
  EXPECT_EQ(t.elapsedMs, 0);
}

TEST_F(StackTest, UnknownScreenIdBuildsNothingAndKeepsTheLiveScreen) {
  frame();
  game.push(GameState{9, "", 0, 0, 0});
  EXPECT_EQ(frame(), (Log{"update Splash"}));
  EXPECT_EQ(game.builtVersion, game.version);
  EXPECT_EQ(frame(), (Log{"update Splash"}));
  EXPECT_EQ(crashContext(), "Bildschirm 9, Bild -, Raster 0x0");
  game.pop();
  EXPECT_EQ(frame(), (Log{"new Splash", "delete Splash", "update Splash"}));
}

TEST_F(StackTest, UnknownIdWithoutAnyScreenTriesEveryFrame) {
  game.resetTo(GameState{-1, "", 0, 0, 0});
  platform::setCrashContext(nullptr);
  EXPECT_EQ(frame(), Log{});
  EXPECT_EQ(crashContext(), "Bildschirm -1, Bild -, Raster 0x0");
  platform::setCrashContext(nullptr);
  EXPECT_EQ(frame(), Log{});
  EXPECT_EQ(crashContext(), "Bildschirm -1, Bild -, Raster 0x0");  // ensureScreen ran again
}

TEST_F(StackTest, CrashContextNamesTheEntryBeingBuilt) {
  game.resetTo(GameState{ui::Playing, "level12", 8, 9, 0});
  frame();
  EXPECT_EQ(crashContext(), "Bildschirm 3, Bild level12, Raster 8x9");
  platform::setCrashContext(nullptr);
  frame();
  EXPECT_EQ(crashContext(), "");  // no rebuild, no new context
}

// The one context's gestures belong to the screen that began them: a new screen starts with
// no drag, no fling and no slider holding the pointer; a frame without a new screen keeps them.
TEST_F(StackTest, ANewScreenStartsWithoutTheOldOnesGestures) {
  double offset = 0;
  auto gesture = [&] {
    ctx.scrollDragging = true;
    ctx.scrollDragDist = 12;
    ctx.scrollVelocity = 900;
    ctx.scrollTarget = &offset;
    ctx.heldSlider = Rect{100, 200, 300, 24};
  };
  auto kept = [&] {
    return ctx.scrollDragging && ctx.scrollDragDist == 12 && ctx.scrollVelocity == 900 &&
           ctx.scrollTarget == &offset && ctx.heldSlider.w == 300;
  };
  auto ended = [&] {
    return !ctx.scrollDragging && ctx.scrollDragDist == 0 && ctx.scrollVelocity == 0 &&
           ctx.scrollTarget == nullptr && ctx.heldSlider.w == 0;
  };
  frame();
  gesture();
  frame();
  EXPECT_TRUE(kept()) << "no navigation";
  game.push(GameState{ui::LevelSelect, "", 0, 0, 0});
  frame();
  EXPECT_TRUE(ended()) << "push";
  gesture();
  game.push(GameState{9, "", 0, 0, 0});
  frame();
  EXPECT_TRUE(kept()) << "an unknown id builds nothing: the live screen goes on";
  game.pop();
  game.pop();
  frame();
  EXPECT_TRUE(ended()) << "pop";
  gesture();
  game.pop();  // the last entry is built afresh too
  frame();
  EXPECT_TRUE(ended()) << "pop of the last entry";
}

TEST_F(StackTest, ClearDeletesTheLiveScreenAndTheNextUpdateBuildsAfresh) {
  game.resetTo(GameState{ui::Playing, "level1", 6, 7, 0});
  frame();
  screenLog().clear();
  game.clear();
  EXPECT_EQ(screenLog(), (Log{"delete Playing(level1,6,7)"}));
  EXPECT_EQ(game.screen(), nullptr);
  ASSERT_EQ(game.entries().size(), 1u);
  EXPECT_EQ(game.top().screen, ui::Playing);
  EXPECT_EQ(frame(), (Log{"new Playing(level1,6,7)", "update Playing(level1,6,7)"}));
}

TEST_F(StackTest, LanguageChangeRebuildsThroughTheVersion) {
  frame();
  ++game.version;  // what the settings page does after a change of language
  EXPECT_EQ(frame(), (Log{"new Splash", "delete Splash", "update Splash"}));
}

// The stack asks for the next frame at once after a frame that built a new screen (its first
// frame may measure what the second draws) and after a frame in which the screen navigated
// (the new screen is built in the next frame, which must come even at rest); otherwise a still
// screen asks for nothing.
TEST_F(StackTest, AsksForTheNextFrameAfterABuildOrANavigation) {
  const double never = std::numeric_limits<double>::infinity();
  auto next = [&] {
    ctx.beginFrame();
    ctx.time += 1.0 / 60;
    frame();
    return ctx.nextFrameAt();
  };
  EXPECT_EQ(next(), ctx.time) << "the first screen built";
  EXPECT_EQ(next(), never);
  game.push(GameState{ui::Menu, "", 0, 0, 0});
  EXPECT_EQ(next(), ctx.time) << "built after a push between frames";
  EXPECT_EQ(next(), never);
  LogScreen::updateHook() = [this] { game.pop(); };
  EXPECT_EQ(next(), ctx.time) << "the screen navigated";
  LogScreen::updateHook() = nullptr;
  EXPECT_EQ(next(), ctx.time) << "and the screen it asked for is built";
  EXPECT_EQ(next(), never);
}

TEST(GameInstance, IsOneObject) { EXPECT_EQ(&Game::instance(), &Game::instance()); }

// ---- The tests' frame rig ----------------------------------------------------------------------

// Every screen test stands on the rig, so it must fill each frame's input as the frame loop does:
// an event's flag for its one frame, the button held from the press to the release, movement as
// dx, a double click for a release within 0.3 s of the one before, F11 and Ctrl+Q kept out.
TEST(FrameRig, FillsEachFrameLikeTheFrameLoop) {
  struct Seen {
    double x, dx;
    bool down, pressed, clicked, doubled;
    double wheel;
    std::vector<int> keys;
    bool operator==(const Seen& o) const {
      return x == o.x && dx == o.dx && down == o.down && pressed == o.pressed &&
             clicked == o.clicked && doubled == o.doubled && wheel == o.wheel && keys == o.keys;
    }
  };
  std::vector<Seen> seen;
  uitest::FrameRig rig(64, 48);
  rig.driveWidgets([&](Ctx& c) {
    const ui::Input& in = c.in;
    seen.push_back({in.mouseX, in.dx, in.mouseDown, in.pressed, in.clicked, in.doubleClicked,
                    in.wheel, in.keys});
  });
  rig.move(-100, 5);  // from where the rig's pointer starts
  rig.click(10, 5);   // arrive, press, release
  rig.dragTo(30, 5, 2);
  rig.press(30, 5);
  rig.release();  // 4 frames after the last release
  rig.frame(0.3);
  rig.press(30, 5);
  rig.release();  // 0.3 s and 2 frames after it
  rig.wheel(-2);
  rig.key(SDLK_F11);
  rig.key(SDLK_q, true);
  rig.key(SDLK_ESCAPE);
  const std::vector<Seen> want = {
      {-100, 0, false, false, false, false, 0, {}},
      {10, 110, false, false, false, false, 0, {}},
      {10, 0, true, true, false, false, 0, {}},
      {10, 0, false, false, true, false, 0, {}},
      {20, 10, false, false, false, false, 0, {}},
      {30, 10, false, false, false, false, 0, {}},
      {30, 0, true, true, false, false, 0, {}},
      {30, 0, false, false, true, true, 0, {}},
      {30, 0, false, false, false, false, 0, {}},
      {30, 0, true, true, false, false, 0, {}},
      {30, 0, false, false, true, false, 0, {}},
      {30, 0, false, false, false, false, -2, {}},
      {30, 0, false, false, false, false, 0, {}},
      {30, 0, false, false, false, false, 0, {}},
      {30, 0, false, false, false, false, 0, {SDLK_ESCAPE}},
  };
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(seen[i] == want[i]) << "frame " << i;
  EXPECT_DOUBLE_EQ(rig.now(), 1.0 + 14.0 / 60 + 0.3);
}

}  // namespace
