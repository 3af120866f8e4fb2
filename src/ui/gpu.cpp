// The GPU layer: logical-to-device conversion, fills and copies on the SDL renderer, and the
// keyed texture cache painted with cairo.
#include "ui/gpu.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "ui/palette.h"

namespace ui {
namespace {

constexpr size_t kMaxEntriesBeforeEvict = 900;
constexpr size_t kBytesPerTexel = 4;  // ARGB8888, whatever the renderer

struct Entry {
  SDL_Texture* tex = nullptr;
  int32_t w = 0, h = 0;
  int64_t lastUsed = 0;
  uint64_t asked = 0;  // the frame that last asked for it, painted or hit: spared by the byte rule
};

size_t entryBytes(int w, int h) { return size_t(w) * size_t(h) * kBytesPerTexel; }

struct State {
  SDL_Renderer* renderer = nullptr;
  double scale = 1.0;
  int32_t drawCalls = 0;
  uint64_t frame = 0;
  std::map<std::string, Entry> textures;
  size_t bytes = 0;  // texels held by the cache's textures
  SDL_BlendMode blendMode = SDL_BLENDMODE_BLEND;
  bool premultiplied = true;  // textures hold premultiplied colour (blendMode is the custom one)
  int32_t warmUpDone = 0;     // renderer states drawn once by gpuWarmUp so far
};

State& st() {
  static State s;
  return s;
}

SDL_BlendMode premultipliedMode() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Destroys the entry's texture and takes it out of the cache.
void removeEntry(State& s, std::map<std::string, Entry>::iterator it) {
  if (it->second.tex) SDL_DestroyTexture(it->second.tex);
  s.bytes -= std::min(s.bytes, entryBytes(it->second.w, it->second.h));
  s.textures.erase(it);
}

// Keys from least to most recently used; ties go by key, so never-hit entries (stamp 0) first.
std::vector<std::pair<int64_t, std::string>> leastRecentlyUsedFirst(const State& s) {
  std::vector<std::pair<int64_t, std::string>> order;
  order.reserve(s.textures.size());
  for (const auto& kv : s.textures) order.emplace_back(kv.second.lastUsed, kv.first);
  std::sort(order.begin(), order.end());
  return order;
}

// After an eviction: much was freed at once, in blocks of every size; glibc keeps freed heap
// memory for later use unless told otherwise, and textures of a size no longer asked for
// (a window resized many times) would stay resident as free heap.
void giveBack() { malloc_trim(0); }

// Removes the least recently used third of the entries.
void evict(State& s) {
  const auto order = leastRecentlyUsedFirst(s);
  const size_t n = order.size() / 3;
  for (size_t i = 0; i < n; ++i) removeEntry(s, s.textures.find(order[i].second));
  giveBack();
}

// Makes room for `incoming` bytes past the budget: removes entries in the same order until what
// is held and the incoming texture fill at most two thirds of it, so this is as rare as the
// count rule's eviction. Textures asked for in the current frame stay whatever their stamp:
// the frame draws them, and one frame's textures beyond the budget must not be painted anew
// every frame.
void evictBytes(State& s, size_t incoming) {
  const size_t goal = kTextureCacheBytes / 3 * 2;
  for (const auto& [stamp, key] : leastRecentlyUsedFirst(s)) {
    if (s.bytes + incoming <= goal) break;
    auto it = s.textures.find(key);
    if (it->second.asked == s.frame) continue;
    removeEntry(s, it);
  }
  giveBack();
}

// x * 255 / a rounded, for every alpha a and premultiplied channel x <= a.
struct UnpremulTable {
  uint8_t v[256][256];
  UnpremulTable() {
    for (int a = 0; a < 256; ++a)
      for (int x = 0; x < 256; ++x)
        v[a][x] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (x * 255 + a / 2) / a));
  }
};

const UnpremulTable& unpremulTable() {
  static const UnpremulTable table;
  return table;
}

void stampDraw(SDL_Texture* tex, double alpha) {
  const uint8_t a = gpuAlphaByte(alpha);
  SDL_SetTextureAlphaMod(tex, a);
  // Premultiplied texels fade colour and opacity alike only when colour is scaled too; with
  // straight alpha the alpha modulation alone fades.
  const uint8_t c = st().premultiplied ? a : 255;
  SDL_SetTextureColorMod(tex, c, c, c);
}

double monoSeconds() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 1e9;
}

struct ProfEntry {
  double total = 0;
  double start = 0;
  int32_t count = 0;
};

std::map<std::string, ProfEntry>& profMap() {
  static std::map<std::string, ProfEntry> m;
  return m;
}

bool profOn() {
  static const bool on = std::getenv("MERVATIL_STATS") != nullptr;
  return on;
}

}  // namespace

// ---- Pure helpers ------------------------------------------------------------------------------

uint8_t gpuAlphaByte(double alpha) {
  if (alpha < 0) return 0;
  if (alpha > 1) return 255;
  if (!(alpha == alpha)) return 0;  // NaN
  return static_cast<uint8_t>(alpha * 255 + 0.5);
}

SDL_Rect gpuDeviceRect(double x, double y, double w, double h) {
  return SDL_Rect{gpuPixels(x), gpuPixels(y), gpuPixels(w), gpuPixels(h)};
}

namespace {
inline uint32_t unpremultiplyOne(const UnpremulTable& t, uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 0) return 0;
  if (a == 255) return p;
  const uint8_t* row = t.v[a];
  return (a << 24) | (uint32_t{row[(p >> 16) & 0xFF]} << 16) |
         (uint32_t{row[(p >> 8) & 0xFF]} << 8) | row[p & 0xFF];
}
}  // namespace

void unpremultiply(const uint32_t* src, uint32_t* dst, size_t n) {
  const UnpremulTable& t = unpremulTable();
  size_t i = 0;
  // An overlay is mostly long runs of empty or solid pixels: test four at a time.
  for (; i + 4 <= n; i += 4) {
    const uint32_t p0 = src[i], p1 = src[i + 1], p2 = src[i + 2], p3 = src[i + 3];
    if ((p0 | p1 | p2 | p3) == 0) {
      dst[i] = dst[i + 1] = dst[i + 2] = dst[i + 3] = 0;
    } else if ((p0 & p1 & p2 & p3) >> 24 == 0xFF) {
      dst[i] = p0;
      dst[i + 1] = p1;
      dst[i + 2] = p2;
      dst[i + 3] = p3;
    } else {
      dst[i] = unpremultiplyOne(t, p0);
      dst[i + 1] = unpremultiplyOne(t, p1);
      dst[i + 2] = unpremultiplyOne(t, p2);
      dst[i + 3] = unpremultiplyOne(t, p3);
    }
  }
  for (; i < n; ++i) dst[i] = unpremultiplyOne(t, src[i]);
}

void gpuUpload(SDL_Texture* tex, const void* pixels, int stride, int w, int h, bool premultiplied) {
  if (!tex || !pixels || w < 1 || h < 1) return;
  if (premultiplied) {
    SDL_UpdateTexture(tex, nullptr, pixels, stride);
    return;
  }
  const auto* src = static_cast<const unsigned char*>(pixels);
  void* locked = nullptr;
  int pitch = 0;
  int access = 0;
  // Streaming textures are converted straight into their own memory; static ones a row at a
  // time, so no copy of the whole picture is made beside the two that exist already.
  if (SDL_QueryTexture(tex, nullptr, &access, nullptr, nullptr) == 0 &&
      access == SDL_TEXTUREACCESS_STREAMING &&
      SDL_LockTexture(tex, nullptr, &locked, &pitch) == 0) {
    auto* dst = static_cast<unsigned char*>(locked);
    for (int y = 0; y < h; ++y)
      unpremultiply(reinterpret_cast<const uint32_t*>(src + size_t(y) * stride),
                    reinterpret_cast<uint32_t*>(dst + size_t(y) * pitch), size_t(w));
    SDL_UnlockTexture(tex);
    return;
  }
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    unpremultiply(reinterpret_cast<const uint32_t*>(src + size_t(y) * stride), row.data(),
                  size_t(w));
    const SDL_Rect line{0, y, w, 1};
    SDL_UpdateTexture(tex, &line, row.data(), w * 4);
  }
}

// ---- Life cycle and frame ----------------------------------------------------------------------

void gpuInit(SDL_Renderer* r) {
  gpuShutdown();
  State& s = st();
  s.renderer = r;
  s.blendMode = premultipliedMode();
  s.premultiplied = true;
  s.warmUpDone = 0;  // a new renderer builds its states anew
  if (!r) return;
  SDL_Texture* probe =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!probe) return;  // untested; keep the composed mode
  if (SDL_SetTextureBlendMode(probe, s.blendMode) != 0) {
    std::fprintf(stderr, "[gpu] kein vormultipliziertes Mischen — nehme das normale\n");
    s.blendMode = SDL_BLENDMODE_BLEND;
    s.premultiplied = false;
  }
  SDL_DestroyTexture(probe);
}

void gpuShutdown() {
  State& s = st();
  while (!s.textures.empty()) removeEntry(s, s.textures.begin());
  s.bytes = 0;
  s.renderer = nullptr;
}

SDL_Renderer* gpuRenderer() { return st().renderer; }

void gpuBeginFrame() {
  State& s = st();
  s.drawCalls = 0;
  ++s.frame;
}

int gpuDrawCalls() { return st().drawCalls; }

void gpuSetScale(double scale) { st().scale = scale > 0 && std::isfinite(scale) ? scale : 1.0; }

double gpuScale() { return st().scale; }

int gpuPixels(double logical) { return static_cast<int>(std::lround(logical * st().scale)); }

SDL_BlendMode gpuBlendMode() { return st().blendMode; }

bool gpuPremultiplied() { return st().premultiplied; }

// ---- Drawing -----------------------------------------------------------------------------------

void gpuSetClip(double x, double y, double w, double h) {
  State& s = st();
  if (!s.renderer) return;
  const SDL_Rect r = gpuDeviceRect(x, y, w, h);
  SDL_RenderSetClipRect(s.renderer, &r);
}

void gpuClearClip() {
  State& s = st();
  if (s.renderer) SDL_RenderSetClipRect(s.renderer, nullptr);
}

namespace {
void drawRect(double x, double y, double w, double h, uint32_t color, double alpha, bool fill) {
  State& s = st();
  if (!s.renderer || !(w > 0) || !(h > 0)) return;
  // Draw colours are straight, so the plain blend mode is the right one on every renderer.
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(s.renderer, redOf(color), greenOf(color), blueOf(color),
                         gpuAlphaByte(alpha));
  const SDL_Rect r = gpuDeviceRect(x, y, w, h);
  if (fill)
    SDL_RenderFillRect(s.renderer, &r);
  else
    SDL_RenderDrawRect(s.renderer, &r);
  ++s.drawCalls;
}
}  // namespace

void gpuFillRect(double x, double y, double w, double h, uint32_t color, double alpha) {
  drawRect(x, y, w, h, color, alpha, true);
}

void gpuStrokeRect(double x, double y, double w, double h, uint32_t color, double alpha) {
  drawRect(x, y, w, h, color, alpha, false);
}

void gpuBlit(SDL_Texture* tex, double x, double y, double w, double h, double alpha) {
  State& s = st();
  if (!tex || !s.renderer) return;
  stampDraw(tex, alpha);
  const SDL_Rect r = gpuDeviceRect(x, y, w, h);
  SDL_RenderCopy(s.renderer, tex, nullptr, &r);
  ++s.drawCalls;
}

void gpuBlitRotated(SDL_Texture* tex, double cx, double cy, double w, double h, double angleDeg,
                    double alpha) {
  State& s = st();
  if (!tex || !s.renderer) return;
  stampDraw(tex, alpha);
  const SDL_Rect r = gpuDeviceRect(cx - w * 0.5, cy - h * 0.5, w, h);
  SDL_RenderCopyEx(s.renderer, tex, nullptr, &r, angleDeg, nullptr, SDL_FLIP_NONE);
  ++s.drawCalls;
}

// ---- Warm-up ----------------------------------------------------------------------------------

namespace {
// The renderer states the screens draw with: a copy in each blend mode a texture can have, with
// each filter, then a straight-alpha fill and an outline.
constexpr int kWarmUpStates = 6;
}  // namespace

void gpuWarmUp(uint32_t background) {
  State& s = st();
  if (!s.renderer || s.frame < 2 || s.warmUpDone >= kWarmUpStates) return;
  const int step = s.warmUpDone++;
  const SDL_Rect corner{0, 0, 1, 1};
  if (step >= 4) {
    // Fully transparent: the pixel keeps the background.
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 0);
    if (step == 4)
      SDL_RenderFillRect(s.renderer, &corner);
    else
      SDL_RenderDrawRect(s.renderer, &corner);
    SDL_RenderFlush(s.renderer);
    return;
  }
  // An opaque texel of the background colour leaves the pixel as it was in every mode. Three
  // by three: a side that is a power of two would make another shader on some renderers.
  uint32_t texels[9];
  std::fill(std::begin(texels), std::end(texels), 0xFF000000u | (background & 0xFFFFFFu));
  SDL_Texture* tex =
      SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 3, 3);
  if (!tex) return;
  SDL_UpdateTexture(tex, nullptr, texels, 3 * 4);
  SDL_SetTextureBlendMode(tex, step < 2 ? SDL_BLENDMODE_NONE : s.blendMode);
  SDL_SetTextureScaleMode(tex, step % 2 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopy(s.renderer, tex, nullptr, &corner);
  // Drawn now, while the texture still exists: the renderer may queue its commands.
  SDL_RenderFlush(s.renderer);
  SDL_DestroyTexture(tex);
}

// ---- Texture cache -----------------------------------------------------------------------------

bool gpuHasTexture(const std::string& key, int w, int h) {
  const State& s = st();
  auto it = s.textures.find(key);
  return it != s.textures.end() && it->second.w == w && it->second.h == h;
}

uint64_t gpuFrame() { return st().frame; }

SDL_Texture* gpuTexture(const std::string& key, int w, int h, PaintFn paint, void* user) {
  State& s = st();
  if (!s.renderer || w < 1 || h < 1) return nullptr;
  auto it = s.textures.find(key);
  if (it != s.textures.end()) {
    if (it->second.w == w && it->second.h == h) {
      it->second.lastUsed = static_cast<int64_t>(s.frame);
      it->second.asked = s.frame;
      return it->second.tex;
    }
    removeEntry(s, it);
  }
  if (s.textures.size() > kMaxEntriesBeforeEvict) evict(s);
  if (s.bytes + entryBytes(w, h) > kTextureCacheBytes) evictBytes(s, entryBytes(w, h));

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_set_device_scale(surface, s.scale, s.scale);
  cairo_t* cr = cairo_create(surface);
  if (paint) paint(cr, user);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  SDL_Texture* tex =
      SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  unsigned char* data = cairo_image_surface_get_data(surface);
  if (data) {
    const int stride = cairo_image_surface_get_stride(surface);
    // The surface goes right after: straight alpha is made in its own memory.
    if (!s.premultiplied) {
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        unpremultiply(row, row, size_t(w));
      }
    }
    SDL_UpdateTexture(tex, nullptr, data, stride);
  }
  SDL_SetTextureBlendMode(tex, s.blendMode);
  cairo_surface_destroy(surface);
  // A fresh entry is stamped 0, not this frame: only a later hit counts as use.
  s.textures[key] = Entry{tex, w, h, 0, s.frame};
  s.bytes += entryBytes(w, h);
  return tex;
}

SDL_Texture* gpuRenderTarget(const std::string& key, int w, int h, void (*drawFn)(void*),
                             void* user, bool redraw) {
  State& s = st();
  if (!s.renderer || w < 1 || h < 1) return nullptr;
  auto draw = [&](SDL_Texture* tex) {
    SDL_Texture* previous = SDL_GetRenderTarget(s.renderer);
    SDL_SetRenderTarget(s.renderer, tex);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 0);
    SDL_RenderClear(s.renderer);
    if (drawFn) drawFn(user);
    SDL_SetRenderTarget(s.renderer, previous);
  };
  auto it = s.textures.find(key);
  if (it != s.textures.end()) {
    if (it->second.w == w && it->second.h == h) {
      if (redraw) draw(it->second.tex);
      return it->second.tex;
    }
    removeEntry(s, it);
  }
  SDL_Texture* tex =
      SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, s.blendMode);
  draw(tex);
  s.textures[key] = Entry{tex, w, h, static_cast<int64_t>(s.frame), s.frame};
  s.bytes += entryBytes(w, h);
  return tex;
}

size_t gpuCacheSize() { return st().textures.size(); }

size_t gpuCacheBytes() { return st().bytes; }

// ---- Profiler ----------------------------------------------------------------------------------

void profBegin(const char* name) {
  if (!profOn() || !name) return;
  profMap()[name].start = monoSeconds();
}

void profEnd(const char* name) {
  if (!profOn() || !name) return;
  ProfEntry& e = profMap()[name];
  e.count += 1;
  e.total += monoSeconds() - e.start;
}

std::string profReport() {
  if (!profOn()) return std::string();
  std::string out;
  for (auto& kv : profMap()) {
    ProfEntry& e = kv.second;
    if (e.count == 0) continue;
    char buf[128];
    std::snprintf(buf, sizeof buf, " %s %.1f", kv.first.c_str(), 1000.0 * e.total / e.count);
    out += buf;
    e.total = 0;
    e.count = 0;
  }
  return out;
}

}  // namespace ui
