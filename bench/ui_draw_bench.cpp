// Speed of the first playing frame of the largest puzzle: every one of the 110 grandmaster
// pieces misses the texture cache and is cut out of the board picture, painted with cairo and
// uploaded. Runs on SDL's software renderer over an in-memory surface (no display needed), so
// the upload includes the straight-alpha conversion that renderer needs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/levels.h"
#include "core/puzzle.h"
#include "ui/cutouts.h"
#include "ui/gpu.h"

namespace {

// A picture with some detail in it, so the filtered paint does real work.
cairo_surface_t* makePicture(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
          uint32_t((x * 255 / w) << 16 | (y * 255 / h) << 8 | ((x ^ y) & 0xFF));
  cairo_surface_mark_dirty(s);
  return s;
}

struct Renderer {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ~Renderer() {
    ui::gpuShutdown();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
};

// range(0): 0 = the picture at the board's pixel size (what the playing screen asks for at
// zoom 1, scale 1), 1 = the picture at the level's full size.
void BM_FirstFrameAllPieces10x11(benchmark::State& state) {
  Renderer r;
  ui::gpuInit(r.renderer);
  ui::gpuSetScale(1);
  const core::Level& level = core::levels().front();
  core::Puzzle puzzle(level.id, 10, 11);
  puzzle.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
  const bool full = state.range(0) == 1;
  cairo_surface_t* picture =
      full ? makePicture(level.width, level.height)
           : makePicture(int(std::lround(puzzle.boardW)), int(std::lround(puzzle.boardH)));
  for (auto _ : state) {
    state.PauseTiming();
    ui::gpuInit(r.renderer);  // an empty cache: every piece is a miss
    state.ResumeTiming();
    for (const core::Piece& piece : puzzle.pieces) {
      SDL_Texture* tex = ui::pieceTexture(level.id, puzzle, piece, picture, false);
      benchmark::DoNotOptimize(tex);
    }
  }
  state.counters["pieces"] = double(puzzle.pieces.size());
  state.counters["pieceW"] = puzzle.cellW + 2 * puzzle.pad;
  cairo_surface_destroy(picture);
}
BENCHMARK(BM_FirstFrameAllPieces10x11)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("fullPicture")
    ->Unit(benchmark::kMillisecond);

// Every later frame: 110 cache hits, one key build and one lookup each.
void BM_SteadyFrameAllPieces10x11(benchmark::State& state) {
  Renderer r;
  ui::gpuInit(r.renderer);
  ui::gpuSetScale(1);
  const core::Level& level = core::levels().front();
  core::Puzzle puzzle(level.id, 10, 11);
  puzzle.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
  cairo_surface_t* picture =
      makePicture(int(std::lround(puzzle.boardW)), int(std::lround(puzzle.boardH)));
  for (const core::Piece& piece : puzzle.pieces)
    ui::pieceTexture(level.id, puzzle, piece, picture, false);
  for (auto _ : state) {
    for (const core::Piece& piece : puzzle.pieces) {
      SDL_Texture* tex = ui::pieceTexture(level.id, puzzle, piece, picture, false);
      benchmark::DoNotOptimize(tex);
    }
  }
  cairo_surface_destroy(picture);
}
BENCHMARK(BM_SteadyFrameAllPieces10x11)->Unit(benchmark::kMicrosecond);

}  // namespace
