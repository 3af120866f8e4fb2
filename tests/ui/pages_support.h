#pragma once
// What the tests of the settings, about and licenses pages add to the frame rig: the canvas
// alone (the pages draw with cairo), and a clean store in the test's own data folder. Screens
// are driven either directly (driveScreen) or through the screen stack.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame_rig.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/screens/pages.h"

namespace ptest_pages {

constexpr uint32_t kBackground = uitest::kWindowBg;  // the window's default background

inline std::string dataFile(const char* name) { return paths::dataDir() + "/" + name; }
inline bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Everything a page reads from outside, as a fresh run in English would find it.
inline void freshWorld() {
  uitest::useSourceAssets();
  std::remove(dataFile("settings.dat").c_str());
  std::remove(dataFile("saves.dat").c_str());
  store::resetForTesting();
  store::init();
  store::settings() = store::Settings{};
  i18n::setLanguage("en");
  uitest::resetSounds();
  ui::Game::instance().clear();
  ui::Game::instance().resetTo(ui::GameState{ui::Menu, "", 0, 0, 0});
}

// A w x h window of the canvas alone.
class Rig : public uitest::FrameRig {
 public:
  explicit Rig(int w = 1280, int h = 800) : uitest::FrameRig(w, h, uitest::Gpu::Off) {}
};

}  // namespace ptest_pages
