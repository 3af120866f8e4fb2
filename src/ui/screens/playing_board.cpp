// What the playing screen draws of the board: the frame with its grid, the pieces in the one
// stacking order, the header with progress, time and zoom, the rotate hint and the effects of
// a solve (glow, white flash, the finished picture fading in).
#include <algorithm>
#include <cmath>
#include <string>

#include "core/edges.h"
#include "i18n/i18n.h"
#include "ui/cutouts.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/palette.h"
#include "ui/rest.h"
#include "ui/screens/playing_screen.h"
#include "ui/setting_colors.h"
#include "ui/widgets.h"

namespace ui::playing {
namespace {

// A copy that lands pixel for pixel on the window (zoom 1, turned by 0 or 180 degrees) samples
// the nearest texel: the very same pixels as a filtered copy, at a fraction of the cost on a
// software rasteriser; any other copy is filtered.
void setFilter(SDL_Texture* tex, bool pixelExact) {
  SDL_SetTextureScaleMode(tex, pixelExact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

}  // namespace

// ---- Board frame ------------------------------------------------------------------------------

void paintBoard(cairo_t* cr, void* user) {
  const BoardFrameData& d = *static_cast<const BoardFrameData*>(user);
  const Rect r{2, 2, d.W - 4, d.H - 4};
  // The window's background under everything: the texture is opaque and copied unblended.
  fillRect(cr, Rect{0, 0, d.W, d.H}, d.background, 1.0);
  fillRoundedRect(cr, r, 6, d.accent, 0.04);
  strokeRoundedRect(cr, r, 6, 1, d.accent, 0.35);
  if (d.drawGrid) {
    for (int c = 1; c < d.cols; ++c) {
      const double x = r.x + c * d.cellW;
      drawLine(cr, x, r.y, x, r.y + r.h, 1, d.gridColor, d.gridAlpha);
    }
    for (int k = 1; k < d.rows; ++k) {
      const double y = r.y + k * d.cellH;
      drawLine(cr, r.x, y, r.x + r.w, y, 1, d.gridColor, d.gridAlpha);
    }
  }
  // Corner brackets, one path stroked once.
  const double a = 22, x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0 + a);
  cairo_line_to(cr, x0, y0);
  cairo_line_to(cr, x0 + a, y0);
  cairo_move_to(cr, x1 - a, y0);
  cairo_line_to(cr, x1, y0);
  cairo_line_to(cr, x1, y0 + a);
  cairo_move_to(cr, x0, y1 - a);
  cairo_line_to(cr, x0, y1);
  cairo_line_to(cr, x0 + a, y1);
  cairo_move_to(cr, x1 - a, y1);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x1, y1 - a);
  setColor(cr, d.accent, 1.0);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void PlayingScreen::drawBoardFrame(const store::Settings& s) {
  const SettingColors c = settingColors(s);
  BoardFrameData d;
  d.W = puzzle.boardW + 4;
  d.H = puzzle.boardH + 4;
  d.rows = puzzle.rows;
  d.cols = puzzle.cols;
  d.cellW = puzzle.cellW;
  d.cellH = puzzle.cellH;
  d.accent = c.frame;
  d.drawGrid = c.gridShown;
  d.gridColor = c.grid;
  d.gridAlpha = c.gridAlpha;
  const int pxW = gpuPixels(d.W);
  const int pxH = gpuPixels(d.H);
  d.background = c.background;
  // The background it is painted on belongs to the picture, and so to the key.
  const std::string key =
      boardTextureKey(puzzle, c.frame, c.grid, c.gridShown, pxW, pxH, c.gridAlpha) + "_on" +
      std::to_string(d.background);
  SDL_Texture* tex = gpuTexture(key, pxW, pxH, paintBoard, &d);
  if (!tex) return;
  // Opaque: nothing lies beneath it but the window's background, which it holds already.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  const double zoom = view.zoom, panX = view.panX, panY = view.panY;
  setFilter(tex, zoom == 1);
  gpuBlit(tex, puzzle.boardX * zoom + panX - 2 * zoom, puzzle.boardY * zoom + panY - 2 * zoom,
          d.W * zoom, d.H * zoom, 1.0);
}

// ---- Pieces -----------------------------------------------------------------------------------

void PlayingScreen::drawPieces(const store::Settings& s, cairo_surface_t* picture) {
  const double zoom = view.zoom, panX = view.panX, panY = view.panY;
  const double bw = puzzle.cellW + 2 * puzzle.pad, bh = puzzle.cellH + 2 * puzzle.pad;
  const double w = bw * zoom, h = bh * zoom;
  // Bottom to top in the puzzle's own order, the one hitTest walks from the top: a press
  // always takes the piece drawn uppermost.
  for (int index : puzzle.drawOrder()) {
    const core::Piece& p = puzzle.pieces[index];
    SDL_Texture* tex = pieceTexture(imageId, puzzle, p, picture, s.hideConnectedBorder && p.placed);
    if (!tex) continue;
    setFilter(tex, zoom == 1 && p.rotation % 180 == 0);
    const double cx = (p.x + bw / 2) * zoom + panX, cy = (p.y + bh / 2) * zoom + panY;
    if (p.rotation != 0)
      gpuBlitRotated(tex, cx, cy, w, h, p.rotation, 1.0);
    else
      gpuBlit(tex, cx - w / 2, cy - h / 2, w, h, 1.0);
  }
}

// ---- Header -----------------------------------------------------------------------------------

bool PlayingScreen::drawHeader(Ctx& ctx, store::Settings& s, const core::Level& level) {
  cairo_t* cr = ctx.cr;
  if (backButton(ctx)) {
    leaveToMenu(ctx);
    return false;
  }
  const int n = puzzle.rows * puzzle.cols;
  const std::string title = puzzleTitle(&level, imageId, puzzle.rows, puzzle.cols);

  const TextStyle progress = textStyle(18, true, kLight, Align::Right);
  const std::string progressText = std::to_string(puzzle.placedCount()) + "/" + std::to_string(n);
  drawText(cr, ctx.w - 110, 18, progressText, progress);
  double pw = 0, ph = 0;
  measureText(cr, progressText, progress, &pw, &ph);
  drawText(cr, ctx.w - 20, 18, formatTime(puzzle.elapsedMs),
           textStyle(16, true, kAccent, Align::Right));

  const bool cluster = s.boardZoomMode != store::BoardZoomMode::Off;
  const double x0 = ctx.w - 110 - pw - 24 - 172;  // the zoom cluster's left edge
  if (cluster) {
    // The zoom is read again at each control: a click on one changes what the next shows.
    if (letterButton(ctx, Rect{x0, 12, 34, 30}, "\u2212", false))
      setZoom(ctx, view.zoom - kZoomStep);
    drawTextCentered(cr, x0 + 66, 27, percentLabel(view.zoom),
                     textStyle(13, true, view.zoom > kZoomedAbove ? kAccent : kMuted));
    if (letterButton(ctx, Rect{x0 + 98, 12, 34, 30}, "+", false))
      setZoom(ctx, view.zoom + kZoomStep);
    if (view.zoom > kZoomedAbove && letterButton(ctx, Rect{x0 + 138, 12, 34, 30}, "\u2731", false))
      resetView();
  }

  // The title keeps clear of the zoom cluster (or the progress) and, above all, of the back
  // button.
  const TextStyle titleStyle = textStyle(16, true, kAccent);
  double tw = 0, th = 0;
  measureText(cr, title, titleStyle, &tw, &th);
  const Rect back = backButtonRect(ctx);
  const double left = back.x + back.w + 12;
  const double right = cluster ? x0 - 12 : ctx.w - 110 - pw - 12;
  double cx = ctx.w / 2;
  if (cx + tw / 2 > right) cx = right - tw / 2;
  if (cx - tw / 2 < left) cx = left + tw / 2;
  drawTextCentered(cr, cx, 28, title, titleStyle);

  if (s.showSecondRow) {
    const double x = (ctx.w - 132) / 2;
    // Undo cannot take a piece out of a solved puzzle: the solve is already on its way.
    if (letterButton(ctx, Rect{x, 56, 40, 34}, "\u21B6", solved()) && puzzle.undo()) dirty = true;
    const bool shuffle = letterButton(ctx, Rect{x + 46, 56, 40, 34}, "", false);
    drawShuffleIcon(cr, x + 46 + 20, 73, 20, kAccent, 1.0);
    if (shuffle) dialog = kReshuffle;
    if (letterButton(ctx, Rect{x + 92, 56, 40, 34}, "\u21BB", false)) dialog = kRestart;
  }
  return true;
}

// ---- Rotate hint ------------------------------------------------------------------------------

void PlayingScreen::drawRotateHint(Ctx& ctx, const store::Settings& s) {
  if (s.rotationMode == store::RotationMode::Off) return;
  if (effects.hintStart < 0) effects.hintStart = ctx.time;
  const double e = ctx.time - effects.hintStart;
  if (e > kHintGoneAfter || puzzle.placedCount() > 0) return;
  const double a = e <= kHintFadeFrom ? 1.0 : 1.0 - (e - kHintFadeFrom);
  // Still until the fade begins, then a frame for every step of it (and one more that finds
  // it gone).
  if (e <= kHintFadeFrom)
    ctx.requestFrameAt(justAfter(effects.hintStart, kHintFadeFrom));
  else
    ctx.requestFrame();
  TextStyle t = textStyle(14, true, kDarkest);
  t.alpha = a;
  const std::string text = i18n::tr("playing.rotateHintMouse");
  double tw = 0, th = 0;
  measureText(ctx.cr, text, t, &tw, &th);
  const Rect pill{ctx.w / 2 - tw / 2 - 20, puzzle.boardY + puzzle.boardH / 2 - 22, tw + 40, 44};
  fillRoundedRect(ctx.cr, pill, 12, kAccent, 0.92 * a);
  drawTextCentered(ctx.cr, pill.x + pill.w / 2, pill.y + pill.h / 2, text, t);
}

// ---- Solve effects ----------------------------------------------------------------------------

void paintOverlay(cairo_t* cr, void* user) {
  const OverlayData& d = *static_cast<const OverlayData*>(user);
  if (!d.picture) return;
  const int iw = cairo_image_surface_get_width(d.picture);
  const int ih = cairo_image_surface_get_height(d.picture);
  if (iw < 1 || ih < 1) return;
  cairo_scale(cr, d.boardW / iw, d.boardH / ih);
  cairo_set_source_surface(cr, d.picture, 0, 0);
  cairo_paint(cr);
}

void PlayingScreen::drawSolveFade(Ctx& ctx, cairo_surface_t* picture) {
  // The fade is timed by the previous frame: this frame's time is kept for the next one.
  const double previous = effects.clock;
  effects.clock = ctx.time;
  const double solveTime = clocks.solveTime;
  if (solveTime < 0 || !picture) return;
  double t = (previous - solveTime - 0.8) / 0.8;
  if (t <= 0) return;
  t = std::min(t, 1.0);
  const int pxW = gpuPixels(puzzle.boardW);
  const int pxH = gpuPixels(puzzle.boardH);
  OverlayData d{picture, puzzle.boardW, puzzle.boardH};
  const double zoom = view.zoom, panX = view.panX, panY = view.panY;
  SDL_Texture* tex =
      gpuTexture("full_" + imageId + "_" + std::to_string(pxW), pxW, pxH, paintOverlay, &d);
  if (tex)
    gpuBlit(tex, puzzle.boardX * zoom + panX, puzzle.boardY * zoom + panY, puzzle.boardW * zoom,
            puzzle.boardH * zoom, t);
}

void PlayingScreen::drawSolveGlow(Ctx& ctx) {
  const double solveTime = clocks.solveTime;
  if (solveTime < 0) return;
  const double zoom = view.zoom, panX = view.panX, panY = view.panY;
  cairo_t* cr = ctx.cr;
  const double e = ctx.time - solveTime;
  const double a = e < 0.6 ? e / 0.6 : e < 1.0 ? 1.0 : 1.0 - (e - 1.0) / 0.4;
  if (a > 0) {
    cairo_save(cr);
    cairo_translate(cr, puzzle.boardX * zoom + panX, puzzle.boardY * zoom + panY);
    cairo_scale(cr, zoom, zoom);
    for (const core::Piece& p : puzzle.pieces) {
      cairo_save(cr);
      cairo_translate(cr, p.col * puzzle.cellW - puzzle.pad, p.row * puzzle.cellH - puzzle.pad);
      core::buildPiecePath(cr, puzzle.cellW, puzzle.cellH, puzzle.pad, p.edges);
      setColor(cr, kAccent, 0.55 * a);
      cairo_set_line_width(cr, 14 * a + 2);
      cairo_stroke_preserve(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, a);
      cairo_set_line_width(cr, 4.5 * a + 0.5);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
  if (e > 1.6 && e < kSolveEffectsEnd) {
    const double f = e < 1.75 ? 0.9 * (e - 1.6) / 0.15 : 0.9 * (1 - (e - 1.75) / 0.45);
    if (f > 0) fillRect(cr, Rect{0, 0, ctx.w, ctx.h}, 0xFFFFFF, f);
  }
}

}  // namespace ui::playing
