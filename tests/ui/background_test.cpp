// The menu backdrop: piece counts, keys, the rand() draws of spawning and making pieces in their
// order, collisions, respawning, the painter, and the update without a renderer.
#include "ui/background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "frame_rig.h"
#include "ui/app.h"
#include "ui/backdrop_motion.h"

namespace {

using namespace uitest;
constexpr double kM = 2147483647.0;

std::vector<int> raw(unsigned seed, int n) {
  std::srand(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(std::rand());
  std::srand(seed);
  return out;
}

TEST(Backdrop, PieceCountByWindow) {
  struct Case {
    double w, h;
    int count;
  } cases[] = {
      {1280, 800, 18},  {1920, 1080, 26}, {3840, 2160, 80}, {800, 560, 18},
      {500, 700, 18},   {599, 12000, 40},  // small portrait: area 160000, cap 40 (n = 45)
      {600, 12000, 80},                    // not small: 7.2e6 / 80000 = 90, cap 80
      {2400, 1000, 30}, {2200, 1000, 28},  // 27.5 rounds half up
  };
  for (const Case& c : cases) EXPECT_EQ(ui::bgPieceCount(c.w, c.h), c.count) << c.w << "x" << c.h;
}

TEST(Backdrop, KeySpellsPictureCellAndEdges) {
  EXPECT_EQ(ui::bgPieceKey(2, 3, 4, core::PieceEdges{-1, 1, 1, -1}), "bg_2_3_4_0220");
  EXPECT_EQ(ui::bgPieceKey(0, 0, 0, core::PieceEdges{1, 1, 1, 1}), "bg_0_0_0_2222");
  EXPECT_EQ(ui::bgPieceKey(3, 4, 5, core::PieceEdges{-1, -1, -1, -1}), "bg_3_4_5_0000");
}

// The spawn rule's draws: side, distance, speed, position along the edge, sideways speed, spin
// sign, spin size.
TEST(Backdrop, SpawnFromEachEdge) {
  const double W = 1280, H = 800;
  bool seen[4] = {false, false, false, false};
  for (unsigned seed = 1; seed < 60; ++seed) {
    const std::vector<int> r = raw(seed, 8);
    ui::BgPiece p;
    ui::spawnFromEdge(p, W, H);
    const int side = r[0] % 4;
    seen[side] = true;
    const double dist = 215 + r[1] / kM * 100, speed = 30 + r[2] / kM * 60;
    const double along = r[3] / kM, sideways = r[4] / kM * 60 - 30;
    switch (side) {
      case 0:
        EXPECT_DOUBLE_EQ(p.x, -dist);
        EXPECT_DOUBLE_EQ(p.y, along * (H + 260) - 130);
        EXPECT_DOUBLE_EQ(p.vx, speed);
        EXPECT_DOUBLE_EQ(p.vy, sideways);
        break;
      case 1:
        EXPECT_DOUBLE_EQ(p.x, W + dist);
        EXPECT_DOUBLE_EQ(p.y, along * (H + 260) - 130);
        EXPECT_DOUBLE_EQ(p.vx, -speed);
        EXPECT_DOUBLE_EQ(p.vy, sideways);
        break;
      case 2:
        EXPECT_DOUBLE_EQ(p.x, along * (W + 260) - 130);
        EXPECT_DOUBLE_EQ(p.y, -dist);
        EXPECT_DOUBLE_EQ(p.vx, sideways);
        EXPECT_DOUBLE_EQ(p.vy, speed);
        break;
      default:
        EXPECT_DOUBLE_EQ(p.x, along * (W + 260) - 130);
        EXPECT_DOUBLE_EQ(p.y, H + dist);
        EXPECT_DOUBLE_EQ(p.vx, sideways);
        EXPECT_DOUBLE_EQ(p.vy, -speed);
    }
    EXPECT_DOUBLE_EQ(p.spin, (r[5] % 2 == 1 ? 1 : -1) * (6 + r[6] / kM * 24)) << seed;
    EXPECT_GE(std::fabs(p.spin), 6);
    EXPECT_LE(std::fabs(p.spin), 30);
    const int after = std::rand();
    EXPECT_EQ(after, r[7]) << "seven draws, no more";
  }
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(seen[s]) << "side " << s;
}

// Making a piece: picture, row, column, four sides, angle, then the spawn.
TEST(Backdrop, MakingAPieceDrawsInOrder) {
  for (int pictures : {4, 2, 1}) {
    const std::vector<int> r = raw(11, 8);
    const std::vector<ui::BgPiece> ps = ui::makeBgPieces(1, pictures, 1280, 800);
    ASSERT_EQ(ps.size(), 1u);
    const ui::BgPiece& p = ps[0];
    EXPECT_EQ(p.image, r[0] % pictures);
    EXPECT_EQ(p.row, r[1] % 5);
    EXPECT_EQ(p.col, r[2] % 6);
    EXPECT_EQ(p.edges.top, r[3] % 2 ? 1 : -1);
    EXPECT_EQ(p.edges.right, r[4] % 2 ? 1 : -1);
    EXPECT_EQ(p.edges.bottom, r[5] % 2 ? 1 : -1);
    EXPECT_EQ(p.edges.left, r[6] % 2 ? 1 : -1);
    EXPECT_DOUBLE_EQ(p.angle, r[7] / kM * 360);
    EXPECT_EQ(p.key, ui::bgPieceKey(p.image, p.row, p.col, p.edges));
  }
}

TEST(Backdrop, PictureIndicesStayBelowTheNumberOfPictures) {
  std::srand(5);
  for (int pictures : {0, 1, 2, 3, 4, 9}) {
    const int limit = pictures < 1 ? 1 : pictures > 4 ? 4 : pictures;
    for (const ui::BgPiece& p : ui::makeBgPieces(200, pictures, 800, 600)) {
      EXPECT_GE(p.image, 0);
      EXPECT_LT(p.image, limit) << pictures;
      // Spawned outside the window, never flat.
      EXPECT_TRUE(p.x < -200 || p.x > 1000 || p.y < -200 || p.y > 800);
      for (int e : {p.edges.top, p.edges.right, p.edges.bottom, p.edges.left})
        EXPECT_EQ(std::abs(e), 1);
    }
  }
}

ui::BgPiece at(double cx, double cy, double vx, double vy, double spin = 10) {
  ui::BgPiece p;
  p.x = cx - 65;
  p.y = cy - 65;
  p.vx = vx;
  p.vy = vy;
  p.spin = spin;
  return p;
}

TEST(Backdrop, PiecesTouchingAtExactly109Point2DoNotCollide) {
  std::vector<ui::BgPiece> ps = {at(0, 0, 10, 0), at(109.2, 0, -10, 0)};
  ui::collideBgPieces(ps);
  EXPECT_EQ(ps[0].vx, 10);
  EXPECT_EQ(ps[1].vx, -10);
  EXPECT_EQ(ps[0].x, -65);
}

TEST(Backdrop, ApproachingPiecesExchangeNormalSpeedAndArePushedApart) {
  const std::vector<int> r = raw(3, 2);
  std::vector<ui::BgPiece> ps = {at(0, 0, 10, 3, 20), at(109.1, 0, -30, -4, -15)};
  ui::collideBgPieces(ps);
  // Normal (1, 0): vn = -40, so the x speeds swap and the y speeds stay.
  EXPECT_DOUBLE_EQ(ps[0].vx, -30);
  EXPECT_DOUBLE_EQ(ps[1].vx, 10);
  EXPECT_DOUBLE_EQ(ps[0].vy, 3);
  EXPECT_DOUBLE_EQ(ps[1].vy, -4);
  EXPECT_NEAR(ps[0].x + 65, -0.55, 1e-9);
  EXPECT_NEAR(ps[1].x + 65, 109.1 + 0.55, 1e-9);
  EXPECT_DOUBLE_EQ(ps[0].spin, 20 + r[0] / kM * 80 - 40);
  EXPECT_DOUBLE_EQ(ps[1].spin, -15 + r[1] / kM * 80 - 40);
}

TEST(Backdrop, SeparatingOrCoincidentPiecesAreLeftAlone) {
  std::vector<ui::BgPiece> apart = {at(0, 0, -5, 0), at(50, 0, 5, 0)};
  ui::collideBgPieces(apart);
  EXPECT_EQ(apart[0].x, -65);
  EXPECT_EQ(apart[0].vx, -5);
  std::vector<ui::BgPiece> same = {at(10, 10, 5, 0), at(10, 10, -5, 0)};
  ui::collideBgPieces(same);
  EXPECT_EQ(same[0].vx, 5);
}

// The centre of piece i is read once before its inner loop: piece 0 is pushed by its pair with 1,
// yet its pair with 2 is judged from where it started.
TEST(Backdrop, OuterCentreIsTakenOnce) {
  std::srand(1);
  std::vector<ui::BgPiece> ps = {at(0, 0, 0, 0), at(100, 0, -10, 0), at(-105, 0, 10, 0)};
  ui::collideBgPieces(ps);
  // Pair (0,1): push 5.1, v0 = -10, v1 = 0. Pair (0,2) from centre 0: d = 105, n = (-1, 0),
  // vn = -20, push 2.6: v0 = 10, v2 = -10.
  EXPECT_NEAR(ps[0].x + 65, -5.1 + 2.6, 1e-9);
  EXPECT_NEAR(ps[1].x + 65, 105.1, 1e-9);
  EXPECT_NEAR(ps[2].x + 65, -107.6, 1e-9);
  EXPECT_NEAR(ps[0].vx, 10, 1e-9);
  EXPECT_NEAR(ps[1].vx, 0, 1e-9);
  EXPECT_NEAR(ps[2].vx, -10, 1e-9);
}

TEST(Backdrop, SpinStaysWithin120) {
  for (unsigned seed = 1; seed < 200; ++seed) {
    std::srand(seed);
    std::vector<ui::BgPiece> ps = {at(0, 0, 10, 0, 119), at(100, 0, -10, 0, -119)};
    ui::collideBgPieces(ps);
    EXPECT_LE(std::fabs(ps[0].spin), 120);
    EXPECT_LE(std::fabs(ps[1].spin), 120);
  }
}

TEST(Backdrop, MotionIsCappedAtATenthOfASecond) {
  std::vector<ui::BgPiece> ps = {at(0, 0, 50, -20, 30)};
  ui::moveBgPieces(ps, 0.5);
  EXPECT_DOUBLE_EQ(ps[0].x + 65, 5);
  EXPECT_DOUBLE_EQ(ps[0].y + 65, -2);
  EXPECT_DOUBLE_EQ(ps[0].angle, 3);
}

TEST(Backdrop, LostBeyond390) {
  ui::BgPiece p;
  struct Case {
    double x, y;
    bool lost;
  } cases[] = {{-390, 0, false}, {-391, 0, true},   {800 + 390, 0, false}, {800 + 391, 0, true},
               {0, -390, false}, {0, -390.5, true}, {0, 600 + 390, false}, {0, 600 + 390.1, true}};
  for (const Case& c : cases) {
    p.x = c.x;
    p.y = c.y;
    EXPECT_EQ(ui::bgPieceIsLost(p, 800, 600), c.lost) << c.x << "," << c.y;
  }
}

// ---- painter ----

// A 600 x 500 picture in 6 x 5 cells of 100 px, each a colour of its own: scaled to 561.6 wide
// it has cells of 93.6, and a piece shows exactly its cell through its outline.
cairo_surface_t* gridPicture() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 500);
  cairo_t* cr = cairo_create(s);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 6; ++col) {
      cairo_set_source_rgb(cr, col * 40 / 255.0, row * 50 / 255.0, 0.5);
      cairo_rectangle(cr, col * 100, row * 100, 100, 100);
      cairo_fill(cr);
    }
  cairo_destroy(cr);
  return s;
}

uint32_t cellColor(int row, int col) {
  return static_cast<uint32_t>((col * 40) << 16 | (row * 50) << 8 | 0x80);
}

TEST(BackdropPainter, ShowsItsCellThroughItsOutline) {
  cairo_surface_t* pic = gridPicture();
  ui::BgPiece p;
  p.row = 3;
  p.col = 4;
  p.edges = core::PieceEdges{1, -1, 1, 1};
  ui::BgPaint paint{&p, pic};
  Canvas tex(130, 130);
  cairo_set_operator(tex.cr(), CAIRO_OPERATOR_CLEAR);
  cairo_paint(tex.cr());
  cairo_set_operator(tex.cr(), CAIRO_OPERATOR_OVER);
  ui::paintBgPiece(tex.cr(), &paint);
  EXPECT_LE(colorDistance(tex.rgb(65, 65), cellColor(3, 4)), 2);
  EXPECT_LE(colorDistance(tex.rgb(21, 21), cellColor(3, 4)), 2);
  EXPECT_LE(colorDistance(tex.rgb(108, 108), cellColor(3, 4)), 2);
  EXPECT_LE(colorDistance(tex.rgb(65, 6), cellColor(2, 4)), 2);    // top tab reaches the row above
  EXPECT_LE(colorDistance(tex.rgb(65, 124), cellColor(4, 4)), 2);  // bottom tab, the row below
  EXPECT_LE(colorDistance(tex.rgb(6, 65), cellColor(3, 3)), 2);    // left tab, the column before
  EXPECT_EQ(tex.alpha(124, 65), 0);                                // the right side is a blank
  EXPECT_EQ(tex.alpha(100, 65), 0);
  EXPECT_EQ(tex.alpha(3, 3), 0);  // corners stay clear
  cairo_surface_destroy(pic);
}

TEST(BackdropPainter, WithoutAPictureAFlatOrangeShape) {
  ui::BgPiece p;
  p.edges = core::PieceEdges{1, 1, 1, 1};
  ui::BgPaint paint{&p, nullptr};
  Canvas tex(130, 130);
  cairo_set_operator(tex.cr(), CAIRO_OPERATOR_CLEAR);
  cairo_paint(tex.cr());
  cairo_set_operator(tex.cr(), CAIRO_OPERATOR_OVER);
  ui::paintBgPiece(tex.cr(), &paint);
  EXPECT_NEAR(tex.alpha(65, 65), 64, 1);  // 0.25 of 255
  // Premultiplied: 0xF5A623 times 0.25.
  EXPECT_LE(colorDistance(tex.rgb(65, 65), 0x3D2909), 1);
  EXPECT_EQ(tex.alpha(3, 3), 0);
}

// ---- the update itself, without a renderer ----

// No renderer: the cache gives no textures, so nothing is drawn, but the pieces are made, move
// and are kept across frames; a resize of a pixel or more makes a new set.
TEST(BackdropUpdate, MakesKeepsAndRemakesPieces) {
  Canvas cv(10, 10);
  ui::Ctx ctx = handBuiltCtx(cv, 1280, 800);
  ctx.dt = 0;
  ui::backgroundPiecesReset();
  ui::backgroundPiecesUpdate(ctx);
  ASSERT_EQ(ui::bgPieces().size(), 18u);
  const std::vector<ui::BgPiece> first = ui::bgPieces();

  ctx.w = 1280.6;
  ctx.h = 800.9;
  ui::backgroundPiecesUpdate(ctx);
  ASSERT_EQ(ui::bgPieces().size(), 18u);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ui::bgPieces()[i].key, first[i].key);

  ctx.dt = 0.05;
  const double x0 = ui::bgPieces()[0].x, vx0 = ui::bgPieces()[0].vx;
  ui::backgroundPiecesUpdate(ctx);
  EXPECT_NEAR(ui::bgPieces()[0].x, x0 + vx0 * 0.05, 20);  // moved (a collision may nudge it)
  EXPECT_NE(ui::bgPieces()[0].x, x0);

  ctx.dt = 0;
  ctx.w = 1920;
  ctx.h = 1080;
  ui::backgroundPiecesUpdate(ctx);
  ASSERT_EQ(ui::bgPieces().size(), 26u);
  // All spawned outside the edges (a bounce among fresh pieces may push one by up to 55 px).
  for (const ui::BgPiece& p : ui::bgPieces())
    EXPECT_TRUE(p.x < -150 || p.x > 2070 || p.y < -150 || p.y > 1230);

  ui::backgroundPiecesReset();
  EXPECT_TRUE(ui::bgPieces().empty());
  EXPECT_EQ(inkBox(cv, 0, 0, 10, 10, 0, 0).empty(), true);
}

}  // namespace
