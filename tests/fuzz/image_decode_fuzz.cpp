// loadImage on arbitrary file contents: never crashes, and a picture it returns fits the bound
// (or, with no bound, has the size its header declares).
// The first byte picks the bound (low and high nibble, 0 meaning none); the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image.h"

namespace {

const std::string& scratchPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("MERVATIL_TEST_TMP");
    if (!dir || !*dir) dir = "/tmp";
    return std::string(dir) + "/image_decode_fuzz." + std::to_string(getpid()) + ".img";
  }();
  return path;
}

// Big declared sizes are legal input but only cost time here; their refusal beyond the
// decoder's limit is covered by the unit tests.
constexpr long kMaxPixels = 1L << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int maxW = data[0] & 0x0F, maxH = data[0] >> 4;
  FILE* f = std::fopen(scratchPath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  int w = 0, h = 0;
  if (platform::imageSize(scratchPath(), &w, &h) && long(w) * h > kMaxPixels) return 0;

  cairo_surface_t* s = platform::loadImage(scratchPath(), maxW, maxH);
  if (s) {
    const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    if (sw < 1 || sh < 1) __builtin_trap();
    const bool bounded = maxW >= 1 && maxH >= 1;
    if (bounded && (sw > maxW || sh > maxH)) __builtin_trap();
    if (!bounded && (sw != w || sh != h)) __builtin_trap();
    cairo_surface_destroy(s);
  }
  return 0;
}
