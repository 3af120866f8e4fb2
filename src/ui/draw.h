#pragma once
// The drawing vocabulary of the vector overlay: colours, rectangles with rounded corners,
// circles, lines, a soft shadow, the bundled fonts and Pango text with shrink-to-fit.
//
// Colours are 0xRRGGBB (top byte ignored) with a separate alpha 0..1. The shapes set the cairo
// source (and, for strokes, the line width), build their path and fill or stroke it, which
// leaves the path empty; none saves or restores the cairo state, so what they set stays set.
// Text goes through one cached Pango layout: no wrapping, one line per line break, the box as
// wide as its widest line. Nothing here fails; cairo and Pango errors are ignored.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "ui/app.h"

namespace ui {

// Where drawText puts the x it is given: the text's left edge, its centre or its right edge.
// The values are those that TextStyle::align holds.
enum class Align : int { Left = 0, Centre = 1, Right = 2 };

// How a text is drawn; built by every caller with textStyle.
struct TextStyle {
  const char* family = nullptr;  // Pango family list, borrowed for the call
  double size = 0;               // font size in logical pixels (absolute, not points)
  bool bold = false;             // weight 700 instead of 400
  bool italic = false;
  uint32_t color = 0;   // 0xRRGGBB
  double alpha = 1;     // opacity 0..1
  int align = 0;        // drawText anchor: 0 left edge, 1 centre, 2 right edge; others count as 0
  double maxWidth = 0;  // wider text is drawn smaller; 0 or less: no limit
  double minScale = 0;  // the smallest factor the text may shrink to (callers pass 0.6)
};

// The family list of every text of the user interface: Latin, Greek, Cyrillic, Arabic and
// Hebrew from DejaVu, kana, Han and Hangul from the bundled CJK subset.
constexpr const char* kUiFamily = "DejaVu Sans, Quorvel Puzzle CJK";
// The one constructor of a UI text's style: kUiFamily, opaque, upright, allowed to shrink to 0.6.
// The few texts that are italic or translucent set that on the result.
TextStyle textStyle(double size, bool bold, uint32_t color, Align align = Align::Left,
                    double maxWidth = 0);

// ---- Shapes ---------------------------------------------------------------------------------

void setColor(cairo_t* cr, uint32_t rgb, double alpha);                 // the source colour
void fillRect(cairo_t* cr, const Rect& r, uint32_t rgb, double alpha);  // r filled
// Adds a closed rounded-rectangle sub-path, corner radius min(radius, half the shorter side);
// draws nothing.
void roundedRectPath(cairo_t* cr, const Rect& r, double radius);
void fillRoundedRect(cairo_t* cr, const Rect& r, double radius, uint32_t rgb, double alpha);
void strokeRoundedRect(cairo_t* cr, const Rect& r, double radius, double lineWidth, uint32_t rgb,
                       double alpha);
void fillCircle(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha);
void strokeCircle(cairo_t* cr, double cx, double cy, double r, double lineWidth, uint32_t rgb,
                  double alpha);
// One straight stroke from (x0, y0) to (x1, y1) with the current line caps.
void drawLine(cairo_t* cr, double x0, double y0, double x1, double y1, double lineWidth,
              uint32_t rgb, double alpha);
// Layered soft shadow of the current path, offset by (dx, dy); the caller's path stays current.
void softShadowFromPath(cairo_t* cr, double dx, double dy, double blur, uint32_t rgb, double alpha);

// ---- Fonts ----------------------------------------------------------------------------------

// Registers assets/fonts/DejaVuSans.ttf, DejaVuSans-Bold.ttf and QuorvelPuzzleCJK.ttf with
// fontconfig; true when all three were taken. A refused file prints one "[fonts]" line.
bool registerBundledFonts();

// ---- Text (UTF-8) ---------------------------------------------------------------------------

// Draws the text with the top of its box at y and x as its left edge, centre or right edge by
// style.align; shrinks to fit style.maxWidth. An empty text draws nothing.
void drawText(cairo_t* cr, double x, double y, const std::string& text, const TextStyle& style);
// Width and height, in whole logical pixels, of the box drawText would draw (shrink included).
void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double* outW,
                 double* outH);
// Draws the text with the centre of its box at (cx, cy); style.align plays no part.
void drawTextCentered(cairo_t* cr, double cx, double cy, const std::string& text,
                      const TextStyle& style);

}  // namespace ui
