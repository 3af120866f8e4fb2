// The progress rules the menu side reads from the store: which levels are open, what each
// card's chips show, which level New Puzzle starts, when Continue is offered, and the cards of
// the gallery, from prepared histories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/levels.h"
#include "store/storage.h"
#include "ui/screens/menus_common.h"

namespace {

using namespace ui::menus;
using ui::ChipState;

store::SolveEntry solve(const std::string& id, int rows, int cols, long long ms = 1000,
                        long long at = 0) {
  store::SolveEntry s;
  s.id = std::to_string(at) + "_0";
  s.imageId = id;
  s.rows = rows;
  s.cols = cols;
  s.elapsedMs = ms;
  s.solvedAt = at;
  return s;
}

store::SavedPuzzle slot(const std::string& id, int rows, int cols, bool valid = true) {
  store::SavedPuzzle p;
  p.valid = valid;
  p.imageId = id;
  p.rows = rows;
  p.cols = cols;
  return p;
}

std::vector<int> lockedNumbers(const std::vector<LevelEntry>& entries) {
  std::vector<int> out;
  for (const LevelEntry& e : entries)
    if (e.locked) out.push_back(e.level->number);
  return out;
}

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(Unlocking, WithoutSolvesOnlyTheFirstLevelIsOpen) {
  const auto entries = levelEntries(core::levels(), {}, store::SavedPuzzle{});
  ASSERT_EQ(entries.size(), 40u);
  EXPECT_EQ(lockedNumbers(entries), range(2, 40));
  for (const LevelEntry& e : entries) {
    SCOPED_TRACE(e.level->id);
    EXPECT_TRUE(e.solvedDifficulties.empty());
    EXPECT_EQ(e.nextDifficulty, 0);
    EXPECT_EQ(chipState(e, 0), ChipState::Next);  // every card suggests easy
    for (int d = 1; d < 6; ++d) EXPECT_EQ(chipState(e, d), ChipState::Normal);
    EXPECT_FALSE(e.inProgress);
    EXPECT_EQ(e.inProgressDifficulty, -1);
  }
}

TEST(Unlocking, AnySolveOfThePreviousLevelOpensTheNext) {
  // Level 1 at 7x8, level 3 at 8x9 only.
  const auto entries = levelEntries(core::levels(), {solve("level3", 8, 9), solve("level1", 7, 8)},
                                    store::SavedPuzzle{});
  std::vector<int> locked = {3};
  for (int n = 5; n <= 40; ++n) locked.push_back(n);
  EXPECT_EQ(lockedNumbers(entries), locked);

  const LevelEntry& l1 = entries[0];
  EXPECT_EQ(l1.solvedDifficulties, std::set<int>({2}));
  EXPECT_EQ(l1.nextDifficulty, 3);

  // Level 3 stays locked (level 2 has no solve) yet shows its solve and the next grid.
  const LevelEntry& l3 = entries[2];
  EXPECT_TRUE(l3.locked);
  EXPECT_EQ(l3.solvedDifficulties, std::set<int>({3}));
  EXPECT_EQ(l3.nextDifficulty, 4);
  EXPECT_EQ(chipState(l3, 3), ChipState::Solved);
  EXPECT_EQ(chipState(l3, 4), ChipState::Next);
  EXPECT_EQ(chipState(l3, 0), ChipState::Normal);  // gaps below the highest solve are not suggested
}

TEST(Unlocking, AGridOutsideTheTableOpensTheNextLevelButMarksNothing) {
  const auto entries = levelEntries(core::levels(), {solve("level1", 4, 4)}, store::SavedPuzzle{});
  EXPECT_FALSE(entries[1].locked);
  EXPECT_TRUE(entries[0].solvedDifficulties.empty());
  EXPECT_EQ(entries[0].nextDifficulty, 0);
}

TEST(Unlocking, TheLargestGridSolvedLeavesNothingToSuggest) {
  const auto entries = levelEntries(
      core::levels(), {solve("level1", 10, 11), solve("level1", 5, 6)}, store::SavedPuzzle{});
  EXPECT_EQ(entries[0].solvedDifficulties, std::set<int>({0, 5}));
  EXPECT_EQ(entries[0].nextDifficulty, -1);
  for (int d = 0; d < 6; ++d) EXPECT_NE(chipState(entries[0], d), ChipState::Next) << d;
}

TEST(Unlocking, ThePuzzleInProgressMarksItsCardAndGrid) {
  // Level 5 at 6x7 in progress, 6x7 of level 5 also solved: Current wins over Solved.
  const auto entries = levelEntries(core::levels(), {solve("level5", 6, 7)}, slot("level5", 6, 7));
  const LevelEntry& l5 = entries[4];
  EXPECT_TRUE(l5.inProgress);
  EXPECT_EQ(l5.inProgressDifficulty, 1);
  EXPECT_EQ(chipState(l5, 1), ChipState::Current);
  EXPECT_EQ(chipState(l5, 2), ChipState::Next);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i != 4) {
      EXPECT_FALSE(entries[i].inProgress) << i;
    }
  }

  // A grid outside the table: in progress, but no chip is Current.
  const auto odd = levelEntries(core::levels(), {}, slot("level5", 3, 3));
  EXPECT_TRUE(odd[4].inProgress);
  EXPECT_EQ(odd[4].inProgressDifficulty, -1);
  for (int d = 0; d < 6; ++d) EXPECT_NE(chipState(odd[4], d), ChipState::Current) << d;

  // An empty slot marks nothing, whatever it names.
  const auto none = levelEntries(core::levels(), {}, slot("level5", 6, 7, false));
  EXPECT_FALSE(none[4].inProgress);
  EXPECT_EQ(none[4].inProgressDifficulty, -1);
}

TEST(Unlocking, NoLevelsGiveNoCards) {
  EXPECT_TRUE(levelEntries({}, {solve("level1", 5, 6)}, slot("level1", 5, 6)).empty());
}

TEST(Unlocking, APlayerWithALongHistoryNeverSeesALevelLockAgain) {
  // Every level solved once, oldest first, then 250 more solves of level 40: the store keeps
  // its cap of the newest entries but also the newest solve of every level and grid, so all
  // 40 levels stay open.
  store::init();
  for (const core::Level& l : core::levels()) store::recordSolve(l.id, 5, 6, 1000);
  for (int i = 0; i < 250; ++i) store::recordSolve("level40", 6, 7, 2000);
  ASSERT_GT(store::solves().size(), store::kHistoryCap);
  const auto entries = levelEntries(core::levels(), store::solves(), store::currentPuzzle());
  EXPECT_TRUE(lockedNumbers(entries).empty());
  for (const LevelEntry& e : entries) EXPECT_TRUE(e.solvedDifficulties.count(0)) << e.level->id;
  // And New Puzzle, with every level solved, goes back to level 1.
  const core::Level* next = newPuzzleLevel(core::levels(), store::solves());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->id, "level1");
}

TEST(NewPuzzle, StartsTheFirstLevelWithoutAnySolve) {
  struct {
    std::vector<store::SolveEntry> history;
    const char* want;
  } cases[] = {
      {{}, "level1"},
      {{solve("level1", 5, 6), solve("level2", 10, 11), solve("level5", 5, 6)}, "level3"},
      {{solve("level1", 4, 4)}, "level2"},  // any grid counts
      {{solve("level2", 5, 6)}, "level1"},
  };
  for (const auto& c : cases) {
    const core::Level* l = newPuzzleLevel(core::levels(), c.history);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->id, c.want);
  }
  std::vector<store::SolveEntry> all;
  for (const core::Level& l : core::levels()) all.push_back(solve(l.id, 6, 7));
  EXPECT_EQ(newPuzzleLevel(core::levels(), all)->id, "level1");
  EXPECT_EQ(newPuzzleLevel({}, all), nullptr);
}

TEST(MenuContinue, OfferedForAValidSlotOfAKnownLevel) {
  EXPECT_TRUE(continueOffered(slot("level3", 7, 8)));
  EXPECT_FALSE(continueOffered(slot("level3", 7, 8, false)));
  EXPECT_FALSE(continueOffered(slot("level99", 7, 8)));
  EXPECT_FALSE(continueOffered(slot("", 7, 8)));
}

TEST(GalleryCards, CardsKeepTheHistoryOrderAndLeaveOutUnknownLevels) {
  const std::vector<store::SolveEntry> history = {
      solve("level2", 6, 7, 65000, 300), solve("level99", 5, 6, 1, 250),
      solve("level2", 5, 6, 3000, 200), solve("level1", 5, 6, 4000, 100), solve("", 5, 6, 1, 50)};
  const auto cards = galleryEntries(history);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].solvedAt, 300);  // the same level twice gives two cards, newest first
  EXPECT_EQ(cards[1].solvedAt, 200);
  EXPECT_EQ(cards[2].solvedAt, 100);
  EXPECT_EQ(cards[0].elapsedMs, 65000);
  EXPECT_TRUE(galleryEntries({solve("level99", 5, 6)}).empty());
}

TEST(GalleryCards, InfoLineHoldsGridAndTime) {
  EXPECT_EQ(galleryInfoLine(6, 7, 65000), "6\u00D77  \u00B7     01:05");
  EXPECT_EQ(galleryInfoLine(5, 6, 61000), "5\u00D76  \u00B7     01:01");
  EXPECT_EQ(galleryInfoLine(10, 11, 3600000), "10\u00D711  \u00B7     1:00:00");
}

TEST(LevelChips, LabelsAndGridLookups) {
  EXPECT_EQ(ui::gridLabel(5, 6), "5\u00D76");
  EXPECT_EQ(ui::gridLabel(10, 11), "10\u00D711");
  EXPECT_EQ(difficultyIndex(5, 6), 0);
  EXPECT_EQ(difficultyIndex(10, 11), 5);
  EXPECT_EQ(difficultyIndex(6, 5), -1);
}

}  // namespace
