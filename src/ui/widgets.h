#pragma once
// Immediate-mode widgets of every screen. A widget is a function called in each frame in which
// it is shown: it draws into ctx.cr, then asks ctx.takeClick with its rectangle and reports what
// happened in this frame. Widgets keep no state; screens pass values in again every frame.
//
// Clicks: a click reported by a widget has already played the Click effect. Sliders, scrolling
// and keys are silent. A control reacts only where it is visible and only while the page is live:
// everything goes through ctx.hover / ctx.takeClick / ctx.interactive(), so while ctx.locked is
// set (an overlay is open) or the pointer is outside the innermost click clip (a scroll area's
// view), controls are drawn but inert.
//
// Nothing here fails: bad values are drawn clamped or ignored.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace core {
struct Level;
}

namespace ui {

struct Ctx;
struct Rect;

// The look of a difficulty chip; any other value looks like Normal.
enum class ChipState : int { Normal = 0, Solved = 1, Next = 2, Current = 3 };

// ---- Buttons, chips and controls -----------------------------------------------------------

// The click contract, for a control a screen draws itself: takes the frame's click for r and,
// when it was this control's, plays the Click effect. Every clickable widget below reports so.
bool reportClick(Ctx& ctx, const Rect& r);

// Large rounded button of the splash and menu screens; true on the frame's click.
bool menuButton(Ctx& ctx, const Rect& r, const std::string& label, bool primary);
// Where the back button sits: {12, 12, 130, 34} in a compact window, else {16, 16, 130, 34}.
Rect backButtonRect(const Ctx& ctx);
// Difficulty chip of the level list, drawn in the look of its state; true on the frame's click.
bool difficultyChip(Ctx& ctx, const Rect& r, const std::string& label, ChipState state);
// The "LVL n" badge in the top-left corner of a level card whose corner is (x, y); no input.
void levelBadge(cairo_t* cr, double x, double y, int number);
// Glyph button of the playing header; a disabled one is veiled and never reports a click.
bool letterButton(Ctx& ctx, const Rect& r, const std::string& label, bool disabled);
// Plain button of the settings and about pages; a label may hold one line break.
bool plainButton(Ctx& ctx, const Rect& r, const std::string& label, bool selected);
// Horizontal slider: the value under the held pointer (0..1) while it is dragged, else value
// unchanged (not clamped). Silent. The slider that takes the press keeps the pointer until the
// release (Ctx::heldSlider): it follows the pointer wherever it goes, no other slider moves,
// the press starts no scroll drag, and the release is no click for what is drawn after it.
double slider(Ctx& ctx, const Rect& r, double value);
// A label with a switch at its right end; the whole row is the click target. Returns the new state.
bool toggleRow(Ctx& ctx, const Rect& r, const std::string& label, bool on);
// Colour swatch; true on the frame's click.
bool colorSwatch(Ctx& ctx, const Rect& r, uint32_t rgb, bool selected);

// ---- Icons (centred on cx, cy within about size x size; no input) ---------------------------

void drawShuffleIcon(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha);
// Where a triangle icon points.
enum Direction : int32_t { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };
// dir: a Direction; any other value points left.
void drawTriangleIcon(cairo_t* cr, double cx, double cy, double size, int dir, uint32_t rgb,
                      double alpha);
void drawLockIcon(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha);
void drawClockIcon(cairo_t* cr, double cx, double cy, double size, uint32_t rgb, double alpha);

// ---- Dialog ---------------------------------------------------------------------------------

// The look of every modal overlay: the black veil (alpha 0.7) over the whole window and a card
// w x h centred on it (radius 18, panel fill, border). Returns the card; takes no input.
Rect modalCard(Ctx& ctx, double w, double h);

// Modal confirmation over a black veil: 1 confirmed (its button or Return), -1 cancelled (its
// button, a click beside the panel, Escape), 0 still open. Call it as the last drawing of the
// frame while the caller's own "open" flag is set; clear the flag on any result other than 0.
// It consumes the frame's click in every frame it is shown. Draw the page beneath with
// ctx.locked set (see InertScope) so that nothing under the veil reacts.
int confirmDialog(Ctx& ctx, const std::string& title, const std::string& message,
                  const std::string& confirmLabel, const std::string& cancelLabel);

// Keeps the controls drawn in its lifetime inert when `inert` is true (sets ctx.locked and puts
// back the previous value at the end). Typical use by a screen with an overlay:
//   { InertScope page(ctx, dialogOpen); drawPage(ctx); }
//   if (dialogOpen && confirmDialog(ctx, ...) != 0) dialogOpen = false;
class InertScope {
 public:
  InertScope(Ctx& ctx, bool inert);
  ~InertScope();
  InertScope(const InertScope&) = delete;
  InertScope& operator=(const InertScope&) = delete;

 private:
  Ctx& ctx_;
  bool previous_;
};

// ---- Scrolling ------------------------------------------------------------------------------

// Updates *scroll for this frame from wheel, drag and fling, clamped to 0..max(contentH - area.h,
// 0). Call before the area's content is drawn, once per frame, for at most one area per frame: all
// areas share the one gesture kept in ctx. Does not scroll while the page is inert, nor while a
// slider holds the pointer.
void applyScroll(Ctx& ctx, const Rect& area, double contentH, double* scroll);
// The thin scroll bar thumb at the area's right edge; nothing when the content fits. No input.
void scrollbar(Ctx& ctx, const Rect& area, double contentH, double scroll);
// Where a scroll bar's thumb lies along a view viewLen long that shows contentLen, scrolled to
// `fraction` (0..1) of its range: the track runs 4 in from both ends of the view, the thumb is
// the view's share of it (at least 30), and pos is its distance from the track's start.
struct ScrollThumb {
  double pos, length;
};
ScrollThumb scrollThumb(double viewLen, double contentLen, double fraction);
// Fills a thumb's rectangle (4 thick) in the look of every scroll bar.
void drawScrollThumb(cairo_t* cr, const Rect& thumb);
// Clips drawing (cairo and the GPU layer) and clicks to a scroll area's view while its content is
// drawn, so a control scrolled out of the view can neither be seen nor clicked. Pair every
// beginScrollView with one endScrollView (which clears the GPU clip and restores the cairo state).
void beginScrollView(Ctx& ctx, const Rect& view);
void endScrollView(Ctx& ctx);

// ---- Header, footer, title ------------------------------------------------------------------

// "‹ Back" at backButtonRect; true on the frame's click.
bool backButton(Ctx& ctx);
// Back button and centred title; stores the back button's result in *backClicked when given.
// Returns the header height: 52 in a compact window, else 60.
double screenHeader(Ctx& ctx, const std::string& title, bool* backClicked);
// Rights notice and versionLabel(), two centred lines just above y (callers pass ctx.h).
void footer(Ctx& ctx, double y);
// "v1.1.0 Build 1000": the version as the footer and the about page show it.
std::string versionLabel();
// The bobbing, swaying product title centred on (cx, cy); returns its total advance width.
// It moves all the time, so it asks for every frame (Ctx::requestFrame).
double wavyTitle(Ctx& ctx, double cx, double cy, const std::string& text, double size);

// ---- Text formats ---------------------------------------------------------------------------

// "mm:ss" below an hour, "h:mm:ss" from an hour on; never rounded up (59999 ms is 00:59).
std::string formatTime(long long ms);
// "dd.mm.yyyy hh:mm" of a time in ms since the Unix epoch, in the local time zone.
std::string formatDateTime(long long ms);
// A puzzle's grid, rows first: "5×6".
std::string gridLabel(int rows, int cols);
// "Level 7  ·  6×7": the title of a puzzle of level at rows x cols; for a null level (levelId
// names none) the id stands in place of "Level 7".
std::string puzzleTitle(const core::Level* level, const std::string& levelId, int rows, int cols);
// "35%" for 0.35: lround(value x 100) and a percent sign, halves going upward.
std::string percentLabel(double value);

}  // namespace ui
