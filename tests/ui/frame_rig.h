#pragma once
// The one frame rig of the UI tests: widgets, screens and the screen stack run frame by frame
// with the hardware taken away. Three parts, each usable alone:
// - Canvas: a cairo image surface to draw on and read back (an overlay, a reference drawing).
// - SoftwareTarget: SDL's software renderer over an in-memory surface, for the GPU layer.
// - FrameRig: what the entry point does each frame, on a Canvas for the overlay and, when asked,
//   a SoftwareTarget for the GPU layer: one ui::Ctx for the whole run, a clock the test moves,
//   one input script, one frame(dt).
//
// How the rig fills a frame's input, as the entry point does:
// - The pointer, the held buttons and the modifiers are state: they stay as the script or the
//   test left them (in()) until something changes them.
// - Presses, releases, wheel steps and keys are events. The script queues them, and the next
//   frame hands them to the program's own ui::handleEvent at that frame's time, so `pressed`,
//   `clicked`, `doubleClicked` (a release less than 0.3 s after the one before), `rightClicked`,
//   `wheel` and `keys` hold for exactly that frame, and F11, Ctrl+Q and Escape's repeats never
//   reach the screens. A test may set these members by hand through in() for the next frame;
//   every frame clears them when it ends.
// - dx, dy are the pointer's movement since the previous frame; releaseX, releaseY are the
//   pointer where the release was queued, to the fraction (SDL's events carry whole pixels).
// - ctx.cr is a fresh cairo context on the canvas for each frame, as the frame loop makes one,
//   and null between frames.
//
// The script: each call runs exactly the frames it says, at the frame step kFrameS, so a test
// that depends on how many frames pass writes them out. A click is three frames, as a hand
// makes one: the pointer arrives in a frame of its own, so the press frame has no movement
// (a pointer that jumps in the press frame reads as a drag to a scroll area); press() is the
// jump and the press in one frame, for tests that want exactly that.
//
// Pictures: a test keeps PNGs of its frames in the folder that MERVATIL_TEST_PNG names (the
// older names MERVATIL_MENUS_PNG, MERVATIL_PAGES_PNG, MERVATIL_PLAYING_PNG and
// MERVATIL_WIDGETS_PNG still work); without one, shot() writes nothing.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "ui/app.h"
#include "ui/events.h"

namespace uitest {

constexpr double kFrameS = 1.0 / 60;       // the step of frame() when none is given
constexpr uint32_t kWindowBg = 0x0E1320;   // the frame loop's background without a setting
constexpr uint32_t kNoPixel = 0xFFFFFFFF;  // what the pixel readers give outside the picture

// The asset root is the source tree and the bundled fonts are registered: what a screen that
// loads pictures, sounds or CJK text needs. Before the first asset lookup of the process.
void useSourceAssets();

// Sound effects the program asked for since the last resetSounds(), per audio::Sfx value
// (audio::playRequests counts them, also while no device is open).
int sounds(int effect);
void resetSounds();

// Where a test keeps its pictures: the folder of MERVATIL_TEST_PNG (or an older name), or ""
// when none is set.
std::string pngFolder();
// pngFolder()/name when set, else name in the test's scratch folder (MERVATIL_TEST_TMP).
std::string pngPath(const std::string& name);

// ---- Canvas
// --------------------------------------------------------------------------------------

struct Transparent {};
constexpr Transparent kTransparent{};

// A cairo ARGB32 image surface of w x h pixels at one device pixel per logical pixel, filled
// with an opaque colour or left transparent.
class Canvas {
 public:
  Canvas(int w, int h, uint32_t background = 0x000000);
  Canvas(int w, int h, Transparent);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const;  // flushed, ready to read
  int width() const { return w_; }
  int height() const { return h_; }
  void fill(uint32_t rgb);            // the whole canvas one opaque colour, whatever the clip
  uint32_t rgb(int x, int y) const;   // 0xRRGGBB (premultiplied where not opaque); kNoPixel outside
  uint32_t argb(int x, int y) const;  // cairo's premultiplied 0xAARRGGBB; 0 outside
  int alpha(int x, int y) const;      // 0..255; -1 outside
  bool writePng(const std::string& path) const;

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Without the rig, for one call of a widget function or for inputs the script would not make:
// the context of one frame over a canvas, window size and pointer set, the clock at 0, dt one
// frame step, nothing else.
ui::Ctx handBuiltCtx(Canvas& canvas, double w, double h, double mx = -100, double my = -100);

// ---- Colours -------------------------------------------------------------------------------

// bg with colour c laid over it at alpha a, channel by channel, rounded (how cairo and the
// renderer compose over an opaque background).
uint32_t over(uint32_t bg, uint32_t c, double a);
// The largest difference of one channel between two colours.
int colorDistance(uint32_t a, uint32_t b);

// Bounding box of the pixels inside an area whose colour differs from `ground` by more than tol.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool empty() const { return x1 < x0; }
  bool operator==(const Box& o) const {
    return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
  }
};
Box inkBox(const Canvas& c, int ax, int ay, int aw, int ah, uint32_t ground, int tol = 40);

// ---- Software target -------------------------------------------------------------------------

// SDL's software renderer drawing into a w x h ARGB8888 surface in memory; no window, no display.
class SoftwareTarget {
 public:
  SoftwareTarget(int w, int h);
  ~SoftwareTarget();
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }
  void clear(uint32_t rgb);  // the whole target one opaque colour (a clear ignores the clip)
  uint32_t rgb(int x, int y) const;  // 0xRRGGBB of the target; kNoPixel outside
  // 0xRRGGBB of texel (u, v) of a texture, copied alone at full opacity; the picture on the
  // target is left as it was.
  uint32_t texel(SDL_Texture* tex, int u, int v);
  // All texels of a texture as straight-alpha 0xAARRGGBB words, whichever way the GPU layer
  // stores them; the target is cleared on the way.
  std::vector<uint32_t> texels(SDL_Texture* tex, int* w, int* h);

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// ---- Frame rig --------------------------------------------------------------------------------

enum class Gpu {
  Off,       // the canvas alone, cleared to the background each frame: what the screen draws
             // with cairo; the GPU layer has no renderer and draws nothing
  Software,  // the GPU layer on a SoftwareTarget cleared to the background each frame, the
             // canvas a transparent overlay above it
};

class FrameRig {
 public:
  // A w x h window at UI scale 1, the pointer outside it, the clock at 1 s, driving the stack.
  explicit FrameRig(int w = 1280, int h = 800, Gpu gpu = Gpu::Off);
  // Deletes the stack's live screen (as the program does at exit), then shuts the GPU layer.
  virtual ~FrameRig();
  FrameRig(const FrameRig&) = delete;
  FrameRig& operator=(const FrameRig&) = delete;

  // What a frame updates: the screen stack (the start), one screen the test owns (null: nothing)
  // or widgets the test draws itself.
  void driveStack();
  void driveScreen(ui::Screen* screen);
  void driveWidgets(std::function<void(ui::Ctx&)> draw);

  // Frames. dt is capped at 0.1 s for ctx.dt, as the frame loop caps it; the clock moves by all
  // of it.
  void frame(double dt = kFrameS);
  void frameAt(double t);  // the next frame at time t (not before the last one)
  void frames(int n, double dt = kFrameS);
  void resize(int w, int h);  // a new window size; with the GPU layer also a new renderer

  // The input script, each call a fixed number of frames:
  void pointAt(double x, double y);      // 0: the pointer is at (x, y) from the next frame on
  void move(double x, double y);         // 1: the pointer goes to (x, y)
  void press(double x, double y);        // 1: the pointer goes there and the left button goes down
  void release();                        // 1: the left button comes up at the pointer (a click)
  void click(double x, double y);        // 3: move, press, release at (x, y)
  void doubleClick(double x, double y);  // 5: click, then press and release again (within 0.3 s)
  void dragTo(double x, double y,
              int steps);  // steps: to (x, y) in equal steps, buttons as they are
  // steps + 3: move to (x0, y0), press, dragTo (x1, y1) in steps, release
  void drag(double x0, double y0, double x1, double y1, int steps);
  void wheel(int steps);                      // 1: wheel steps at the pointer (positive: up)
  void wheel(double x, double y, int steps);  // 1: the pointer goes there, wheel steps
  void key(int code, bool ctrl = false);  // 1: a key press (Ctrl held for that frame when asked)
  void rightClick(double x, double y);    // 1: the pointer goes there, the right button goes down

  // The next frame's input: the state the script left, and members a test sets by hand.
  ui::Input& in() { return ctx_.in; }
  ui::Ctx& ctx() { return ctx_; }
  double now() const { return time_; }
  bool clickTaken() const { return ctx_.clickTaken; }  // the last frame's click was consumed
  int width() const { return w_; }
  int height() const { return h_; }

  // The last frame's picture.
  Canvas& canvas() { return *canvas_; }  // the overlay (Gpu::Off: the whole window)
  cairo_surface_t* overlay() const { return canvas_->surface(); }
  SDL_Surface* pixels() const {
    return target_ ? target_->surface() : nullptr;
  }  // the GPU layer's target
  SoftwareTarget* target() { return target_.get(); }
  uint32_t pixel(int x, int y) const;  // 0xRRGGBB the window shows (the overlay over the GPU layer)
  uint32_t gpuPixel(int x, int y) const;  // 0xRRGGBB of the GPU layer alone; kNoPixel without one
  uint32_t overlayPixel(int x, int y) const;  // the overlay's premultiplied 0xAARRGGBB; 0 outside
  uint32_t texel(SDL_Texture* tex, int u, int v);  // see SoftwareTarget; kNoPixel without one
  bool writePng(const std::string& path) const;    // the window as pixel() sees it
  bool shot(const std::string& name) const;  // pngFolder()/name.png when set; true when not asked

 protected:
  // Runs before and after each frame's update, for what a screen family adds to a frame.
  virtual void beforeUpdate() {}
  virtual void afterUpdate() {}

 private:
  struct Queued {
    SDL_Event ev;
    double x, y;  // the pointer when it was queued: SDL's positions are whole pixels, the rig's
                  // need not be
  };
  void makeSurfaces();
  void queue(const SDL_Event& ev);

  enum class Subject { Stack, Screen, Widgets };
  int w_, h_;
  Gpu gpu_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<SoftwareTarget> target_;
  ui::Ctx ctx_;
  ui::EventState events_;
  std::vector<Queued> queued_;
  double time_ = 1.0;
  double prevX_ = -100, prevY_ = -100;
  Subject subject_ = Subject::Stack;
  ui::Screen* screen_ = nullptr;
  std::function<void(ui::Ctx&)> draw_;
};

// How many pixels of the rectangle {x, y, w, h} differ by more than tol in some channel between
// what the rig's window shows and the canvas.
int differingPixels(const FrameRig& rig, const Canvas& canvas, int x, int y, int w, int h, int tol);

}  // namespace uitest
