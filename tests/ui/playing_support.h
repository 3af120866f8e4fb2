#pragma once
// A rig that drives the playing screen without a window: SDL's software renderer on an
// in-memory surface for the GPU layer, a cairo image surface for the overlay, a hand-built
// frame context, a clock the test advances, and a count of every sound effect played
// (audio::play is wrapped at link time).
//
// Each test case runs in its own process with its own data folder (tests/isolate.sh), so the
// store starts empty in every case.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/puzzle.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/screens/playing_screen.h"

namespace ptest {

// Sound effects played since the last resetSounds(), per audio::Sfx value (0..4).
int sounds(int effect);
void resetSounds();
// Rig clock times of every store::savePuzzle call so far (the call is wrapped at link time).
const std::vector<double>& saveTimes();
// Pictures decoded so far (platform::loadImage is wrapped at link time).
int pictureDecodes();

// Box size of a piece and the screen point of a board point in the screen's current view.
double boxW(const core::Puzzle& p);
double boxH(const core::Puzzle& p);

class Rig {
 public:
  // A w x h window at UI scale 1; the store is loaded (empty) and the clock starts at 1 s.
  Rig(int w = 1280, int h = 800);
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Builds the screen for a level and grid (the settings must be set before the first frame).
  ui::playing::PlayingScreen& open(const std::string& level, int rows, int cols);
  void close();  // deletes the screen (its destructor saves unsaved moves)
  ui::playing::PlayingScreen& screen() { return *screen_; }
  core::Puzzle& puzzle() { return screen_->puzzle; }

  // One frame dt seconds after the previous one with the input set so far; the one-frame
  // flags (press, click, wheel, keys...) are cleared afterwards, the pointer and buttons kept.
  void frame(double dt = 1.0 / 60);
  void frames(int n, double dt = 1.0 / 60);
  void frameAt(double t);  // the same, at clock time t exactly (the moment a screen asked for)
  void resize(int w, int h);

  // Input of the next frame.
  ui::Input& in() { return ctx_.in; }
  void move(double x, double y);                 // pointer to (x, y), one frame
  void press(double x, double y);                // left button down there, one frame
  void release();                                // left button up (a click) at the pointer, one frame
  void dragTo(double x, double y, int steps = 8);  // held pointer moved there in steps frames
  void key(int code, bool ctrl = false);         // one key press, one frame
  void rightClick(double x, double y);           // right button at (x, y), one frame

  // Screen point of a board point, in the screen's current view.
  double sx(double bx) const;
  double sy(double by) const;
  // Screen centre of a piece's box.
  double centreX(const core::Piece& p) const;
  double centreY(const core::Piece& p) const;
  // The first loose piece on the board that is uppermost at its own centre, with that centre
  // on screen below the header (and of the given rotation unless -1), or null.
  core::Piece* topmostLoosePiece(int rotation = -1);

  ui::Ctx& ctx() { return ctx_; }
  double now() const { return time_; }
  SDL_Surface* pixels() const { return target_; }
  cairo_surface_t* overlay() const { return overlay_; }
  bool writePng(const std::string& path);  // renderer output with the overlay on top
  // A PNG of the last frame under $MERVATIL_PLAYING_PNG/<name>.png when that is set.
  void shot(const std::string& name);
  // One pixel of the last frame: the renderer's output (0xAARRGGBB, opaque) and the overlay
  // (cairo's premultiplied 0xAARRGGBB); 0 outside the window.
  uint32_t gpuPixel(int x, int y) const;
  uint32_t overlayPixel(int x, int y) const;

 private:
  int w_, h_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  cairo_surface_t* overlay_ = nullptr;
  cairo_t* cr_ = nullptr;
  ui::Ctx ctx_;
  double time_ = 1.0;
  double prevX_ = 0, prevY_ = 0;
  std::unique_ptr<ui::playing::PlayingScreen> screen_;
};

// Runs the test binary again with only `test` selected and `env` ("NAME=value", may be empty)
// added to its environment; the exit status of the child (0 when every case passed).
int runChild(const std::string& test, const std::string& env);

// The data folder's saves file read back through the store as a fresh run would see it.
store::SavedPuzzle reloadedSlot();

}  // namespace ptest
