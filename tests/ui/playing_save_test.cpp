// The life of a game on the playing screen: autosave timing and contents, a failed write, the
// resume after a restart of the store, demo placement, play time, the confirmations and the
// solve sequence with its one record and its hand-over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio.h"
#include "platform/paths.h"
#include "playing_support.h"

namespace {

using ptest::boxH;
using ptest::boxW;
using ptest::sounds;
using ui::playing::PlayingScreen;

class GameLife : public ::testing::Test {
 protected:
  void SetUp() override {
    ptest::resetSounds();
    unsetenv("MERVATIL_DEMO");
    store::Settings& s = store::settings();
    s.boardLayout = store::BoardLayout::Scatter;
    s.rotationMode = store::RotationMode::Off;
  }
  void TearDown() override { unsetenv("MERVATIL_DEMO"); }

  PlayingScreen& start(int rows = 5, int cols = 6) {
    PlayingScreen& s = rig.open("level1", rows, cols);
    rig.frame();
    return s;
  }
  // Drags the piece from its centre onto its own cell (snap) or `offset` board units right of it.
  void dragHome(core::Piece& p, double offset = 0) {
    double tx = 0, ty = 0;
    rig.puzzle().targetOf(p, &tx, &ty);
    rig.move(rig.centreX(p), rig.centreY(p));
    rig.press(rig.centreX(p), rig.centreY(p));
    rig.dragTo(rig.sx(tx + offset + boxW(rig.puzzle()) / 2), rig.sy(ty + boxH(rig.puzzle()) / 2),
               4);
    rig.release();
  }
  // Moves the piece by (dx, dy) screen pixels with a drag.
  void nudge(core::Piece& p, double dx, double dy) {
    rig.move(rig.centreX(p), rig.centreY(p));
    rig.press(rig.centreX(p), rig.centreY(p));
    rig.dragTo(rig.in().mouseX + dx, rig.in().mouseY + dy, 3);
    rig.release();
  }
  // A click on a header button of the second row: 0 undo, 1 reshuffle, 2 restart.
  void clickSecondRow(int button) {
    const double x = (1280 - 132) / 2.0 + 46 * button + 20, y = 56 + 17;
    rig.move(x, y);
    rig.press(x, y);
    rig.release();
  }
  const store::SavedPiece* savedPiece(const store::SavedPuzzle& slot, const std::string& id) {
    for (const store::SavedPiece& sp : slot.pieces)
      if (sp.id == id) return &sp;
    return nullptr;
  }
  ptest::Rig rig;
};

// The first change is saved in its own frame; later ones at most every 0.4 s, as soon as the
// 0.4 s are over.
TEST_F(GameLife, AutosaveComesAtOnceThenAtMostEveryFourTenths) {
  PlayingScreen& s = start();
  rig.frames(40);
  core::Piece* a = rig.topmostLoosePiece();
  ASSERT_NE(a, nullptr);
  const size_t before = ptest::saveTimes().size();
  dragHome(*a);
  ASSERT_TRUE(a->placed);
  ASSERT_EQ(ptest::saveTimes().size(), before + 1);
  const double first = ptest::saveTimes().back();
  EXPECT_DOUBLE_EQ(first, rig.now());  // in the frame of the drop
  EXPECT_FALSE(s.dirty);

  // Moves in every few frames for two seconds: never two saves closer than 0.4 s, and never an
  // unsaved move older than 0.4 s plus one frame.
  double lastMove = rig.now();
  for (int i = 0; i < 12; ++i) {
    core::Piece* b = rig.topmostLoosePiece();
    ASSERT_NE(b, nullptr);
    nudge(*b, 7, 3);
    lastMove = rig.now();
  }
  rig.frames(30);
  const std::vector<double>& t = ptest::saveTimes();
  ASSERT_GE(t.size(), before + 3);
  for (size_t i = before + 1; i < t.size(); ++i) {
    EXPECT_GT(t[i] - t[i - 1], 0.4) << i;
    EXPECT_LE(t[i] - t[i - 1], 0.4 + 1.0 / 60 + 1e-9)
        << i;  // dirty all along: the first frame after
  }
  EXPECT_GE(t.back(), lastMove);  // the last move was saved
  EXPECT_FALSE(s.dirty);
}

TEST_F(GameLife, TheSaveHoldsTheWholePuzzle) {
  store::settings().rotationMode = store::RotationMode::Deg180;
  PlayingScreen& s = start();
  rig.frames(30);
  core::Piece* a = rig.topmostLoosePiece(0);
  ASSERT_NE(a, nullptr);
  dragHome(*a);
  ASSERT_TRUE(a->placed);
  core::Piece* b = rig.topmostLoosePiece();
  ASSERT_NE(b, nullptr);
  rig.rightClick(rig.centreX(*b), rig.centreY(*b));
  rig.frames(30);
  ASSERT_FALSE(s.dirty);

  const store::SavedPuzzle slot = ptest::reloadedSlot();
  const core::Puzzle& pz = rig.puzzle();
  ASSERT_TRUE(slot.valid);
  EXPECT_EQ(slot.imageId, "level1");
  EXPECT_EQ(slot.rows, 5);
  EXPECT_EQ(slot.cols, 6);
  EXPECT_DOUBLE_EQ(slot.boardX, pz.boardX);
  EXPECT_DOUBLE_EQ(slot.boardY, pz.boardY);
  EXPECT_DOUBLE_EQ(slot.boardW, pz.boardW);
  EXPECT_DOUBLE_EQ(slot.boardH, pz.boardH);
  EXPECT_TRUE(slot.landscape);
  EXPECT_EQ(slot.rotationMode, store::RotationMode::Deg180);
  EXPECT_GT(slot.elapsedMs, 0);
  EXPECT_LE(slot.elapsedMs, pz.elapsedMs);
  ASSERT_EQ(slot.pieces.size(), pz.pieces.size());
  for (const core::Piece& p : pz.pieces) {
    const store::SavedPiece* sp = savedPiece(slot, p.id);
    ASSERT_NE(sp, nullptr) << p.id;
    EXPECT_DOUBLE_EQ(sp->x, p.x) << p.id;
    EXPECT_DOUBLE_EQ(sp->y, p.y) << p.id;
    EXPECT_EQ(sp->placed, p.placed) << p.id;
    EXPECT_EQ(sp->rotation, p.rotation) << p.id;
    EXPECT_FALSE(sp->inTray) << p.id;
  }
}

// A write the store could not make leaves the moves unsaved, so a later interval writes them.
TEST_F(GameLife, AFailedWriteIsTriedAgain) {
  PlayingScreen& s = start();
  rig.frames(30);
  // A folder where the new file would go makes every write fail, even for root.
  const std::string blocker = paths::dataDir() + "/saves.dat.neu";
  ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
  core::Piece* a = rig.topmostLoosePiece();
  ASSERT_NE(a, nullptr);
  dragHome(*a);
  ASSERT_TRUE(a->placed);
  const size_t tries = ptest::saveTimes().size();
  EXPECT_TRUE(s.dirty);
  rig.frames(30);  // 0.5 s: one more try, still failing
  EXPECT_TRUE(s.dirty);
  EXPECT_GT(ptest::saveTimes().size(), tries);
  ASSERT_EQ(rmdir(blocker.c_str()), 0);
  rig.frames(30);
  EXPECT_FALSE(s.dirty);
  const store::SavedPuzzle slot = ptest::reloadedSlot();
  ASSERT_TRUE(slot.valid);
  const store::SavedPiece* sp = savedPiece(slot, a->id);
  ASSERT_NE(sp, nullptr);
  EXPECT_TRUE(sp->placed);
}

// The saves file is read by a store started afresh (as in the next run) and the new screen
// picks the game up where it was: placed pieces, loose positions, turns and time.
TEST_F(GameLife, ResumesAfterARestartOfTheStore) {
  store::settings().rotationMode = store::RotationMode::Deg90;
  start();
  rig.frames(60);
  core::Piece* a = rig.topmostLoosePiece(0);
  ASSERT_NE(a, nullptr);
  dragHome(*a);
  ASSERT_TRUE(a->placed);
  core::Piece* b = rig.topmostLoosePiece();
  ASSERT_NE(b, nullptr);
  nudge(*b, 25, 40);
  rig.rightClick(rig.centreX(*b), rig.centreY(*b));
  rig.frames(30);
  const core::Puzzle before = rig.puzzle();
  rig.close();

  const int64_t savedMs = ptest::reloadedSlot().elapsedMs;
  EXPECT_GT(savedMs, 1000);
  start();
  const core::Puzzle& after = rig.puzzle();
  EXPECT_EQ(after.elapsedMs, savedMs);
  EXPECT_EQ(after.placedCount(), 1);
  for (size_t i = 0; i < before.pieces.size(); ++i) {
    const core::Piece& p = before.pieces[i];
    const core::Piece& q = after.pieces[i];
    EXPECT_EQ(q.placed, p.placed) << p.id;
    EXPECT_DOUBLE_EQ(q.x, p.x) << p.id;
    EXPECT_DOUBLE_EQ(q.y, p.y) << p.id;
    EXPECT_EQ(q.rotation, p.rotation) << p.id;
  }
}

// In the tray layout the resumed game puts every unplaced piece back into the strips.
TEST_F(GameLife, ResumeInTheStripsRefillsTheTray) {
  store::settings().boardLayout = store::BoardLayout::ScrollTray;
  setenv("MERVATIL_DEMO", "20", 1);  // 6 of 30 placed
  PlayingScreen& s = start();
  EXPECT_EQ(rig.puzzle().placedCount(), 6);
  s.dirty = true;
  rig.frame();
  rig.close();
  unsetenv("MERVATIL_DEMO");
  ptest::reloadedSlot();
  start();
  EXPECT_EQ(rig.puzzle().placedCount(), 6);
  EXPECT_EQ(rig.puzzle().trayPieces().size(), 24u);
}

TEST_F(GameLife, ASaveOfAnotherGridStartsAFreshGame) {
  start(6, 7);
  rig.frames(30);
  core::Piece* a = rig.topmostLoosePiece();
  ASSERT_NE(a, nullptr);
  dragHome(*a);
  rig.frames(30);
  rig.close();
  ptest::reloadedSlot();
  start(5, 6);
  EXPECT_EQ(rig.puzzle().placedCount(), 0);
  EXPECT_LT(rig.puzzle().elapsedMs, 100);
}

TEST_F(GameLife, ClosingTheScreenWritesUnsavedMoves) {
  PlayingScreen& s = start();
  rig.frames(30);
  core::Piece* a = rig.topmostLoosePiece();
  ASSERT_NE(a, nullptr);
  nudge(*a, 30, 0);  // saved at once
  core::Piece* b = rig.topmostLoosePiece();
  ASSERT_NE(b, nullptr);
  nudge(*b, 0, 30);  // within 0.4 s: unsaved
  ASSERT_TRUE(s.dirty);
  const double bx = b->x, by = b->y;
  const std::string id = b->id;
  rig.close();
  const store::SavedPuzzle slot = ptest::reloadedSlot();
  const store::SavedPiece* sp = savedPiece(slot, id);
  ASSERT_NE(sp, nullptr);
  EXPECT_DOUBLE_EQ(sp->x, bx);
  EXPECT_DOUBLE_EQ(sp->y, by);
}

TEST_F(GameLife, DemoPlacesTheFirstPiecesInRowMajorOrder) {
  struct Case {
    const char* value;
    int placed;
  } cases[] = {{"50", 15}, {"3", 0}, {"0", 0}, {"-20", 0}, {"abc", 0}, {"97", 29}};
  for (const Case& c : cases) {
    setenv("MERVATIL_DEMO", c.value, 1);
    start();
    EXPECT_EQ(rig.puzzle().placedCount(), c.placed) << c.value;
    for (int i = 0; i < 30; ++i)
      EXPECT_EQ(rig.puzzle().pieces[i].placed, i < c.placed) << c.value << " " << i;
    rig.close();
  }
}

// Every piece placed by the demo before the first frame: the solve is seen and recorded in
// that very frame, once.
TEST_F(GameLife, ADemoOfAllPiecesIsSolvedInTheFirstFrame) {
  setenv("MERVATIL_DEMO", "150", 1);
  PlayingScreen& s = start();
  EXPECT_EQ(rig.puzzle().placedCount(), 30);
  EXPECT_GE(s.clocks.solveTime, 0);
  ASSERT_EQ(store::solves().size(), 1u);
  rig.frames(200);
  EXPECT_EQ(store::solves().size(), 1u);
  EXPECT_EQ(sounds(audio::Success), 1);
}

// The last snap, then one frame later the success sound, the record and the cleared save;
// 2.5 s after that the solved screen, with the play time; all of it once.
TEST_F(GameLife, TheSolveIsRecordedOnceAndHandedOverAfterTwoAndAHalfSeconds) {
  setenv("MERVATIL_DEMO", "97", 1);
  PlayingScreen& s = start();
  rig.frames(30);
  core::Piece& last = rig.puzzle().pieces[29];
  ASSERT_FALSE(last.placed);
  dragHome(last);
  ASSERT_TRUE(last.placed);
  EXPECT_EQ(sounds(audio::Snap), 1);
  EXPECT_TRUE(store::solves().empty());  // the frame of the snap still counts as unsolved
  EXPECT_EQ(sounds(audio::Success), 0);

  rig.frame();
  const double solvedAt = rig.now();
  EXPECT_DOUBLE_EQ(s.clocks.solveTime, solvedAt);
  ASSERT_EQ(store::solves().size(), 1u);
  EXPECT_EQ(store::solves()[0].imageId, "level1");
  EXPECT_EQ(store::solves()[0].rows, 5);
  EXPECT_EQ(store::solves()[0].cols, 6);
  const int64_t elapsed = rig.puzzle().elapsedMs;
  EXPECT_EQ(store::solves()[0].elapsedMs, elapsed);
  EXPECT_FALSE(store::currentPuzzle().valid);
  EXPECT_EQ(sounds(audio::Success), 1);

  const int saves = static_cast<int>(ptest::saveTimes().size());
  while (rig.now() - solvedAt <= 2.5) {
    EXPECT_NE(ui::Game::instance().top().screen, ui::Solved) << rig.now() - solvedAt;
    rig.frame();
  }
  const ui::GameState& top = ui::Game::instance().top();
  EXPECT_EQ(top.screen, ui::Solved);
  EXPECT_EQ(top.imageId, "level1");
  EXPECT_EQ(top.rows, 5);
  EXPECT_EQ(top.cols, 6);
  EXPECT_EQ(top.elapsedMs, elapsed);  // the clock stood still after the solve
  rig.frames(120);
  EXPECT_EQ(store::solves().size(), 1u);
  EXPECT_EQ(sounds(audio::Success), 1);
  EXPECT_EQ(static_cast<int>(ptest::saveTimes().size()), saves);  // a solved puzzle is not saved
  EXPECT_FALSE(store::currentPuzzle().valid);
  rig.close();
  EXPECT_FALSE(ptest::reloadedSlot().valid);
}

// A restart confirmed during the 2.5 s after a solve: the solve stays recorded once, the new
// game goes on, is saved, and never reaches the solved screen.
TEST_F(GameLife, ARestartDuringTheSolveSequenceEndsIt) {
  setenv("MERVATIL_DEMO", "97", 1);
  PlayingScreen& s = start();
  dragHome(rig.puzzle().pieces[29]);
  rig.frame();
  ASSERT_GE(s.clocks.solveTime, 0);
  ASSERT_EQ(store::solves().size(), 1u);
  const int64_t solvedMs = store::solves()[0].elapsedMs;
  const int before = ui::Game::instance().top().screen;

  rig.frames(30);
  clickSecondRow(2);
  ASSERT_EQ(s.dialog, ui::playing::kRestart);
  rig.frames(10);
  rig.key(13);  // Return confirms
  EXPECT_EQ(s.dialog, ui::playing::kNoDialog);
  EXPECT_EQ(rig.puzzle().placedCount(), 0);
  rig.frames(240);  // well past the 2.5 s
  EXPECT_EQ(ui::Game::instance().top().screen, before);
  EXPECT_LT(s.clocks.solveTime, 0);
  ASSERT_EQ(store::solves().size(), 1u);
  EXPECT_EQ(store::solves()[0].elapsedMs, solvedMs);
  EXPECT_EQ(sounds(audio::Success), 1);
  EXPECT_GT(rig.puzzle().elapsedMs, 3000);  // the new game's clock runs
  EXPECT_LT(rig.puzzle().elapsedMs, 4500);
  const store::SavedPuzzle slot = ptest::reloadedSlot();
  ASSERT_TRUE(slot.valid);
  for (const store::SavedPiece& sp : slot.pieces) EXPECT_FALSE(sp.placed) << sp.id;
}

TEST_F(GameLife, UndoIsOffWhileTheSolveIsUnderWay) {
  setenv("MERVATIL_DEMO", "97", 1);
  PlayingScreen& s = start();
  dragHome(rig.puzzle().pieces[29]);
  rig.frame();
  ASSERT_GE(s.clocks.solveTime, 0);
  clickSecondRow(0);
  EXPECT_EQ(rig.puzzle().placedCount(), 30);
  rig.frames(160);
  EXPECT_EQ(ui::Game::instance().top().screen, ui::Solved);
}

// Play time: the frame-time differences with their fractions, held while a confirmation is
// open, a long gap counted whole.
TEST_F(GameLife, PlayTimeFollowsTheClockWhileItCounts) {
  PlayingScreen& s = start();
  const int64_t t0 = rig.puzzle().elapsedMs;
  rig.frames(600);  // 10 s at 60 Hz
  EXPECT_NEAR(static_cast<double>(rig.puzzle().elapsedMs - t0), 10000, 1);

  clickSecondRow(1);  // the reshuffle confirmation
  ASSERT_EQ(s.dialog, ui::playing::kReshuffle);
  const int64_t held = rig.puzzle().elapsedMs;
  rig.frames(300);
  EXPECT_EQ(rig.puzzle().elapsedMs, held);
  rig.key(27);  // Escape cancels
  EXPECT_EQ(s.dialog, ui::playing::kNoDialog);
  EXPECT_EQ(rig.puzzle().elapsedMs, held);
  rig.frames(120, 1.0 / 2000);  // very short frames count too
  EXPECT_NEAR(static_cast<double>(rig.puzzle().elapsedMs - held), 60, 1);
  const int64_t beforeGap = rig.puzzle().elapsedMs;
  rig.frame(3.0);
  EXPECT_NEAR(static_cast<double>(rig.puzzle().elapsedMs - beforeGap), 3000, 1);
}

TEST_F(GameLife, ReshuffleKeepsPlacedPiecesAndRestartClearsTheSave) {
  PlayingScreen& s = start();
  rig.frames(30);
  core::Piece* a = rig.topmostLoosePiece();
  ASSERT_NE(a, nullptr);
  dragHome(*a);
  ASSERT_TRUE(a->placed);
  rig.frames(30);
  std::vector<double> xs;
  for (const core::Piece& p : rig.puzzle().pieces) xs.push_back(p.x);

  clickSecondRow(1);
  rig.key(13);
  EXPECT_TRUE(a->placed);
  int moved = 0;
  for (size_t i = 0; i < xs.size(); ++i)
    if (rig.puzzle().pieces[i].x != xs[i]) ++moved;
  EXPECT_GT(moved, 20);
  EXPECT_TRUE(s.dirty || store::currentPuzzle().valid);

  rig.frames(30);
  clickSecondRow(2);
  rig.key(13);
  EXPECT_EQ(rig.puzzle().placedCount(), 0);
  EXPECT_EQ(rig.puzzle().elapsedMs, 0);
  // The old game's save is gone; the slot holds the fresh game from the next autosave on.
  const store::SavedPuzzle& slot = store::currentPuzzle();
  ASSERT_TRUE(slot.valid);
  EXPECT_EQ(slot.elapsedMs, 0);
  for (const store::SavedPiece& sp : slot.pieces) EXPECT_FALSE(sp.placed) << sp.id;
}

TEST_F(GameLife, AnUnknownLevelClearsTheSaveAndGoesToTheMenu) {
  start();
  rig.frames(30);
  nudge(*rig.topmostLoosePiece(), 20, 20);
  ASSERT_TRUE(store::currentPuzzle().valid);
  rig.close();
  rig.open("level99", 5, 6);
  rig.frame();
  EXPECT_FALSE(store::currentPuzzle().valid);
  EXPECT_EQ(ui::Game::instance().top().screen, ui::Menu);
}

}  // namespace
