// Piece textures cut from a board picture made in the test, their keys, the tray thumbnails and
// the board frame key, on a software renderer over an in-memory surface.
#include "ui/cutouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "texture_rig.h"
#include "ui/gpu.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A puzzle with hand-set geometry (no layout needed).
core::Puzzle puzzleWith(const std::string& level, int rows, int cols, double cellW, double cellH,
                        double pad) {
  core::Puzzle p(level, rows, cols);
  p.cellW = cellW;
  p.cellH = cellH;
  p.pad = pad;
  p.boardW = cols * cellW;
  p.boardH = rows * cellH;
  return p;
}

const core::Piece& pieceById(const core::Puzzle& p, const std::string& id) {
  for (const core::Piece& pc : p.pieces)
    if (pc.id == id) return pc;
  ADD_FAILURE() << "no piece " << id;
  return p.pieces.front();
}

// A board picture of w x h pixels in four quadrants: red, green over blue, white.
cairo_surface_t* quadrantPicture(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
          bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

using Pieces = TextureRig;

void expectColour(uint32_t px, uint32_t rgb, int alpha, int tolerance, const std::string& what) {
  EXPECT_NEAR(int(px >> 24), alpha, tolerance) << what;
  if (alpha == 0) return;
  EXPECT_NEAR(int((px >> 16) & 0xFF), int((rgb >> 16) & 0xFF), tolerance) << what;
  EXPECT_NEAR(int((px >> 8) & 0xFF), int((rgb >> 8) & 0xFF), tolerance) << what;
  EXPECT_NEAR(int(px & 0xFF), int(rgb & 0xFF), tolerance) << what;
}

// Piece 0_0 of a 2 x 2 grid of 100 x 100 cells with pad 22: its cell spans 22..122 in the
// 144 x 144 box. Its right side carries a tab (reaching 19.8 into the margin, centred at
// y = 72), its bottom side a blank (19.8 into the cell, centred at x = 72).
class PiecePainting : public Pieces {
 protected:
  PiecePainting() : puzzle_(puzzleWith("level1", 2, 2, 100, 100, 22)) {
    piece_ = puzzle_.pieces[0];
    piece_.edges = core::PieceEdges{0, +1, -1, 0};
  }
  uint32_t at(SDL_Texture* tex, int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = texels(tex, &w, &h);
    EXPECT_EQ(w, 144);
    EXPECT_EQ(h, 144);
    return px[size_t(y) * w + x];
  }
  core::Puzzle puzzle_;
  core::Piece piece_;
};

TEST_F(PiecePainting, PictureIsCutAlongTheOutline) {
  // A picture of another size and aspect than the board: it is stretched over the whole board.
  cairo_surface_t* picture = quadrantPicture(60, 80);
  SDL_Texture* tex = ui::pieceTexture("level1", puzzle_, piece_, picture, false);
  ASSERT_NE(tex, nullptr);
  struct Case {
    int x, y;
    uint32_t rgb;
    int alpha;
    const char* what;
  } cases[] = {
      {60, 60, kRed, 255, "inside the cell: its own part of the picture"},
      {132, 72, kGreen, 255, "inside the tab: the right neighbour's cell"},
      {132, 30, 0, 0, "beside the tab, in the margin: transparent"},
      {72, 112, 0, 0, "inside the blank: transparent"},
      {30, 112, kRed, 255, "beside the blank: the cell"},
      {5, 5, 0, 0, "corner of the box: transparent"},
      {72, 135, 0, 0, "below the cell: transparent"},
  };
  for (const Case& k : cases) expectColour(at(tex, k.x, k.y), k.rgb, k.alpha, 2, k.what);

  // Piece 1_1 shows the bottom-right cell, and in a tab on its left side (centred at y = 72,
  // reaching into the margin) the cell to its left.
  core::Piece last = puzzle_.pieces[3];
  ASSERT_EQ(last.id, "1_1");
  last.edges = core::PieceEdges{-1, 0, 0, +1};
  SDL_Texture* tex2 = ui::pieceTexture("level1", puzzle_, last, picture, false);
  expectColour(at(tex2, 60, 90), kWhite, 255, 2, "1_1: its own cell");
  expectColour(at(tex2, 12, 72), kBlue, 255, 2, "1_1: the left tab shows cell 1_0");
  expectColour(at(tex2, 72, 32), 0, 0, 0, "1_1: the top blank");
  cairo_surface_destroy(picture);
}

TEST_F(PiecePainting, EdgeIsFaintWhiteUnlessLeftOut) {
  cairo_surface_t* picture = quadrantPicture(200, 200);
  // The top side runs along y = 22; the 1.5 wide edge covers 21.25 to 22.75.
  SDL_Texture* edged = ui::pieceTexture("level1", puzzle_, piece_, picture, false);
  const uint32_t edgedIn = at(edged, 60, 22), edgedOut = at(edged, 60, 21);
  SDL_Texture* plain = ui::pieceTexture("level1", puzzle_, piece_, picture, true);
  const uint32_t plainIn = at(plain, 60, 22), plainOut = at(plain, 60, 21);
  expectColour(plainIn, kRed, 255, 2, "cell row without the edge");
  EXPECT_EQ(plainOut >> 24, 0u) << "no edge: nothing outside the cell";
  EXPECT_GT(int((edgedIn >> 8) & 0xFF), 40) << "white over red lifts green";
  EXPECT_EQ(edgedIn >> 24, 255u);
  EXPECT_GT(int(edgedOut >> 24), 40) << "the edge reaches outside the cell";
  EXPECT_LT(int(edgedOut >> 24), 120) << "at alpha 0.35";
  cairo_surface_destroy(picture);
}

TEST_F(PiecePainting, WithoutPictureAPlainTranslucentShape) {
  SDL_Texture* tex = ui::pieceTexture("level1", puzzle_, piece_, nullptr, true);
  ASSERT_NE(tex, nullptr);
  expectColour(at(tex, 60, 60), 0xF5A623, 102, 2, "cell: 0xF5A623 at 0.4");
  expectColour(at(tex, 132, 72), 0xF5A623, 102, 2, "tab");
  expectColour(at(tex, 72, 112), 0, 0, 0, "blank");
}

// ---- Keys and caching -----------------------------------------------------------------------

int g_probePaints = 0;
void probePaint(cairo_t*, void*) { ++g_probePaints; }

// The level7 piece 2_5 at 6 x 7 with cells of 80 x 60.5 and pad 13.31: box 106.62 x 87.12.
core::Puzzle level7() { return puzzleWith("level7", 6, 7, 80, 60.5, 13.31); }

TEST_F(Pieces, PieceKeysSpellOutLevelPieceGridAndBox) {
  const core::Puzzle p = level7();
  const core::Piece& pc = pieceById(p, "2_5");
  EXPECT_EQ(ui::pieceTextureKey("level7", p, pc, false), "pc_level7_2_5_6x7_107x87_b");
  EXPECT_EQ(ui::pieceTextureKey("level7", p, pc, true), "pc_level7_2_5_6x7_107x87_n");

  // Halves round away from 0: a box of 106.5 x 87.5 is 107x88.
  const core::Puzzle half = puzzleWith("level7", 6, 7, 86.5, 67.5, 10);
  EXPECT_EQ(ui::pieceTextureKey("level7", half, pieceById(half, "2_5"), false),
            "pc_level7_2_5_6x7_107x88_b");

  // The same id in another level, or in the same level at another grid, is another piece.
  const core::Puzzle other = puzzleWith("level8", 6, 7, 80, 60.5, 13.31);
  const core::Puzzle easy = puzzleWith("level7", 5, 6, 80, 60.5, 13.31);
  const std::set<std::string> keys = {
      ui::pieceTextureKey("level7", p, pc, false),
      ui::pieceTextureKey("level8", other, pieceById(other, "2_5"), false),
      ui::pieceTextureKey("level7", easy, pieceById(easy, "2_5"), false)};
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_EQ(ui::pieceTextureKey("level7", easy, pieceById(easy, "2_5"), false),
            "pc_level7_2_5_5x6_107x87_b");
}

TEST_F(Pieces, TextureIsPaintedOnceAndKeptPerOutlineChoice) {
  const core::Puzzle p = level7();
  const core::Piece& pc = pieceById(p, "2_5");
  SDL_Texture* a = ui::pieceTexture("level7", p, pc, nullptr, false);
  ASSERT_NE(a, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(a, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 107);  // lround(106.62)
  EXPECT_EQ(h, 87);   // lround(87.12)
  EXPECT_EQ(ui::pieceTexture("level7", p, pc, nullptr, false), a);
  EXPECT_EQ(ui::gpuCacheSize(), 1u);
  SDL_Texture* n = ui::pieceTexture("level7", p, pc, nullptr, true);
  EXPECT_NE(n, a);
  EXPECT_EQ(ui::gpuCacheSize(), 2u);
  EXPECT_EQ(ui::pieceTexture("level7", p, pc, nullptr, false), a);  // both stay cached
  g_probePaints = 0;
  EXPECT_EQ(ui::gpuTexture("pc_level7_2_5_6x7_107x87_b", 107, 87, probePaint, nullptr), a);
  EXPECT_EQ(g_probePaints, 0);

  // At UI scale 2 the same key is repainted at twice the pixels.
  ui::gpuSetScale(2);
  SDL_Texture* big = ui::pieceTexture("level7", p, pc, nullptr, false);
  ASSERT_NE(big, nullptr);
  SDL_QueryTexture(big, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 213);  // lround(213.24)
  EXPECT_EQ(h, 174);  // lround(174.24)
  EXPECT_EQ(ui::gpuCacheSize(), 2u);
}

TEST_F(Pieces, TrayThumbnailsFitTheirBox) {
  const core::Puzzle p = level7();
  const core::Piece& pc = pieceById(p, "2_5");
  // k = 96 / 106.62 = 0.90039; the scaled box is 96 x 78.442.
  double w = 0, h = 0;
  SDL_Texture* square = ui::pieceThumbTexture("level7", p, pc, nullptr, 96, true, &w, &h);
  ASSERT_NE(square, nullptr);
  EXPECT_DOUBLE_EQ(w, 96);
  EXPECT_DOUBLE_EQ(h, 96);
  g_probePaints = 0;
  EXPECT_EQ(ui::gpuTexture("th_level7_2_5_6x7_96_q_107x87", 96, 96, probePaint, nullptr), square);
  EXPECT_EQ(g_probePaints, 0);

  SDL_Texture* fitted = ui::pieceThumbTexture("level7", p, pc, nullptr, 96, false, &w, &h);
  ASSERT_NE(fitted, nullptr);
  EXPECT_NEAR(w, 96, 1e-9);
  EXPECT_NEAR(h, 78.4423185, 1e-6);
  EXPECT_EQ(ui::gpuTexture("th_level7_2_5_6x7_96_f_107x87", 96, 78, probePaint, nullptr), fitted);
  EXPECT_EQ(g_probePaints, 0);

  ui::gpuSetScale(2);
  SDL_Texture* sharp = ui::pieceThumbTexture("level7", p, pc, nullptr, 96, false, nullptr, nullptr);
  int pw = 0, ph = 0;
  SDL_QueryTexture(sharp, nullptr, nullptr, &pw, &ph);
  EXPECT_EQ(pw, 192);
  EXPECT_EQ(ph, 157);  // lround(156.885)

  w = h = -1;
  EXPECT_EQ(ui::pieceThumbTexture("level7", p, pc, nullptr, 0, true, &w, &h), nullptr);
  EXPECT_EQ(w, -1);  // untouched
  EXPECT_EQ(h, -1);
}

// The square thumbnail centres the scaled piece: (96 - 78.44) / 2 = 8.78 empty rows above and
// below a full-width piece. The piece at the grid's corner has flat top and left sides, so its
// top-left cell corner is at k * pad = 11.98 across and 8.78 + 11.98 = 20.76 down.
TEST_F(Pieces, SquareThumbnailCentresThePiece) {
  const core::Puzzle p = level7();
  const core::Piece& corner = pieceById(p, "0_0");
  cairo_surface_t* picture = quadrantPicture(560, 363);
  SDL_Texture* tex =
      ui::pieceThumbTexture("level7", p, corner, picture, 96, true, nullptr, nullptr);
  ASSERT_NE(tex, nullptr);
  int w = 0, h = 0;
  const std::vector<uint32_t> px = texels(tex, &w, &h);
  ASSERT_EQ(w, 96);
  EXPECT_EQ(px[19 * 96 + 30] >> 24, 0u);  // above the cell's top edge
  expectColour(px[23 * 96 + 30], kRed, 255, 2, "just inside the cell");
  EXPECT_EQ(px[40 * 96 + 10] >> 24, 0u);  // left of the cell's left edge
  expectColour(px[40 * 96 + 14], kRed, 255, 2, "just right of the left edge");
  cairo_surface_destroy(picture);
}

// ---- Board frame key ------------------------------------------------------------------------

TEST(BoardKey, SpellsOutEveryInputOfThePicture) {
  core::Puzzle p = puzzleWith("level7", 6, 7, 115.5, 101.5, 22.33);  // board 808.5 x 609
  EXPECT_EQ(ui::boardTextureKey(p, 0xF5A623, 0xF5A623, true, 812, 614, 0.09),
            "board_812x614_6x7_16098851_16098851g_a0.09_808.5x609");

  // The default grid is the frame colour at 0.09; a set grid colour of the same value is
  // drawn at 0.38: two pictures, two keys.
  const std::string base = ui::boardTextureKey(p, 0xF5A623, 0xF5A623, true, 812, 614, 0.09);
  const std::string preset = ui::boardTextureKey(p, 0xF5A623, 0xF5A623, true, 812, 614, 0.38);
  EXPECT_NE(base, preset);

  core::Puzzle wider = p;
  wider.boardW = 809;
  core::Puzzle otherGrid = puzzleWith("level7", 5, 6, 115.5, 101.5, 22.33);
  otherGrid.boardW = p.boardW;
  otherGrid.boardH = p.boardH;
  const std::vector<std::string> variants = {
      base,
      preset,
      ui::boardTextureKey(p, 0xF5A624, 0xF5A623, true, 812, 614, 0.09),          // frame colour
      ui::boardTextureKey(p, 0xF5A623, 0xF5A624, true, 812, 614, 0.09),          // grid colour
      ui::boardTextureKey(p, 0xF5A623, 0xF5A623, false, 812, 614, 0.09),         // grid hidden
      ui::boardTextureKey(p, 0xF5A623, 0xF5A623, true, 813, 614, 0.09),          // pixel width
      ui::boardTextureKey(p, 0xF5A623, 0xF5A623, true, 812, 615, 0.09),          // pixel height
      ui::boardTextureKey(wider, 0xF5A623, 0xF5A623, true, 812, 614, 0.09),      // board size
      ui::boardTextureKey(otherGrid, 0xF5A623, 0xF5A623, true, 812, 614, 0.09),  // grid
      ui::boardTextureKey(p, 0x1, 0x10, true, 812, 614, 0.09),  // colours must not run together
      ui::boardTextureKey(p, 0x11, 0x0, true, 812, 614, 0.09),
  };
  EXPECT_EQ(std::set<std::string>(variants.begin(), variants.end()).size(), variants.size());
  EXPECT_EQ(ui::boardTextureKey(p, 0xF5A623, 0xF5A623, true, 812, 614, 0.09), base);  // stable
}

}  // namespace
