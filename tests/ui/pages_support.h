#pragma once
// A rig for the settings, about and licenses pages: a cairo canvas of the window's size, one
// frame context, frames with clicks, keys, wheel steps and held drags, and a clean store in
// the test's own data folder. Screens are driven either directly or through the screen stack.
// Click sounds are counted by widgets_support.cpp (through audio::playRequests).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "i18n/i18n.h"
#include "platform/paths.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/screens/pages.h"
#include "widgets_support.h"

namespace ptest_pages {

constexpr uint32_t kBackground = 0x0E1320;  // the window's default background

inline std::string dataFile(const char* name) { return paths::dataDir() + "/" + name; }
inline bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Where a test's pictures go: MERVATIL_PAGES_PNG when set, else the test's scratch folder.
inline std::string pngPath(const std::string& name) {
  if (const char* p = std::getenv("MERVATIL_PAGES_PNG")) return std::string(p) + "/" + name;
  const char* tmp = std::getenv("MERVATIL_TEST_TMP");
  return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

// Everything a page reads from outside, as a fresh run in English would find it.
inline void freshWorld() {
  setenv("MERVATIL_ASSET_DIR", MERVATIL_SOURCE_DIR, 1);
  static const bool fonts = ui::registerBundledFonts();
  (void)fonts;
  std::remove(dataFile("settings.dat").c_str());
  std::remove(dataFile("saves.dat").c_str());
  store::resetForTesting();
  store::init();
  store::settings() = store::Settings{};
  i18n::setLanguage("en");
  wtest::resetSounds();
  ui::Game::instance().clear();
  ui::Game::instance().resetTo(ui::GameState{ui::Menu, "", 0, 0, 0});
}

class Rig {
 public:
  explicit Rig(int w = 1280, int h = 800) : canvas_(w, h, kBackground), ctx_(wtest::frame(canvas_, w, h)) {}

  // Drives `screen`; without one, the screen stack (which builds its top entry as needed).
  void use(ui::Screen* screen) { screen_ = screen; }

  // One frame with the input set so far; then the one-frame flags are cleared, the pointer and
  // the held button kept.
  void frame() {
    cairo_t* cr = canvas_.cr();
    cairo_save(cr);
    cairo_reset_clip(cr);
    ui::setColor(cr, kBackground, 1.0);
    cairo_paint(cr);
    cairo_restore(cr);
    ctx_.beginFrame();
    ctx_.time += ctx_.dt;
    if (screen_) {
      screen_->update(ctx_);
    } else {
      ui::Game::instance().update(ctx_);
    }
    lastClickTaken_ = ctx_.clickTaken;
    ui::Input& in = ctx_.in;
    in.pressed = in.clicked = in.doubleClicked = in.rightClicked = false;
    in.wheel = 0;
    in.dx = in.dy = 0;
    in.keys.clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  void moveTo(double x, double y) {
    ctx_.in.dx = x - ctx_.in.mouseX;
    ctx_.in.dy = y - ctx_.in.mouseY;
    ctx_.in.mouseX = x;
    ctx_.in.mouseY = y;
  }
  // The pointer arrives in one frame, presses in the next and releases (the click) in the
  // third, at the same point.
  void click(double x, double y) {
    moveTo(x, y);
    frame();
    ctx_.in.pressed = true;
    ctx_.in.mouseDown = true;
    frame();
    ctx_.in.mouseDown = false;
    ctx_.in.clicked = true;
    frame();
  }
  void press(double x, double y) {  // arrives in one frame, presses in the next
    moveTo(x, y);
    frame();
    ctx_.in.pressed = true;
    ctx_.in.mouseDown = true;
    frame();
  }
  void dragTo(double x, double y) {  // the held pointer moved there, one frame
    moveTo(x, y);
    frame();
  }
  void release() {
    ctx_.in.mouseDown = false;
    ctx_.in.clicked = true;
    frame();
  }
  void key(int code) {
    ctx_.in.keys.push_back(code);
    frame();
  }
  void wheel(double steps) {
    ctx_.in.wheel = steps;
    frame();
  }

  ui::Ctx& ctx() { return ctx_; }
  wtest::Canvas& canvas() { return canvas_; }
  bool lastClickTaken() const { return lastClickTaken_; }
  uint32_t rgb(int x, int y) { return canvas_.rgb(x, y); }
  bool writePng(const std::string& name) { return canvas_.writePng(pngPath(name)); }

 private:
  wtest::Canvas canvas_;
  ui::Ctx ctx_;
  ui::Screen* screen_ = nullptr;
  bool lastClickTaken_ = false;
};

}  // namespace ptest_pages
