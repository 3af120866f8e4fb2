// The frame's vector overlay, worked on by tiles.
#include "ui/overlay.h"

#include <algorithm>
#include <cstring>

#include "ui/gpu.h"

namespace ui {
namespace {

int tilesAcross(const Overlay& o) { return (o.w + kOverlayTileW - 1) / kOverlayTileW; }
int tilesDown(const Overlay& o) { return (o.h + kOverlayTileH - 1) / kOverlayTileH; }

// The output rectangle of tile columns [c0, c1) in tile row r.
SDL_Rect tileSpan(const Overlay& o, int r, int c0, int c1) {
  const int x = c0 * kOverlayTileW, y = r * kOverlayTileH;
  return SDL_Rect{x, y, std::min(c1 * kOverlayTileW, o.w) - x, std::min(kOverlayTileH, o.h - y)};
}

// Any pixel of the rectangle other than fully transparent black (cairo's clear). Most tiles of
// a frame are empty and read whole, so rows go 32 bytes at a time in four independent words.
bool holdsPixels(const unsigned char* data, int stride, const SDL_Rect& t) {
  const size_t bytes = size_t(t.w) * 4;
  for (int y = t.y; y < t.y + t.h; ++y) {
    const unsigned char* p = data + size_t(y) * stride + size_t(t.x) * 4;
    uint64_t a = 0, b = 0, c = 0, d = 0;
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
      uint64_t v[4];
      std::memcpy(v, p + i, sizeof v);
      a |= v[0];
      b |= v[1];
      c |= v[2];
      d |= v[3];
    }
    for (; i < bytes; i += 4) {
      uint32_t v;
      std::memcpy(&v, p + i, sizeof v);
      a |= v;
    }
    if (a | b | c | d) return true;
  }
  return false;
}

void clearWhole(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Calls fn(span) for each run of visible tiles in each tile row, top to bottom.
template <class Fn>
void forEachSpan(const Overlay& o, Fn fn) {
  const int across = tilesAcross(o), down = tilesDown(o);
  for (int row = 0; row < down; ++row) {
    const uint8_t* used = o.used.data() + size_t(row) * across;
    for (int c = 0; c < across;) {
      if (!used[c]) {
        ++c;
        continue;
      }
      int end = c + 1;
      while (end < across && used[end]) ++end;
      fn(tileSpan(o, row, c, end));
      c = end;
    }
  }
}

// One span converted to straight alpha into the one-row texture, then copied to its place.
void compositeStraightSpan(Overlay& o, SDL_Renderer* r, const unsigned char* data, int stride,
                           const SDL_Rect& s) {
  const unsigned char* src = data + size_t(s.y) * stride + size_t(s.x) * 4;
  const SDL_Rect inRow{s.x, 0, s.w, s.h};
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(o.texture, &inRow, &locked, &pitch) != 0) return;
  auto* dst = static_cast<unsigned char*>(locked);
  for (int y = 0; y < s.h; ++y)
    unpremultiply(reinterpret_cast<const uint32_t*>(src + size_t(y) * stride),
                  reinterpret_cast<uint32_t*>(dst + size_t(y) * pitch), size_t(s.w));
  SDL_UnlockTexture(o.texture);
  SDL_RenderCopy(r, o.texture, &inRow, &s);
}

}  // namespace

bool overlayPrepare(Overlay& o, SDL_Renderer* r, int outW, int outH) {
  if (o.surface && o.w == outW && o.h == outH) return o.texture != nullptr;
  const bool whole = o.whole;
  overlayDestroy(o);
  o.whole = whole;
  o.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outW, outH);
  o.texture =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outW, outH);
  o.w = outW;
  o.h = outH;
  o.premultiplied = true;
  // A new surface is transparent, but it is cleared whole once all the same: it costs one frame.
  o.used.assign(size_t(tilesAcross(o)) * tilesDown(o), 1);
  if (o.texture) {
    // Always copied pixel for pixel onto the window: the nearest texel is the filtered one, at
    // a fraction of the cost where the filtering is done in software (Mesa's llvmpipe).
    SDL_SetTextureScaleMode(o.texture, SDL_ScaleModeNearest);
    const SDL_BlendMode pre = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(o.texture, pre) != 0) {
      // Normal blending multiplies by alpha itself: it must get straight-alpha pixels.
      o.premultiplied = false;
      if (!o.whole) {
        SDL_DestroyTexture(o.texture);
        o.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      outW, std::min(kOverlayTileH, outH));
        if (o.texture) SDL_SetTextureScaleMode(o.texture, SDL_ScaleModeNearest);
      }
      if (o.texture) SDL_SetTextureBlendMode(o.texture, SDL_BLENDMODE_BLEND);
    }
  }
  return o.texture != nullptr;
}

cairo_t* overlayBegin(Overlay& o, double scale) {
  cairo_t* cr = cairo_create(o.surface);
  unsigned char* data = cairo_image_surface_get_data(o.surface);
  const size_t tiles = size_t(tilesAcross(o)) * tilesDown(o);
  const size_t usedTiles = size_t(std::count(o.used.begin(), o.used.end(), uint8_t{1}));
  if (o.whole || !data || o.used.size() != tiles || usedTiles * 2 > tiles) {
    clearWhole(cr);  // the plain way, and as quick where most of the overlay was drawn on
  } else if (usedTiles > 0) {
    const int stride = cairo_image_surface_get_stride(o.surface);
    cairo_surface_flush(o.surface);
    for (int r = 0; r < tilesDown(o); ++r) {
      for (int c = 0; c < tilesAcross(o); ++c) {
        if (!o.used[size_t(r) * tilesAcross(o) + c]) continue;
        const SDL_Rect t = tileSpan(o, r, c, c + 1);
        for (int y = t.y; y < t.y + t.h; ++y)
          std::memset(data + size_t(y) * stride + size_t(t.x) * 4, 0, size_t(t.w) * 4);
      }
    }
    cairo_surface_mark_dirty(o.surface);
  }
  cairo_scale(cr, scale, scale);
  return cr;
}

void overlayFinish(Overlay& o, cairo_t* cr) {
  if (cr) cairo_destroy(cr);
  if (!o.surface) return;
  cairo_surface_flush(o.surface);
  const unsigned char* data = cairo_image_surface_get_data(o.surface);
  const int stride = cairo_image_surface_get_stride(o.surface);
  const int across = tilesAcross(o), down = tilesDown(o);
  o.used.assign(size_t(across) * down, 1);
  if (!data) return;
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c)
      o.used[size_t(r) * across + c] = holdsPixels(data, stride, tileSpan(o, r, c, c + 1)) ? 1 : 0;
}

void overlayComposite(Overlay& o, SDL_Renderer* r) {
  if (!o.texture || !o.surface) return;
  const unsigned char* data = cairo_image_surface_get_data(o.surface);
  if (!data) return;
  const int stride = cairo_image_surface_get_stride(o.surface);
  if (o.whole) {
    gpuUpload(o.texture, data, stride, o.w, o.h, o.premultiplied);
    SDL_RenderCopy(r, o.texture, nullptr, nullptr);
    return;
  }
  if (!o.premultiplied) {
    forEachSpan(o, [&](const SDL_Rect& s) { compositeStraightSpan(o, r, data, stride, s); });
    return;
  }
  // Every span is uploaded in place before any is copied: an upload into a texture that queued
  // copies still use makes the renderer draw them first (a wait on each one, with OpenGL).
  forEachSpan(o, [&](const SDL_Rect& s) {
    SDL_UpdateTexture(o.texture, &s, data + size_t(s.y) * stride + size_t(s.x) * 4, stride);
  });
  forEachSpan(o, [&](const SDL_Rect& s) { SDL_RenderCopy(r, o.texture, &s, &s); });
}

void overlayDestroy(Overlay& o) {
  if (o.texture) SDL_DestroyTexture(o.texture);
  if (o.surface) cairo_surface_destroy(o.surface);
  o = Overlay{};
}

}  // namespace ui
