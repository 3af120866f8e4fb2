// Snapshot and restore of the puzzle in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/puzzle.h"

namespace {

using store::BoardLayout;

constexpr double kTrayD = 112;

struct Window {
  double W, H, top;
  BoardLayout layout;
  bool landscape() const { return W > H; }
};

core::Puzzle laidOut(const Window& w, const char* level = "level5", int rows = 6, int cols = 7) {
  core::Puzzle p(level, rows, cols);
  p.layout(w.W, w.H, w.top, w.layout, kTrayD);
  return p;
}

void snapPiece(core::Puzzle& p, int i, BoardLayout layout) {
  core::Piece& piece = p.pieces[i];
  p.targetOf(piece, &piece.x, &piece.y);
  piece.rotation = 0;
  ASSERT_TRUE(p.drop(piece, layout));
}

// A game in progress: some placed, some moved and turned, one back in the tray.
core::Puzzle played(const Window& w) {
  core::Puzzle p = laidOut(w);
  p.applyRotationMode(store::RotationMode::Deg90);
  for (int i : {0, 5, 12, 30}) snapPiece(p, i, w.layout);
  p.pieces[7].inTray = false;
  p.pieces[7].x = p.looseMinX + 40;
  p.pieces[7].y = p.looseMinY + 60;
  p.pieces[7].rotation = 90;
  p.pieces[9].inTray = w.layout == BoardLayout::ScrollTray;
  p.elapsedMs = 987654;
  return p;
}

bool sameState(const core::Puzzle& a, const core::Puzzle& b) {
  if (a.pieces.size() != b.pieces.size() || a.elapsedMs != b.elapsedMs) return false;
  for (size_t i = 0; i < a.pieces.size(); ++i) {
    const core::Piece& x = a.pieces[i];
    const core::Piece& y = b.pieces[i];
    if (x.x != y.x || x.y != y.y || x.placed != y.placed || x.inTray != y.inTray ||
        x.rotation != y.rotation || x.z != y.z)
      return false;
  }
  return true;
}

TEST(Snapshot, RecordsBoardPiecesAndTime) {
  const Window w{1280, 800, 96, BoardLayout::Scatter};
  core::Puzzle p = played(w);
  // A placed piece is stored unturned and out of the tray whatever its fields say.
  p.pieces[5].rotation = 90;
  p.pieces[5].inTray = true;
  const store::SavedPuzzle s = p.snapshot(true);
  EXPECT_TRUE(s.valid);
  EXPECT_EQ(s.imageId, "level5");
  EXPECT_EQ(s.rows, 6);
  EXPECT_EQ(s.cols, 7);
  EXPECT_EQ(s.boardW, p.boardW);
  EXPECT_EQ(s.boardX, p.boardX);
  EXPECT_TRUE(s.landscape);
  EXPECT_EQ(s.elapsedMs, 987654);
  EXPECT_EQ(s.savedAt, 0);
  EXPECT_EQ(s.rotationMode, store::RotationMode::Off);
  ASSERT_EQ(s.pieces.size(), 42u);
  for (size_t i = 0; i < 42; ++i) EXPECT_EQ(s.pieces[i].id, p.pieces[i].id);
  EXPECT_EQ(s.pieces[5].rotation, 0);
  EXPECT_FALSE(s.pieces[5].inTray);
  EXPECT_TRUE(s.pieces[5].placed);
  EXPECT_EQ(s.pieces[7].rotation, 90);
  EXPECT_EQ(s.pieces[7].x, p.looseMinX + 40);
  EXPECT_FALSE(p.snapshot(false).landscape);
}

TEST(Restore, SameWindowReproducesEverything) {
  for (BoardLayout layout : {BoardLayout::Scatter, BoardLayout::Tray, BoardLayout::ScrollTray}) {
    const Window w{1280, 800, 96, layout};
    const core::Puzzle p = played(w);
    core::Puzzle q = laidOut(w);
    ASSERT_TRUE(q.restore(p.snapshot(w.landscape()), w.landscape()));
    for (size_t i = 0; i < p.pieces.size(); ++i) {
      const core::Piece& a = p.pieces[i];
      const core::Piece& b = q.pieces[i];
      EXPECT_EQ(b.x, a.x) << i;
      EXPECT_EQ(b.y, a.y) << i;
      EXPECT_EQ(b.placed, a.placed) << i;
      EXPECT_EQ(b.inTray, a.inTray) << i;
      EXPECT_EQ(b.rotation, a.rotation) << i;
    }
    EXPECT_EQ(q.elapsedMs, 987654);
    EXPECT_TRUE(q.undoIds.empty());  // undo history is not saved
  }
}

// Restored into another layout, another window size or orientation: states come back, placed
// pieces sit in their cells, loose pieces keep the new window's scatter, and no piece is left
// in a tray that this layout does not show.
TEST(Restore, AcrossLayoutsAndWindows) {
  const Window saves[] = {{1280, 800, 96, BoardLayout::ScrollTray},
                          {1280, 800, 96, BoardLayout::Scatter},
                          {700, 1100, 56, BoardLayout::ScrollTray}};
  const Window targets[] = {
      {1280, 800, 96, BoardLayout::Scatter},    {1280, 800, 96, BoardLayout::Tray},
      {1000, 700, 56, BoardLayout::Scatter},    {800, 1200, 96, BoardLayout::Tray},
      {1000, 700, 56, BoardLayout::ScrollTray}, {900, 900, 56, BoardLayout::ScrollTray}};
  for (const Window& from : saves) {
    core::Puzzle p = played(from);
    if (from.layout == BoardLayout::ScrollTray) p.fillTray();  // as the playing screen leaves it
    const store::SavedPuzzle s = p.snapshot(from.landscape());
    for (const Window& to : targets) {
      const std::string what = std::to_string(int(from.W)) + "x" + std::to_string(int(from.H)) +
                               "/" + std::to_string(int(from.layout)) + " -> " +
                               std::to_string(int(to.W)) + "x" + std::to_string(int(to.H)) + "/" +
                               std::to_string(int(to.layout));
      const core::Puzzle fresh = laidOut(to);
      core::Puzzle q = laidOut(to);
      ASSERT_TRUE(q.restore(s, to.landscape())) << what;
      const bool trayShown = to.layout == BoardLayout::ScrollTray;
      const std::vector<int> order = q.drawOrder();
      for (size_t i = 0; i < q.pieces.size(); ++i) {
        const core::Piece& b = q.pieces[i];
        EXPECT_EQ(b.placed, p.pieces[i].placed) << what << " piece " << i;
        if (b.placed) {
          double tx = 0, ty = 0;
          q.targetOf(b, &tx, &ty);
          EXPECT_EQ(b.x, tx) << what;
          EXPECT_EQ(b.y, ty) << what;
          EXPECT_EQ(b.rotation, 0) << what;
          continue;
        }
        EXPECT_EQ(b.rotation, p.pieces[i].rotation) << what << " piece " << i;
        EXPECT_EQ(b.inTray, trayShown && p.pieces[i].inTray) << what << " piece " << i;
        // On a board of the same size the saved spot comes back (shifted with the board,
        // clamped), unless it was a spot in a tray not shown here; otherwise the loose
        // position is the new window's first scatter.
        const bool sameBoard = std::fabs(s.boardW - q.boardW) < 0.5 &&
                               std::fabs(s.boardH - q.boardH) < 0.5 &&
                               s.landscape == to.landscape();
        const store::SavedPiece& sp = s.pieces[i];
        if (sameBoard && (trayShown || !sp.inTray)) {
          const double x = std::min(std::max(sp.x + q.boardX - s.boardX, q.looseMinX), q.looseMaxX);
          const double y = std::min(std::max(sp.y + q.boardY - s.boardY, q.looseMinY), q.looseMaxY);
          EXPECT_NEAR(b.x, x, 1e-9) << what << " piece " << i;
          EXPECT_NEAR(b.y, y, 1e-9) << what << " piece " << i;
        } else {
          EXPECT_EQ(b.x, fresh.pieces[i].x) << what << " piece " << i;
          EXPECT_EQ(b.y, fresh.pieces[i].y) << what << " piece " << i;
        }
      }
      if (!trayShown) {
        // Every piece is on the board: drawn, and hittable where it lies.
        EXPECT_EQ(order.size(), q.pieces.size()) << what;
        EXPECT_TRUE(q.trayPieces().empty()) << what;
        for (const core::Piece& b : q.pieces) {
          const double cx = b.x + q.cellW / 2 + q.pad, cy = b.y + q.cellH / 2 + q.pad;
          EXPECT_NE(q.hitTest(cx, cy), nullptr) << what << " " << b.id;
        }
      }
    }
  }
}

// A tray piece restored onto the same board in a layout without a tray keeps its scatter
// position, not its parked spot; the puzzle can then be finished.
TEST(Restore, TrayPiecesOnTheSameBoardWithoutATrayCanBeFinished) {
  const Window w{1280, 800, 96, BoardLayout::Scatter};
  core::Puzzle p = played(w);
  store::SavedPuzzle s = p.snapshot(true);
  for (auto& sp : s.pieces)
    if (!sp.placed) {
      sp.inTray = true;
      sp.x = -9999;
      sp.y = -9999;
    }
  core::Puzzle q = laidOut(w);
  const core::Puzzle fresh = laidOut(w);
  ASSERT_TRUE(q.restore(s, true));
  for (size_t i = 0; i < q.pieces.size(); ++i) {
    core::Piece& b = q.pieces[i];
    EXPECT_FALSE(b.inTray) << i;
    if (b.placed) continue;
    EXPECT_EQ(b.x, fresh.pieces[i].x) << i;
    ASSERT_NE(q.hitTest(b.x + q.pad + q.cellW / 2, b.y + q.pad + q.cellH / 2), nullptr) << i;
    b.rotation = 0;
    q.targetOf(b, &b.x, &b.y);
    EXPECT_TRUE(q.drop(b, w.layout)) << i;
  }
  EXPECT_EQ(q.placedCount(), 42);
}

TEST(Restore, MovedButNotResizedBoardShiftsPositions) {
  // Header 96 instead of 56 moves the board down by 20 and keeps its size; the loose bounds'
  // top moves down by 40.
  const Window from{1280, 800, 56, BoardLayout::Scatter};
  const Window to{1280, 800, 96, BoardLayout::Scatter};
  core::Puzzle p = played(from);
  p.pieces[20].y = p.looseMinY;  // at the old top edge: shifted above the new one, clamped
  const store::SavedPuzzle s = p.snapshot(true);
  core::Puzzle q = laidOut(to);
  ASSERT_EQ(q.boardW, s.boardW);
  ASSERT_NEAR(q.boardY - s.boardY, 20, 1e-9);
  ASSERT_TRUE(q.restore(s, true));
  EXPECT_NEAR(q.pieces[7].x, p.pieces[7].x, 1e-9);
  EXPECT_NEAR(q.pieces[7].y, p.pieces[7].y + 20, 1e-9);
  EXPECT_EQ(q.pieces[20].y, 96);
  EXPECT_EQ(q.looseMinY, 96);
}

// Saved positions come back only on a board of the same size (within half a pixel) and the
// same orientation, shifted by however far the board moved; otherwise the loose pieces keep the
// new window's first scatter. The record's loose pieces are moved to spots no scatter gives,
// so either outcome is unmistakable. Level 5 is 2500 x 1669 (aspect 1.4979).
TEST(Restore, PositionsComeBackOnlyOnTheSameBoard) {
  struct Row {
    const char* name;
    Window from, to;
    void (*tweak)(store::SavedPuzzle&);
    bool sameBoard;
    double dx, dy;  // on the same board: its move from the record's window to the new one
  };
  auto none = [](store::SavedPuzzle&) {};
  const Row rows[] = {
      // Header 96: at either width the board is 0.85 x 696 = 591.6 high and 886.2 wide, and
      // it stays centred: 100 pixels to the right.
      {"widened 1600 -> 1800, board moved sideways",
       {1600, 800, 96, BoardLayout::Scatter},
       {1800, 800, 96, BoardLayout::Scatter},
       none,
       true,
       100,
       0},
      // 0.6 of the width: each pixel more makes the board 0.6 wider.
      {"1 px wider",
       {1280, 800, 96, BoardLayout::Scatter},
       {1281, 800, 96, BoardLayout::Scatter},
       none,
       false,
       0,
       0},
      {"2 px wider",
       {1280, 800, 96, BoardLayout::Scatter},
       {1282, 800, 96, BoardLayout::Scatter},
       none,
       false,
       0,
       0},
      {"3 px wider",
       {1280, 800, 96, BoardLayout::Scatter},
       {1283, 800, 96, BoardLayout::Scatter},
       none,
       false,
       0,
       0},
      {"4 px narrower",
       {1280, 800, 96, BoardLayout::Scatter},
       {1276, 800, 96, BoardLayout::Scatter},
       none,
       false,
       0,
       0},
      // Limited by its height: each pixel more makes the board 0.85 higher.
      {"1 px higher",
       {1800, 800, 96, BoardLayout::Scatter},
       {1800, 801, 96, BoardLayout::Scatter},
       none,
       false,
       0,
       0},
      {"record's board 0.45 wider",
       {1280, 800, 96, BoardLayout::Scatter},
       {1280, 800, 96, BoardLayout::Scatter},
       [](store::SavedPuzzle& s) { s.boardW += 0.45; },
       true,
       0,
       0},
      {"record's board 0.45 lower",
       {1280, 800, 96, BoardLayout::Scatter},
       {1280, 800, 96, BoardLayout::Scatter},
       [](store::SavedPuzzle& s) { s.boardH -= 0.45; },
       true,
       0,
       0},
      {"record's board 0.55 higher",
       {1280, 800, 96, BoardLayout::Scatter},
       {1280, 800, 96, BoardLayout::Scatter},
       [](store::SavedPuzzle& s) { s.boardH += 0.55; },
       false,
       0,
       0},
      // 0.6 x 1280 = 768 wide in landscape, 0.92 x 835 = 768.2 in portrait: the same size
      // within half a pixel, but turned.
      {"landscape -> portrait, board of the same size",
       {1280, 800, 96, BoardLayout::Scatter},
       {835, 1100, 96, BoardLayout::Scatter},
       none,
       false,
       0,
       0},
      {"record made in portrait",
       {1280, 800, 96, BoardLayout::Scatter},
       {1280, 800, 96, BoardLayout::Scatter},
       [](store::SavedPuzzle& s) { s.landscape = false; },
       false,
       0,
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    core::Puzzle p = played(r.from);
    store::SavedPuzzle s = p.snapshot(r.from.landscape());
    for (size_t i = 0; i < s.pieces.size(); ++i) {
      if (s.pieces[i].placed) continue;
      s.pieces[i].x = p.looseMinX + 10 + 7.25 * double(i);
      s.pieces[i].y = p.looseMinY + 5 + 3.5 * double(i);
    }
    r.tweak(s);
    const core::Puzzle fresh = laidOut(r.to);
    core::Puzzle q = laidOut(r.to);
    if (std::string(r.name).find("same size") != std::string::npos) {
      ASSERT_LT(std::fabs(q.boardW - s.boardW), 0.5);
      ASSERT_LT(std::fabs(q.boardH - s.boardH), 0.5);
    }
    if (r.sameBoard) {
      EXPECT_NEAR(q.boardX - s.boardX, r.dx, 1e-9);
      EXPECT_NEAR(q.boardY - s.boardY, r.dy, 1e-9);
    }
    ASSERT_TRUE(q.restore(s, r.to.landscape()));
    EXPECT_EQ(q.elapsedMs, 987654);
    for (size_t i = 0; i < q.pieces.size(); ++i) {
      const core::Piece& b = q.pieces[i];
      const store::SavedPiece& sp = s.pieces[i];
      ASSERT_EQ(b.placed, sp.placed) << i;
      if (b.placed) continue;
      EXPECT_EQ(b.rotation, sp.rotation) << i;  // state comes back either way
      if (r.sameBoard) {
        EXPECT_NEAR(b.x, std::min(std::max(sp.x + r.dx, q.looseMinX), q.looseMaxX), 1e-9) << i;
        EXPECT_NEAR(b.y, std::min(std::max(sp.y + r.dy, q.looseMinY), q.looseMaxY), 1e-9) << i;
      } else {
        EXPECT_EQ(b.x, fresh.pieces[i].x) << i;
        EXPECT_EQ(b.y, fresh.pieces[i].y) << i;
      }
    }
  }
}

TEST(Restore, RotationsNormalisedPlacedUnturned) {
  const Window w{1280, 800, 96, BoardLayout::Scatter};
  core::Puzzle p = laidOut(w);
  store::SavedPuzzle s = p.snapshot(true);
  struct Case {
    int index;
    int saved;
    bool placed;
    int want;
  };
  const Case cases[] = {{1, -90, false, 270}, {2, 450, false, 90}, {3, -720, false, 0},
                        {4, 90, true, 0},     {6, 45, false, 0},   {8, -45, false, 270}};
  for (const Case& c : cases) {
    s.pieces[c.index].rotation = c.saved;
    s.pieces[c.index].placed = c.placed;
    s.pieces[c.index].inTray = c.placed;  // a placed piece is never in the tray
  }
  core::Puzzle q = laidOut(w);
  ASSERT_TRUE(q.restore(s, true));
  for (const Case& c : cases) {
    EXPECT_EQ(q.pieces[c.index].rotation, c.want) << "saved " << c.saved;
    EXPECT_EQ(q.pieces[c.index].placed, c.placed);
    EXPECT_FALSE(q.pieces[c.index].inTray);
  }
  double tx = 0, ty = 0;
  q.targetOf(q.pieces[4], &tx, &ty);
  EXPECT_EQ(q.pieces[4].x, tx);
}

TEST(Restore, RefusesAnotherPuzzleAndChangesNothing) {
  const Window w{1280, 800, 96, BoardLayout::Scatter};
  const store::SavedPuzzle good = played(w).snapshot(true);
  struct Case {
    const char* what;
    store::SavedPuzzle s;
  };
  std::vector<Case> cases;
  cases.push_back({"empty slot", store::SavedPuzzle{}});
  cases.push_back({"not valid", good});
  cases.back().s.valid = false;
  cases.push_back({"other level", good});
  cases.back().s.imageId = "level6";
  cases.push_back({"other grid", good});
  cases.back().s.rows = 7;
  cases.back().s.cols = 8;
  cases.push_back({"other cols", good});
  cases.back().s.cols = 8;
  for (const Case& c : cases) {
    core::Puzzle q = laidOut(w);
    const core::Puzzle before = q;
    EXPECT_FALSE(q.restore(c.s, true)) << c.what;
    EXPECT_TRUE(sameState(q, before)) << c.what;
  }
}

TEST(Restore, UnknownAndDuplicateIds) {
  const Window w{1280, 800, 96, BoardLayout::Scatter};
  core::Puzzle q = laidOut(w);
  const core::Puzzle before = q;
  store::SavedPuzzle s = q.snapshot(true);
  s.elapsedMs = 4242;
  s.pieces.clear();
  auto add = [&](const std::string& id, bool placed, int rotation, double x) {
    store::SavedPiece sp;
    sp.id = id;
    sp.placed = placed;
    sp.rotation = rotation;
    sp.x = x;
    sp.y = q.looseMinY + 10;
    s.pieces.push_back(sp);
  };
  add("9_9", true, 0, 0);  // no such piece in a 6 x 7 grid
  add("", true, 0, 0);
  add("0_0x", true, 0, 0);
  add("2_3", true, 0, 0);                  // placed ...
  add("2_3", false, 90, q.looseMinX + 7);  // ... then loose again: the later entry wins
  add("1_1", false, 180, q.looseMinX + 3);
  add("1_1", true, 0, 0);
  ASSERT_TRUE(q.restore(s, true));
  EXPECT_EQ(q.elapsedMs, 4242);
  const core::Piece& a = q.pieces[2 * 7 + 3];
  EXPECT_FALSE(a.placed);
  EXPECT_EQ(a.rotation, 90);
  EXPECT_EQ(a.x, q.looseMinX + 7);
  const core::Piece& b = q.pieces[1 * 7 + 1];
  EXPECT_TRUE(b.placed);
  EXPECT_EQ(b.rotation, 0);
  double tx = 0, ty = 0;
  q.targetOf(b, &tx, &ty);
  EXPECT_EQ(b.x, tx);
  EXPECT_EQ(q.placedCount(), 1);
  // Pieces the record does not mention keep their state.
  EXPECT_EQ(q.pieces[0].x, before.pieces[0].x);
  EXPECT_FALSE(q.pieces[0].placed);

  // Nothing matched at all: still accepted, and only the time changes.
  core::Puzzle r = laidOut(w);
  store::SavedPuzzle none = r.snapshot(true);
  for (auto& sp : none.pieces) sp.id = "x" + sp.id;
  none.elapsedMs = 5;
  ASSERT_TRUE(r.restore(none, true));
  EXPECT_EQ(r.elapsedMs, 5);
  r.elapsedMs = before.elapsedMs;
  EXPECT_TRUE(sameState(r, before));
}

TEST(Restore, DamagedNumbersKeepTheScatterPosition) {
  const Window w{1280, 800, 96, BoardLayout::Scatter};
  core::Puzzle q = laidOut(w);
  store::SavedPuzzle s = q.snapshot(true);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  s.pieces[1].x = nan;
  s.pieces[2].y = inf;
  s.pieces[3].x = 1e300;  // finite: clamped into the bounds
  const core::Puzzle before = q;
  ASSERT_TRUE(q.restore(s, true));
  EXPECT_EQ(q.pieces[1].x, before.pieces[1].x);
  EXPECT_EQ(q.pieces[2].y, before.pieces[2].y);
  EXPECT_EQ(q.pieces[3].x, q.looseMaxX);
  for (const core::Piece& b : q.pieces) {
    EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.y)) << b.id;
  }
}

}  // namespace
