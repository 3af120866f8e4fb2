// Entry point of Quorvel's Puzzle: start-up, the frame loop and shut-down.
//
// One thread runs everything. A first termination signal only sets a flag that the loop reads
// once per frame and at least every 0.1 s while it rests (ui/termination.h, ui/rest.h); a second
// one ends the process at once.
//
// Unlike a plain immediate-mode loop, this one does not draw while nothing can change: after a
// frame it rests in the event queue until input arrives or the moment the live screen named
// (ui/rest.h), and it paces every frame to the display.
//
// Exit order: the live screen is deleted explicitly right after the loop (Game::clear), while
// the store, the board-picture cache, the GPU layer and the audio device still exist; so a
// playing screen always writes its unsaved moves and no screen destructor touches state that
// is already gone. The stack itself, left with plain entries only, goes among the exit-time
// destructors.
#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/difficulty.h"
#include "i18n/i18n.h"
#include "platform/audio.h"
#include "platform/crash.h"
#include "platform/paths.h"
#include "platform/version.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/events.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/metrics.h"
#include "ui/overlay.h"
#include "ui/pacing.h"
#include "ui/palette.h"
#include "ui/renderer.h"
#include "ui/rest.h"
#include "ui/setting_colors.h"
#include "ui/single_instance.h"
#include "ui/startup.h"
#include "ui/termination.h"
#include "ui/window_geometry.h"

namespace {

constexpr double kMaxFrameStepS = 0.1;
constexpr double kGeometrySaveIntervalS = 2.0;
constexpr double kStatsIntervalS = 1.0;

// Seconds on a monotonic clock since the first call.
double nowSeconds() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

ui::WindowGeometry geometryOf(const store::Settings& s) {
  ui::WindowGeometry g;
  g.w = s.windowW;
  g.h = s.windowH;
  g.x = s.windowX;
  g.y = s.windowY;
  g.maximized = s.maximized;
  g.fullscreen = s.fullscreen;
  return g;
}

void storeGeometry(const ui::WindowGeometry& g, store::Settings& s) {
  s.windowW = g.w;
  s.windowH = g.h;
  s.windowX = g.x;
  s.windowY = g.y;
  s.maximized = g.maximized;
}

void startSound(const store::Settings& s) {
  audio::init();
  audio::setEnabled(s.soundOn);
  audio::setMusicVolume(s.musicVolume);
  audio::setSfxVolume(s.sfxVolume);
  if (s.soundOn) audio::startMusic();
}

void printRendererLine(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  std::printf("[video] Treiber %s, Renderer %s%s%s\n", driver ? driver : "?",
              info.name ? info.name : "?",
              (info.flags & SDL_RENDERER_ACCELERATED) ? " (beschleunigt)" : " (Software!)",
              (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", VSync an" : ", VSync AUS");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // "--version" / "--help" before anything is set up.
  const ui::InfoOption info = ui::infoOption(argc, argv);
  if (info != ui::InfoOption::None) {
    std::fputs(ui::infoText(info).c_str(), stdout);
    return 0;
  }
  // A child process asks whether OpenGL is a software rasteriser while the start-up goes on;
  // it is a fork, so it comes before any handler, file or SDL state exists (ui/renderer.h).
  ui::startRendererProbe();

  // Our own termination handling; SDL installs none.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ui::installTerminationHandlers();

  // Crash report; one copy per data folder, settled before any data file is read; font hook;
  // the store (settings, then saves).
  platform::installCrashHandler();
  if (!ui::claimSingleInstance()) return 1;
  paths::prepareFontconfig();
  store::init();
  store::Settings& settings = store::settings();

  // Window options change the settings themselves, so they persist.
  ui::WindowOptions opts;
  opts.w = settings.windowW;
  opts.h = settings.windowH;
  opts.fullscreen = settings.fullscreen;
  ui::applyWindowOptions(argc, argv, opts);
  settings.windowW = opts.w;
  settings.windowH = opts.h;
  settings.fullscreen = opts.fullscreen;

  // Language ("" is the system language).
  i18n::setLanguage(settings.language);

  // Start screen.
  if (const char* name = std::getenv("MERVATIL_SCREEN")) {
    const core::DifficultyDef& d = core::difficultyAt(settings.difficulty);
    ui::GameState start;
    if (ui::startScreen(name, d.rows, d.cols, &start))
      ui::Game::instance().resetTo(start);
    else
      std::fputs(ui::startScreenUsage(), stderr);
  }

  // SDL, the window, the renderer.
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  const SDL_Rect bounds = ui::displayBounds();
  // A size from the command line can be checked against the display only now that SDL knows it;
  // only the size that fits is kept.
  if (opts.sizeGiven) {
    int w = settings.windowW, h = settings.windowH;
    if (ui::fitDisplay(&w, &h, bounds, ui::kMinWindowW, ui::kMinWindowH)) {
      std::fprintf(stderr, "[video] --size %dx%d ist groesser als der Bildschirm, nehme %dx%d\n",
                   settings.windowW, settings.windowH, w, h);
      settings.windowW = w;
      settings.windowH = h;
    }
  }
  const SDL_Rect place = ui::windowPlacement(geometryOf(settings), opts.sizeGiven, bounds);
  SDL_Window* window =
      SDL_CreateWindow(platform::kProductTitle, place.x, place.y, place.w, place.h,
                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(window, ui::kMinWindowW, ui::kMinWindowH);
  if (settings.maximized && !settings.fullscreen) SDL_MaximizeWindow(window);
  if (settings.fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  ui::StartPlacement placing = ui::startPlacement(place);

  // Every scaled bitmap copy relies on linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Where the software renderer draws, its frames go straight to the X server (shared memory)
  // instead of through an OpenGL texture: on a machine without a GPU that OpenGL is Mesa's
  // software rasteriser, which costs about 70 MB and its own threads for a plain copy.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = ui::createWindowRenderer(window);
  if (!renderer) {
    std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
    return 1;
  }
  printRendererLine(renderer);

  // GPU layer and fonts; sound comes with the second frame (below).
  ui::gpuInit(renderer);
  ui::registerBundledFonts();

  // The loop.
  ui::Ctx ctx;  // one for the run; the screen stack ends its gestures with every new screen
  ui::Overlay overlay;
  ui::EventState events;
  double lastFrameTime = nowSeconds();
  double prevMouseX = 0, prevMouseY = 0;
  bool appliedFullscreen = settings.fullscreen;
  bool geometryDirty = false;
  double lastGeometrySave = 0;
  const bool statsOn = std::getenv("MERVATIL_STATS") != nullptr;
  int frames = 0;
  double cpuSum = 0, gpuSum = 0;
  double lastStatsTime = nowSeconds();
  double period = ui::refreshPeriod(window);
  const bool presentWaits = ui::presentWaits(renderer);

  bool running = true;
  bool backToBack = false;  // this frame follows the last present without pacing or rest
  int64_t turns = 0;        // times round the loop
  while (running) {
    // Opening the audio device and decoding the effects takes 10 to 20 ms that the first frame
    // need not wait for: nothing sounds before the player has seen the window.
    if (turns++ == 1) startSound(settings);
    const double frameStart = nowSeconds();
    ctx.in = ui::Input{};
    ctx.beginFrame();

    SDL_Event ev;
    int eventCount = 0;
    while (SDL_PollEvent(&ev)) {
      ++eventCount;
      switch (ui::handleEvent(ev, nowSeconds(), events, ctx.in)) {
        case ui::EventAction::Quit:
          running = false;
          break;
        case ui::EventAction::ToggleFullscreen:
          settings.fullscreen = !settings.fullscreen;
          store::saveSettings();
          break;
        case ui::EventAction::Window: {
          ui::settleWindowPlacement(window, settings.fullscreen, placing);
          // A move event can be older than a move made since (the one just above): the
          // window's position now is the one to keep.
          if (ev.window.event == SDL_WINDOWEVENT_MOVED)
            SDL_GetWindowPosition(window, &ev.window.data1, &ev.window.data2);
          ui::WindowGeometry g = geometryOf(settings);
          if (ui::trackWindowEvent(ev.window, SDL_GetWindowFlags(window), g)) {
            storeGeometry(g, settings);
            geometryDirty = true;
          }
          period = ui::refreshPeriod(window);  // the window may have moved to another display
          break;
        }
        case ui::EventAction::None:
          break;
      }
    }
    if (settings.fullscreen != appliedFullscreen) {
      SDL_SetWindowFullscreen(window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      appliedFullscreen = settings.fullscreen;
    }
    ui::pollPointer(ctx.in, prevMouseX, prevMouseY);

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    if (outW <= 0 || outH <= 0) {
      // Nothing to draw (minimised to nothing): no update, no present; but a termination
      // request must not wait until the window has a size again.
      if (ui::frameEndsLoop(false, ctx.quit, ui::terminationRequested())) running = false;
      prevMouseX = ctx.in.mouseX;
      prevMouseY = ctx.in.mouseY;
      ui::sleepSeconds(ui::paceWait(nowSeconds() - frameStart, period, false));
      backToBack = false;
      continue;
    }
    int winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_GetWindowSize(window, &winW, &winH);
    const double scale = (outW > 0 && winW > 0) ? static_cast<double>(outW) / winW : 1.0;

    ui::overlayPrepare(overlay, renderer, outW, outH);
    cairo_t* cr = ui::overlayBegin(overlay, scale);
    ctx.cr = cr;
    ctx.w = outW / scale;
    ctx.h = outH / scale;

    const double now = nowSeconds();
    ctx.time = now;
    ctx.dt = std::min(now - lastFrameTime, kMaxFrameStepS);

    ui::gpuSetScale(scale);
    ui::gpuBeginFrame();
    const uint32_t bg = ui::settingColors(settings).background;
    SDL_SetRenderDrawColor(renderer, ui::redOf(bg), ui::greenOf(bg), ui::blueOf(bg), 255);
    SDL_RenderClear(renderer);
    ui::gpuWarmUp(bg);

    ui::Game::instance().update(ctx);

    ui::overlayFinish(overlay, cr);
    ctx.cr = nullptr;
    const double cpuEnd = nowSeconds();
    // The overlay covers the whole window whatever clip a screen left behind.
    ui::gpuClearClip();
    ui::overlayComposite(overlay, renderer);
    SDL_RenderPresent(renderer);
    const double presentEnd = nowSeconds();

    // The line comes with drawn frames: a game at rest prints none, and the first line after a
    // rest counts the frames since the one before.
    if (statsOn) {
      ++frames;
      cpuSum += cpuEnd - now;
      gpuSum += presentEnd - cpuEnd;
      if (presentEnd - lastStatsTime >= kStatsIntervalS) {
        std::fprintf(stderr, "[stats] %3d fps   CPU %5.1f ms   GPU %5.1f ms   %d Kopien  %dx%d\n",
                     frames, cpuSum * 1000 / frames, gpuSum * 1000 / frames, ui::gpuDrawCalls(),
                     outW, outH);
        frames = 0;
        cpuSum = gpuSum = 0;
        lastStatsTime = presentEnd;
      }
    }
    // Each save rewrites and seals the whole file inside the frame: at most one per 2 s.
    if (geometryDirty && ctx.time - lastGeometrySave > kGeometrySaveIntervalS) {
      store::saveSettings();
      geometryDirty = false;
      lastGeometrySave = ctx.time;
    }
    if (ui::frameEndsLoop(true, ctx.quit, ui::terminationRequested())) running = false;
    lastFrameTime = now;
    prevMouseX = ctx.in.mouseX;
    prevMouseY = ctx.in.mouseY;
    if (!running) break;

    // Pace to the display, then rest until input, the screen's next moment or a pending
    // geometry save. The rest waits in slices, so a termination request is seen within 0.1 s.
    ui::FrameFacts facts;
    facts.start = frameStart;
    facts.end = nowSeconds();
    facts.period = period;
    facts.presentWaits = presentWaits;
    facts.backToBack = backToBack;
    facts.screenWake = ctx.nextFrameAt();
    if (geometryDirty)
      facts.geometrySaveAt = ui::justAfter(lastGeometrySave, kGeometrySaveIntervalS);
    facts.hadInput = eventCount > 0;
    facts.buttonHeld = ctx.in.mouseDown || ctx.in.middleDown;
    const ui::NextFrame next = ui::planNextFrame(facts);
    backToBack = true;
    if (next.paceUntil > nowSeconds()) {
      ui::sleepSeconds(next.paceUntil - nowSeconds());
      backToBack = false;
    }
    for (int ms;
         !ui::terminationRequested() && (ms = ui::restSliceMs(nowSeconds(), next.restUntil)) > 0;) {
      backToBack = false;
      // The event stays in the queue (no event structure given): the next frame drains it.
      if (SDL_WaitEventTimeout(nullptr, ms)) break;
    }
  }

  // Shut-down. The live screen goes first, while everything it may use still exists.
  ui::Game::instance().clear();
  store::saveSettings();
  ui::imagesShutdown();
  ui::gpuShutdown();
  audio::shutdown();
  ui::overlayDestroy(overlay);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
