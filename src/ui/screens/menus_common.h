#pragma once
// What the splash, menu, level select, solved and gallery screens share: the interface's
// palette, keys and sizes (included here), and the rules they apply worked out apart from any
// drawing, so that a layout or a progress rule can be checked with plain numbers and records,
// without a window.
//
// Everything here is pure: no store, no stack, no drawing context is touched; callers pass in
// the tables and records they read. Nothing fails: empty tables give empty results.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/levels.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/keys.h"
#include "ui/metrics.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace ui {
namespace menus {

// ---- Splash and menu (splash.cpp, menu.cpp) ------------------------------------------------

// Both screens show the product title and the tagline under it, keeping kTitleRoom / 2 from
// either edge: the title, 12.24 times its size wide, is drawn at cap or smaller where that
// would not fit, and the tagline (14 compact, else 16) shrinks to w - kTitleRoom.
constexpr double kTitleRoom = 48;
double titleSize(double w, double cap);
double taglineSize(bool compact);

struct SplashLayout {
  double titleSize = 0, titleY = 0;
  double taglineSize = 0, taglineY = 0;
};
SplashLayout splashLayout(double w, double h);  // title and tagline of a w x h window

struct MenuLayout {
  double titleSize = 0, titleY = 0;  // wavy title size and centre line
  double taglineSize = 0, taglineY = 0;
  double x = 0, y = 0, bw = 0, bh = 0;  // the first button; the others follow
  double step = 0;                      // from one button's top to the next one's
  int buttons = 0;                      // 7 with Continue, 6 without
  bool footer = true;                   // the footer's two lines clear the last button
  Rect button(int i) const;             // the i-th button of the column (0 = top)
};
// Room the footer's two lines take at the window's bottom edge.
constexpr double kFooterH = 36;
MenuLayout menuLayout(double w, double h, bool withContinue);

// The saved slot can be continued: valid and of a level that exists.
bool continueOffered(const store::SavedPuzzle& slot);
// The level New Puzzle starts: the first of `levels` without any solve in `history` (any grid),
// else the first level; null only for an empty table.
const core::Level* newPuzzleLevel(const std::vector<core::Level>& levels,
                                  const std::vector<store::SolveEntry>& history);

// ---- Card grid of the level select and gallery screens (level_select.cpp) -----------------

struct CardGrid {
  int cols = 1;
  double cellW = 0, thumbH = 0, cellH = 0, rowStep = 0;
  double contentH = 0;                    // height of all rows plus the last gap
  double y0 = 0;                          // header height: the top of the viewport
  Rect viewport;                          // {0, y0, W, H - y0}
  Rect card(int i, double scroll) const;  // card i at the given scroll offset
  bool visible(const Rect& card) const;   // reaches into the viewport at least partly
};
// The grid of n cards for a W x H window under a header y0 high, each card a thumbnail above
// a caption band `band` high.
CardGrid cardGrid(double W, double H, double y0, int n, double band);

// ---- Level select (level_select.cpp) -------------------------------------------------------

constexpr double kLevelBand = 76;

// One level card, worked out once when the screen is built.
struct LevelEntry {
  const core::Level* level = nullptr;
  bool locked = false;
  bool inProgress = false;
  int inProgressDifficulty = -1;  // index in core::difficulties(), -1 when none
  std::set<int> solvedDifficulties;
  int nextDifficulty = 0;  // 0 with nothing solved, highest solved + 1, -1 after the last
};
// The unlock rule and the card states: one entry per level, in table order.
std::vector<LevelEntry> levelEntries(const std::vector<core::Level>& levels,
                                     const std::vector<store::SolveEntry>& history,
                                     const store::SavedPuzzle& slot);
// Index of the first difficulty with that grid, or -1.
int difficultyIndex(int rows, int cols);
// How chip d (0..5) of a card looks; the first matching state wins.
ChipState chipState(const LevelEntry& e, int d);
// Chip d of a card whose top-left corner is (x, y): two rows of three below the thumbnail.
Rect chipRect(const CardGrid& g, double x, double y, int d);

// ---- Gallery (gallery.cpp) ------------------------------------------------------------------

constexpr double kGalleryBand = 52;

// The cards of the gallery: the history's entries of known levels, in its order (newest first).
std::vector<store::SolveEntry> galleryEntries(const std::vector<store::SolveEntry>& history);
// "6×7  ·     01:05": grid, a dot with room for the clock icon, then the solve time.
std::string galleryInfoLine(int rows, int cols, long long elapsedMs);

// ---- Solved picture view (solved.cpp) ------------------------------------------------------

constexpr double kSolvedButtonStrip = 84;
constexpr double kZoomMin = 1, kZoomMax = 5;

// The view rectangle below a header hH high, above the Continue strip.
Rect solvedViewRect(double w, double h, double hH);
// The picture's size at zoom 1: 96 % of the view in the limiting direction.
void fitPicture(double aspect, const Rect& view, double* dispW, double* dispH);
// Pixel width of the picture texture: twice the display width for zooming, never more than
// the picture's own width.
long solvedTextureWidth(int pictureW, double scale, double dispW);
// Zooms by factor about the pointer (mx, my), the view's centre being (cx, cy): the picture
// point under the pointer stays there. The zoom stays within 1..5.
void zoomAbout(double factor, double mx, double my, double cx, double cy, double* zoom,
               double* panX, double* panY);
// How far the picture may be moved from its centred place along one axis (never below 0).
double panLimit(double disp, double zoom, double view);
// pan held within -lim..lim.
double clampPan(double pan, double lim);
// The Continue button below the picture.
Rect solvedContinueRect(double w, double h);

}  // namespace menus
}  // namespace ui
