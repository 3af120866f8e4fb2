#include "playing_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"

extern char** environ;

namespace {
int g_sounds[5] = {0, 0, 0, 0, 0};
double g_now = 0;                  // the rig's clock, for the record of saves
std::vector<double> g_saveTimes;  // when store::savePuzzle was called
}

// Every audio::play(audio::Sfx) of the program lands here (the test links with --wrap).
extern "C" void __wrap__ZN5audio4playENS_3SfxE(int effect) {
  if (effect >= 0 && effect < 5) ++g_sounds[effect];
}

// Every picture decoded is counted, then decoded as usual.
int g_decodes = 0;
extern "C" cairo_surface_t* __real__ZN8platform9loadImageERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEii(
    const std::string& path, int maxW, int maxH);
extern "C" cairo_surface_t* __wrap__ZN8platform9loadImageERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEii(
    const std::string& path, int maxW, int maxH) {
  ++g_decodes;
  return __real__ZN8platform9loadImageERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEii(path, maxW, maxH);
}

// Every store::savePuzzle call is noted, then goes to the store as usual.
extern "C" bool __real__ZN5store10savePuzzleERKNS_11SavedPuzzleE(const store::SavedPuzzle& p);
extern "C" bool __wrap__ZN5store10savePuzzleERKNS_11SavedPuzzleE(const store::SavedPuzzle& p) {
  g_saveTimes.push_back(g_now);
  return __real__ZN5store10savePuzzleERKNS_11SavedPuzzleE(p);
}

namespace ptest {

int sounds(int effect) { return effect >= 0 && effect < 5 ? g_sounds[effect] : 0; }
void resetSounds() { std::fill(std::begin(g_sounds), std::end(g_sounds), 0); }
const std::vector<double>& saveTimes() { return g_saveTimes; }
int pictureDecodes() { return g_decodes; }

double boxW(const core::Puzzle& p) { return p.cellW + 2 * p.pad; }
double boxH(const core::Puzzle& p) { return p.cellH + 2 * p.pad; }

Rig::Rig(int w, int h) : w_(w), h_(h) {
  // The asset root must be named before the first asset lookup of the process.
  setenv("MERVATIL_ASSET_DIR", MERVATIL_SOURCE_DIR, 1);
  static bool fonts = ui::registerBundledFonts();
  (void)fonts;
  store::init();
  resize(w, h);
  ctx_.in.mouseX = ctx_.in.mouseY = -100;
  prevX_ = prevY_ = -100;
}

Rig::~Rig() {
  screen_.reset();
  ui::imagesShutdown();
  ui::gpuShutdown();
  if (cr_) cairo_destroy(cr_);
  if (overlay_) cairo_surface_destroy(overlay_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

void Rig::resize(int w, int h) {
  w_ = w;
  h_ = h;
  ui::gpuShutdown();  // the cache belongs to the old renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  if (cr_) cairo_destroy(cr_);
  if (overlay_) cairo_surface_destroy(overlay_);
  target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
  ui::gpuInit(renderer_);
  ui::gpuSetScale(1.0);
  overlay_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(overlay_);
  ctx_.w = w;
  ctx_.h = h;
}

ui::playing::PlayingScreen& Rig::open(const std::string& level, int rows, int cols) {
  screen_ = std::make_unique<ui::playing::PlayingScreen>(level, rows, cols);
  return *screen_;
}

void Rig::close() { screen_.reset(); }

void Rig::frame(double dt) { frameAt(time_ + dt); }

void Rig::frameAt(double t) {
  ctx_.dt = std::min(std::max(t - time_, 0.0), 0.1);
  time_ = t;
  g_now = time_;
  ctx_.time = time_;
  ctx_.beginFrame();
  ctx_.in.dx = ctx_.in.mouseX - prevX_;
  ctx_.in.dy = ctx_.in.mouseY - prevY_;
  // A fresh overlay and a cleared renderer, as the frame loop gives every frame.
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
  ctx_.cr = cr_;
  ui::gpuBeginFrame();
  if (renderer_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0x0E, 0x13, 0x20, 0xFF);
    SDL_RenderClear(renderer_);
  }
  if (screen_) screen_->update(ctx_);
  if (renderer_) {
    ui::gpuClearClip();
    SDL_RenderPresent(renderer_);
  }
  prevX_ = ctx_.in.mouseX;
  prevY_ = ctx_.in.mouseY;
  ui::Input& in = ctx_.in;
  in.pressed = in.clicked = in.doubleClicked = in.rightClicked = false;
  in.wheel = 0;
  in.keys.clear();
}

void Rig::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

void Rig::move(double x, double y) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  frame();
}

void Rig::press(double x, double y) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  ctx_.in.mouseDown = true;
  ctx_.in.pressed = true;
  frame();
}

void Rig::release() {
  ctx_.in.mouseDown = false;
  ctx_.in.clicked = true;
  ctx_.in.releaseX = ctx_.in.mouseX;
  ctx_.in.releaseY = ctx_.in.mouseY;
  frame();
}

void Rig::dragTo(double x, double y, int steps) {
  const double x0 = ctx_.in.mouseX, y0 = ctx_.in.mouseY;
  ctx_.in.mouseDown = true;
  for (int i = 1; i <= steps; ++i) {
    ctx_.in.mouseX = x0 + (x - x0) * i / steps;
    ctx_.in.mouseY = y0 + (y - y0) * i / steps;
    frame();
  }
}

void Rig::key(int code, bool ctrl) {
  ctx_.in.keys.push_back(code);
  ctx_.in.ctrl = ctrl;
  frame();
  ctx_.in.ctrl = false;
}

void Rig::rightClick(double x, double y) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  ctx_.in.rightClicked = true;
  frame();
}

double Rig::sx(double bx) const { return bx * screen_->zoom + screen_->panX; }
double Rig::sy(double by) const { return by * screen_->zoom + screen_->panY; }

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
    if (x > 0 && x < w_ && y > ui::playing::kHeaderH2 + 4 && y < h_) return &p;
  }
  return nullptr;
}

bool Rig::writePng(const std::string& path) {
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_);
  cairo_surface_flush(out);
  unsigned char* dst = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h_; ++y)
    std::copy_n(static_cast<const unsigned char*>(target_->pixels) + y * target_->pitch, 4 * w_,
                dst + y * stride);
  cairo_surface_mark_dirty(out);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, overlay_, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

void Rig::shot(const std::string& name) {
  const char* dir = std::getenv("MERVATIL_PLAYING_PNG");
  if (dir && *dir) writePng(std::string(dir) + "/" + name + ".png");
}

uint32_t Rig::gpuPixel(int x, int y) const {
  if (!target_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  return *reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(target_->pixels) +
                                            y * target_->pitch + 4 * x);
}

uint32_t Rig::overlayPixel(int x, int y) const {
  if (!overlay_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  cairo_surface_flush(overlay_);
  const unsigned char* data = cairo_image_surface_get_data(overlay_);
  return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(overlay_) + 4 * x);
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
