// The entry point's pieces that run without a window: the command line and start screen, the
// event mapping, window placement and tracking, frame pacing, and the overlay composited on
// SDL's software renderer over an in-memory surface.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame_rig.h"
#include "ui/events.h"
#include "ui/gpu.h"
#include "ui/overlay.h"
#include "ui/pacing.h"
#include "ui/rest.h"
#include "ui/startup.h"
#include "ui/termination.h"
#include "ui/window_geometry.h"

namespace {

using ui::kNever;

// ---- Command line ------------------------------------------------------------------------------

struct Args {
  explicit Args(std::vector<std::string> a) : store(std::move(a)) {
    ptrs.push_back("mervatil");
    for (const auto& s : store) ptrs.push_back(s.c_str());
  }
  int argc() const { return static_cast<int>(ptrs.size()); }
  const char* const* argv() const { return ptrs.data(); }
  std::vector<std::string> store;
  std::vector<const char*> ptrs;
};

TEST(CommandLine, FirstInfoOptionDecides) {
  const struct {
    std::vector<std::string> args;
    ui::InfoOption want;
  } cases[] = {
      {{}, ui::InfoOption::None},
      {{"--version"}, ui::InfoOption::Version},
      {{"--help"}, ui::InfoOption::Help},
      {{"--version", "--help"}, ui::InfoOption::Version},
      {{"--help", "--version"}, ui::InfoOption::Help},
      {{"--bogus", "--size", "--help"}, ui::InfoOption::Help},
      {{"--fullscreen", "-version"}, ui::InfoOption::None},
  };
  for (const auto& c : cases) {
    Args a(c.args);
    EXPECT_EQ(ui::infoOption(a.argc(), a.argv()), c.want);
  }
}

TEST(CommandLine, InfoTexts) {
  EXPECT_EQ(ui::infoText(ui::InfoOption::Version), "Quorvel's Puzzle 1.1.0 (Build 1000)\n");
  EXPECT_EQ(ui::infoText(ui::InfoOption::Help),
            "Quorvel's Puzzle 1.1.0\n  --version    Version ausgeben\n"
            "  --fullscreen im Vollbild starten\n  --windowed   im Fenster starten\n"
            "  --size BxH   mit dieser Fenstergroesse starten\n");
  EXPECT_EQ(ui::infoText(ui::InfoOption::None), "");
}

TEST(CommandLine, WindowOptions) {
  const struct {
    std::vector<std::string> args;
    int w, h;
    bool fullscreen, sizeGiven;
  } cases[] = {
      {{}, 1280, 800, false, false},
      {{"--size", "1024x768"}, 1024, 768, false, true},
      {{"--size", "640x480"}, 640, 480, false, true},  // below the window minimum, still stored
      {{"--size", "1024X768"}, 1280, 800, false, false},
      {{"--size", "600x800"}, 1280, 800, false, false},
      {{"--size", "800x479"}, 1280, 800, false, false},
      {{"--size", "x768"}, 1280, 800, false, false},
      {{"--size", "1024"}, 1280, 800, false, false},
      {{"--size"}, 1280, 800, false, false},                        // last: does nothing
      {{"--size", "--fullscreen"}, 1280, 800, false, false},        // consumed, not an option
      {{"--size", "bad", "--fullscreen"}, 1280, 800, true, false},  // the next one is read
      {{"--fullscreen", "--windowed"}, 1280, 800, false, false},
      {{"--windowed", "--fullscreen"}, 1280, 800, true, false},
      {{"--size", "1920x1080", "--size", "700x500"}, 700, 500, false, true},
      {{"--size", "2000x1000junk"}, 2000, 1000, false, true},  // "%dx%d" reads the two numbers
  };
  for (const auto& c : cases) {
    Args a(c.args);
    ui::WindowOptions o;
    ui::applyWindowOptions(a.argc(), a.argv(), o);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(o.w, c.w) << what;
    EXPECT_EQ(o.h, c.h) << what;
    EXPECT_EQ(o.fullscreen, c.fullscreen) << what;
    EXPECT_EQ(o.sizeGiven, c.sizeGiven) << what;
  }
}

TEST(CommandLine, StartScreens) {
  const struct {
    const char* value;
    bool known;
    int screen;
  } cases[] = {
      {"menu", true, ui::Menu},
      {"levels", true, ui::LevelSelect},
      {"playing", true, ui::Playing},
      {"gallery", true, ui::Gallery},
      {"settings", true, ui::Settings},
      {"about", true, ui::About},
      {"licenses", true, ui::Licenses},
      {"", false, 0},
      {"splash", false, 0},
      {"solved", false, 0},
      {"Menu", false, 0},
      {"menu ", false, 0},
  };
  for (const auto& c : cases) {
    ui::GameState s;
    s.screen = 42;
    EXPECT_EQ(ui::startScreen(c.value, 7, 8, &s), c.known) << c.value;
    if (c.known) {
      EXPECT_EQ(s.screen, c.screen) << c.value;
    } else {
      EXPECT_EQ(s.screen, 42) << c.value;  // untouched
    }
  }
  ui::GameState p;
  ASSERT_TRUE(ui::startScreen("playing", 7, 8, &p));
  EXPECT_EQ(p.imageId, "level1");
  EXPECT_EQ(p.rows, 7);
  EXPECT_EQ(p.cols, 8);
  EXPECT_STREQ(ui::startScreenUsage(),
               "MERVATIL_SCREEN: menu levels playing gallery settings about licenses\n");
}

// ---- Events ------------------------------------------------------------------------------------

SDL_Event key(SDL_Keycode k, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event button(Uint32 type, Uint8 b) {
  SDL_Event e{};
  e.type = type;
  e.button.button = b;
  return e;
}

TEST(Events, KeysReachTheScreensExceptF11AndCtrlQ) {
  ui::EventState st;
  ui::Input in;
  EXPECT_EQ(ui::handleEvent(key(SDLK_q), 0, st, in), ui::EventAction::None);
  EXPECT_EQ(ui::handleEvent(key(SDLK_a, KMOD_NONE, 1), 0, st, in), ui::EventAction::None);
  EXPECT_EQ(ui::handleEvent(key(SDLK_a, KMOD_NONE, 1), 0, st, in), ui::EventAction::None);
  EXPECT_EQ(ui::handleEvent(key(SDLK_q, KMOD_LCTRL), 0, st, in), ui::EventAction::Quit);
  EXPECT_EQ(ui::handleEvent(key(SDLK_q, KMOD_RCTRL | KMOD_SHIFT), 0, st, in),
            ui::EventAction::Quit);
  EXPECT_EQ(ui::handleEvent(key(SDLK_F11), 0, st, in), ui::EventAction::ToggleFullscreen);
  EXPECT_EQ(ui::handleEvent(key(SDLK_F11, KMOD_LALT), 0, st, in),
            ui::EventAction::ToggleFullscreen);
  EXPECT_EQ(in.keys, (std::vector<int>{SDLK_q, SDLK_a, SDLK_a}));  // repeats included
}

// The fault this guards: holding F11 flipped fullscreen and rewrote the settings file on every
// auto-repeat.
TEST(Events, F11RepeatDoesNotToggle) {
  ui::EventState st;
  ui::Input in;
  EXPECT_EQ(ui::handleEvent(key(SDLK_F11, KMOD_NONE, 1), 0, st, in), ui::EventAction::None);
  EXPECT_TRUE(in.keys.empty());
}

// The fault this guards: a held Escape closed the page and its auto-repeat then reached the
// menu, whose Escape quits the game.
TEST(Events, EscapeReachesTheScreensOncePerPress) {
  ui::EventState st;
  ui::Input in;
  const struct {
    SDL_Keycode key;
    Uint8 repeat;
    bool passed;
  } cases[] = {{SDLK_ESCAPE, 0, true},
               {SDLK_ESCAPE, 1, false},
               {SDLK_ESCAPE, 1, false},
               {SDLK_a, 1, true},
               {SDLK_ESCAPE, 0, true}};
  std::vector<int> want;
  for (const auto& c : cases) {
    EXPECT_EQ(ui::handleEvent(key(c.key, KMOD_NONE, c.repeat), 0, st, in), ui::EventAction::None);
    if (c.passed) want.push_back(c.key);
  }
  EXPECT_EQ(in.keys, want);
}

// Where the left button came up is kept with the click: the pointer polled after the events may
// have moved on since.
TEST(Events, ALeftReleaseKeepsWhereItHappened) {
  ui::EventState st;
  ui::Input in;
  SDL_Event up = button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  up.button.x = 312;
  up.button.y = 207;
  SDL_Event right = button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  right.button.x = 5;
  right.button.y = 6;
  ui::handleEvent(up, 0, st, in);
  ui::handleEvent(right, 0, st, in);  // not the left button: changes nothing
  EXPECT_TRUE(in.clicked);
  EXPECT_EQ(in.releaseX, 312);
  EXPECT_EQ(in.releaseY, 207);
}

TEST(Events, DoubleClickWithinThreeTenthsOfASecond) {
  ui::EventState st;
  const SDL_Event up = button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  const struct {
    double t;
    bool dbl;
  } releases[] = {
      {0.0, false},  // the first release of the run: the previous counts as 10 s before
      {0.25, true},  {0.5, true},  // compared with the one before it, not with the first
      {0.85, false},               // 0.35 s
      {1.149, true}, {5.0, false},
  };
  for (const auto& r : releases) {
    ui::Input in;
    ui::handleEvent(up, r.t, st, in);
    EXPECT_TRUE(in.clicked);
    EXPECT_EQ(in.doubleClicked, r.dbl) << r.t;
  }
}

TEST(Events, ButtonsAndWheel) {
  ui::EventState st;
  ui::Input in;
  ui::handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), 0, st, in);
  EXPECT_TRUE(in.rightClicked);
  EXPECT_FALSE(in.pressed);
  ui::handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), 0, st, in);
  ui::handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), 0, st, in);
  EXPECT_FALSE(in.clicked);
  EXPECT_FALSE(in.pressed);
  ui::handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 0, st, in);
  EXPECT_TRUE(in.pressed);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 2;
  w.wheel.x = 5;
  ui::handleEvent(w, 0, st, in);
  w.wheel.y = -3;
  ui::handleEvent(w, 0, st, in);
  EXPECT_EQ(in.wheel, -1);
  SDL_Event q{};
  q.type = SDL_QUIT;
  EXPECT_EQ(ui::handleEvent(q, 0, st, in), ui::EventAction::Quit);
  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  EXPECT_EQ(ui::handleEvent(win, 0, st, in), ui::EventAction::Window);
}

// ---- Window geometry ---------------------------------------------------------------------------

constexpr int C = SDL_WINDOWPOS_CENTERED;

TEST(WindowPlacement, FromStoredStateAndBounds) {
  const SDL_Rect screen{0, 0, 1920, 1050};
  const struct {
    const char* what;
    ui::WindowGeometry g;
    bool sizeGiven;
    SDL_Rect bounds, want;
  } cases[] = {
      {"default: centred", {1280, 800, -1, -1}, false, screen, {C, C, 1280, 800}},
      {"stored position", {1280, 800, 100, 200}, false, screen, {100, 200, 1280, 800}},
      {"windowY -10000 centres", {1280, 800, 100, -10000}, false, screen, {C, C, 1280, 800}},
      {"windowX -10000 centres", {1280, 800, -10000, 5}, false, screen, {C, C, 1280, 800}},
      {"windowY -1: top + 30", {1280, 800, 100, -1}, false, screen, {100, 30, 1280, 800}},
      {"too large shrinks", {2560, 1440, -1, -1}, false, screen, {C, C, 1900, 970}},
      {"past the right and bottom", {1280, 800, 1800, 900}, false, screen, {640, 250, 1280, 800}},
      {"left of the bounds",
       {1280, 800, -50, 100},
       false,
       SDL_Rect{0, 0, 1920, 1050},
       {0, 100, 1280, 800}},
      {"second display offset",
       {800, 600, 10, 10},
       false,
       SDL_Rect{1920, 24, 1280, 1000},
       {1920, 54, 800, 600}},
      {"--size: centred, not clamped", {3000, 2000, 100, 100}, true, screen, {C, C, 3000, 2000}},
      {"unknown bounds: as stored",
       {2560, 1440, 5000, 5000},
       false,
       SDL_Rect{0, 0, 0, 0},
       {5000, 5000, 2560, 1440}},
  };
  for (const auto& c : cases) {
    const SDL_Rect r = ui::windowPlacement(c.g, c.sizeGiven, c.bounds);
    EXPECT_EQ(r.x, c.want.x) << c.what;
    EXPECT_EQ(r.y, c.want.y) << c.what;
    EXPECT_EQ(r.w, c.want.w) << c.what;
    EXPECT_EQ(r.h, c.want.h) << c.what;
  }
}

// The window's minimum size is 800 x 560; "--size" takes anything from 640 x 480.
TEST(WindowPlacement, GivenSizeIsCutToTheDisplay) {
  const SDL_Rect screen{0, 0, 1920, 1050};
  const struct {
    const char* what;
    int w, h;
    SDL_Rect bounds;
    int wantW, wantH;
    bool cut;
  } cases[] = {
      {"fits", 1024, 768, screen, 1024, 768, false},
      {"exactly the bounds", 1920, 1050, screen, 1920, 1050, false},
      {"one pixel too wide", 1921, 1050, screen, 1920, 1050, true},
      {"one pixel too high", 1920, 1051, screen, 1920, 1050, true},
      {"far too large", 16000, 12000, screen, 1920, 1050, true},
      {"beyond the renderer's limit", 20000, 20000, screen, 1920, 1050, true},
      {"only the wide side", 3000, 700, screen, 1920, 700, true},
      {"below the minimum stays", 640, 480, screen, 640, 480, false},
      {"a display below the minimum: the minimum", 1600, 1200, SDL_Rect{0, 0, 640, 480}, 800, 560,
       true},
      {"small on a small display", 700, 500, SDL_Rect{0, 0, 640, 480}, 700, 500, false},
      {"a second display's offset plays no part", 1600, 1000, SDL_Rect{1920, 24, 1280, 1000}, 1280,
       1000, true},
      {"unknown bounds", 16000, 12000, SDL_Rect{0, 0, 0, 0}, 16000, 12000, false},
  };
  for (const auto& c : cases) {
    int w = c.w, h = c.h;
    EXPECT_EQ(ui::fitDisplay(&w, &h, c.bounds, 800, 560), c.cut) << c.what;
    EXPECT_EQ(w, c.wantW) << c.what;
    EXPECT_EQ(h, c.wantH) << c.what;
  }
}

SDL_WindowEvent windowEvent(Uint8 ev, int a = 0, int b = 0) {
  SDL_WindowEvent e{};
  e.type = SDL_WINDOWEVENT;
  e.event = ev;
  e.data1 = a;
  e.data2 = b;
  return e;
}

TEST(WindowTracking, OnlyThePlainWindowIsStored) {
  ui::WindowGeometry g;
  EXPECT_TRUE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_RESIZED, 1000, 700), 0, g));
  EXPECT_TRUE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_MOVED, 30, 40), 0, g));
  EXPECT_EQ(g.w, 1000);
  EXPECT_EQ(g.h, 700);
  EXPECT_EQ(g.x, 30);
  EXPECT_EQ(g.y, 40);
  const Uint32 notPlain[] = {SDL_WINDOW_MAXIMIZED, SDL_WINDOW_MINIMIZED,
                             SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN};
  for (Uint32 f : notPlain) {
    EXPECT_FALSE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_RESIZED, 1920, 1050), f, g));
    EXPECT_FALSE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_MOVED, 0, 0), f, g));
  }
  g.fullscreen = true;  // the setting counts even before the window flags follow it
  EXPECT_FALSE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_MOVED, 0, 0), 0, g));
  EXPECT_EQ(g.w, 1000);
  EXPECT_EQ(g.x, 30);
  EXPECT_TRUE(
      ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_MAXIMIZED), SDL_WINDOW_MAXIMIZED, g));
  EXPECT_TRUE(g.maximized);
  EXPECT_TRUE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_RESTORED), 0, g));
  EXPECT_FALSE(g.maximized);
  EXPECT_FALSE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED), 0, g));
  EXPECT_FALSE(ui::trackWindowEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 5, 5), 0, g));
}

// Under a window manager the frame's corner lands where the client area was asked for; the
// window is moved once, when it is plain and its frame is known, so that the client area lies
// at the stored position.
TEST(WindowPlacement, AStartAtAStoredPositionSettlesOnceTheFrameIsKnown) {
  EXPECT_FALSE(ui::startPlacement(SDL_Rect{C, C, 1280, 800}).pending);  // centred: nothing to keep
  EXPECT_FALSE(ui::startPlacement(SDL_Rect{100, C, 1280, 800}).pending);
  const struct {
    const char* what;
    bool plain;
    int x, y, left, top;
    bool move, stillPending;
  } looks[] = {
      // in order, one placement asked for at (150, 120)
      {"fullscreen or maximised: not yet", false, 0, 0, 4, 27, false, true},
      {"no frame known yet", true, 150, 120, 0, 0, false, true},
      {"framed one frame off: moved", true, 154, 147, 4, 27, true, false},
      {"settled: never again", true, 154, 147, 4, 27, false, false},
  };
  ui::StartPlacement p = ui::startPlacement(SDL_Rect{150, 120, 1280, 800});
  EXPECT_TRUE(p.pending);
  for (const auto& l : looks) {
    SDL_Point to{-1, -1};
    EXPECT_EQ(ui::settlePlacement(p, l.plain, l.x, l.y, l.left, l.top, &to), l.move) << l.what;
    if (l.move) {
      EXPECT_EQ(to.x, 150) << l.what;
      EXPECT_EQ(to.y, 120) << l.what;
    }
    EXPECT_EQ(p.pending, l.stillPending) << l.what;
  }
  // A window manager that put the client area there itself, or a frame with a title bar only.
  p = ui::startPlacement(SDL_Rect{150, 120, 1280, 800});
  SDL_Point to;
  EXPECT_FALSE(ui::settlePlacement(p, true, 150, 120, 4, 27, &to));
  EXPECT_FALSE(p.pending);
  p = ui::startPlacement(SDL_Rect{150, 120, 1280, 800});
  EXPECT_TRUE(ui::settlePlacement(p, true, 150, 144, 0, 24, &to));
}

// ---- Pacing ------------------------------------------------------------------------------------

// The faults this guards: where vsync is not honoured the loop presented as fast as it could;
// where the present never waits, frames a little longer than three quarters of a period ran
// back to back above the display's rate (the software renderer's menu at 64 fps).
TEST(Pacing, WaitsOutTheFrameUnlessThePresentWaitedForTheDisplay) {
  const double p = 1.0 / 60;
  const struct {
    double elapsed, period;
    bool presentWaits;
    double want;
    const char* what;
  } cases[] = {
      {0.00005, p, true, p - 0.00005, "an unpaced present on a vsync renderer"},
      {0.012, p, true, p - 0.012, "came back with more than a quarter to spare"},
      {p * 0.75, p, true, 0, "vsync jitter around the period never waits"},
      {0.013, p, true, 0, "a present that waited"},
      {0.016, p, true, 0, "a present that waited"},
      {0.050, p, true, 0, "a slow frame"},
      {0.00005, p, false, p - 0.00005, "the software renderer, an empty frame"},
      {0.013, p, false, p - 0.013, "a heavy frame the present did not pace"},
      {p * 0.75, p, false, p * 0.25, "a heavy frame the present did not pace"},
      {0.0166, p, false, p - 0.0166, "just under a period"},
      {p, p, false, 0, "a whole period"},
      {0.050, p, false, 0, "a slow frame"},
      {0.001, 0, true, 0, "no period known"},
      {-1, p, false, 0, "a clock that went back"},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ui::paceWait(c.elapsed, c.period, c.presentWaits), c.want, 1e-12) << c.what;
  }
}

// The renderers whose present waits for the display: only an accelerated one made with vsync.
TEST(Pacing, OnlyAnAcceleratedVsyncRendererWaits) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(software, nullptr);
  EXPECT_FALSE(ui::presentWaits(software));
  EXPECT_FALSE(ui::presentWaits(nullptr));
  SDL_DestroyRenderer(software);
  SDL_FreeSurface(target);
}

TEST(Pacing, SleepTakesAboutTheTime) {
  const Uint64 f = SDL_GetPerformanceFrequency();
  const Uint64 t0 = SDL_GetPerformanceCounter();
  ui::sleepSeconds(0.02);
  const double s = double(SDL_GetPerformanceCounter() - t0) / f;
  EXPECT_GE(s, 0.019);
  EXPECT_LT(s, 0.5);
  ui::sleepSeconds(-1);
  ui::sleepSeconds(0);
}

// ---- Resting ------------------------------------------------------------------------------------

// When the next frame comes after a drawn one: the faults this guards are a loop that draws
// identical frames while nothing can change, and one that sleeps through input, a held button,
// a screen's deadline or a pending geometry save.
TEST(RestPlan, TheNextFrameComesWithInputOrAtTheEarliestMomentAskedFor) {
  const double p = 1.0 / 60, t = 10.0;  // the frame began at t and presented 4 ms later
  const struct {
    const char* what;
    bool presentWaits, backToBack;
    double end, wake, geometry;
    bool input, held;
    double paceUntil, restUntil;
  } cases[] = {
      {"a screen that does not rest asks for the next frame at once", false, true, t + 0.004, t,
       kNever, false, false, t + p, t + p},
      {"a still screen and nothing pending: until an event", false, true, t + 0.004, kNever, kNever,
       false, false, t + p, kNever},
      {"the screen's next moment", false, true, t + 0.004, t + 0.7, kNever, false, false, t + p,
       t + 0.7},
      {"a moment sooner than the display: paced", false, true, t + 0.004, t + 0.005, kNever, false,
       false, t + p, t + p},
      {"a frame with input is followed by one more", false, true, t + 0.004, kNever, kNever, true,
       false, t + p, t + p},
      {"a held button brings every frame", false, true, t + 0.004, kNever, kNever, false, true,
       t + p, t + p},
      {"a pending geometry save", false, true, t + 0.004, kNever, t + 1.5, false, false, t + p,
       t + 1.5},
      {"the sooner of the screen's moment and the save", false, true, t + 0.004, t + 0.7, t + 1.5,
       false, false, t + p, t + 0.7},
      {"a present that waited for the display is not paced again", true, true, t + p, t, kNever,
       false, false, t + p, t + p},
      {"a vsync frame back to back that came back early is (its present did not wait)", true, true,
       t + 0.004, kNever, kNever, true, false, t + p, t + p},
      {"a vsync frame after a rest is not held to the rest's phase", true, false, t + 0.004, kNever,
       kNever, true, false, t + 0.004, t + 0.004},
      {"a software frame after a rest is paced all the same", false, false, t + 0.004, kNever,
       kNever, true, false, t + p, t + p},
      {"a wake that is not a number counts as at once", false, true, t + 0.004,
       std::numeric_limits<double>::quiet_NaN(), kNever, false, false, t + p, t + p},
  };
  for (const auto& c : cases) {
    ui::FrameFacts f;
    f.start = t;
    f.end = c.end;
    f.period = p;
    f.presentWaits = c.presentWaits;
    f.backToBack = c.backToBack;
    f.screenWake = c.wake;
    f.geometrySaveAt = c.geometry;
    f.hadInput = c.input;
    f.buttonHeld = c.held;
    const ui::NextFrame next = ui::planNextFrame(f);
    EXPECT_NEAR(next.paceUntil, c.paceUntil, 1e-9) << c.what;
    if (c.restUntil == kNever)
      EXPECT_EQ(next.restUntil, kNever) << c.what;
    else
      EXPECT_NEAR(next.restUntil, c.restUntil, 1e-9) << c.what;
  }
}

// One wait of a rest never outlasts 100 ms (a termination request is read between two), and
// never ends before the deadline (else a frame would be drawn too early, and again on time).
TEST(RestPlan, EachWaitIsRoundedUpAndAtMostATenthOfASecond) {
  const struct {
    double now, until;
    int ms;
  } cases[] = {
      {1.0, 1.0, 0},      {1.0, 0.5, 0},     {1.0, 1.0009765625, 1},
      {1.0, 1.03125, 32}, {1.0, 1.0625, 63}, {1.0, 1.09375, 94},
      {1.0, 1.125, 100},  {1.0, 61.0, 100},  {1.0, kNever, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::restSliceMs(c.now, c.until), c.ms) << c.now << " to " << c.until;
}

// The moment a "more than interval after since" rule first holds is the first double past it:
// a frame asked for then is the frame in which the rule acts, and the one before it is not.
TEST(RestPlan, JustAfterIsTheFirstMomentTheRuleHolds) {
  const struct {
    double since, interval;
  } cases[] = {{0, 0.4}, {0.1, 0.2}, {1234.5678, 0.4}, {3.3, 5}, {7.25, 2.5}, {1e6 + 0.1, 2.0}};
  for (const auto& c : cases) {
    const double t = ui::justAfter(c.since, c.interval);
    EXPECT_TRUE(t - c.since > c.interval) << c.since;
    EXPECT_FALSE(std::nextafter(t, 0.0) - c.since > c.interval) << c.since;
    EXPECT_NEAR(t, c.since + c.interval, 1e-6) << c.since;
  }
  EXPECT_EQ(ui::justAfter(kNever, 1), kNever);
}

// ---- Termination --------------------------------------------------------------------------------

// Runs in a death-test child: the first signal only sets the flag (the child goes on and
// reports it), the second ends the process with 128 + its number.
[[noreturn]] void signalTwice(int first, int second) {
  ui::installTerminationHandlers();
  if (ui::terminationRequested()) _exit(1);
  raise(first);
  if (!ui::terminationRequested()) _exit(2);
  raise(second);
  _exit(3);  // not reached when the second signal ends the process
}

[[noreturn]] void signalOnce(int sig) {
  ui::installTerminationHandlers();
  raise(sig);
  _exit(ui::terminationRequested() ? 7 : 1);
}

// The fault this guards: the second signal used to close the sound device inside the handler.
TEST(TerminationDeathTest, FirstSignalSetsTheFlagSecondEndsWith128PlusSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(signalOnce(SIGTERM), ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(signalOnce(SIGINT), ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(signalOnce(SIGHUP), ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(signalTwice(SIGTERM, SIGTERM), ::testing::ExitedWithCode(143), "");
  EXPECT_EXIT(signalTwice(SIGTERM, SIGINT), ::testing::ExitedWithCode(130), "");
  EXPECT_EXIT(signalTwice(SIGINT, SIGHUP), ::testing::ExitedWithCode(129), "");
}

// The fault this guards: a frame skipped for an output without size never looked at the
// termination flag, so a SIGTERM to a window without size was lost until it had one again.
TEST(Termination, SkippedFramesStillHonourATerminationRequest) {
  const struct {
    bool drawn, quit, terminate, ends;
  } cases[] = {
      {true, false, false, false}, {true, true, false, true},    {true, false, true, true},
      {false, false, true, true},  {false, false, false, false}, {false, true, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::frameEndsLoop(c.drawn, c.quit, c.terminate), c.ends)
        << c.drawn << c.quit << c.terminate;
}

// ---- Overlay ------------------------------------------------------------------------------------

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(renderer, nullptr); }
  void TearDown() override { ui::overlayDestroy(overlay); }
  uint32_t pixel(int x, int y) {
    uint32_t p = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xFFFFFF;
  }
  void clear(uint8_t r, uint8_t g, uint8_t b) {
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_RenderClear(renderer);
  }
  ui::Overlay overlay;
  uitest::SoftwareTarget target{40, 30};
  SDL_Renderer* renderer = target.renderer();
};

// SDL's software blender rounds on its own (up to 2 off); the faults looked for are ~64 off.
void expectNear(uint32_t got, uint32_t want) {
  for (int s : {16, 8, 0})
    EXPECT_NEAR(int(got >> s & 0xFF), int(want >> s & 0xFF), 3)
        << std::hex << got << " vs " << want;
}

// The fault this guards: the software renderer refuses premultiplied blending, and the normal
// mode then multiplied the overlay's premultiplied colour by alpha a second time.
TEST_F(OverlayTest, HalfTransparentOverlayKeepsItsColourOnTheSoftwareRenderer) {
  ASSERT_TRUE(ui::overlayPrepare(overlay, renderer, 40, 30));
  EXPECT_FALSE(overlay.premultiplied);
  clear(0, 0, 255);
  cairo_t* cr = ui::overlayBegin(overlay, 2.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);  // a veil over the left half, in logical pixels
  cairo_rectangle(cr, 0, 0, 10, 15);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 0, 0, 0.25);
  cairo_rectangle(cr, 10, 0, 5, 15);
  cairo_fill(cr);
  ui::overlayFinish(overlay, cr);
  ui::overlayComposite(overlay, renderer);
  expectNear(pixel(5, 5), 0x8080FF);   // white at 0.5 over blue
  expectNear(pixel(25, 5), 0x4000BF);  // red at 0.25 over blue
  expectNear(pixel(35, 5), 0x0000FF);  // transparent: untouched
}

TEST_F(OverlayTest, EachFrameStartsTransparent) {
  ASSERT_TRUE(ui::overlayPrepare(overlay, renderer, 40, 30));
  cairo_t* cr = ui::overlayBegin(overlay, 1.0);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  ui::overlayFinish(overlay, cr);
  cr = ui::overlayBegin(overlay, 1.0);  // the next frame draws nothing
  ui::overlayFinish(overlay, cr);
  clear(10, 20, 30);
  ui::overlayComposite(overlay, renderer);
  expectNear(pixel(20, 15), 0x0A141E);
}

TEST_F(OverlayTest, RemadeOnlyWhenTheOutputSizeChanges) {
  ASSERT_TRUE(ui::overlayPrepare(overlay, renderer, 40, 30));
  cairo_surface_t* first = overlay.surface;
  ASSERT_TRUE(ui::overlayPrepare(overlay, renderer, 40, 30));
  EXPECT_EQ(overlay.surface, first);
  ASSERT_TRUE(ui::overlayPrepare(overlay, renderer, 20, 30));
  EXPECT_EQ(overlay.w, 20);
  EXPECT_EQ(cairo_image_surface_get_width(overlay.surface), 20);
  int w = 0, h = 0;
  SDL_QueryTexture(overlay.texture, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 30);
}

// ---- Overlay by tiles ---------------------------------------------------------------------------

// Two windows side by side, one composited by tiles and one the whole way, fed the same frames.
class OverlayTiles : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kW = 200, kH = 150;  // neither a multiple of the tile size
  struct Window {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    ui::Overlay overlay;
  };
  void SetUp() override {
    for (Window* w : {&tiled, &whole}) {
      w->target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(w->target, nullptr);
      w->renderer = SDL_CreateSoftwareRenderer(w->target);
      ASSERT_NE(w->renderer, nullptr);
    }
    whole.overlay.whole = true;
  }
  void TearDown() override {
    for (Window* w : {&tiled, &whole}) {
      ui::overlayDestroy(w->overlay);
      SDL_DestroyRenderer(w->renderer);
      SDL_FreeSurface(w->target);
    }
  }
  // One frame: a background and a bitmap on the renderer, then the overlay drawn by draw().
  template <class Draw>
  void frame(Window& w, double scale, Draw draw) {
    ASSERT_TRUE(ui::overlayPrepare(w.overlay, w.renderer, kW, kH));
    // The software renderer blends normally. The other upload (premultiplied words as they
    // are, into a window-sized texture) is what a renderer that blends premultiplied gets; it
    // is stood in for here by its flag and its texture, and the comparison covers it as well.
    if (GetParam() && !w.overlay.premultiplied) {
      SDL_DestroyTexture(w.overlay.texture);
      w.overlay.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, kW, kH);
      ASSERT_NE(w.overlay.texture, nullptr);
      SDL_SetTextureBlendMode(w.overlay.texture, SDL_BLENDMODE_BLEND);
      w.overlay.premultiplied = true;
    }
    SDL_SetRenderDrawColor(w.renderer, 0x0E, 0x13, 0x20, 255);
    SDL_RenderClear(w.renderer);
    SDL_SetRenderDrawColor(w.renderer, 0x40, 0x80, 0x30, 255);
    SDL_Rect bitmap{20, 40, 120, 70};
    SDL_RenderFillRect(w.renderer, &bitmap);
    cairo_t* cr = ui::overlayBegin(w.overlay, scale);
    draw(cr);
    ui::overlayFinish(w.overlay, cr);
    ui::overlayComposite(w.overlay, w.renderer);
    SDL_RenderFlush(w.renderer);
  }
  Window tiled, whole;
};

// The fault this guards: work skipped on a tile that needed it (a tile that lost its content
// not cleared, a partial tile at the edge not copied, a span uploaded from the wrong place)
// shows as pixels that differ from the whole upload and copy.
TEST_P(OverlayTiles, WindowIsByteForByteWhatTheWholeOverlayGives) {
  struct Case {
    const char* name;
    double scale;
    void (*draw)(cairo_t*);
    int usedTiles;  // tiles holding pixels afterwards, of 4 x 5; -1: not counted
  };
  const Case cases[] = {
      {"soft disc and a thin diagonal", 1.0,
       [](cairo_t* cr) {
         cairo_set_source_rgba(cr, 1, 0.8, 0.2, 0.6);
         cairo_arc(cr, 30, 30, 20, 0, 6.2832);
         cairo_fill(cr);
         cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
         cairo_set_line_width(cr, 1.3);
         cairo_move_to(cr, 5, 140);
         cairo_line_to(cr, 195, 100);
         cairo_stroke(cr);
       },
       -1},
      {"moved into the partial tiles at the far edges", 1.0,
       [](cairo_t* cr) {
         cairo_set_source_rgba(cr, 0.2, 0.4, 1, 0.8);
         cairo_arc(cr, 185, 138, 14, 0, 6.2832);
         cairo_fill(cr);
       },
       -1},
      {"nothing at all", 1.0, [](cairo_t*) {}, 0},
      {"a veil over most of the window", 1.0,
       [](cairo_t* cr) {
         cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
         cairo_rectangle(cr, 0, 0, 200, 120);
         cairo_fill(cr);
       },
       16},
      {"a square on the corner of four tiles", 1.0,
       [](cairo_t* cr) {
         cairo_set_source_rgb(cr, 1, 0, 0);
         cairo_rectangle(cr, 63, 31, 3, 3);
         cairo_fill(cr);
       },
       4},
      {"text at a fractional scale", 1.5,
       [](cairo_t* cr) {
         cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
         cairo_set_font_size(cr, 13);
         cairo_set_source_rgba(cr, 0.95, 0.95, 0.95, 0.9);
         cairo_move_to(cr, 8, 20);
         cairo_show_text(cr, "Level 7  12/110");
       },
       -1},
      {"the first frame again", 1.0,
       [](cairo_t* cr) {
         cairo_set_source_rgba(cr, 1, 0.8, 0.2, 0.6);
         cairo_arc(cr, 30, 30, 20, 0, 6.2832);
         cairo_fill(cr);
       },
       -1},
  };
  for (const Case& c : cases) {
    frame(tiled, c.scale, c.draw);
    frame(whole, c.scale, c.draw);
    ASSERT_EQ(tiled.target->pitch, whole.target->pitch);
    const auto* a = static_cast<const uint8_t*>(tiled.target->pixels);
    const auto* b = static_cast<const uint8_t*>(whole.target->pixels);
    const size_t n = size_t(tiled.target->pitch) * kH;
    const size_t first = std::mismatch(a, a + n, b).first - a;
    EXPECT_EQ(first, n) << c.name << ": first difference at pixel ("
                        << first % tiled.target->pitch / 4 << ", " << first / tiled.target->pitch
                        << ")";
    if (c.usedTiles >= 0) {
      EXPECT_EQ(std::count(tiled.overlay.used.begin(), tiled.overlay.used.end(), 1), c.usedTiles)
          << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Uploads, OverlayTiles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Premultiplied" : "Straight");
                         });

}  // namespace
