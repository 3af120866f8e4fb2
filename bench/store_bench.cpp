// Speed of the store's writes, which run inside a frame: the saves file with the largest puzzle
// in progress (110 pieces) and a full history of 200 solves, step by step and as a whole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/puzzle.h"
#include "platform/paths.h"
#include "platform/save_crypt.h"
#include "store/json.h"
#include "store/storage.h"

namespace {

// Keeps the benchmark's files out of the real data folder when it is run by hand.
struct ScratchData {
  std::string dir;
  ScratchData() {
    if (!std::getenv("MERVATIL_TEST_TMP")) {
      char tmpl[] = "/tmp/mervatil-bench.XXXXXX";
      if (mkdtemp(tmpl)) {
        dir = tmpl;
        setenv("XDG_DATA_HOME", tmpl, 1);
      }
    }
  }
  ~ScratchData() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// The store filled as a thorough player's would be: a 10 x 11 puzzle under way, 200 solves.
void fillStore() {
  static ScratchData scratch;
  static bool filled = false;
  if (filled) return;
  filled = true;
  store::init();
  for (int i = 0; i < 200; ++i)
    store::recordSolve("level" + std::to_string(1 + i % 40), 5 + i % 6, 6 + i % 6, 60000 + i * 137);
  core::Puzzle p("level40", 10, 11);
  p.layout(1280, 800, 96, store::BoardLayout::Scatter, 112);
  store::SavedPuzzle s = p.snapshot(true);
  s.elapsedMs = 1234567;
  store::savePuzzle(s);
}

// The whole autosave: document, text, seal, write of the ".neu" file and rename. No fsync.
void BM_SavePuzzle110With200Solves(benchmark::State& state) {
  fillStore();
  const store::SavedPuzzle slot = store::currentPuzzle();
  for (auto _ : state) store::savePuzzle(slot);
  state.SetLabel(std::to_string(store::currentPuzzle().pieces.size()) + " pieces, " +
                 std::to_string(store::solves().size()) + " solves");
}
BENCHMARK(BM_SavePuzzle110With200Solves)->Unit(benchmark::kMicrosecond);

void BM_SavesDocumentAndText(benchmark::State& state) {
  fillStore();
  for (auto _ : state) {
    std::string text = store::detail::savesToJson(store::currentPuzzle(), store::solves()).dump();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SavesDocumentAndText)->Unit(benchmark::kMicrosecond);

void BM_SealSavesText(benchmark::State& state) {
  fillStore();
  const std::string text =
      store::detail::savesToJson(store::currentPuzzle(), store::solves()).dump();
  for (auto _ : state) {
    std::string sealed = platform::saveEncrypt(text);
    benchmark::DoNotOptimize(sealed.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_SealSavesText)->Unit(benchmark::kMicrosecond);

// Start-up side, for comparison: unseal, parse and read the same file.
void BM_LoadSaves(benchmark::State& state) {
  fillStore();
  const std::string path = paths::dataDir() + "/saves.dat";
  for (auto _ : state) {
    const std::string text = store::detail::readSealed(path);
    store::SavedPuzzle slot;
    std::vector<store::SolveEntry> history;
    store::detail::savesFromJson(js::parse(text), &slot, &history);
    benchmark::DoNotOptimize(history.data());
  }
}
BENCHMARK(BM_LoadSaves)->Unit(benchmark::kMicrosecond);

void BM_SaveSettings(benchmark::State& state) {
  fillStore();
  for (auto _ : state) store::saveSettings();
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
