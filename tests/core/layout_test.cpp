// Board geometry, zones, scatter and the loose-piece bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/puzzle.h"
#include "known_answers.h"

namespace {

using store::BoardLayout;

// Passed as the last argument of computeZones and layout. The expected numbers depend on it: the
// ScrollTray example below wants looseMinX 132, which is 20 more than this.
constexpr double kTrayD = 112;

// The known-answer rows give the layout as an int. The cast checks nothing, so a row must hold the
// value of a real BoardLayout enumerator.
BoardLayout layoutOf(int l) { return static_cast<BoardLayout>(l); }

// want must point at four doubles in the order x, y, w, h. The checks are non-fatal, so one bad
// rectangle reports every side that is off.
void expectRect(const double* want, double x, double y, double w, double h, const std::string& what,
                double tol = 1e-9) {
  EXPECT_NEAR(x, want[0], tol) << what << " x";
  EXPECT_NEAR(y, want[1], tol) << what << " y";
  EXPECT_NEAR(w, want[2], tol) << what << " w";
  EXPECT_NEAR(h, want[3], tol) << what << " h";
}

TEST(LayoutGeometry, BoardZonesAndBoundsPerWindow) {
  for (const ka::Geometry& c : ka::kGeometry) {
    core::Puzzle p(c.image, c.rows, c.cols);
    // computeZones is called directly instead of layout, because it sets only the geometry. That
    // is what lets the last check of the loop demand that x is still 0 for each piece.
    p.computeZones(c.W, c.H, c.top, layoutOf(c.layout), kTrayD);
    expectRect(c.board, p.boardX, p.boardY, p.boardW, p.boardH, std::string(c.name) + " board");
    EXPECT_NEAR(p.cellW, c.cell[0], 1e-9) << c.name;
    EXPECT_NEAR(p.cellH, c.cell[1], 1e-9) << c.name;
    EXPECT_NEAR(p.pad, c.pad, 1e-9) << c.name;
    EXPECT_NEAR(p.looseMinX, c.loose[0], 1e-9) << c.name;
    EXPECT_NEAR(p.looseMaxX, c.loose[1], 1e-9) << c.name;
    EXPECT_NEAR(p.looseMinY, c.loose[2], 1e-9) << c.name;
    EXPECT_NEAR(p.looseMaxY, c.loose[3], 1e-9) << c.name;
    // Fatal, because the lines below index zones 0 and 1. A failure here ends the whole test, so
    // later rows are not run.
    ASSERT_EQ(p.zones.size(), 2u) << c.name;
    expectRect(c.zone1, p.zones[0].x, p.zones[0].y, p.zones[0].w, p.zones[0].h,
               std::string(c.name) + " zone 1");
    expectRect(c.zone2, p.zones[1].x, p.zones[1].y, p.zones[1].w, p.zones[1].h,
               std::string(c.name) + " zone 2");
    for (const core::Piece& piece : p.pieces) EXPECT_EQ(piece.x, 0);  // no piece moves
  }
}

// The worked numbers, by hand: 1280 x 800, header 96, a level not in the table (aspect 1.5),
// 5 x 6.
TEST(LayoutGeometry, WorkedExampleScatterAndScrollTray) {
  core::Puzzle p("no-such-level", 5, 6);
  p.computeZones(1280, 800, 96, BoardLayout::Scatter, kTrayD);
  // The width is 0.6 x 1280 = 768 and the height 768 / 1.5 = 512. Centred across the window, the
  // board starts at (1280 - 768) / 2 = 256.
  const double board[] = {256, 188, 768, 512};
  expectRect(board, p.boardX, p.boardY, p.boardW, p.boardH, "board");
  // Six columns give 768 / 6 = 128 and five rows 512 / 5 = 102.4. The pad is 0.22 of the smaller
  // side: 0.22 x 102.4 = 22.528.
  EXPECT_NEAR(p.cellW, 128, 1e-9);
  EXPECT_NEAR(p.cellH, 102.4, 1e-9);
  EXPECT_NEAR(p.pad, 22.528, 1e-9);
  // Zone 1 keeps 30.528 (pad + 8) from the window's left edge and from the board: 256 - 2 x 30.528
  // = 194.944 wide. Its top is header + pad, 96 + 22.528, and its bottom is 800 - 30.528 =
  // 769.472. Zone 2 mirrors it, starting at 1024 + 30.528.
  const double z1[] = {30.528, 118.528, 194.944, 650.944};
  const double z2[] = {1054.528, 118.528, 194.944, 650.944};
  expectRect(z1, p.zones[0].x, p.zones[0].y, p.zones[0].w, p.zones[0].h, "zone 1");
  expectRect(z2, p.zones[1].x, p.zones[1].y, p.zones[1].w, p.zones[1].h, "zone 2");

  core::Puzzle s("no-such-level", 5, 6);
  s.layout(1280, 800, 96, BoardLayout::ScrollTray, kTrayD);
  EXPECT_NEAR(s.boardX, 158.72, 1e-9);
  EXPECT_NEAR(s.boardW, 962.56, 1e-9);
  // 962.56 / 1.5 = 641.70666..., and the literal is rounded to three decimals, hence the wider
  // tolerance.
  EXPECT_NEAR(s.boardH, 641.707, 1e-3);
  EXPECT_EQ(s.zones[0].w, 0);
  EXPECT_EQ(s.zones[1].w, 0);
  EXPECT_EQ(s.looseMinX, 132);
  EXPECT_EQ(s.looseMinY, 96);
  // In ScrollTray nothing is scattered: each piece waits in the tray, parked on the minimum corner
  // of the loose bounds.
  for (const core::Piece& piece : s.pieces) {
    EXPECT_EQ(piece.x, 132);
    EXPECT_EQ(piece.y, 96);
    EXPECT_TRUE(piece.inTray);
  }
  EXPECT_EQ(s.trayPieces().size(), 30u);
}

// A square window is landscape: zones left and right of the board, not above and below.
TEST(LayoutGeometry, SquareWindowIsLandscape) {
  for (BoardLayout layout : {BoardLayout::Scatter, BoardLayout::Tray, BoardLayout::ScrollTray}) {
    core::Puzzle p("level3", 6, 7);
    p.computeZones(900, 900, 56, layout, kTrayD);
    // Equal y means the zones lie side by side, equal x means they are stacked. One more pixel of
    // height, 901 against 900, is enough to switch from the first to the second.
    EXPECT_EQ(p.zones[0].y, p.zones[1].y) << static_cast<int>(layout);
    EXPECT_GT(p.zones[1].x, p.boardX + p.boardW) << static_cast<int>(layout);
    core::Puzzle tall("level3", 6, 7);
    tall.computeZones(900, 901, 56, layout, kTrayD);
    EXPECT_EQ(tall.zones[0].x, tall.zones[1].x) << static_cast<int>(layout);
    EXPECT_GT(tall.zones[1].y, tall.boardY + tall.boardH) << static_cast<int>(layout);
  }
}

// --- scatter ---

TEST(Scatter, FirstScatterIsSeeded) {
  for (const ka::Scatter& c : ka::kScatters) {
    core::Puzzle p(c.image, c.rows, c.cols);
    p.layout(c.W, c.H, c.top, layoutOf(c.layout), kTrayD);
    // A new puzzle has had only its first scatter, and restart moves the round on to 7. The
    // assertion after it stops on a row whose round can be reached neither way, before positions
    // of different rounds are compared.
    if (c.scatterRound == 7) p.restart();
    ASSERT_EQ(p.scatterRound, c.scatterRound) << c.name;
    for (size_t i = 0; i < p.pieces.size(); ++i) {
      // xy is a flat list of x, y pairs, so piece 3 is at xy[6] and xy[7]. A row needs two values
      // for each piece, 60 for a 5 x 6 grid.
      EXPECT_NEAR(p.pieces[i].x, c.xy[2 * i], 1e-9) << c.name << " piece " << i;
      EXPECT_NEAR(p.pieces[i].y, c.xy[2 * i + 1], 1e-9) << c.name << " piece " << i;
      // Scattering also records the position as the piece's home, which a later resize scales
      // along with the board.
      EXPECT_EQ(p.pieces[i].homeX, p.pieces[i].x);
      EXPECT_EQ(p.pieces[i].homeY, p.pieces[i].y);
    }
  }
}

TEST(Scatter, SameRoundSameGeometrySamePositionsAndPlacedStay) {
  core::Puzzle a("level7", 7, 8);
  core::Puzzle b("level7", 7, 8);
  a.layout(1400, 900, 56, BoardLayout::Scatter, kTrayD);
  b.layout(1400, 900, 56, BoardLayout::Scatter, kTrayD);
  for (int i : {3, 17, 40}) {
    for (core::Puzzle* p : {&a, &b}) {
      core::Piece& piece = p->pieces[i];
      // The target is written straight into the piece's own position, so drop sees a distance of 0
      // and must snap it. Both puzzles need the same pieces placed before they are scattered
      // again.
      p->targetOf(piece, &piece.x, &piece.y);
      ASSERT_TRUE(p->drop(piece, BoardLayout::Scatter));
    }
  }
  a.scatter(7);
  b.scatter(7);
  for (size_t i = 0; i < a.pieces.size(); ++i) {
    // Compared exactly, without a tolerance: the same level, grid, window and round have to repeat
    // the same arithmetic.
    EXPECT_EQ(a.pieces[i].x, b.pieces[i].x) << i;
    EXPECT_EQ(a.pieces[i].y, b.pieces[i].y) << i;
  }
  double tx = 0, ty = 0;
  a.targetOf(a.pieces[17], &tx, &ty);
  EXPECT_EQ(a.pieces[17].x, tx);
  EXPECT_EQ(a.pieces[17].y, ty);
}

TEST(Scatter, EveryLoosePieceInsideAUsableZone) {
  core::Puzzle p("level12", 9, 10);
  p.layout(1600, 1000, 96, BoardLayout::Scatter, kTrayD);
  // A piece's x and y are the corner of its box, which is the cell plus one pad on each side. The
  // whole box has to fit in the zone, not just the corner.
  const double bw = p.cellW + 2 * p.pad, bh = p.cellH + 2 * p.pad;
  int inZone[2] = {0, 0};
  for (const core::Piece& piece : p.pieces) {
    bool inside = false;
    for (int z = 0; z < 2; ++z) {
      const core::Zone& zone = p.zones[z];
      if (piece.x >= zone.x && piece.x + bw <= zone.x + zone.w + 1e-9 && piece.y >= zone.y &&
          piece.y + bh <= zone.y + zone.h + 1e-9) {
        inside = true;
        ++inZone[z];
      }
    }
    EXPECT_TRUE(inside) << piece.id;
  }
  // 90 pieces over two zones is about 45 each, so a floor of 20 leaves wide room for chance but
  // catches a scatter that favours one side.
  EXPECT_GT(inZone[0], 20);  // equal zones share the pieces about evenly
  EXPECT_GT(inZone[1], 20);
}

// With no zone wide enough, every unplaced piece lands on the corner of the loose bounds.
TEST(Scatter, NoUsableZoneCornerPosition) {
  for (BoardLayout layout : {BoardLayout::Scatter, BoardLayout::Tray}) {
    core::Puzzle p("level29", 10, 11);
    // The header of 96 is already taller than the window's 90, so no room is left for zones.
    p.layout(120, 90, 96, layout, kTrayD);  // a window far too small
    for (const core::Piece& piece : p.pieces) {
      EXPECT_EQ(piece.x, p.looseMinX);
      EXPECT_EQ(piece.y, p.looseMinY);
    }
  }
}

// The neat grid: a zone of 3 x 2 cells takes six pieces at the spacing, and its seventh piece
// comes back to the first cell shifted by 5 pixels.
TEST(Scatter, TrayGridWrapsWithAShift) {
  core::Puzzle p("nolevel", 2, 7);  // 14 pieces: 7 per zone
  // Only the geometry is computed here. Zones, bounds and mode are then overwritten by hand, and
  // all of that must come before scatter, which reads them.
  p.computeZones(1280, 800, 96, BoardLayout::Tray, kTrayD);
  const double bw = p.cellW + 2 * p.pad, bh = p.cellH + 2 * p.pad;
  const double spacing = std::max(bw, bh) + 6;
  // Shape both zones to exactly 3 x 2 cells of the spacing (and room for a box).
  for (core::Zone& z : p.zones) {
    z.w = 3 * spacing + 1;
    z.h = 2 * spacing + 1;
  }
  // Bounds this wide cannot clamp a grid position, so the offsets below come from the grid alone.
  p.looseMinX = p.looseMinY = -1e6;
  p.looseMaxX = p.looseMaxY = 1e6;
  // scatter is given only the round, so the mode has to be in the field first; a new puzzle starts
  // as ScrollTray.
  p.layoutMode = BoardLayout::Tray;
  p.scatter(0);
  for (int z = 0; z < 2; ++z) {
    const core::Zone& zone = p.zones[z];
    std::vector<std::pair<double, double>> got;
    for (const core::Piece& piece : p.pieces)
      if (piece.x >= zone.x && piece.x < zone.x + zone.w)
        got.emplace_back(piece.x - zone.x, piece.y - zone.y);
    // Which piece gets which cell is not under test, so the offsets are sorted by x, then y. The
    // wrapped piece at (5, 5) therefore lands between the columns at 0 and at spacing.
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<double, double>> want = {
        {0, 0},           {0, spacing},          {5, 5}, {spacing, 0}, {spacing, spacing},
        {2 * spacing, 0}, {2 * spacing, spacing}};
    ASSERT_EQ(got.size(), want.size()) << "zone " << z;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << "zone " << z << " #" << i;
      EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << "zone " << z << " #" << i;
    }
  }
}

// --- layout following the window ---

struct Resized {
  core::Puzzle p{"nolevel", 5, 6};
  // Copies, so they keep the old positions while later calls to layout change the pieces of p.
  std::vector<core::Piece> before;
  double oldX = 0, oldY = 0, oldW = 0, oldH = 0;

  // Sets up one piece of each kind: 8 is placed, 3 is in the tray and the rest are loose. The
  // snapshot is taken last so that it includes both. EXPECT is used since a fatal gtest assertion
  // cannot return from a constructor.
  explicit Resized(BoardLayout layout) {
    p.layout(1280, 800, 96, layout, kTrayD);
    core::Piece& placed = p.pieces[8];
    p.targetOf(placed, &placed.x, &placed.y);
    EXPECT_TRUE(p.drop(placed, layout));
    p.pieces[3].inTray = true;
    p.pieces[3].x = 5;
    p.pieces[3].y = 7;
    before = p.pieces;
    oldX = p.boardX, oldY = p.boardY, oldW = p.boardW, oldH = p.boardH;
  }
};

TEST(LayoutFollow, HalfAPixelKeepsEveryPiece) {
  Resized r(BoardLayout::Scatter);
  r.p.layout(1280, 800.8, 96, BoardLayout::Scatter, kTrayD);  // board moves 0.4 down
  EXPECT_NEAR(r.p.boardY - r.oldY, 0.4, 1e-9);
  // The board has moved but no piece has, not even the placed one, which now lies 0.4 off its
  // target.
  for (size_t i = 0; i < r.before.size(); ++i) {
    EXPECT_EQ(r.p.pieces[i].x, r.before[i].x) << i;
    EXPECT_EQ(r.p.pieces[i].y, r.before[i].y) << i;
  }
  // The new window size is stored even when the pieces are left alone.
  EXPECT_EQ(r.p.viewH, 800.8);
}

TEST(LayoutFollow, MovedBoardCarriesPiecesAlong) {
  struct Case {
    double W, H;
  };
  // 0.6 down (pure shift), then a wider window (the board grows: positions scale).
  for (const Case c : {Case{1280, 801.2}, Case{1400, 800}}) {
    Resized r(BoardLayout::Scatter);
    r.p.layout(c.W, c.H, 96, BoardLayout::Scatter, kTrayD);
    // Both factors are 1 for the pure shift; only the wider window makes them larger.
    const double sx = r.p.boardW / r.oldW, sy = r.p.boardH / r.oldH;
    for (size_t i = 0; i < r.before.size(); ++i) {
      const core::Piece& was = r.before[i];
      const core::Piece& now = r.p.pieces[i];
      // The offset from the old board corner is scaled and then added to the new corner. Homes
      // follow this way for placed and tray pieces too.
      const double hx = (was.homeX - r.oldX) * sx + r.p.boardX;
      EXPECT_NEAR(now.homeX, hx, 1e-9) << i;
      if (now.placed) {
        // A placed piece is put exactly on its new target instead of being scaled, so no rounding
        // error remains.
        double tx = 0, ty = 0;
        r.p.targetOf(now, &tx, &ty);
        EXPECT_EQ(now.x, tx);
        EXPECT_EQ(now.y, ty);
      } else if (now.inTray) {
        EXPECT_EQ(now.x, 5);
        EXPECT_EQ(now.y, 7);
      } else {
        // Scaled like the homes, then clamped to the new loose bounds, so a piece may end up
        // nearer than pure scaling would put it.
        const double x =
            std::min(std::max((was.x - r.oldX) * sx + r.p.boardX, r.p.looseMinX), r.p.looseMaxX);
        const double y =
            std::min(std::max((was.y - r.oldY) * sy + r.p.boardY, r.p.looseMinY), r.p.looseMaxY);
        EXPECT_NEAR(now.x, x, 1e-9) << c.W << "x" << c.H << " piece " << i;
        EXPECT_NEAR(now.y, y, 1e-9) << c.W << "x" << c.H << " piece " << i;
      }
    }
    if (c.W == 1280) {
      EXPECT_NEAR(r.p.pieces[0].y - r.before[0].y, 0.6, 1e-9);
      EXPECT_EQ(r.p.pieces[0].x, r.before[0].x);
    }
  }
}

TEST(LayoutFollow, ChangeOfLayout) {
  // Scatter to ScrollTray: every unplaced piece into the tray.
  Resized a(BoardLayout::Scatter);
  // The window is unchanged, so the switch of layout alone has to move the pieces.
  a.p.layout(1280, 800, 96, BoardLayout::ScrollTray, kTrayD);
  EXPECT_EQ(a.p.layoutMode, BoardLayout::ScrollTray);
  for (const core::Piece& piece : a.p.pieces) EXPECT_EQ(piece.inTray, !piece.placed) << piece.id;
  double tx = 0, ty = 0;
  a.p.targetOf(a.p.pieces[8], &tx, &ty);  // the placed piece follows the new board
  EXPECT_EQ(a.p.pieces[8].x, tx);
  EXPECT_EQ(a.p.pieces[8].y, ty);

  // ScrollTray to Tray: out of the tray and into the neat grid of that layout, as a fresh
  // puzzle in the Tray layout lies (its placed piece aside).
  core::Puzzle b("level1", 5, 6);
  // level1 instead of the fixture's level, because the table row compared below was made for that
  // level and positions depend on it.
  b.layout(1280, 800, 96, BoardLayout::ScrollTray, kTrayD);
  b.layout(1280, 800, 96, BoardLayout::Tray, kTrayD);
  EXPECT_EQ(b.layoutMode, BoardLayout::Tray);
  const ka::Scatter& s = ka::kScatters[2];
  // The row is picked by index, so this guards against a reordered table.
  ASSERT_EQ(std::string(s.name), "level1_5x6_Tray_1280x800");
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(b.pieces[i].inTray);
    EXPECT_NEAR(b.pieces[i].x, s.xy[2 * i], 1e-9) << i;
    EXPECT_NEAR(b.pieces[i].y, s.xy[2 * i + 1], 1e-9) << i;
  }
}

TEST(LayoutFollow, ClampLooseSkipsPlacedAndTray) {
  core::Puzzle p("level1", 2, 2);
  p.layout(1280, 800, 56, BoardLayout::Scatter, kTrayD);
  // One row for each of the four pieces. The first two are loose and lie beyond opposite corners;
  // the other two are flagged below and must keep their positions.
  const double far[][2] = {{-500, -500}, {5000, 5000}, {-500, 5000}, {5000, -500}};
  for (int i = 0; i < 4; ++i) {
    p.pieces[i].x = far[i][0];
    p.pieces[i].y = far[i][1];
  }
  p.pieces[2].placed = true;
  p.pieces[3].inTray = true;
  p.clampLoose();
  EXPECT_EQ(p.pieces[0].x, p.looseMinX);
  EXPECT_EQ(p.pieces[0].y, p.looseMinY);
  EXPECT_EQ(p.pieces[1].x, p.looseMaxX);
  EXPECT_EQ(p.pieces[1].y, p.looseMaxY);
  EXPECT_EQ(p.pieces[2].x, -500);
  EXPECT_EQ(p.pieces[3].x, 5000);
}

}  // namespace
