// The store's one record and its operations: loading at start-up, the settings, the puzzle
// slot and the solve history, each change written back at once.
#include "store/storage.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "store/json.h"

namespace store {
namespace {

// What this run knows about one of the two files.
struct FileHealth {
  bool keep = false;     // there at start but unreadable: never replaced during the run
  bool failing = false;  // the last save failed and was reported
};

struct State {
  Settings settings;
  SavedPuzzle current;
  std::vector<SolveEntry> solves;  // newest first
  bool loaded = false;
  FileHealth settingsFile;
  FileHealth savesFile;
  int puzzleSaves = 0;  // savePuzzle calls, whether the file was written or not
};

// Created on the first store call; a screen destroyed at exit may still save through it.
State& st() {
  static State s;
  return s;
}

std::string settingsPath() { return paths::dataDir() + "/settings.dat"; }
std::string savesPath() { return paths::dataDir() + "/saves.dat"; }

// Writes one file unless it is kept; a failure is reported when the file's saves start failing,
// not on every try (the playing screen tries again every autosave).
bool writeFile(FileHealth& file, const std::string& path, const js::Value& doc) {
  if (file.keep) return false;
  if (detail::writeSealed(path, doc)) {
    file.failing = false;
    return true;
  }
  if (!file.failing)
    std::fprintf(stderr, "[storage] %s kann nicht gespeichert werden: %s\n", path.c_str(),
                 std::strerror(errno));
  file.failing = true;
  return false;
}

void readSaves() {
  const std::string text = detail::readSealed(savesPath(), &st().savesFile.keep);
  if (text.empty()) return;
  const js::Value root = js::parse(text);
  if (root.type != js::Value::Object) return;
  detail::savesFromJson(root, &st().current, &st().solves, savesPath());
}

bool writeSaves() {
  return writeFile(st().savesFile, savesPath(), detail::savesToJson(st().current, st().solves));
}

}  // namespace

void init() {
  State& s = st();
  if (s.loaded) return;
  s.loaded = true;
  loadSettings();
  readSaves();
}

void loadSettings() {
  const std::string text = detail::readSealed(settingsPath(), &st().settingsFile.keep);
  if (text.empty()) return;
  detail::settingsFromJson(js::parse(text), &st().settings);  // a non-object changes nothing
}

Settings& settings() { return st().settings; }

void saveSettings() {
  writeFile(st().settingsFile, settingsPath(), detail::settingsToJson(st().settings));
}

SavedPuzzle& currentPuzzle() { return st().current; }

std::vector<SolveEntry>& solves() { return st().solves; }

bool savePuzzle(const SavedPuzzle& p) {
  ++st().puzzleSaves;
  SavedPuzzle& slot = st().current;
  slot = p;
  slot.valid = true;
  slot.savedAt = nowMs();
  return writeSaves();
}

void clearPuzzle() {
  st().current = SavedPuzzle{};
  writeSaves();
}

void recordSolve(const std::string& imageId, int rows, int cols, long long elapsedMs) {
  std::vector<SolveEntry>& list = st().solves;
  const long long now = nowMs();
  char id[48];
  std::snprintf(id, sizeof id, "%lld_%d", now, static_cast<int>(list.size()));
  list.insert(list.begin(), SolveEntry{id, imageId, rows, cols, elapsedMs, now});
  detail::trimHistory(&list);
  writeSaves();
}

void clearSolves() {
  st().solves.clear();
  writeSaves();
}

long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int puzzleSaves() { return st().puzzleSaves; }

void resetForTesting() {
  // The count is the process's, not the run's: a test that reloads the files in the middle
  // still sees every save it made.
  const int saves = st().puzzleSaves;
  st() = State{};
  st().puzzleSaves = saves;
}

}  // namespace store
