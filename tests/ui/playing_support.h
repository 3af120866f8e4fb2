#pragma once
// What the playing screen's tests add to the frame rig: a playing screen the rig owns and
// drives over the GPU layer on the software renderer, the store loaded from the test's own data
// folder, the times of the saves on the rig's clock, and the view's geometry.
//
// Each test case runs in its own process with its own data folder (tests/isolate.sh), so the
// store starts empty in every case.
#include <memory>
#include <string>
#include <vector>

#include "core/puzzle.h"
#include "frame_rig.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/screens/playing_screen.h"

namespace ptest {

using uitest::resetSounds;
using uitest::sounds;
// Rig clock times of every store::savePuzzle call so far (store::puzzleSaves counts them; a
// save is timed by the frame it happened in, or by the last frame when it came between frames).
const std::vector<double>& saveTimes();
// Pictures decoded so far (platform::imageDecodes).
int pictureDecodes();

// Box size of a piece.
double boxW(const core::Puzzle& p);
double boxH(const core::Puzzle& p);

class Rig : public uitest::FrameRig {
 public:
  // A w x h window on the software renderer; the store is loaded (empty).
  explicit Rig(int w = 1280, int h = 800);
  ~Rig() override;

  // Builds the screen for a level and grid and drives it (the settings must be set before the
  // first frame).
  ui::playing::PlayingScreen& open(const std::string& level, int rows, int cols);
  void close();  // deletes the screen (its destructor saves unsaved moves); frames draw nothing
  ui::playing::PlayingScreen& screen() { return *screen_; }
  core::Puzzle& puzzle() { return screen_->puzzle; }

  // Screen point of a board point, in the screen's current view.
  double sx(double bx) const;
  double sy(double by) const;
  // Screen centre of a piece's box.
  double centreX(const core::Piece& p) const;
  double centreY(const core::Piece& p) const;
  // The first loose piece on the board that is uppermost at its own centre, with that centre
  // on screen below the header (and of the given rotation unless -1), or null.
  core::Piece* topmostLoosePiece(int rotation = -1);

 protected:
  void beforeUpdate() override;
  void afterUpdate() override;

 private:
  std::unique_ptr<ui::playing::PlayingScreen> screen_;
};

// Runs the test binary again with only `test` selected and `env` ("NAME=value", may be empty)
// added to its environment; the exit status of the child (0 when every case passed).
int runChild(const std::string& test, const std::string& env);

// The data folder's saves file read back through the store as a fresh run would see it.
store::SavedPuzzle reloadedSlot();

}  // namespace ptest
