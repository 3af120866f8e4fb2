#include "menus_support.h"

#include <algorithm>
#include <cstdlib>

#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"

namespace {
int g_sounds[5] = {0, 0, 0, 0, 0};
}

// Every audio::play(audio::Sfx) of the program lands here (the test links with --wrap).
extern "C" void __wrap__ZN5audio4playENS_3SfxE(int effect) {
  if (effect >= 0 && effect < 5) ++g_sounds[effect];
}

namespace mtest {

int sounds(int effect) { return effect >= 0 && effect < 5 ? g_sounds[effect] : 0; }
void resetSounds() { std::fill(std::begin(g_sounds), std::end(g_sounds), 0); }

ui::GameState state(int screen, const std::string& imageId, int rows, int cols, long long elapsedMs) {
  ui::GameState s;
  s.screen = screen;
  s.imageId = imageId;
  s.rows = rows;
  s.cols = cols;
  s.elapsedMs = elapsedMs;
  return s;
}

void saveSlot(const std::string& imageId, int rows, int cols) {
  store::SavedPuzzle p;
  p.imageId = imageId;
  p.rows = rows;
  p.cols = cols;
  store::SavedPiece piece;
  piece.id = "0_0";
  p.pieces.push_back(piece);
  store::savePuzzle(p);
}

Rig::Rig(int w, int h) : w_(w), h_(h) {
  // The asset root must be named before the first asset lookup of the process.
  setenv("MERVATIL_ASSET_DIR", MERVATIL_SOURCE_DIR, 1);
  static bool fonts = ui::registerBundledFonts();
  (void)fonts;
  store::init();
  target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
  ui::gpuInit(renderer_);
  ui::gpuSetScale(1.0);
  overlay_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(overlay_);
  ctx_.w = w;
  ctx_.h = h;
  ctx_.in.mouseX = ctx_.in.mouseY = -100;
}

Rig::~Rig() {
  ui::Game::instance().clear();
  ui::imagesShutdown();
  ui::gpuShutdown();
  cairo_destroy(cr_);
  cairo_surface_destroy(overlay_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

void Rig::stack(std::initializer_list<ui::GameState> entries) {
  ui::Game& game = ui::Game::instance();
  bool first = true;
  for (const ui::GameState& s : entries) {
    if (first)
      game.resetTo(s);
    else
      game.push(s);
    first = false;
  }
}

void Rig::frameAt(double t) {
  const double dt = t - time_;
  time_ = t;
  ctx_.time = t;
  ctx_.dt = std::min(std::max(dt, 0.0), 0.1);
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
  ui::Game::instance().update(ctx_);
  if (renderer_) {
    ui::gpuClearClip();
    SDL_RenderPresent(renderer_);
  }
  cairo_surface_flush(overlay_);
  prevX_ = ctx_.in.mouseX;
  prevY_ = ctx_.in.mouseY;
  ui::Input& in = ctx_.in;
  in.pressed = in.clicked = in.doubleClicked = in.rightClicked = false;
  in.wheel = 0;
  in.keys.clear();
}

void Rig::frame(double dt) { frameAt(time_ + dt); }

void Rig::move(double x, double y) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  frame();
}

void Rig::click(double x, double y) {
  move(x, y);
  ctx_.in.mouseDown = true;
  ctx_.in.pressed = true;
  frame();
  ctx_.in.mouseDown = false;
  ctx_.in.clicked = true;
  frame();
}

void Rig::doubleClick(double x, double y) {
  click(x, y);
  ctx_.in.mouseDown = true;
  ctx_.in.pressed = true;
  frame();
  ctx_.in.mouseDown = false;
  ctx_.in.clicked = true;
  ctx_.in.doubleClicked = true;
  frame();
}

void Rig::drag(double x0, double y0, double x1, double y1, int steps) {
  move(x0, y0);
  ctx_.in.mouseDown = true;
  ctx_.in.pressed = true;
  frame();
  for (int i = 1; i <= steps; ++i) {
    ctx_.in.mouseX = x0 + (x1 - x0) * i / steps;
    ctx_.in.mouseY = y0 + (y1 - y0) * i / steps;
    frame();
  }
  ctx_.in.mouseDown = false;
  ctx_.in.clicked = true;
  frame();
}

void Rig::wheel(double x, double y, double steps) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  ctx_.in.wheel = steps;
  frame();
}

void Rig::key(int code) {
  ctx_.in.keys.push_back(code);
  frame();
}

uint32_t Rig::gpuPixel(int x, int y) const {
  if (!target_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFF;
  const auto* row = static_cast<const uint8_t*>(target_->pixels) + y * target_->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

uint32_t Rig::pixel(int x, int y) const {
  const uint32_t below = gpuPixel(x, y);
  if (below == 0xFFFFFFFF) return below;
  const unsigned char* data = cairo_image_surface_get_data(overlay_);
  const uint32_t o = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(overlay_))[x];
  const double a = (o >> 24) / 255.0;
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double premul = (o >> shift) & 0xFF, b = (below >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::min(255.0, premul + b * (1 - a) + 0.5)) << shift;
  }
  return out;
}

bool Rig::writePng(const std::string& path) const {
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

void keepPng(const Rig& rig, const std::string& name) {
  const char* dir = std::getenv("MERVATIL_MENUS_PNG");
  if (dir && *dir) rig.writePng(std::string(dir) + "/" + name + ".png");
}

}  // namespace mtest
