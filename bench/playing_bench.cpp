// Speed of the playing screen in the program's own frame: a real window and renderer (the
// OpenGL renderer when run under an X server such as Xvfb; SDL's software renderer with the
// dummy video driver), the vector overlay, the present. One iteration is one frame, and the
// CPU column is the whole process's CPU time (renderer threads included), so the figures
// compare directly:
//   BM_EmptyFrame      the frame loop alone: clear, overlay, present, no screen
//   BM_DragFrame       a grandmaster puzzle (110 pieces, rotation on) while a piece is dragged
//   BM_FirstFrame      the first frame of that puzzle: picture decoded, pieces cut and painted
// Arguments: window width, height, and the board layout (0 Scatter, 2 ScrollTray).
// The data files go to a temporary folder; nothing of the user's is read or written.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/overlay.h"
#include "ui/screens/playing_screen.h"

namespace {

constexpr int kRows = 10, kCols = 11;

// One window with its renderer and overlay, made once for the whole run and resized per case.
struct Frame {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ui::Overlay overlay;
  ui::Ctx ctx;
  double time = 10;
  double prevX = 0, prevY = 0;
  std::string rendererName;

  static Frame& get() {
    static Frame f;
    return f;
  }

  Frame() {
    // Private folders before the store or the asset lookup is first used.
    char dir[] = "/tmp/mervatil-bench.XXXXXX";
    if (mkdtemp(dir)) {
      setenv("XDG_DATA_HOME", dir, 1);
      setenv("XDG_CACHE_HOME", dir, 1);
    }
    setenv("MERVATIL_ASSET_DIR", MERVATIL_SOURCE_DIR, 1);
    unsetenv("MERVATIL_DEMO");
    store::init();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, 1280, 800, SDL_WINDOW_SHOWN);
    if (!window) return;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    for (Uint32 flags : {Uint32(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC),
                         Uint32(SDL_RENDERER_ACCELERATED), Uint32(SDL_RENDERER_SOFTWARE)}) {
      renderer = SDL_CreateRenderer(window, -1, flags);
      if (renderer) break;
    }
    if (!renderer) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) rendererName = info.name;
    ui::gpuInit(renderer);
    ui::registerBundledFonts();
  }

  bool resize(int w, int h) {
    if (!renderer) return false;
    SDL_SetWindowSize(window, w, h);
    SDL_PumpEvents();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    ctx.w = ow;
    ctx.h = oh;
    return ow == w && oh == h;
  }

  // One frame as the entry point runs it; the screen may be null.
  void run(ui::Screen* screen) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    ctx.beginFrame();
    ctx.in.dx = ctx.in.mouseX - prevX;
    ctx.in.dy = ctx.in.mouseY - prevY;
    const int w = static_cast<int>(ctx.w), h = static_cast<int>(ctx.h);
    ui::overlayPrepare(overlay, renderer, w, h);
    ctx.cr = ui::overlayBegin(overlay, 1.0);
    time += 1.0 / 60;
    ctx.time = time;
    ctx.dt = 1.0 / 60;
    ui::gpuSetScale(1.0);
    ui::gpuBeginFrame();
    SDL_SetRenderDrawColor(renderer, 0x0E, 0x13, 0x20, 0xFF);
    SDL_RenderClear(renderer);
    if (screen) screen->update(ctx);
    ui::overlayFinish(overlay, ctx.cr);
    ctx.cr = nullptr;
    ui::gpuClearClip();
    ui::overlayComposite(overlay, renderer);
    SDL_RenderPresent(renderer);
    prevX = ctx.in.mouseX;
    prevY = ctx.in.mouseY;
    ctx.in.pressed = ctx.in.clicked = ctx.in.rightClicked = ctx.in.doubleClicked = false;
    ctx.in.wheel = 0;
    ctx.in.keys.clear();
  }
};

bool prepare(benchmark::State& state, Frame& f) {
  if (!f.renderer) {
    state.SkipWithError("no window or renderer");
    return false;
  }
  if (!f.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    state.SkipWithError("the window did not take the size");
    return false;
  }
  store::Settings& s = store::settings();
  s.boardLayout = static_cast<store::BoardLayout>(state.range(2));
  s.rotationMode = store::RotationMode::Deg90;
  s.boardZoomMode = store::BoardZoomMode::AutoOnPickup;
  s.showSecondRow = true;
  state.SetLabel(f.rendererName);
  return true;
}

void BM_EmptyFrame(benchmark::State& state) {
  Frame& f = Frame::get();
  if (!prepare(state, f)) return;
  for (int i = 0; i < 10; ++i) f.run(nullptr);
  for (auto _ : state) f.run(nullptr);
}

// Takes a piece into the drag: in ScrollTray out of the first strip cell, else the loose
// piece uppermost at its own centre.
bool grabPiece(Frame& f, ui::playing::PlayingScreen& s) {
  ui::Input& in = f.ctx.in;
  core::Puzzle& pz = s.puzzle;
  double x = 0, y = 0;
  if (pz.layoutMode == store::BoardLayout::ScrollTray) {
    x = 64;
    y = 148;
  } else {
    const double bw = pz.cellW + 2 * pz.pad, bh = pz.cellH + 2 * pz.pad;
    bool found = false;
    for (const core::Piece& p : pz.pieces) {
      if (p.placed || pz.hitTest(p.x + bw / 2, p.y + bh / 2) != &p) continue;
      x = p.x + bw / 2;
      y = p.y + bh / 2;
      found = y > 100;
      if (found) break;
    }
    if (!found) return false;
  }
  in.mouseX = x;
  in.mouseY = y;
  f.run(&s);
  in.mouseDown = true;
  in.pressed = true;
  f.run(&s);
  for (int i = 1; i <= 4; ++i) {
    in.mouseX = x + 8 * i;
    f.run(&s);
  }
  return s.drag.held && s.drag.dragging;
}

void BM_DragFrame(benchmark::State& state) {
  Frame& f = Frame::get();
  if (!prepare(state, f)) return;
  auto screen = std::make_unique<ui::playing::PlayingScreen>("level1", kRows, kCols);
  for (int i = 0; i < 30; ++i) f.run(screen.get());
  if (!grabPiece(f, *screen)) {
    state.SkipWithError("no piece to drag");
    return;
  }
  const double cx = f.ctx.w / 2, cy = f.ctx.h / 2;
  double a = 0;
  int drawCalls = 0;
  for (auto _ : state) {
    a += 0.05;
    f.ctx.in.mouseX = cx + 200 * std::cos(a);
    f.ctx.in.mouseY = cy + 150 * std::sin(a);
    f.run(screen.get());
    drawCalls = ui::gpuDrawCalls();
  }
  state.counters["drawCalls"] = drawCalls;
  f.ctx.in.mouseDown = false;
  f.ctx.in.clicked = true;
  f.run(screen.get());
  screen.reset();
  store::clearPuzzle();
}

// Nothing cached: the board picture is decoded, the board frame and every visible piece or
// thumbnail painted and uploaded. With picture:1 the decoded picture is kept from the run
// before (the screen's own share of the first frame).
void BM_FirstFrame(benchmark::State& state) {
  Frame& f = Frame::get();
  if (!prepare(state, f)) return;
  const bool keepPicture = state.range(3) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    if (!keepPicture) ui::imagesShutdown();
    ui::gpuInit(f.renderer);
    store::clearPuzzle();
    auto screen = std::make_unique<ui::playing::PlayingScreen>("level1", kRows, kCols);
    state.ResumeTiming();
    f.run(screen.get());
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
  state.counters["textures"] = static_cast<double>(ui::gpuCacheSize());
}

// The part of the first frame spent outside the screen: the level picture decoded and shrunk
// to the board's size (what the first frame asks the picture cache for).
void BM_BoardPicture(benchmark::State& state) {
  for (auto _ : state) {
    ui::imagesShutdown();
    benchmark::DoNotOptimize(ui::boardImage("level1", static_cast<int>(state.range(0)),
                                            static_cast<int>(state.range(1))));
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int layout : {2, 0})
    for (auto wh : {std::pair<int, int>{1280, 800}, {1920, 1080}})
      b->Args({wh.first, wh.second, layout});
}

void firstSizes(benchmark::internal::Benchmark* b) {
  for (int picture : {0, 1})
    for (int layout : {2, 0})
      for (auto wh : {std::pair<int, int>{1280, 800}, {1920, 1080}})
        b->Args({wh.first, wh.second, layout, picture});
}

BENCHMARK(BM_EmptyFrame)
    ->Args({1280, 800, 2})
    ->Args({1920, 1080, 2})
    ->ArgNames({"w", "h", "layout"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_DragFrame)
    ->Apply(sizes)
    ->ArgNames({"w", "h", "layout"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_FirstFrame)
    ->Apply(firstSizes)
    ->ArgNames({"w", "h", "layout", "picture"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// Board sizes of a grandmaster puzzle of level 1 in the ScrollTray layout at 1280 x 800 and
// 1920 x 1080, and the picture's own size (decoded, not shrunk).
BENCHMARK(BM_BoardPicture)
    ->Args({963, 642})
    ->Args({1452, 968})
    ->Args({2500, 1667})
    ->ArgNames({"w", "h"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
