// Piece textures cut out of the board picture, their tray thumbnails, and the board frame key.
// The GPU cache repaints only for a key it does not hold (or another pixel size), so every key
// below spells out all that its picture depends on.
#include "ui/cutouts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/edges.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/palette.h"

namespace ui {
namespace {

struct PiecePaintJob {
  const core::Puzzle* puzzle = nullptr;
  const core::Piece* piece = nullptr;
  cairo_surface_t* image = nullptr;  // the board picture, or null for the plain fill
  bool noOutline = false;
  double k = 1;   // scale applied to the piece box
  double tx = 0;  // offset, applied before the scale
  double ty = 0;
};

// Logical box size as it goes into piece keys: both sides rounded, halves away from 0.
std::string sizeKey(double w, double h) {
  return std::to_string(static_cast<int>(std::lround(w))) + "x" +
         std::to_string(static_cast<int>(std::lround(h)));
}

// The shortest decimal that reads back as exactly this double, locale-independent: two keys
// are equal only when the numbers are.
std::string exactDecimal(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string gridKey(const core::Puzzle& puzzle) {
  return std::to_string(puzzle.rows) + "x" + std::to_string(puzzle.cols);
}

double boxW(const core::Puzzle& p) { return p.cellW + 2 * p.pad; }
double boxH(const core::Puzzle& p) { return p.cellH + 2 * p.pad; }

void paintPiece(cairo_t* cr, void* user) {
  const PiecePaintJob& job = *static_cast<const PiecePaintJob*>(user);
  const core::Puzzle& pz = *job.puzzle;
  const core::Piece& pc = *job.piece;
  cairo_save(cr);
  cairo_translate(cr, job.tx, job.ty);
  cairo_scale(cr, job.k, job.k);
  core::buildPiecePath(cr, pz.cellW, pz.cellH, pz.pad, pc.edges);
  if (job.image) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The board's top-left corner goes where this piece's cell starts, so the tabs show the
    // neighbouring cells' edges.
    cairo_translate(cr, pz.pad - pc.col * pz.cellW, pz.pad - pc.row * pz.cellH);
    const int iw = cairo_image_surface_get_width(job.image);
    const int ih = cairo_image_surface_get_height(job.image);
    // Stretched over the whole board: the picture may be a pixel off the board's aspect.
    if (iw >= 1 && ih >= 1) cairo_scale(cr, pz.boardW / iw, pz.boardH / ih);
    cairo_set_source_surface(cr, job.image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);  // the outline path survives the restore
  } else {
    setColor(cr, kAccent, 0.4);
    cairo_fill_preserve(cr);
  }
  if (!job.noOutline) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

}  // namespace

std::string pieceTextureKey(const std::string& prefix, const core::Puzzle& puzzle,
                            const core::Piece& piece, bool noOutline) {
  return "pc_" + prefix + "_" + piece.id + "_" + gridKey(puzzle) + "_" +
         sizeKey(boxW(puzzle), boxH(puzzle)) + (noOutline ? "_n" : "_b");
}

SDL_Texture* pieceTexture(const std::string& prefix, const core::Puzzle& puzzle,
                          const core::Piece& piece, cairo_surface_t* image, bool noOutline) {
  PiecePaintJob job;
  job.puzzle = &puzzle;
  job.piece = &piece;
  job.image = image;
  job.noOutline = noOutline;
  return gpuTexture(pieceTextureKey(prefix, puzzle, piece, noOutline), gpuPixels(boxW(puzzle)),
                    gpuPixels(boxH(puzzle)), paintPiece, &job);
}

SDL_Texture* pieceThumbTexture(const std::string& prefix, const core::Puzzle& puzzle,
                               const core::Piece& piece, cairo_surface_t* image, int size,
                               bool square, double* outW, double* outH) {
  if (size < 1) return nullptr;
  const double w = boxW(puzzle);
  const double h = boxH(puzzle);
  const double m = std::max(w, h);
  const double k = m > 0 ? size / m : 1;
  const double bw = square ? size : k * w;
  const double bh = square ? size : k * h;
  PiecePaintJob job;
  job.puzzle = &puzzle;
  job.piece = &piece;
  job.image = image;
  job.noOutline = false;  // tray thumbnails always carry the edge
  job.k = k;
  job.tx = (bw - k * w) / 2;
  job.ty = (bh - k * h) / 2;
  if (outW) *outW = bw;
  if (outH) *outH = bh;
  const std::string key = "th_" + prefix + "_" + piece.id + "_" + gridKey(puzzle) + "_" +
                          std::to_string(size) + (square ? "_q" : "_f") + "_" + sizeKey(w, h);
  return gpuTexture(key, gpuPixels(bw), gpuPixels(bh), paintPiece, &job);
}

std::string boardTextureKey(const core::Puzzle& puzzle, uint32_t colorA, uint32_t colorB, bool grid,
                            int w, int h, double gridAlpha) {
  // The grid alpha is part of the picture: a set grid colour equal to the frame colour is drawn
  // at another alpha than the default grid, and must not share its texture. The logical board
  // size fixes where the lines fall inside the pixel size.
  return "board_" + std::to_string(w) + "x" + std::to_string(h) + "_" + gridKey(puzzle) + "_" +
         std::to_string(colorA) + "_" + std::to_string(colorB) + (grid ? "g" : "n") + "_a" +
         exactDecimal(gridAlpha) + "_" + exactDecimal(puzzle.boardW) + "x" +
         exactDecimal(puzzle.boardH);
}

}  // namespace ui
