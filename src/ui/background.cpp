// The menu backdrop of drifting pieces. Chance comes from rand(), never seeded, so every run draws
// the same numbers in the same order: the order of the draws below is part of the look.
#include "ui/background.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/levels.h"
#include "platform/image.h"
#include "ui/app.h"
#include "ui/backdrop_motion.h"
#include "ui/draw.h"
#include "ui/gpu.h"

namespace ui {

namespace {

constexpr double kSquare = 130;          // texture square of one piece, logical pixels
constexpr double kHalfSquare = 65;       // from its corner to the piece's centre
constexpr double kCell = 93.6;           // the piece's cell inside the square
constexpr double kPad = 18.2;            // margin for the tabs: 93.6 + 2 * 18.2 = 130
constexpr double kTouch = 109.2;         // centre distance at which two pieces touch
constexpr double kTouchSq = 11924.64;    // 109.2 squared
constexpr double kLostMargin = 390;      // this far outside the window a piece comes back in
constexpr double kPictureW = 6 * kCell;  // the picture is laid out as 6 columns of cells
constexpr int kPictures = 4;
constexpr int kPictureBound = 900;  // pictures are decoded to fit 900 x 900
constexpr double kAlpha = 0.85;

// One draw from rand() as a fraction: 0..1 (rand's maximum on this platform is 2^31 - 1).
double draw01() { return std::rand() / 2147483647.0; }
int drawSide() { return std::rand() % 2 == 1 ? 1 : -1; }  // odd +1, even -1

struct State {
  std::vector<BgPiece> pieces;
  cairo_surface_t* images[kPictures] = {nullptr, nullptr, nullptr, nullptr};  // kept until exit
  double lastW = 0;
  double lastH = 0;
  int imagesTried = 0;  // pictures decoded (or found unreadable) so far, in order
};

State& st() {
  static State s;
  return s;
}

}  // namespace

int bgPieceCount(double w, double h) {
  const bool smallPortrait = std::min(w, h) < 600 && h > w;
  const double area = smallPortrait ? 160000 : 80000;
  const long cap = smallPortrait ? 40 : 80;
  const long n = std::lround(w * h / area);
  return static_cast<int>(n >= cap ? cap : std::max(n, 18L));
}

std::string bgPieceKey(int image, int row, int col, const core::PieceEdges& e) {
  return "bg_" + std::to_string(image) + "_" + std::to_string(row) + "_" + std::to_string(col) +
         "_" + std::to_string(e.top + 1) + std::to_string(e.right + 1) +
         std::to_string(e.bottom + 1) + std::to_string(e.left + 1);
}

void spawnFromEdge(BgPiece& p, double w, double h) {
  const int side = std::rand() % 4;          // 0 left, 1 right, 2 top, 3 bottom
  const double dist = 215 + draw01() * 100;  // how far outside the edge
  const double speed = 30 + draw01() * 60;   // towards the window
  if (side == 0 || side == 1) {
    p.x = side == 0 ? -dist : w + dist;
    p.y = draw01() * (h + 260) - 130;
    p.vx = side == 0 ? speed : -speed;
    p.vy = draw01() * 60 - 30;
  } else {
    p.x = draw01() * (w + 260) - 130;
    p.y = side == 2 ? -dist : h + dist;
    p.vx = draw01() * 60 - 30;
    p.vy = side == 2 ? speed : -speed;
  }
  const int sign = drawSide();
  p.spin = sign * (6 + draw01() * 24);
}

std::vector<BgPiece> makeBgPieces(int count, int pictures, double w, double h) {
  pictures = std::clamp(pictures, 1, kPictures);
  std::vector<BgPiece> out;
  out.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) {
    BgPiece p;
    p.image = std::rand() % pictures;
    p.row = std::rand() % 5;
    p.col = std::rand() % 6;
    p.edges.top = drawSide();
    p.edges.right = drawSide();
    p.edges.bottom = drawSide();
    p.edges.left = drawSide();
    p.angle = draw01() * 360;
    p.key = bgPieceKey(p.image, p.row, p.col, p.edges);
    spawnFromEdge(p, w, h);
    out.push_back(std::move(p));
  }
  return out;
}

void moveBgPieces(std::vector<BgPiece>& pieces, double dt) {
  dt = std::min(dt, 0.1);
  for (BgPiece& p : pieces) {
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.angle += p.spin * dt;
  }
}

void collideBgPieces(std::vector<BgPiece>& pieces) {
  const size_t n = pieces.size();
  for (size_t i = 0; i < n; ++i) {
    BgPiece& a = pieces[i];
    // The centre of a is taken once: pushes on a within this loop do not move it for later pairs.
    const double ax = a.x + kHalfSquare, ay = a.y + kHalfSquare;
    for (size_t j = i + 1; j < n; ++j) {
      BgPiece& b = pieces[j];
      const double cx = b.x + kHalfSquare - ax, cy = b.y + kHalfSquare - ay;
      const double d2 = cx * cx + cy * cy;
      if (d2 <= 0 || d2 >= kTouchSq) continue;
      const double d = std::sqrt(d2);
      const double nx = cx / d, ny = cy / d;
      const double vn = (b.vx - a.vx) * nx + (b.vy - a.vy) * ny;
      if (vn >= 0) continue;  // already separating
      a.vx += vn * nx;
      a.vy += vn * ny;
      b.vx -= vn * nx;
      b.vy -= vn * ny;
      const double push = (kTouch - d) * 0.5 + 0.5;
      a.x -= push * nx;
      a.y -= push * ny;
      b.x += push * nx;
      b.y += push * ny;
      a.spin = std::clamp(a.spin + draw01() * 80 - 40, -120.0, 120.0);
      b.spin = std::clamp(b.spin + draw01() * 80 - 40, -120.0, 120.0);
    }
  }
}

bool bgPieceIsLost(const BgPiece& p, double w, double h) {
  return p.x < -kLostMargin || p.x > w + kLostMargin || p.y < -kLostMargin || p.y > h + kLostMargin;
}

void paintBgPiece(cairo_t* cr, void* user) {
  const BgPaint* paint = static_cast<const BgPaint*>(user);
  if (!paint || !paint->piece) return;
  const BgPiece& p = *paint->piece;
  core::buildPiecePath(cr, kCell, kCell, kPad, p.edges);
  if (!paint->picture) {
    setColor(cr, 0xF5A623, 0.25);
    cairo_fill(cr);
    return;
  }
  const double pw = cairo_image_surface_get_width(paint->picture);
  const double ph = cairo_image_surface_get_height(paint->picture);
  if (pw < 1 || ph < 1) {
    cairo_new_path(cr);
    return;
  }
  const double k = kPictureW / pw;
  const double rowH = kPictureW * ph / pw / 5;  // the picture counts as 5 rows of this height
  cairo_save(cr);
  cairo_clip(cr);
  cairo_translate(cr, kPad - p.col * kCell, kPad - p.row * rowH);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, paint->picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

bool backgroundPreloadStep() {
  State& s = st();
  const std::vector<core::Level>& levels = core::levels();
  const int available = static_cast<int>(std::min<size_t>(kPictures, levels.size()));
  if (s.imagesTried >= available) return false;
  const int i = s.imagesTried++;
  s.images[i] = platform::loadImage(core::levelImagePath(levels[i]), kPictureBound, kPictureBound);
  return true;
}

void backgroundPiecesUpdate(Ctx& ctx) {
  State& s = st();
  const std::vector<core::Level>& levels = core::levels();
  ctx.requestFrame();  // the pieces never stand still
  while (backgroundPreloadStep()) {
  }
  if (s.pieces.empty() || std::fabs(s.lastW - ctx.w) >= 1 || std::fabs(s.lastH - ctx.h) >= 1) {
    s.lastW = ctx.w;
    s.lastH = ctx.h;
    const int pictures = static_cast<int>(std::clamp<size_t>(levels.size(), 1, kPictures));
    s.pieces = makeBgPieces(bgPieceCount(ctx.w, ctx.h), pictures, ctx.w, ctx.h);
  }
  moveBgPieces(s.pieces, ctx.dt);
  collideBgPieces(s.pieces);

  const int px = gpuPixels(kSquare);
  for (BgPiece& p : s.pieces) {
    if (bgPieceIsLost(p, ctx.w, ctx.h)) spawnFromEdge(p, ctx.w, ctx.h);
    BgPaint paint{&p, p.image >= 0 && p.image < kPictures ? s.images[p.image] : nullptr};
    SDL_Texture* tex = gpuTexture(p.key, px, px, paintBgPiece, &paint);
    if (tex)
      gpuBlitRotated(tex, p.x + kHalfSquare, p.y + kHalfSquare, kSquare, kSquare, p.angle, kAlpha);
  }
}

void backgroundPiecesReset() { st().pieces.clear(); }

const std::vector<BgPiece>& bgPieces() { return st().pieces; }

}  // namespace ui
