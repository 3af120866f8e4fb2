#include "platform/image.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

constexpr const char* kCantOpen = "can't fopen";

void reportUnreadable(const std::string& path, const char* reason) {
  std::fprintf(stderr, "[image] %s nicht lesbar: %s\n", path.c_str(), reason ? reason : "unbekannt");
}

// Size that fits within maxW x maxH keeping the aspect ratio; never larger than the source.
void targetSize(int w, int h, int maxW, int maxH, int* dstW, int* dstH) {
  *dstW = w;
  *dstH = h;
  if (maxW < 1 || maxH < 1) return;
  const double s = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
  if (s >= 1.0) return;
  *dstW = std::max(1L, std::lround(w * s));
  *dstH = std::max(1L, std::lround(h * s));
}

// Box filter: each target pixel is the truncated mean of its own block of source pixels;
// blocks do not overlap and cover the source, so every source pixel is read once.
std::vector<uint8_t> shrink(const uint8_t* src, int w, int h, int dstW, int dstH) {
  std::vector<uint8_t> dst(static_cast<size_t>(dstW) * dstH * 3);
  for (int64_t y = 0; y < dstH; ++y) {
    const int64_t y0 = y * h / dstH;
    int64_t y1 = (y + 1) * h / dstH;
    if (y1 <= y0) y1 = y0 + 1;
    for (int64_t x = 0; x < dstW; ++x) {
      const int64_t x0 = x * w / dstW;
      int64_t x1 = (x + 1) * w / dstW;
      if (x1 <= x0) x1 = x0 + 1;
      int64_t sum[3] = {0, 0, 0};
      for (int64_t r = y0; r < y1; ++r) {
        const uint8_t* p = src + (r * w + x0) * 3;
        for (int64_t c = x0; c < x1; ++c, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const int64_t count = (x1 - x0) * (y1 - y0);
      uint8_t* q = dst.data() + (y * dstW + x) * 3;
      for (int ch = 0; ch < 3; ++ch) q[ch] = static_cast<uint8_t>(sum[ch] / count);
    }
  }
  return dst;
}

}  // namespace

cairo_surface_t* loadImage(const std::string& path, int maxW, int maxH) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    reportUnreadable(path, kCantOpen);
    return nullptr;
  }
  int w = 0, h = 0, comp = 0;
  stbi_uc* pixels = stbi_load_from_file(f, &w, &h, &comp, 3);
  std::fclose(f);
  if (!pixels) {
    reportUnreadable(path, stbi_failure_reason());
    return nullptr;
  }
  if (w < 1 || h < 1) {
    stbi_image_free(pixels);
    reportUnreadable(path, stbi_failure_reason());
    return nullptr;
  }

  int dstW = 0, dstH = 0;
  targetSize(w, h, maxW, maxH, &dstW, &dstH);
  std::vector<uint8_t> shrunk;
  const uint8_t* rgb = pixels;
  if (dstW != w || dstH != h) {
    shrunk = shrink(pixels, w, h, dstW, dstH);
    rgb = shrunk.data();
  }

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dstW, dstH);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    stbi_image_free(pixels);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < dstH; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    const uint8_t* p = rgb + static_cast<size_t>(y) * dstW * 3;
    for (int x = 0; x < dstW; ++x, p += 3) {
      row[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
    }
  }
  cairo_surface_mark_dirty(surface);
  stbi_image_free(pixels);
  return surface;
}

bool imageSize(const std::string& path, int* w, int* h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int iw = 0, ih = 0, comp = 0;
  // stbi_info_from_file puts the file position back where it found it.
  const bool ok = stbi_info_from_file(f, &iw, &ih, &comp) != 0;
  std::fclose(f);
  if (ok) {
    if (w) *w = iw;
    if (h) *h = ih;
  }
  return ok;
}

}  // namespace platform
