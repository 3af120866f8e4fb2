// Puzzle model and play operations: seeds, stacking and hit test, snapping, undo, rotation,
// tray and restart.
#include "core/puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "known_answers.h"

namespace {

using store::BoardLayout;
using store::RotationMode;

std::vector<int> vec(const int* begin, size_t n) { return std::vector<int>(begin, begin + n); }

template <size_t N>
std::vector<int> vec(const int (&a)[N]) {
  return vec(a, N);
}

std::vector<int> rotationsOf(const core::Puzzle& p) {
  std::vector<int> r;
  for (const auto& piece : p.pieces) r.push_back(piece.rotation);
  return r;
}

// A hand-made board with exact numbers: cells 100 x 80 (snap distance 40), pad 16, the board
// at (0, 0), loose bounds wide open.
core::Puzzle handBoard(int rows = 6, int cols = 6) {
  core::Puzzle p("level1", rows, cols);
  p.boardX = 0;
  p.boardY = 0;
  p.cellW = 100;
  p.cellH = 80;
  p.boardW = cols * 100.0;
  p.boardH = rows * 80.0;
  p.pad = 16;
  p.looseMinX = -1000;
  p.looseMaxX = 2000;
  p.looseMinY = -1000;
  p.looseMaxY = 2000;
  p.layoutMode = BoardLayout::Scatter;
  return p;
}

// --- construction and seeds ---

TEST(PuzzleSeeds, CutAndTrayOrderFromLevelAndGrid) {
  const core::Puzzle a("level1", 5, 6);
  EXPECT_EQ(a.seed, core::hash31("level1_5_6"));
  ASSERT_EQ(a.pieces.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    const core::Piece& p = a.pieces[i];
    EXPECT_EQ(p.row, i / 6);
    EXPECT_EQ(p.col, i % 6);
    EXPECT_EQ(p.id, std::to_string(i / 6) + "_" + std::to_string(i % 6));
    EXPECT_EQ(p.edges.top, ka::kEdges_level1_5x6[i].top) << i;
    EXPECT_EQ(p.edges.right, ka::kEdges_level1_5x6[i].right) << i;
    EXPECT_EQ(p.edges.bottom, ka::kEdges_level1_5x6[i].bottom) << i;
    EXPECT_EQ(p.edges.left, ka::kEdges_level1_5x6[i].left) << i;
    EXPECT_FALSE(p.placed || p.inTray);
    EXPECT_EQ(p.z, 0);
  }
  EXPECT_EQ(a.trayOrder, vec(ka::kTray_level1_5x6));
  EXPECT_EQ(core::Puzzle("level40", 10, 11).trayOrder, vec(ka::kTray_level40_10x11));
  EXPECT_EQ(a.nextZ, 1);
  EXPECT_EQ(a.boardW, 0);
  EXPECT_EQ(a.layoutMode, BoardLayout::ScrollTray);

  const core::Puzzle again("level1", 5, 6);
  EXPECT_EQ(again.trayOrder, a.trayOrder);
  EXPECT_NE(core::Puzzle("level1", 6, 7).seed, a.seed);
  EXPECT_NE(core::Puzzle("level2", 5, 6).seed, a.seed);
}

TEST(PuzzleSeeds, BadGridGivesAnEmptyPuzzle) {
  core::Puzzle p("level1", 0, 6);
  EXPECT_TRUE(p.pieces.empty());
  EXPECT_TRUE(p.trayOrder.empty());
  p.layout(1280, 800, 56, BoardLayout::Scatter, 112);
  EXPECT_EQ(p.hitTest(640, 400), nullptr);
  EXPECT_EQ(p.placedCount(), 0);
}

TEST(PuzzleRotation, StartRotationsBySeedAndMode) {
  core::Puzzle p("level1", 5, 6);
  p.applyRotationMode(RotationMode::Deg90);
  EXPECT_EQ(rotationsOf(p), vec(ka::kRot90_level1_5x6_round0));
  p.applyRotationMode(RotationMode::Deg180);
  EXPECT_EQ(rotationsOf(p), vec(ka::kRot180_level1_5x6_round0));
  p.applyRotationMode(RotationMode::Off);
  EXPECT_EQ(rotationsOf(p), std::vector<int>(30, 0));

  // Placed pieces keep 0 and take no draw, so the later pieces shift along the stream.
  for (int i : {0, 1, 7}) p.pieces[i].placed = true;
  p.applyRotationMode(RotationMode::Deg90);
  EXPECT_EQ(rotationsOf(p), vec(ka::kRot90_level1_5x6_placed017));

  // After a restart the stream is keyed by the new scatter round.
  core::Puzzle q("level1", 5, 6);
  q.layout(1280, 800, 96, BoardLayout::Scatter, 112);
  q.restart();
  EXPECT_EQ(q.scatterRound, 7);
  q.applyRotationMode(RotationMode::Deg90);
  EXPECT_EQ(rotationsOf(q), vec(ka::kRot90_level1_5x6_round7));
}

TEST(PuzzleRotation, DegreesSpreadOverAllFour) {
  core::Puzzle p("level40", 10, 11);
  p.applyRotationMode(RotationMode::Deg90);
  int seen[4] = {0, 0, 0, 0};
  for (const auto& piece : p.pieces) {
    ASSERT_EQ(piece.rotation % 90, 0);
    ++seen[piece.rotation / 90];
  }
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 10) << k * 90;
}

TEST(PuzzleRotation, RotateStepsByMode) {
  struct Case {
    RotationMode mode;
    int from;
    bool placed;
    int to;
  };
  const Case cases[] = {
      {RotationMode::Off, 90, false, 90},     {RotationMode::Deg180, 0, false, 180},
      {RotationMode::Deg180, 180, false, 0},  {RotationMode::Deg90, 270, false, 0},
      {RotationMode::Deg90, -90, false, 0},   {RotationMode::Deg90, 0, true, 0},
      {RotationMode::Deg180, 90, false, 270}, {RotationMode::Deg90, 720, false, 90},
  };
  for (const Case& c : cases) {
    core::Puzzle p = handBoard(2, 2);
    core::Piece& piece = p.pieces[1];
    piece.rotation = c.from;
    piece.placed = c.placed;
    p.rotate(piece, c.mode);
    EXPECT_EQ(piece.rotation, c.to) << "mode " << static_cast<int>(c.mode) << " from " << c.from;
  }
}

// --- stacking and hit test ---

// One order for drawing and hit testing: placed under loose, then z, then index.
TEST(PuzzleStacking, DrawOrderPlacedUnderLooseThenZThenIndex) {
  core::Puzzle p = handBoard(2, 3);
  // index:            0  1  2  3  4  5
  const int z[] = {3, 0, 3, 1, 0, 9};
  const bool placed[] = {false, true, false, false, false, true};
  for (int i = 0; i < 6; ++i) {
    p.pieces[i].z = z[i];
    p.pieces[i].placed = placed[i];
  }
  p.pieces[3].inTray = true;  // not on the board at all
  EXPECT_EQ(p.drawOrder(), (std::vector<int>{1, 5, 4, 0, 2}));
}

// The fault this guards against: on equal z the hit test and the drawing disagreed, so a press
// took the piece drawn underneath. Every point of a crowded board must hit the topmost piece
// of drawOrder that covers it. The sides are cut flat here, so that a piece covers exactly its
// (turned) cell; tabs and blanks have a table of their own below.
TEST(PuzzleStacking, HitTestTakesTheTopmostDrawnPiece) {
  core::Puzzle p("level40", 10, 11);
  p.layout(1000, 700, 56, BoardLayout::Scatter, 112);
  for (core::Piece& piece : p.pieces) piece.edges = core::PieceEdges{};
  // Pile everything into a small area, many on equal z, some placed, some turned.
  core::Mulberry32 g(99);
  for (size_t i = 0; i < p.pieces.size(); ++i) {
    core::Piece& piece = p.pieces[i];
    piece.x = 300 + g.next() * 150;
    piece.y = 200 + g.next() * 150;
    piece.z = static_cast<int>(g.next() * 4);
    piece.placed = g.next() < 0.2;
    piece.rotation = piece.placed ? 0 : static_cast<int>(g.next() * 4) * 90;
    piece.inTray = !piece.placed && g.next() < 0.1;
  }
  const double bw = p.cellW + 2 * p.pad, bh = p.cellH + 2 * p.pad;
  auto holds = [&](const core::Piece& piece, double x, double y) {
    const bool turned = piece.rotation % 180 != 0;
    const double w = turned ? p.cellH : p.cellW, h = turned ? p.cellW : p.cellH;
    const double left = piece.x + bw / 2 - w / 2, top = piece.y + bh / 2 - h / 2;
    return left <= x && x <= left + w && top <= y && y <= top + h;
  };
  const std::vector<int> order = p.drawOrder();
  int hits = 0;
  for (double y = 180; y < 480; y += 3.7) {
    for (double x = 280; x < 560; x += 3.7) {
      const core::Piece* want = nullptr;
      for (int i : order)
        if (holds(p.pieces[i], x, y)) want = &p.pieces[i];
      ASSERT_EQ(p.hitTest(x, y), want) << x << "," << y;
      hits += want != nullptr;
    }
  }
  EXPECT_GT(hits, 1000);
}

TEST(PuzzleStacking, HitTestRules) {
  core::Puzzle p = handBoard(2, 2);
  for (core::Piece& piece : p.pieces) piece.edges = core::PieceEdges{};  // each covers its cell
  // Box 132 x 112 for every piece, the cell 16 in from each side; pieces 0 and 1 overlap at
  // (150, 150).
  auto put = [&](int i, double x, double y, int z, bool placed) {
    p.pieces[i].x = x;
    p.pieces[i].y = y;
    p.pieces[i].z = z;
    p.pieces[i].placed = placed;
  };
  struct Case {
    const char* what;
    int z0, z1;
    bool placed0, placed1;
    int want;
  };
  const Case cases[] = {
      {"larger z wins", 5, 2, false, false, 0},
      {"equal z: later in pieces", 4, 4, false, false, 1},
      {"loose beats placed with larger z", 1, 9, false, true, 0},
      {"two placed: larger z", 3, 8, true, true, 1},
  };
  for (const Case& c : cases) {
    put(0, 100, 100, c.z0, c.placed0);
    put(1, 120, 110, c.z1, c.placed1);
    put(2, 900, 900, 0, false);
    put(3, 900, 900, 0, false);
    EXPECT_EQ(p.hitTest(150, 150), &p.pieces[c.want]) << c.what;
  }
  // The cell {116, 116, 100, 80} is hit up to its sides; the rest of the box is not; tray
  // pieces are never hit.
  put(0, 100, 100, 0, false);
  put(1, 500, 500, 0, false);
  EXPECT_EQ(p.hitTest(116.01, 116.01), &p.pieces[0]);
  EXPECT_EQ(p.hitTest(215.99, 195.99), &p.pieces[0]);
  EXPECT_EQ(p.hitTest(216.01, 150), nullptr);
  EXPECT_EQ(p.hitTest(115.99, 150), nullptr);
  EXPECT_EQ(p.hitTest(100, 100), nullptr);  // the box's corner
  p.pieces[0].inTray = true;
  EXPECT_EQ(p.hitTest(150, 150), nullptr);
}

// Cells wider than tall: a quarter-turned piece is hit in its box turned about the centre.
TEST(PuzzleStacking, TurnedPieceHitInTurnedBox) {
  core::Puzzle p = handBoard(1, 1);  // box 132 x 112, centre at (166, 156) for x, y = 100
  core::Piece& piece = p.pieces[0];
  piece.x = 100;
  piece.y = 100;
  struct Case {
    int rotation;
    double x, y;
    bool hit;
  };
  // A 1 x 1 grid has flat sides: the piece covers its cell, {116, 116, 100, 80} unturned and,
  // turned about the centre, 80 wide and 100 tall: x 126 .. 206, y 106 .. 206.
  const Case cases[] = {
      {0, 120, 150, true},      {90, 120, 150, false},   {270, 120, 150, false},
      {180, 120, 150, true},    {90, 166, 108, true},    {0, 166, 108, false},
      {90, 205.9, 205.9, true}, {90, 206.5, 150, false},
  };
  for (const Case& c : cases) {
    piece.rotation = c.rotation;
    EXPECT_EQ(p.hitTest(c.x, c.y) != nullptr, c.hit) << c.rotation << " at " << c.x << "," << c.y;
  }
}

// The fault this guards against: the hit test took a piece wherever its box held the point,
// so the transparent corner of an upper piece took the press from the piece drawn there.
// A piece is hit only inside its outline, turned as it is drawn. The expected answers come from
// the outline's own numbers: a side of length L from corner P with outward normal n runs
// straight to 0.35 L, bulges to a tip at 0.5 L, 0.9 pad out (a tab) or in (a blank), and back
// from 0.65 L; a head on a 100 px side, pad 16, reaches out to 29.4 px from the corner at
// 8 px out but only to 32.2 px at 2 px out (a dense evaluation of its first curve), which
// pinches the neck.
TEST(PuzzleStacking, HitTestFollowsTheOutline) {
  core::Puzzle p = handBoard(1, 1);
  core::Piece& piece = p.pieces[0];
  piece.x = 100;
  piece.y = 100;
  // Box {100, 100, 132, 112}, cell {116, 116, 100, 80}, centre (166, 156).
  piece.edges = core::PieceEdges{+1, -1, 0, -1};  // tab on top, blanks right and left
  struct Case {
    const char* what;
    int rotation;
    double x, y;
    bool hit;
  };
  // Unturned: top tab tip (166, 101.6); right blank reaches x 201.6 and left blank x 130.4 at
  // y 156; the bottom is flat at y 196.
  // Turned 90 clockwise: cell x 126 .. 206, y 106 .. 206; the tab points right with its tip at
  // (220.4, 156), the right blank is now at the bottom (up to y 191.6), the left one at the top
  // (down to y 120.4), the flat side at the left (x 126).
  // Turned 180: tab at the bottom (tip y 210.4), blanks left and right, flat top at y 116.
  // Turned 270: tab at the left (tip x 111.6), flat side at the right (x 206), the right blank
  // at the top and the left one at the bottom.
  const Case cases[] = {
      {"tab, under its tip", 0, 166, 104, true},
      {"above the tab's tip", 0, 166, 100.5, false},
      {"beside the tab, over the cell", 0, 140, 108, false},
      {"tab head overhanging the neck", 0, 147, 108, true},
      {"beside the neck at the same x", 0, 147, 114, false},
      {"tab head, right half", 0, 185, 108, true},
      {"beside the neck, right half", 0, 185, 114, false},
      {"right blank", 0, 205, 156, false},
      {"just clear of the right blank", 0, 200, 156, true},
      {"right of the cell", 0, 220, 156, false},
      {"left blank", 0, 125, 156, false},
      {"just clear of the left blank", 0, 133, 156, true},
      {"flat bottom, inside", 0, 166, 195, true},
      {"flat bottom, outside", 0, 166, 197, false},
      {"box corner, top left", 0, 102, 102, false},
      {"cell corner, top left", 0, 118, 118, true},
      {"box corner, bottom right", 0, 230, 210, false},
      {"cell corner, bottom right", 0, 214, 194, true},
      {"90: tab on the right", 90, 216, 156, true},
      {"90: beyond the tab's tip", 90, 221.5, 156, false},
      {"90: blank at the bottom", 90, 166, 195, false},
      {"90: clear of the bottom blank", 90, 166, 189, true},
      {"90: blank at the top", 90, 166, 115, false},
      {"90: clear of the top blank", 90, 166, 123, true},
      {"90: left of the flat side", 90, 124, 156, false},
      {"90: inside the flat side", 90, 128, 156, true},
      {"90: where the unturned tab was", 90, 166, 104, false},
      {"90: turned cell corner", 90, 204, 204, true},
      {"180: tab at the bottom", 180, 166, 206, true},
      {"180: top is flat now", 180, 166, 104, false},
      {"180: blank now on the left", 180, 125, 156, false},
      {"180: blank now on the right", 180, 205, 156, false},
      {"270: tab on the left", 270, 116, 156, true},
      {"270: flat on the right", 270, 208, 156, false},
      {"270: right blank now at the top", 270, 166, 115, false},
      {"270: clear of the top blank", 270, 166, 123, true},
      {"270: left blank now at the bottom", 270, 166, 195, false},
  };
  for (const Case& c : cases) {
    piece.rotation = c.rotation;
    EXPECT_EQ(p.hitTest(c.x, c.y) != nullptr, c.hit) << c.what << " at " << c.x << "," << c.y;
  }
}

// A point on the transparent part of the upper piece's box falls through to the piece beneath;
// the stacking order decides only among pieces that cover the point.
TEST(PuzzleStacking, HitTestFallsThroughATransparentCorner) {
  core::Puzzle p = handBoard(1, 2);
  for (core::Piece& piece : p.pieces) piece.edges = core::PieceEdges{};
  core::Piece& upper = p.pieces[0];
  core::Piece& lower = p.pieces[1];
  upper.x = upper.y = 100;  // cell {116, 116, 100, 80}
  lower.x = lower.y = 90;   // cell {106, 106, 100, 80}
  upper.z = 5;
  lower.z = 1;
  EXPECT_EQ(p.hitTest(150, 150), &upper);   // both cover it: the upper one
  EXPECT_EQ(p.hitTest(108, 108), &lower);   // the upper one's box corner, the lower one's cell
  EXPECT_EQ(p.hitTest(226, 206), nullptr);  // only the upper one's box, beside its cell
}

TEST(PuzzleStacking, BringToFrontHandsOutRisingValues) {
  core::Puzzle p = handBoard(1, 3);
  p.bringToFront(p.pieces[2]);
  p.bringToFront(p.pieces[0]);
  EXPECT_EQ(p.pieces[2].z, 1);
  EXPECT_EQ(p.pieces[0].z, 2);
  EXPECT_EQ(p.nextZ, 3);
}

// --- drop and snap ---

TEST(PuzzleDrop, SnapsOnlyCloserThanHalfTheSmallerCellSideAndUnturned) {
  struct Case {
    double dx, dy;
    int rotation;
    bool snaps;
  };
  const Case cases[] = {
      {0, 0, 0, true},
      {39.9999, 0, 0, true},  // just inside
      {40, 0, 0, false},      // exactly half the smaller side (80 / 2)
      {0, -40, 0, false},
      {24, 32, 0, false},  // 40 along the diagonal
      {23.9999, 31.9999, 0, true},
      {40.0001, 0, 0, false},  // just outside
      {-45, 0, 0, false},      // within half the wider side (50), but not the smaller
      {0, 0, 90, false},       // a turned piece never snaps, however close
      {0, 0, 180, false},
      {1, 1, 270, false},
      {0, 0, 360, true},  // a full turn is no turn
      {0, 0, -360, true},
  };
  for (const Case& c : cases) {
    core::Puzzle p = handBoard();
    core::Piece& piece = p.pieces[7];  // row 1, col 1: target (84, 64)
    double tx = 0, ty = 0;
    p.targetOf(piece, &tx, &ty);
    ASSERT_EQ(tx, 84);
    ASSERT_EQ(ty, 64);
    piece.x = tx + c.dx;
    piece.y = ty + c.dy;
    piece.rotation = c.rotation;
    piece.z = 5;
    const bool snapped = p.drop(piece, BoardLayout::Scatter);
    EXPECT_EQ(snapped, c.snaps) << c.dx << "," << c.dy << " rot " << c.rotation;
    EXPECT_EQ(piece.placed, c.snaps);
    EXPECT_EQ(piece.z, 5);
    if (c.snaps) {
      EXPECT_EQ(piece.x, 84);
      EXPECT_EQ(piece.y, 64);
      EXPECT_EQ(piece.rotation, 0);
      EXPECT_EQ(p.undoIds, std::vector<std::string>{"1_1"});
    } else {
      EXPECT_EQ(piece.x, tx + c.dx);  // inside the loose bounds: not moved
      EXPECT_TRUE(p.undoIds.empty());
    }
  }
  EXPECT_DOUBLE_EQ(handBoard().snapThreshold(), 40);
}

TEST(PuzzleDrop, OffTheBoardBackToTrayOnlyInScrollTray) {
  struct Case {
    double x, y;
    BoardLayout layout;
    bool toTray;
  };
  // Board 0..600 x 0..480; the test rectangle is one cell (100 x 80) from the piece position.
  const Case cases[] = {
      {600, 100, BoardLayout::ScrollTray, false},  {600.5, 100, BoardLayout::ScrollTray, true},
      {-100, 100, BoardLayout::ScrollTray, false}, {-100.5, 100, BoardLayout::ScrollTray, true},
      {200, -80, BoardLayout::ScrollTray, false},  {200, 480.5, BoardLayout::ScrollTray, true},
      {600.5, 100, BoardLayout::Scatter, false},   {-300, -300, BoardLayout::Tray, false},
  };
  for (const Case& c : cases) {
    core::Puzzle p = handBoard();
    core::Piece& piece = p.pieces[0];
    piece.x = c.x;
    piece.y = c.y;
    EXPECT_FALSE(p.drop(piece, c.layout));
    EXPECT_EQ(piece.inTray, c.toTray) << c.x << "," << c.y;
    EXPECT_EQ(piece.x, c.x);
  }
}

TEST(PuzzleDrop, MissedDropKeepsLoosePiecesInBounds) {
  core::Puzzle p = handBoard();
  p.looseMinX = 10;
  p.looseMaxX = 500;
  p.looseMinY = 20;
  p.looseMaxY = 400;
  p.pieces[0].x = -50;  // the dropped one
  p.pieces[0].y = 900;
  p.pieces[1].x = 800;  // another loose one, out of bounds too
  p.pieces[1].y = 0;
  p.pieces[2].x = -50;  // in the tray: left alone
  p.pieces[2].inTray = true;
  EXPECT_FALSE(p.drop(p.pieces[0], BoardLayout::Scatter));
  EXPECT_EQ(p.pieces[0].x, 10);
  EXPECT_EQ(p.pieces[0].y, 400);
  EXPECT_EQ(p.pieces[1].x, 500);
  EXPECT_EQ(p.pieces[1].y, 20);
  EXPECT_EQ(p.pieces[2].x, -50);
}

// --- undo ---

void snapPiece(core::Puzzle& p, int index) {
  core::Piece& piece = p.pieces[index];
  p.targetOf(piece, &piece.x, &piece.y);
  piece.rotation = 0;
  ASSERT_TRUE(p.drop(piece, BoardLayout::Scatter)) << index;
}

TEST(PuzzleUndo, UnplacesNewestFirstAndKeepsPosition) {
  core::Puzzle p = handBoard();
  const int order[] = {4, 0, 9, 13};
  for (int i : order) snapPiece(p, i);
  EXPECT_EQ(p.undoIds, (std::vector<std::string>{"0_4", "0_0", "1_3", "2_1"}));
  EXPECT_EQ(p.placedCount(), 4);
  p.nextZ = 20;

  EXPECT_TRUE(p.undo());
  EXPECT_FALSE(p.pieces[13].placed);
  EXPECT_EQ(p.pieces[13].z, 20);
  EXPECT_EQ(p.nextZ, 21);
  EXPECT_EQ(p.pieces[13].x, 1 * 100 - 16);  // still over its home cell
  EXPECT_TRUE(p.undo());
  EXPECT_FALSE(p.pieces[9].placed);
  EXPECT_EQ(p.placedCount(), 2);

  // Picked up again since it snapped: the undo finds it unplaced, fails, drops the id.
  p.pieces[0].placed = false;
  EXPECT_FALSE(p.undo());
  EXPECT_EQ(p.undoIds, std::vector<std::string>{"0_4"});
  EXPECT_TRUE(p.undo());
  EXPECT_FALSE(p.undo());
  EXPECT_EQ(p.placedCount(), 0);
}

TEST(PuzzleUndo, KeepsTheFiftyNewest) {
  core::Puzzle p = handBoard(6, 9);  // 54 pieces
  for (int i = 0; i < 51; ++i) snapPiece(p, i);
  ASSERT_EQ(p.undoIds.size(), 50u);
  EXPECT_EQ(p.undoIds.front(), "0_1");
  for (int k = 0; k < 50; ++k) {
    EXPECT_TRUE(p.undo()) << k;
    EXPECT_FALSE(p.pieces[50 - k].placed) << k;
  }
  EXPECT_FALSE(p.undo());
  EXPECT_TRUE(p.pieces[0].placed);  // the oldest snap fell off the list
  EXPECT_EQ(p.placedCount(), 1);
}

// --- tray and restart ---

TEST(PuzzleTray, FillClearAndTrayOrder) {
  core::Puzzle p("level1", 5, 6);
  p.layout(1280, 800, 96, BoardLayout::ScrollTray, 112);
  std::vector<int> got;
  for (core::Piece* piece : p.trayPieces())
    got.push_back(static_cast<int>(piece - p.pieces.data()));
  EXPECT_EQ(got, vec(ka::kTray_level1_5x6));

  p.pieces[11].placed = true;  // first in tray order
  p.pieces[11].inTray = false;
  p.pieces[27].inTray = false;  // taken out onto the board
  got.clear();
  for (core::Piece* piece : p.trayPieces())
    got.push_back(static_cast<int>(piece - p.pieces.data()));
  std::vector<int> want = vec(ka::kTray_level1_5x6);
  want.erase(std::remove_if(want.begin(), want.end(), [](int i) { return i == 11 || i == 27; }),
             want.end());
  EXPECT_EQ(got, want);

  p.fillTray();
  EXPECT_FALSE(p.pieces[11].inTray);  // placed pieces stay out
  EXPECT_TRUE(p.pieces[27].inTray);
  p.clearTray();
  EXPECT_TRUE(p.trayPieces().empty());
  EXPECT_EQ(p.drawOrder().size(), 30u);
}

TEST(PuzzleRestart, BackToStartScatteredAnew) {
  struct Case {
    BoardLayout layout;
    bool inTray;
  };
  for (const Case c : {Case{BoardLayout::Scatter, false}, Case{BoardLayout::ScrollTray, true}}) {
    core::Puzzle p("level1", 5, 6);
    p.layout(1280, 800, 96, c.layout, 112);
    const auto tray = p.trayOrder;
    snapPiece(p, 3);
    p.pieces[5].rotation = 90;
    p.pieces[5].z = 7;
    p.elapsedMs = 12345;
    p.nextZ = 9;
    p.restart();
    EXPECT_EQ(p.placedCount(), 0);
    EXPECT_TRUE(p.undoIds.empty());
    EXPECT_EQ(p.elapsedMs, 0);
    EXPECT_EQ(p.nextZ, 1);
    EXPECT_EQ(p.scatterRound, 7);
    EXPECT_EQ(p.trayOrder, tray);
    for (const auto& piece : p.pieces) {
      EXPECT_EQ(piece.rotation, 0);
      EXPECT_EQ(piece.z, 0);
      EXPECT_EQ(piece.inTray, c.inTray);
    }
  }
  // In the Scatter layout the restart's scatter is the one of round 7.
  core::Puzzle p("level1", 5, 6);
  p.layout(1280, 800, 96, BoardLayout::Scatter, 112);
  p.restart();
  const ka::Scatter& s = ka::kScatters[1];
  ASSERT_EQ(s.scatterRound, 7);
  for (int i = 0; i < 30; ++i) {
    EXPECT_NEAR(p.pieces[i].x, s.xy[2 * i], 1e-9) << i;
    EXPECT_NEAR(p.pieces[i].y, s.xy[2 * i + 1], 1e-9) << i;
  }
}

TEST(PuzzleBeforeLayout, OperationsWorkOnAZeroGeometry) {
  core::Puzzle p("level1", 5, 6);
  double x = 1, y = 1;
  p.targetOf(p.pieces[29], &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(p.drop(p.pieces[0], BoardLayout::Scatter));  // the snap distance is 0
  EXPECT_FALSE(p.undo());
  EXPECT_NE(p.hitTest(0, 0), nullptr);  // every box is a point at the origin
}

}  // namespace
