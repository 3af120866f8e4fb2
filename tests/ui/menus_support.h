#pragma once
// What the menu-side screens' tests add to the frame rig: the real screen stack over the GPU
// layer on the software renderer, the store loaded from the test's own data folder, and the
// stack and slot fixtures.
//
// Each test case runs in its own process with its own data folder (tests/isolate.sh), so the
// store and the screen stack start empty in every case.
#include <cstddef>
#include <initializer_list>
#include <string>

#include "frame_rig.h"
#include "store/storage.h"
#include "ui/app.h"

namespace mtest {

using uitest::resetSounds;
using uitest::sounds;

// A GameState of the given screen (the other members as given).
ui::GameState state(int screen, const std::string& imageId = "", int rows = 0, int cols = 0,
                    long long elapsedMs = 0);

// A valid slot for the level and grid, with one piece (the store keeps nothing less).
void saveSlot(const std::string& imageId, int rows, int cols);

class Rig : public uitest::FrameRig {
 public:
  // A w x h window on the software renderer driving the stack; the store is loaded (empty).
  explicit Rig(int w = 1280, int h = 800);

  // The stack becomes exactly these entries (bottom first); the top is built on the next frame.
  void stack(std::initializer_list<ui::GameState> entries);
  const ui::GameState& top() const { return ui::Game::instance().top(); }
  std::size_t depth() const { return ui::Game::instance().entries().size(); }
};

}  // namespace mtest
