#include "menus_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"

namespace {
int g_soundsBefore[audio::kAllSfx.size()] = {};  // requests per effect before the last reset
}

namespace mtest {

int sounds(int effect) {
  if (effect < 0 || effect >= static_cast<int>(audio::kAllSfx.size())) return 0;
  return audio::playRequests(static_cast<audio::Sfx>(effect)) - g_soundsBefore[effect];
}
void resetSounds() {
  for (audio::Sfx e : audio::kAllSfx) g_soundsBefore[e] = audio::playRequests(e);
}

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

uint32_t Rig::texel(SDL_Texture* tex, int u, int v) {
  if (!renderer_ || !tex) return 0xFFFFFFFF;
  // Copy one texel into the corner without blending, read it, and put the frame back.
  const std::vector<uint8_t> frame(static_cast<const uint8_t*>(target_->pixels),
                                   static_cast<const uint8_t*>(target_->pixels) + target_->pitch * h_);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  Uint8 alpha = 255;
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_GetTextureAlphaMod(tex, &alpha);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect src{u, v, 1, 1}, dst{0, 0, 1, 1};
  SDL_RenderCopy(renderer_, tex, &src, &dst);
  uint32_t out = 0;
  SDL_RenderReadPixels(renderer_, &dst, SDL_PIXELFORMAT_ARGB8888, &out, 4);
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetTextureAlphaMod(tex, alpha);
  std::copy(frame.begin(), frame.end(), static_cast<uint8_t*>(target_->pixels));
  return out & 0xFFFFFF;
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

uint32_t blend(uint32_t below, uint32_t c, double a) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double v = a * ((c >> shift) & 0xFF) + (1 - a) * ((below >> shift) & 0xFF);
    out |= static_cast<uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

int distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

Sheet::Sheet(int w, int h, uint32_t fill) : w_(w), h_(h) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cr_ = cairo_create(surface_);
  ui::setColor(cr_, fill, 1.0);
  cairo_paint(cr_);
}

Sheet::~Sheet() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

uint32_t Sheet::rgb(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFF;
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface_))[x] & 0xFFFFFF;
}

int differingPixels(const Rig& rig, const Sheet& sheet, int x, int y, int w, int h, int tol) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += distance(rig.pixel(i, j), sheet.rgb(i, j)) > tol;
  return n;
}

}  // namespace mtest
