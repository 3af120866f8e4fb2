/*
 * Gives widget tests an in-memory cairo image to draw on, and reads its pixels back as numbers to
 * compare. frame() lends the canvas's cairo_t to a context, so the Canvas must outlive that
 * context; nextFrame() then reuses it for later frames. inkBox() scans through Canvas::rgb() and
 * colorDistance().
 */
#include "widgets_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio.h"

namespace {
int g_clicksBefore = 0;  // click requests before the last reset
}

namespace wtest {

int clickSounds() { return audio::playRequests(audio::Click) - g_clicksBefore; }
// Moves the baseline and leaves the audio counter alone: with 7 requests so far, clickSounds()
// gives 0, then 1 after the next.
void resetSounds() { g_clicksBefore = audio::playRequests(audio::Click); }

Canvas::Canvas(int w, int h, uint32_t background)
    : w_(w), h_(h), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {
  cairo_set_source_rgb(cr_, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                       (background & 0xFF) / 255.0);
  cairo_paint(cr_);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

static uint32_t rawPixel(cairo_surface_t* s, int x, int y) {
  // Cairo may hold pending drawing, so flush before touching the pixel memory directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  return *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
}

uint32_t Canvas::rgb(int x, int y) {
  // Outside the canvas the result has a non-zero top byte, which no real pixel has, but
  // colorDistance() ignores that byte and sees white.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFF;
  return rawPixel(surface_, x, y) & 0xFFFFFF;
}

int Canvas::alpha(int x, int y) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
  return static_cast<int>(rawPixel(surface_, x, y) >> 24);
}

bool Canvas::writePng(const std::string& path) {
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

ui::Ctx frame(Canvas& canvas, double w, double h, double mx, double my) {
  ui::Ctx ctx{};
  ctx.cr = canvas.cr();
  ctx.w = w;
  ctx.h = h;
  ctx.time = 0;
  ctx.dt = 1.0 / 60;
  ctx.in.mouseX = mx;
  ctx.in.mouseY = my;
  return ctx;
}

void nextFrame(ui::Ctx& ctx, double mx, double my) {
  ctx.in = ui::Input{};
  ctx.in.mouseX = mx;
  ctx.in.mouseY = my;
  ctx.clickTaken = false;
}

uint32_t over(uint32_t bg, uint32_t c, double a) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double b = (bg >> shift) & 0xFF, f = (c >> shift) & 0xFF;
    // Rounds to nearest: white over black at 0.5 gives 127.5 per channel, so 0x808080.
    out |= static_cast<uint32_t>(std::lround(b * (1 - a) + f * a)) << shift;
  }
  return out;
}

int colorDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return d;
}

Box inkBox(Canvas& c, int ax, int ay, int aw, int ah, uint32_t ground, int tol) {
  // Starts inside out so the first differing pixel sets all four edges.
  Box b{ax + aw, ay + ah, -1, -1};
  bool any = false;
  for (int y = ay; y < ay + ah; ++y) {
    for (int x = ax; x < ax + aw; ++x) {
      if (colorDistance(c.rgb(x, y), ground) <= tol) continue;
      any = true;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  // With no ink, the default Box compares equal to other empty results, whatever the area.
  return any ? b : Box{};
}

}  // namespace wtest
