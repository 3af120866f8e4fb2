#pragma once
// A rig that runs the real screen stack without a window for the menu-side screens: SDL's
// software renderer on an in-memory surface for the GPU layer, a cairo surface for the overlay,
// one frame context, a clock the test sets, and a count of the sounds played (through
// audio::playRequests).
//
// Each test case runs in its own process with its own data folder (tests/isolate.sh), so the
// store and the screen stack start empty in every case.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <string>

#include "store/storage.h"
#include "ui/app.h"

namespace mtest {

// Sound effects played since the last resetSounds(), per audio::Sfx value (0..4).
int sounds(int effect);
void resetSounds();

// A GameState of the given screen (the other members as given).
ui::GameState state(int screen, const std::string& imageId = "", int rows = 0, int cols = 0,
                    long long elapsedMs = 0);

// A valid slot for the level and grid, with one piece (the store keeps nothing less).
void saveSlot(const std::string& imageId, int rows, int cols);

class Rig {
 public:
  // A w x h window at UI scale 1; the store is loaded (empty) and the clock starts at 1 s.
  Rig(int w = 1280, int h = 800);
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // The stack becomes exactly these entries (bottom first); the top is built on the next frame.
  void stack(std::initializer_list<ui::GameState> entries);
  const ui::GameState& top() const { return ui::Game::instance().top(); }
  std::size_t depth() const { return ui::Game::instance().entries().size(); }

  // One frame dt seconds after the previous one (or at time t) with the input set so far; the
  // one-frame flags are cleared afterwards, the pointer and the buttons kept.
  void frame(double dt = 1.0 / 60);
  void frameAt(double t);
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  ui::Input& in() { return ctx_.in; }
  void move(double x, double y);    // pointer there, one frame
  void click(double x, double y);   // pointer there, press frame, release frame
  void doubleClick(double x, double y);
  void drag(double x0, double y0, double x1, double y1, int steps = 8);  // ends with a release
  void wheel(double x, double y, double steps);  // one frame
  void key(int code);                            // one frame

  ui::Ctx& ctx() { return ctx_; }
  double now() const { return time_; }
  uint32_t gpuPixel(int x, int y) const;   // 0xRRGGBB of the renderer's output (below the overlay)
  uint32_t pixel(int x, int y) const;      // the renderer's output with the overlay on top
  // 0xRRGGBB of texel (u, v) of a texture of the GPU layer, copied alone at full opacity; the
  // frame on the target is left as it was.
  uint32_t texel(SDL_Texture* tex, int u, int v);
  bool writePng(const std::string& path) const;

 private:
  int w_, h_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  cairo_surface_t* overlay_ = nullptr;
  cairo_t* cr_ = nullptr;
  ui::Ctx ctx_;
  double time_ = 1.0;
  double prevX_ = -100, prevY_ = -100;
};

// Saves a PNG of the rig's window under $MERVATIL_MENUS_PNG/<name>.png when that is set.
void keepPng(const Rig& rig, const std::string& name);

// below with c laid over it at alpha a, channel by channel, rounded.
uint32_t blend(uint32_t below, uint32_t c, double a);
// The largest difference of one channel between two colours.
int distance(uint32_t a, uint32_t b);

// An opaque cairo canvas as large as a rig's window, filled with one colour. What a region of
// a screen should show is drawn on it with the drawing primitives, then compared with the
// rig's frame.
class Sheet {
 public:
  Sheet(int w, int h, uint32_t fill);
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  cairo_t* cr() const { return cr_; }
  uint32_t rgb(int x, int y) const;

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// How many pixels of the rectangle {x, y, w, h} differ by more than tol in some channel between
// the rig's frame (overlay included) and the sheet.
int differingPixels(const Rig& rig, const Sheet& sheet, int x, int y, int w, int h, int tol);

}  // namespace mtest
