// Speed of the puzzle core: building and laying out the largest puzzle, and the hit test that
// the playing screen runs on every press.
#include <benchmark/benchmark.h>

#include "core/puzzle.h"

namespace {

void BM_CreateAndLayout10x11(benchmark::State& state) {
  const auto layout = static_cast<store::BoardLayout>(state.range(0));
  for (auto _ : state) {
    core::Puzzle p("level40", 10, 11);
    p.layout(1280, 800, 96, layout, 112);
    p.applyRotationMode(store::RotationMode::Deg90);
    benchmark::DoNotOptimize(p.pieces.data());
  }
}
BENCHMARK(BM_CreateAndLayout10x11)->Arg(0)->Arg(1)->Arg(2)->ArgName("layout");

void BM_Create10x11(benchmark::State& state) {
  for (auto _ : state) {
    core::Puzzle p("level40", 10, 11);
    benchmark::DoNotOptimize(p.pieces.data());
  }
}
BENCHMARK(BM_Create10x11);

// Steady-state layout of one frame: nothing moved, no piece touched.
void BM_LayoutUnchanged10x11(benchmark::State& state) {
  core::Puzzle p("level40", 10, 11);
  p.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
  for (auto _ : state) {
    p.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
    benchmark::DoNotOptimize(p.boardX);
  }
}
BENCHMARK(BM_LayoutUnchanged10x11);

// 110 pieces on the board, a sweep of points over zones and board (hits and misses).
void BM_HitTest110(benchmark::State& state) {
  core::Puzzle p("level40", 10, 11);
  p.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
  p.applyRotationMode(store::RotationMode::Deg90);
  for (int i = 0; i < 110; i += 3) {
    core::Piece& piece = p.pieces[i];
    piece.rotation = 0;
    p.targetOf(piece, &piece.x, &piece.y);
    p.drop(piece, store::BoardLayout::Scatter);
  }
  int k = 0;
  for (auto _ : state) {
    const double x = (k * 37) % 1280;
    const double y = 96 + (k * 53) % 700;
    ++k;
    benchmark::DoNotOptimize(p.hitTest(x, y));
  }
}
BENCHMARK(BM_HitTest110);

void BM_DrawOrder110(benchmark::State& state) {
  core::Puzzle p("level40", 10, 11);
  p.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
  for (auto _ : state) benchmark::DoNotOptimize(p.drawOrder());
}
BENCHMARK(BM_DrawOrder110);

void BM_SnapshotRestore110(benchmark::State& state) {
  core::Puzzle p("level40", 10, 11);
  p.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
  const store::SavedPuzzle s = p.snapshot(true);
  for (auto _ : state) benchmark::DoNotOptimize(p.restore(s, true));
}
BENCHMARK(BM_SnapshotRestore110);

}  // namespace
