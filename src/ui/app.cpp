// The frame context's click rule and the navigation stack.
#include "ui/app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/crash.h"

namespace ui {
namespace {

std::unique_ptr<Screen> build(const ScreenFactories& f, const GameState& s) {
  switch (s.screen) {
    case Splash:
      return f.splash();
    case Menu:
      return f.menu();
    case LevelSelect:
      return f.levelSelect();
    case Playing:
      return f.playing(s.imageId, s.rows, s.cols);
    case Solved:
      return f.solved(s.imageId, s.rows, s.cols, s.elapsedMs);
    case Gallery:
      return f.gallery();
    case Settings:
      return f.settings();
    case About:
      return f.about();
    case Licenses:
      return f.licenses();
    default:
      return nullptr;
  }
}

// What the crash report names as the screen being built or shown last.
void recordCrashContext(const GameState& s) {
  char text[160];
  std::snprintf(text, sizeof text, "Bildschirm %d, Bild %s, Raster %dx%d", s.screen,
                s.imageId.empty() ? "-" : s.imageId.c_str(), s.rows, s.cols);
  platform::setCrashContext(text);
}

}  // namespace

// ---- Frame context ----------------------------------------------------------------------------

bool Input::hasKey(int code) const {
  return std::find(keys.begin(), keys.end(), code) != keys.end();
}

bool Ctx::interactive() const {
  if (locked) return false;
  return clickClips.empty() || clickClips.back().contains(in.mouseX, in.mouseY);
}

bool Ctx::hover(const Rect& r) const { return interactive() && r.contains(in.mouseX, in.mouseY); }

bool Ctx::takeClick(const Rect& r) {
  if (clickTaken || !in.clicked || !hover(r)) return false;
  clickTaken = true;
  return true;
}

bool Ctx::takeRightClick(const Rect& r) { return in.rightClicked && hover(r); }

void Ctx::pushClickClip(const Rect& r) { clickClips.push_back(r); }

void Ctx::popClickClip() {
  if (!clickClips.empty()) clickClips.pop_back();
}

void Ctx::requestFrameAt(double t) {
  // A time that is not a number stands for "at once": a frame too many harms nothing.
  if (std::isnan(t)) t = time;
  wakeAt = std::min(wakeAt, t);
}

void Ctx::beginFrame() {
  clickTaken = false;
  locked = false;
  clickClips.clear();
  restAllowed = false;
  wakeAt = std::numeric_limits<double>::infinity();
}

void Ctx::endGestures() {
  scrollDragging = false;
  scrollDragDist = 0;
  scrollVelocity = 0;
  scrollTarget = nullptr;
  heldSlider = Rect{};
}

// ---- Navigation stack ---------------------------------------------------------------------------

Game& Game::instance() {
  static Game game;
  return game;
}

void Game::push(const GameState& s) {
  stack.push_back(s);
  ++version;
}

void Game::pop() {
  if (stack.size() > 1) stack.pop_back();
  ++version;  // also with one entry: that screen is built afresh
}

void Game::replace(const GameState& s) {
  stack.back() = s;
  ++version;
}

void Game::resetTo(const GameState& s) {
  stack.assign(1, s);
  ++version;
}

bool Game::ensureScreen() {
  if (current && builtVersion == version) return false;
  builtVersion = version;
  recordCrashContext(stack.back());
  std::unique_ptr<Screen> next = build(factories, stack.back());
  if (!next) return false;  // unknown id: whatever lives stays alive
  // The new screen is made before the old one goes: a screen may rely on state the old one
  // still holds until its destructor (the playing screen's save, the board picture).
  std::swap(current, next);
  next.reset();
  return true;
}

void Game::update(Ctx& ctx) {
  // The scroll target names an offset of the old screen, and the new one may well be built at
  // the same address: without the reset a fling would go on in the new screen's list.
  const bool built = ensureScreen();
  if (built) ctx.endGestures();
  if (current) current->update(ctx);
  // A navigation takes effect in the next frame, which must come even when nothing else asks.
  if (built || version != builtVersion) ctx.requestFrame();
}

void Game::clear() {
  // Move out first: a destructor that asks the stack for the live screen finds none.
  std::unique_ptr<Screen> old = std::move(current);
  old.reset();
}

}  // namespace ui
