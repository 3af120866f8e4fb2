#pragma once
// The frame context and the screen stack.
//
// The UI is immediate-mode: every frame the live screen draws itself and asks the frame context
// (ui::Ctx) whether its rectangles were hovered or clicked. The entry point refills its one Ctx
// each frame and calls ui::Game::instance().update(ctx); screens navigate with the stack
// operations, which only change the stack and its version, so a navigation takes effect at the
// start of the next frame (the new top screen is built before the old one is deleted).
//
// Modal overlays and scroll views share one mechanism here, used by every widget:
// - locked: while true, hover() and takeClick() are false, so controls are drawn but inert
//   (they neither act, nor take the click, nor sound). A screen sets it while it draws the
//   page beneath an open overlay and clears it before it draws the overlay.
// - pushClickClip/popClickClip: a stack of visible regions (a scroll view pushes its view);
//   hover() and takeClick() are also false while the pointer is outside the innermost one, so
//   a control scrolled out of view never takes a click.
// - interactive(): !locked and the pointer inside the innermost clip (true without a clip).
//   Sliders and scroll areas check it before they read mouseDown or the wheel.
// The start of each frame (beginFrame) clears locked and empties the clip stack.
//
// Resting: the loop draws a frame only when something can have changed (ui/rest.h): after
// input, while a mouse button is held, after a navigation, and when the live screen asks for
// one. A screen opts in: in every update it calls allowRest() and then announces each moment at
// which its picture will change, from an animation or a coasting fling (requestFrame: the next
// frame at once) to a deadline (requestFrameAt: the next second of a clock, an autosave); the
// widgets announce their own (a fling asks while it coasts). A screen that never calls
// allowRest() is drawn every frame, as one that animates all the time; so a screen that cannot
// name its deadlines never freezes. The screen stack asks for one more frame after a frame that
// built a new screen or moved the stack. Requests last one frame: beginFrame clears them, and
// the loop reads nextFrameAt() after the update.
// Rules that count time read ctx.time, never a sum of dt: dt is capped at 0.1 s, so after a
// rest it no longer tells how much time went by.
//
// Nothing here fails; only the main thread touches these types.
#include <cairo.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// A rectangle in logical pixels. (px, py) is inside when x <= px < x + w and y <= py < y + h;
// a rectangle with w <= 0 or h <= 0 holds no point.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  // The point lies inside: left and top edges included, right and bottom ones not; a rectangle
  // without width or height holds no point.
  bool contains(double px, double py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
};

// The input of one frame, cleared at the start of the frame and filled by the entry point.
// Reading a flag does not consume it; the left click is consumed through Ctx::takeClick.
struct Input {
  double mouseX = 0, mouseY = 0;      // pointer in logical pixels (window coordinates)
  bool mouseDown = false;             // left button held
  bool pressed = false;               // a left-button press arrived this frame
  bool clicked = false;               // a left-button release arrived this frame: the click
  double releaseX = 0, releaseY = 0;  // where that release happened (the pointer may have moved
                                      // on before the frame polled it); only with clicked
  bool doubleClicked = false;         // that release came < 0.3 s after the previous one
  bool rightClicked = false;          // a right-button press arrived this frame
  bool middleDown = false;            // middle button held
  double wheel = 0;                   // sum of this frame's vertical wheel steps
  double dx = 0, dy = 0;              // pointer movement since the previous frame
  std::vector<int> keys;              // SDL key codes of this frame's presses, repeats included
                                      // (not Escape's); F11 and Ctrl+Q never appear
  bool ctrl = false;                  // a Ctrl key held
  bool shift = false;                 // a Shift key held
  bool spaceHeld = false;  // the Space key held (polled, so also in frames without a key event)

  bool hasKey(int code) const;  // code occurs in keys
};

// The context of one frame, one object for the whole run, owned by the entry point.
struct Ctx {
  cairo_t* cr = nullptr;  // the overlay, scaled to logical pixels; valid during the update only
  double w = 0, h = 0;    // logical window size
  double time = 0;        // seconds since the frame loop started
  double dt = 0;          // seconds since the previous drawn frame, at most 0.1
  Input in;
  bool quit = false;        // set by a screen to end the program; nobody clears it
  bool clickTaken = false;  // the frame's left click has been consumed
  // The one drag-scroll gesture and fling of the program, shared by all scroll areas;
  // read and written by ui::applyScroll, cleared whenever a new screen is built.
  bool scrollDragging = false;
  double scrollDragDist = 0;
  double scrollVelocity = 0;
  double* scrollTarget = nullptr;  // identity of the driven offset; never read through
  // The slider that took the press keeps the pointer until the release: its rectangle, by which
  // it knows itself (compared, never drawn); empty while no slider holds it. ui::slider's.
  Rect heldSlider;
  // Modal overlays: while set, hover() and takeClick() are false (controls drawn but inert).
  bool locked = false;

  // The frame's click for the first caller whose rectangle holds it (and the pointer is
  // interactive): sets clickTaken and returns true; false for every later caller.
  bool takeClick(const Rect& r);
  // in.rightClicked and the pointer inside r (and interactive); consumes nothing.
  bool takeRightClick(const Rect& r);
  // The pointer is inside r and interactive; buttons and clickTaken play no part.
  bool hover(const Rect& r) const;
  // !locked and the pointer inside the innermost click clip (true when there is none).
  bool interactive() const;
  void pushClickClip(const Rect& r);  // r becomes the innermost visible region
  void popClickClip();                // drops the innermost region; nothing when none is left
  // Resting (see the top of this file). allowRest: this screen names every moment at which
  // its picture changes, so without input and requests the loop may wait. requestFrame: the
  // next frame at once. requestFrameAt(t): a frame at ctx.time t (a t at or before ctx.time is
  // at once); the earliest request of the frame counts. nextFrameAt: when the next frame is due
  // without input: ctx.time when resting was not allowed, else the earliest request
  // (infinity: none).
  void allowRest() { restAllowed = true; }
  void requestFrame() { requestFrameAt(time); }
  void requestFrameAt(double t);
  double nextFrameAt() const { return restAllowed ? wakeAt : time; }

  // Start of a frame: clears clickTaken and locked, empties the click-clip stack and forgets
  // the last frame's resting and requests. Input, quit, the scroll members and heldSlider are
  // left to the caller.
  void beginFrame();
  // Ends the drag-scroll gesture, the fling and a slider's hold of the pointer: a new screen
  // starts without any of them (a fling must not carry into it).
  void endGestures();

  std::vector<Rect> clickClips;  // visible regions, innermost last (use push/pop)
  bool restAllowed = false;      // allowRest() was called in this frame
  double wakeAt = std::numeric_limits<double>::infinity();  // earliest request of this frame
};

// The nine screens; GameState::screen holds one as a plain int.
enum ScreenId : int {
  Splash = 0,
  Menu = 1,
  LevelSelect = 2,
  Playing = 3,
  Solved = 4,
  Gallery = 5,
  Settings = 6,
  About = 7,
  Licenses = 8,
};

// One entry of the navigation stack; a default entry is {Splash, "", 0, 0, 0}.
struct GameState {
  int screen = Splash;
  std::string imageId;  // the level id for Playing and Solved, otherwise empty
  int rows = 0;
  int cols = 0;
  long long elapsedMs = 0;  // the solve time the Solved screen shows
};

// A screen: draws itself and handles its input once per frame.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void update(Ctx& ctx) = 0;
};

// The factories, the only way to build a screen; each returns a new screen the caller owns.
std::unique_ptr<Screen> makeSplashScreen();
std::unique_ptr<Screen> makeMenuScreen();
std::unique_ptr<Screen> makeLevelSelectScreen();
std::unique_ptr<Screen> makePlayingScreen(const std::string& imageId, int rows, int cols);
// Decodes now the picture a playing screen of this level would cut its pieces from in a
// window of ctx's size and the current settings, so that its first frame finds it ready.
// Nothing when that picture is already held, or for an unknown level.
void preparePlayingPicture(const Ctx& ctx, const std::string& imageId);
std::unique_ptr<Screen> makeSolvedScreen(const std::string& imageId, int rows, int cols,
                                         long long elapsedMs);
std::unique_ptr<Screen> makeGalleryScreen();
std::unique_ptr<Screen> makeSettingsScreen();
std::unique_ptr<Screen> makeAboutScreen();
std::unique_ptr<Screen> makeLicensesScreen();

// The factory the stack calls for each screen id; a default record holds the ones above.
struct ScreenFactories {
  decltype(&makeSplashScreen) splash = &makeSplashScreen;
  decltype(&makeMenuScreen) menu = &makeMenuScreen;
  decltype(&makeLevelSelectScreen) levelSelect = &makeLevelSelectScreen;
  decltype(&makePlayingScreen) playing = &makePlayingScreen;
  decltype(&makeSolvedScreen) solved = &makeSolvedScreen;
  decltype(&makeGalleryScreen) gallery = &makeGalleryScreen;
  decltype(&makeSettingsScreen) settings = &makeSettingsScreen;
  decltype(&makeAboutScreen) about = &makeAboutScreen;
  decltype(&makeLicensesScreen) licenses = &makeLicensesScreen;
};

// The navigation stack: one instance, never empty, owning the one live screen.
class Game {
 public:
  // The one instance, created on the first call. The entry point calls clear() before the
  // GPU layer and the store shut down, so no screen outlives them.
  static Game& instance();

  void push(const GameState& s);     // appends s; version + 1
  void pop();                        // drops the top unless it is the only entry; version + 1
  void replace(const GameState& s);  // the top entry becomes s; version + 1
  void resetTo(const GameState& s);  // the stack becomes {s}; version + 1
  // Builds the top entry's screen when none exists or the version moved since it was built;
  // the new screen exists before the old one is deleted. Ids outside 0..8 build nothing.
  // True when a new screen was built.
  bool ensureScreen();
  // ensureScreen (ending ctx's gestures when it built a new screen), then the live screen's
  // update (if any). Asks ctx for the next frame at once when it built a new screen (its first
  // frame may measure what its second one draws) or when the stack moved during the update.
  void update(Ctx& ctx);
  // Deletes the live screen now (a playing screen writes its unsaved moves from its
  // destructor). The stack and versions stay, so a later update builds the top entry anew.
  void clear();

  const std::vector<GameState>& entries() const { return stack; }
  const GameState& top() const { return stack.back(); }
  Screen* screen() const { return current.get(); }

  // TESTS ONLY: this stack builds its screens with `f` from now on instead of the program's
  // factories, so a test sees which factory was called with which arguments. The program
  // never calls it.
  void setFactoriesForTesting(const ScreenFactories& f) { factories = f; }

  std::vector<GameState> stack{GameState{}};
  std::unique_ptr<Screen> current;
  uint32_t builtVersion = 0xFFFFFFFFu;
  uint32_t version = 0;  // public: the settings page raises it after a change of language

 private:
  ScreenFactories factories;
};

}  // namespace ui
