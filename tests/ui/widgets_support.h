#pragma once
// A cairo canvas, a hand-built frame context and a count of click sounds for the widget tests.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "ui/app.h"

namespace wtest {

// Click effects asked for since the last reset (audio::playRequests counts them).
int clickSounds();
void resetSounds();

// An opaque canvas of w x h pixels at one device pixel per logical pixel.
class Canvas {
 public:
  Canvas(int w, int h, uint32_t background = 0x000000);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }
  uint32_t rgb(int x, int y);      // 0xRRGGBB of the pixel (the canvas is opaque)
  int alpha(int x, int y);         // 0..255
  bool writePng(const std::string& path);

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A frame context over a canvas: window size, pointer and nothing else set.
ui::Ctx frame(Canvas& canvas, double w, double h, double mx = -100, double my = -100);
// The same context made ready for the next frame: input and clickTaken cleared, gesture kept.
void nextFrame(ui::Ctx& ctx, double mx, double my);

// bg blended with colour c at alpha a, as cairo composes over an opaque background.
uint32_t over(uint32_t bg, uint32_t c, double a);
// The largest channel difference between two colours.
int colorDistance(uint32_t a, uint32_t b);

// Bounding box of the pixels inside `area` whose colour differs from `ground` by more than tol.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool empty() const { return x1 < x0; }
  bool operator==(const Box& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};
Box inkBox(Canvas& c, int ax, int ay, int aw, int ah, uint32_t ground, int tol = 40);

}  // namespace wtest
