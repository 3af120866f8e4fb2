#pragma once
// The playing screen's own record and its helpers, shared by the screen's source files and its
// tests; the rest of the program reaches the screen only through ui::makePlayingScreen.
//
// One frame is PlayingScreen::update(ctx): everything it reads about the outside world comes
// from ctx (window size, input, ctx.time) and from the store, so a test drives the screen with
// hand-built frames and a clock of its own, without a window.
//
// Nothing here fails: a missing level sends the player back to the menu, a missing texture or
// picture is skipped for the frame, and a save the store could not write is tried again.
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/levels.h"
#include "core/puzzle.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/keys.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace ui::playing {

// ---- Numbers of the screen --------------------------------------------------------------------

constexpr double kHeaderH = 56;        // header without its second row
constexpr double kHeaderH2 = 96;       // header with the undo, reshuffle and restart row
constexpr double kTrayDepth = 112;     // thickness of a tray strip (also given to the layout)
constexpr double kStripMargin = 8;     // strip distance from the window edges
constexpr double kTrayCell = 96;       // thumbnail box
constexpr double kTrayPitch = 104;     // cell plus gap
constexpr double kTrayInset = 4;       // before the first cell on the strip's long side
constexpr double kDragStartPx = 4;     // screen pixels from the grab point before a drag starts
constexpr double kTrayGesturePx = 12;  // pointer travel that decides a tray press
constexpr double kMinZoom = 1, kMaxZoom = 4, kZoomStep = 0.25, kWheelZoom = 1.15;
constexpr double kZoomedAbove = 1.001;     // at or below this the view counts as unzoomed
constexpr double kPanKeep = 80;            // board pixels kept inside the window by the pan clamp
constexpr double kAutosaveInterval = 0.4;  // seconds between two autosaves at most
constexpr double kSolvedHandOver = 2.5;    // seconds from the solve to the solved screen
constexpr double kSolveEffectsEnd = 2.2;   // the glow, the picture fade and the flash are over
constexpr double kHintFadeFrom = 5, kHintGoneAfter = 6;  // seconds the rotate hint shows, fades

// ---- Pure helpers -----------------------------------------------------------------------------

double headerHeight(bool showSecondRow);  // 96 with the second row, else 56
// The picture a laid-out puzzle's pieces are cut from: its level at the board's pixel size.
// Piece textures are made at the UI scale whatever the zoom, so a finer picture while zoomed
// would show nowhere, and another size would decode the whole file again at every wheel step.
cairo_surface_t* boardPicture(const core::Puzzle& puzzle);

// Tray strip `index` (0 or 1) of an expanded strip in a w x h window under a header of height
// headerH: under the header and at the bottom in portrait, left and right in landscape.
Rect stripRect(int index, bool portrait, double w, double h, double headerH);
// The collapse handle of strip `index`, expanded or collapsed.
Rect handleRect(int index, bool collapsed, bool portrait, double w, double h, double headerH);
// Where that handle's triangle points.
Direction handleDirection(int index, bool collapsed, bool portrait);

// Play time: adds the frame step of `seconds` to the running count and returns the whole
// milliseconds to add now; the fraction stays in *carryMs for the next frame, so the count
// follows the clock at any frame rate.
int64_t playTimeStep(double seconds, double* carryMs);
// When the header's clock shows its next second: the frame time at which the play time, now
// elapsedMs with carryMs of a millisecond not yet counted, reaches the next whole second.
double nextClockSecond(double now, int64_t elapsedMs, double carryMs);

// "MERVATIL_DEMO" read as a whole percentage: unreadable or absent gives 0, above 99 gives 100.
int demoPercent(const char* value);

// ---- The screen -------------------------------------------------------------------------------

// The data the board frame texture is painted from (see paintBoard).
struct BoardFrameData {
  double W = 0, H = 0;  // the board plus 2 px on every side
  int32_t rows = 0, cols = 0;
  double cellW = 0, cellH = 0;
  uint32_t accent = kAccent;
  bool drawGrid = true;
  uint32_t gridColor = kAccent;
  double gridAlpha = 0.09;
  uint32_t background = kDarkest;  // the window colour the frame is painted on
};

// The data the full picture of the solve is painted from (see paintOverlay).
struct OverlayData {
  cairo_surface_t* picture = nullptr;  // borrowed board picture
  double boardW = 0, boardH = 0;
};

void paintBoard(cairo_t* cr, void* user);    // PaintFn of the board frame texture
void paintOverlay(cairo_t* cr, void* user);  // PaintFn of the finished picture

// The confirmation open over the screen.
enum Dialog : int32_t { kNoDialog = 0, kReshuffle = 1, kRestart = 2 };

// The screen's functions are grouped by the file of their job, and so is its record: each
// group of fields is written only by the file named with it, the others going through that
// file's functions. Everything is public so that the tests can read and set it.
class PlayingScreen : public Screen {
 public:
  PlayingScreen(const std::string& imageId, int rows, int cols);
  ~PlayingScreen() override;       // writes unsaved moves of an unsolved puzzle
  void update(Ctx& ctx) override;  // one frame, in the order of playing.cpp
  bool solved() const;             // every piece placed (a grid of at least one piece)

  // --- the life of the game (playing_save.cpp) ---
  void firstFrame(Ctx& ctx, store::Settings& s);  // demo, restore, rotations, tray
  bool stepPlayTime(Ctx& ctx);  // solved test and play time; true when the board takes input
  void runDialog(Ctx& ctx, store::Settings& s);  // the open confirmation and its answer
  bool followSolve(Ctx& ctx);   // solve start, its frames, the hand-over; false once handed over
  void autosave(Ctx& ctx);      // unsaved moves at most every kAutosaveInterval
  void startSolve(double now);  // success sound, the solve recorded, the save cleared
  bool save(bool landscape);    // snapshot to the store; false (and still dirty) when not written
  void leaveToMenu(Ctx& ctx);   // saves unsaved moves, then back to the menu

  // --- board input and the view (playing_input.cpp) ---
  void handleInput(Ctx& ctx, store::Settings& s);  // zoom, pan, keys, rotation, pick, drag, drop
  void setZoom(Ctx& ctx, double z);  // a zoom button or key: clamped, recentred when changed
  void resetView();                  // the header's reset: zoom 1, no pan, no coasting
  void clampPan(Ctx& ctx);           // keeps kPanKeep of the board inside the window
  void startDrag(core::Piece& p, double grabX, double grabY);  // p follows the pointer from here
  void letGo();  // nothing held any more; the piece stays where it is
  double boardX(double sx) const { return (sx - view.panX) / view.zoom; }  // screen to board point
  double boardY(double sy) const { return (sy - view.panY) / view.zoom; }

  // --- tray strips (playing_tray.cpp) ---
  void placeStrips(const Ctx& ctx, const store::Settings& s);  // the strips of this window
  bool pressHandle(Ctx& ctx, const store::Settings& s);        // a press on a collapse handle
  void trayGesture(Ctx& ctx, store::Settings& s);              // a press recorded on a strip
  void endStripPress();                     // forgets a press recorded on a strip
  bool overTray(double x, double y) const;  // inside an expanded strip of this frame
  void drawStrips(Ctx& ctx, store::Settings& s, cairo_surface_t* picture);  // and their input
  void drawHandles(Ctx& ctx, const store::Settings& s);                     // the collapse handles

  // --- drawing (playing_board.cpp) ---
  void drawBoardFrame(const store::Settings& s);  // frame and grid, one cached texture
  void drawPieces(const store::Settings& s, cairo_surface_t* picture);  // in stacking order
  // The header's rows with progress, time, zoom and the game's buttons; false: back was pressed.
  bool drawHeader(Ctx& ctx, store::Settings& s, const core::Level& level);
  void drawRotateHint(Ctx& ctx, const store::Settings& s);  // until 6 s or a placed piece
  void drawSolveFade(Ctx& ctx, cairo_surface_t* picture);   // the finished picture fading in
  void drawSolveGlow(Ctx& ctx);                             // the outline glow, then the flash

  // --- the game itself: read everywhere, changed by the moves of every file ---
  core::Puzzle puzzle;
  std::string imageId;
  bool started = false;        // the first frame has run
  bool dirty = false;          // moves since the last save
  bool savedLandscape = true;  // orientation of the last save; the destructor's save reuses it
  Dialog dialog = kNoDialog;   // opened by the header, answered in runDialog
  bool solvedAtStart = false;  // the puzzle was solved when this frame began
  bool leaving = false;        // a navigation was asked for: nothing more happens here

  // --- the board view: written by playing_input.cpp, read by the drawing ---
  struct View {
    double zoom = 1;            // 1 to 4; screen = board * zoom + pan
    double panX = 0, panY = 0;  // px
    double velX = 0, velY = 0;  // px/s, the pan's coasting speed
  };
  View view;

  // --- the left button's hold and the pan gestures: written by playing_input.cpp ---
  struct Drag {
    core::Piece* held = nullptr;  // pressed or dragged by the left button
    bool dragging = false;        // the held piece follows the pointer
    double grabX = 0, grabY = 0;  // pointer minus piece position, board units
    bool panning = false;         // a pan started by a press on empty board, until the release
    bool spaceKey = false;        // Space is held (or went down) in this frame
  };
  Drag drag;

  // --- the two tray strips and a press on one: written by playing_tray.cpp ---
  struct Strips {
    // What a press on a strip turned into: one on a thumbnail starts undecided, one on the
    // background scrolls; dragging out hands the piece to the board's drag at once.
    enum Gesture : int32_t { kUndecided = 0, kScrolling = 1, kDraggingOut = 2 };
    static constexpr int32_t kNoPress = -1;  // pressIndex while no press is recorded

    double scroll[2] = {0, 0};           // px
    double vel[2] = {0, 0};              // px/s, the scroll's coasting speed
    bool collapsed[2] = {false, false};  // folded by its handle
    Rect rect[2];                        // this frame's; empty when collapsed or not shown
    std::optional<bool> lastPortrait;    // the previous frame's orientation; none before the first
    core::Piece* pressPiece = nullptr;   // thumbnail pressed, its gesture not yet decided
    int32_t pressIndex = kNoPress;       // strip (0 or 1) in which the press started
    double pressX = 0, pressY = 0;       // pointer at that press
    Gesture gesture = kUndecided;
  };
  Strips strips;

  // --- the game's times: written by playing_save.cpp; the drawing reads solveTime ---
  struct Clocks {
    double lastTime = 0;     // frame time of the previous play-time step, s
    double timeCarryMs = 0;  // fraction of a millisecond not yet added to the play time
    double lastSave = 0;     // frame time of the last autosave, s
    double solveTime = -1;   // frame time at which the solve was seen; negative: not solved
  };
  Clocks clocks;

  // --- the times of the drawing's own effects: written by playing_board.cpp ---
  struct Effects {
    double hintStart = -1;  // first frame that could show the rotate hint; negative: not yet
    double clock = 0;       // the previous frame's time, from which the picture fade is timed
  };
  Effects effects;
};

}  // namespace ui::playing
