#include "playing_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/image.h"

extern char** environ;

namespace {
double g_now = 0;                 // the rig's clock, for the record of saves
std::vector<double> g_saveTimes;  // when store::savePuzzle was called
int g_savesSeen = 0;              // store::puzzleSaves() already in g_saveTimes

// Saves made since the last look happened at g_now: in the frame that ran at g_now, or after it.
void noteSaves() {
  for (; g_savesSeen < store::puzzleSaves(); ++g_savesSeen) g_saveTimes.push_back(g_now);
}
}  // namespace

namespace ptest {

const std::vector<double>& saveTimes() {
  noteSaves();
  return g_saveTimes;
}
int pictureDecodes() { return platform::imageDecodes(); }

double boxW(const core::Puzzle& p) { return p.cellW + 2 * p.pad; }
double boxH(const core::Puzzle& p) { return p.cellH + 2 * p.pad; }

Rig::Rig(int w, int h) : uitest::FrameRig(w, h, uitest::Gpu::Software) {
  uitest::useSourceAssets();
  store::init();
  driveScreen(nullptr);
}

Rig::~Rig() { screen_.reset(); }  // while the GPU layer still holds its textures

ui::playing::PlayingScreen& Rig::open(const std::string& level, int rows, int cols) {
  screen_ = std::make_unique<ui::playing::PlayingScreen>(level, rows, cols);
  driveScreen(screen_.get());
  return *screen_;
}

void Rig::close() {
  driveScreen(nullptr);
  screen_.reset();
}

void Rig::beforeUpdate() {
  noteSaves();  // saves between frames belong to the frame before
  g_now = now();
}

void Rig::afterUpdate() { noteSaves(); }

double Rig::sx(double bx) const { return bx * screen_->view.zoom + screen_->view.panX; }
double Rig::sy(double by) const { return by * screen_->view.zoom + screen_->view.panY; }

double Rig::centreX(const core::Piece& p) const { return sx(p.x + boxW(screen_->puzzle) / 2); }
double Rig::centreY(const core::Piece& p) const { return sy(p.y + boxH(screen_->puzzle) / 2); }

core::Piece* Rig::topmostLoosePiece(int rotation) {
  core::Puzzle& pz = screen_->puzzle;
  for (core::Piece& p : pz.pieces) {
    if (p.placed || p.inTray) continue;
    if (rotation >= 0 && p.rotation != rotation) continue;
    if (pz.hitTest(p.x + boxW(pz) / 2, p.y + boxH(pz) / 2) != &p) continue;
    // Its centre must be on screen and below the header, where a press reaches the board.
    const double x = centreX(p), y = centreY(p);
    if (x > 0 && x < width() && y > ui::playing::kHeaderH2 + 4 && y < height()) return &p;
  }
  return nullptr;
}

int runChild(const std::string& test, const std::string& env) {
  std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + test};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  if (!env.empty()) vars.push_back(env);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

store::SavedPuzzle reloadedSlot() {
  const store::Settings kept = store::settings();
  store::resetForTesting();
  store::init();
  store::settings() = kept;  // the settings of this run stay; only the saves are read again
  return store::currentPuzzle();
}

}  // namespace ptest
