// The saves file: the slot and history documents, what loading keeps and drops, the solve ids,
// the history cap that never loses a level's last solve, and everything surviving a restart.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "store/json.h"
#include "store/storage.h"
#include "store_fixture.h"

namespace {

using store::SavedPiece;
using store::SavedPuzzle;
using store::SolveEntry;

// Every field differs from its default, so a key lost in writing or reading shows up in the
// comparison. The fractions .5, .25 and .75 are exact in binary, which lets the doubles be
// compared without a tolerance. The two pieces hold opposite values of placed and inTray, so
// swapped flags show as well.
SavedPuzzle sampleSlot() {
  SavedPuzzle p;
  p.valid = true;
  p.imageId = "level3";
  p.rows = 5;
  p.cols = 6;
  p.boardW = 660.5;
  p.boardH = 440;
  p.boardX = 10;
  p.boardY = 20.25;
  p.landscape = false;
  p.pieces = {{"0_0", 1.5, 2, true, 90, false}, {"1_2", -30.75, 900, false, 270, true}};
  p.elapsedMs = 1500;
  p.savedAt = 1734451200000;
  p.rotationMode = store::RotationMode::Deg90;
  return p;
}

// The exact text for sampleSlot() plus one solve. Within each object the keys stand in
// alphabetical order, whatever the order of the struct's fields, and there is no white space. The
// slot's valid flag has no key of its own: the presence of current_puzzle carries it.
const char kSampleText[] =
    "{\"current_puzzle\":{\"boardH\":440,\"boardW\":660.5,\"boardX\":10,\"boardY\":20.25,\"cols\":"
    "6,"
    "\"elapsedMs\":1500,\"imageId\":\"level3\",\"orientation\":\"portrait\",\"pieces\":["
    "{\"id\":\"0_0\",\"inTray\":false,\"placed\":true,\"rotation\":90,\"x\":1.5,\"y\":2},"
    "{\"id\":\"1_2\",\"inTray\":true,\"placed\":false,\"rotation\":270,\"x\":-30.75,\"y\":900}],"
    "\"rotationMode\":\"90\",\"rows\":5,\"savedAt\":1734451200000},"
    "\"solves_list\":[{\"cols\":7,\"elapsedMs\":61000,\"id\":\"1734451200000_0\",\"imageId\":"
    "\"level1\","
    "\"rows\":6,\"solvedAt\":1734451200000}]}";

void expectSameSlot(const SavedPuzzle& a, const SavedPuzzle& b) {
  EXPECT_EQ(a.valid, b.valid);
  EXPECT_EQ(a.imageId, b.imageId);
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.cols, b.cols);
  EXPECT_EQ(a.boardW, b.boardW);
  EXPECT_EQ(a.boardH, b.boardH);
  EXPECT_EQ(a.boardX, b.boardX);
  EXPECT_EQ(a.boardY, b.boardY);
  EXPECT_EQ(a.landscape, b.landscape);
  EXPECT_EQ(a.elapsedMs, b.elapsedMs);
  EXPECT_EQ(a.savedAt, b.savedAt);
  EXPECT_EQ(a.rotationMode, b.rotationMode);
  // An ASSERT, because with unequal lengths the loop below would index past the end of b. It
  // leaves only this helper; the calling test goes on after the failure.
  ASSERT_EQ(a.pieces.size(), b.pieces.size());
  for (std::size_t i = 0; i < a.pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.pieces[i].id, b.pieces[i].id);
    EXPECT_EQ(a.pieces[i].x, b.pieces[i].x);
    EXPECT_EQ(a.pieces[i].y, b.pieces[i].y);
    EXPECT_EQ(a.pieces[i].placed, b.pieces[i].placed);
    EXPECT_EQ(a.pieces[i].rotation, b.pieces[i].rotation);
    EXPECT_EQ(a.pieces[i].inTray, b.pieces[i].inTray);
  }
}

void expectSameSolve(const SolveEntry& a, const SolveEntry& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.imageId, b.imageId);
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.cols, b.cols);
  EXPECT_EQ(a.elapsedMs, b.elapsedMs);
  EXPECT_EQ(a.solvedAt, b.solvedAt);
}

// Holds both outputs of one load. A new one starts with a default slot and an empty history, so a
// slot the loader rejects can be compared with SavedPuzzle{}.
struct Loaded {
  SavedPuzzle slot;
  std::vector<SolveEntry> history;
};

// Runs parsing and conversion alone, with no sealed file and without touching the store's current
// slot or history. Cases can therefore follow each other in a loop without a reset.
Loaded load(const std::string& text) {
  Loaded l;
  store::detail::savesFromJson(js::parse(text), &l.slot, &l.history);
  return l;
}

// The members are pasted in as raw JSON, so callers bring their own quotes and commas. The level2
// solve behind the slot is a control: it has to load whether the slot is kept or dropped.
std::string slotWith(const std::string& members) {
  return "{\"current_puzzle\":{" + members +
         "},\"solves_list\":[{\"imageId\":\"level2\",\"rows\":5,\"cols\":6}]}";
}

// The smallest piece list that lets a slot be kept: one piece, with nothing but an id. It is a
// std::string and not a char array so that adding it to a literal concatenates the two.
const std::string kOnePiece = "\"pieces\":[{\"id\":\"0_0\"}]";

TEST(SavesDocument, EmptySlotAndHistory) {
  // The two keys treat emptiness differently: an empty history is still written as an empty list,
  // while an empty slot has no key at all.
  EXPECT_EQ(store::detail::savesToJson(SavedPuzzle{}, {}).dump(), "{\"solves_list\":[]}");
  // A slot that is not valid is not written, whatever it holds.
  SavedPuzzle p = sampleSlot();
  p.valid = false;
  EXPECT_EQ(store::detail::savesToJson(p, {}).dump(), "{\"solves_list\":[]}");
}

TEST(SavesDocument, SlotAndSolveWrittenKeyByKeyAndReadBack) {
  const std::vector<SolveEntry> history = {
      {"1734451200000_0", "level1", 6, 7, 61000, 1734451200000}};
  // Writing and reading are each held against the fixed text rather than only against each other,
  // so a key misspelt the same way in both directions cannot go unnoticed.
  EXPECT_EQ(store::detail::savesToJson(sampleSlot(), history).dump(), kSampleText);
  const Loaded l = load(kSampleText);
  expectSameSlot(l.slot, sampleSlot());
  ASSERT_EQ(l.history.size(), 1u);
  expectSameSolve(l.history[0], history[0]);
}

TEST(SavesDocument, RotationModesAndOrientationsAsWritten) {
  struct Case {
    store::RotationMode mode;
    bool landscape;
    const char* rotation;
    const char* orientation;
  };
  // The last row casts 3, which is no rotation mode, and expects the fallback's name, so a bad
  // value in memory never reaches the document as a number.
  const Case cases[] = {{store::RotationMode::Off, true, "off", "landscape"},
                        {store::RotationMode::Deg180, false, "180", "portrait"},
                        {store::RotationMode::Deg90, true, "90", "landscape"},
                        {static_cast<store::RotationMode>(3), true, "off", "landscape"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    SavedPuzzle p = sampleSlot();
    p.rotationMode = c.mode;
    p.landscape = c.landscape;
    // Taken by value: the whole document is a temporary that ends with this statement, and a
    // reference into it would be left dangling.
    const js::Value v = store::detail::savesToJson(p, {})["current_puzzle"];
    EXPECT_EQ(v["rotationMode"].string, c.rotation);
    EXPECT_EQ(v["orientation"].string, c.orientation);
  }
}

TEST(SavesDocument, DamagedSlotsAreDroppedAndTheHistoryStillLoads) {
  // Each text spoils one thing about the slot. A piece list counts as empty when none of its
  // entries has a non-empty text as id, as with the three entries {"x":1}, id "" and id 7. A
  // number written as text, such as "5" for rows, is not converted.
  const std::string rejected[] = {
      slotWith("\"imageId\":\"level1\",\"rows\":0,\"cols\":6," + kOnePiece),
      slotWith("\"imageId\":\"level1\",\"rows\":5,\"cols\":0," + kOnePiece),
      slotWith("\"imageId\":\"level1\",\"rows\":0.4,\"cols\":6," + kOnePiece),  // rounds to 0
      slotWith("\"imageId\":3,\"rows\":5,\"cols\":6," + kOnePiece),
      slotWith("\"rows\":5,\"cols\":6," + kOnePiece),
      slotWith("\"imageId\":\"level1\",\"rows\":5,\"cols\":6,\"pieces\":[{\"x\":1},{\"id\":\"\"},{"
               "\"id\":7}]"),
      slotWith("\"imageId\":\"level1\",\"rows\":5,\"cols\":6,\"pieces\":{\"id\":\"0_0\"}"),
      slotWith("\"imageId\":\"level1\",\"rows\":\"5\",\"cols\":6," + kOnePiece),
      slotWith("\"imageId\":\"level1\",\"rows\":1e10,\"cols\":6," + kOnePiece),  // out of int range
      "{\"current_puzzle\":[1,2],\"solves_list\":[{\"imageId\":\"level2\",\"rows\":5,\"cols\":6}]}",
  };
  for (const std::string& text : rejected) {
    SCOPED_TRACE(text);
    const Loaded l = load(text);
    // Dropped means back to defaults in every field, not just valid set to false: a level or grid
    // read before the fault was found must not linger in the slot.
    expectSameSlot(l.slot, SavedPuzzle{});
    ASSERT_EQ(l.history.size(), 1u);
    EXPECT_EQ(l.history[0].imageId, "level2");
    // The next write leaves the key out.
    EXPECT_FALSE(store::detail::savesToJson(l.slot, l.history).has("current_puzzle"));
  }
}

// Only the six grids of the difficulty table and the levels of the level table make a puzzle:
// any other grid would size the puzzle by the file (two billion rows end the game for want of
// memory), any other level names a picture the game does not have.
TEST(SavesDocument, OnlyTheTablesGridsAndLevelsMakeASlot) {
  // The rows and cols are texts so that one string serves both as JSON input and, through
  // std::to_string, as the expected result.
  struct Case {
    const char* imageId;
    const char* rows;
    const char* cols;
    bool kept;
  };
  // The grids that are kept run from 5 to 10 rows with one column more than rows. 4x5 and 11x12
  // follow that pattern but fall just outside it, and level0 and level41 do the same for the
  // levels. "Level1" shows that names are matched with their case.
  const Case cases[] = {
      {"level1", "5", "6", true},
      {"level2", "6", "7", true},
      {"level3", "7", "8", true},
      {"level4", "8", "9", true},
      {"level25", "9", "10", true},
      {"level40", "10", "11", true},
      {"level1", "2000000000", "6", false},
      {"level1", "5", "2000000000", false},
      {"level1", "2147483647", "2147483647", false},
      {"level1", "5", "5", false},
      {"level1", "6", "6", false},
      {"level1", "6", "5", false},  // a grid of the table, turned
      {"level1", "4", "5", false},
      {"level1", "11", "12", false},
      {"level1", "1", "1", false},
      {"level41", "5", "6", false},
      {"level0", "5", "6", false},
      {"Level1", "5", "6", false},
      {"", "5", "6", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.imageId) + " " + c.rows + "x" + c.cols);
    // Only one capture of stderr can be open at a time, so each pass has to fetch its text, as
    // done right after the load, before the next pass starts another.
    testing::internal::CaptureStderr();
    const Loaded l =
        load(slotWith(std::string("\"imageId\":\"") + c.imageId + "\",\"rows\":" + c.rows +
                      ",\"cols\":" + c.cols + "," + kOnePiece));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // without a file name nothing is said
    if (c.kept) {
      EXPECT_TRUE(l.slot.valid);
      EXPECT_EQ(l.slot.imageId, c.imageId);
      EXPECT_EQ(std::to_string(l.slot.rows), c.rows);
      EXPECT_EQ(std::to_string(l.slot.cols), c.cols);
    } else {
      expectSameSlot(l.slot, SavedPuzzle{});
    }
    ASSERT_EQ(l.history.size(), 1u);  // the history loads either way
    EXPECT_EQ(l.history[0].imageId, "level2");
  }
}

// A puzzle has rows x cols pieces; a slot that lists more keeps the first that many with an id.
TEST(SavesDocument, ASlotKeepsNoMorePiecesThanItsGridHas) {
  std::string pieces = "\"pieces\":[{\"x\":1}";  // no id: not counted
  // Makes 46 entries in all, well over the 30 a 5x6 grid has room for.
  for (int i = 0; i < 45; ++i) pieces += ",{\"id\":\"p" + std::to_string(i) + "\"}";
  const Loaded l = load(slotWith("\"imageId\":\"level1\",\"rows\":5,\"cols\":6," + pieces + "]"));
  ASSERT_TRUE(l.slot.valid);
  // 5 x 6 = 30 pieces, p0 to p29. If the leading entry without an id used up a place, the last one
  // kept would be p28.
  ASSERT_EQ(l.slot.pieces.size(), 30u);
  EXPECT_EQ(l.slot.pieces.front().id, "p0");
  EXPECT_EQ(l.slot.pieces.back().id, "p29");
}

// Shows the other side of the strict checks on level, grid and piece list: here a value of the
// wrong type costs only its own field, which ends at its default, and the slot is kept.
TEST(SavesDocument, SlotFieldsReadLeniently) {
  const Loaded l =
      load(slotWith("\"imageId\":\"level9\",\"rows\":5.5,\"cols\":7,\"orientation\":\"Portrait\","
                    "\"rotationMode\":90,"
                    "\"elapsedMs\":1500.9,\"savedAt\":-1500.9,\"boardW\":\"wide\",\"boardH\":"
                    "Infinity,\"boardX\":NaN,"
                    "\"pieces\":[{\"id\":\"0_0\",\"x\":\"1\",\"placed\":1,\"rotation\":89.5,"
                    "\"inTray\":true},{\"y\":3},"
                    "{\"id\":\"0_1\",\"x\":-Infinity,\"y\":2.5}]"));
  ASSERT_TRUE(l.slot.valid);
  // The fraction is rounded before the grid is looked up: 5.5 becomes 6, and 6x7 is a grid of the
  // table.
  EXPECT_EQ(l.slot.rows, 6);
  EXPECT_EQ(l.slot.cols, 7);
  EXPECT_TRUE(l.slot.landscape);
  // The number 90 is not the text "90", so the mode ends as Off and not as Deg90.
  EXPECT_EQ(l.slot.rotationMode, store::RotationMode::Off);
  // Times lose their fraction toward zero instead of being rounded: 1500.9 gives 1500 where
  // rounding would give 1501, and -1500.9 gives -1500 where rounding down would give -1501.
  EXPECT_EQ(l.slot.elapsedMs, 1500);
  EXPECT_EQ(l.slot.savedAt, -1500);
  EXPECT_EQ(l.slot.boardW, 0);
  EXPECT_EQ(l.slot.boardH, 0);  // non-finite numbers count as missing
  EXPECT_EQ(l.slot.boardX, 0);
  EXPECT_EQ(l.slot.boardY, 0);
  ASSERT_EQ(l.slot.pieces.size(), 2u);  // the piece without an id is skipped
  // The text "1" is not turned into a number, and for the flag below the number 1 is not taken as
  // true.
  EXPECT_EQ(l.slot.pieces[0].x, 0);
  EXPECT_FALSE(l.slot.pieces[0].placed);
  // Rotations are rounded like the grid, not cut like the times: 89.5 becomes 90.
  EXPECT_EQ(l.slot.pieces[0].rotation, 90);
  EXPECT_TRUE(l.slot.pieces[0].inTray);
  EXPECT_EQ(l.slot.pieces[1].id, "0_1");
  EXPECT_EQ(l.slot.pieces[1].x, 0);
  EXPECT_EQ(l.slot.pieces[1].y, 2.5);
  // A missing orientation is landscape too; only the exact "portrait" is not.
  EXPECT_TRUE(
      load(slotWith("\"imageId\":\"level1\",\"rows\":5,\"cols\":6," + kOnePiece)).slot.landscape);
  EXPECT_FALSE(
      load(slotWith("\"imageId\":\"level1\",\"rows\":5,\"cols\":6,\"orientation\":\"portrait\"," +
                    kOnePiece))
          .slot.landscape);
  EXPECT_EQ(load(slotWith("\"imageId\":\"level1\",\"rows\":5,\"cols\":6,\"rotationMode\":\"180\"," +
                          kOnePiece))
                .slot.rotationMode,
            store::RotationMode::Deg180);
}

// Times beyond what a 64-bit integer holds, and non-finite ones, have no value to convert to.
TEST(SavesDocument, TimesOutsideSixtyFourBitsCountAsMissing) {
  struct Case {
    const char* number;
    int64_t expect;
  };
  // Numbers arrive as doubles, and converting a double outside the range of int64_t is undefined
  // in C++, so the range has to be tested before the cast. Doubles are 1024 apart just below 2^63
  // and 2048 apart just above it, hence neighbours that differ from the limit by 1024 on one side
  // and 2048 on the other.
  const Case cases[] = {
      {"NaN", 0},
      {"Infinity", 0},
      {"-Infinity", 0},
      {"1e300", 0},
      {"-1e300", 0},
      {"9223372036854775808", 0},                      // 2^63
      {"9223372036854774784", 9223372036854774784LL},  // the largest double below 2^63
      {"-9223372036854775808", INT64_MIN},             // -2^63 itself fits
      {"-9223372036854777856", 0},                     // the next double below -2^63
      {"\"1500\"", 0},
      {"1734451200000", 1734451200000LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string n = c.number;
    // One number goes into all four time fields, two in the slot and two in the solve. The solve's
    // level "b" is in no level table: a history entry only needs some non-empty text there, unlike
    // the slot.
    const Loaded l = load(
        "{\"current_puzzle\":{\"imageId\":\"level1\",\"rows\":5,\"cols\":6,"
        "\"elapsedMs\":" +
        n + ",\"savedAt\":" + n + "," + kOnePiece +
        "},\"solves_list\":[{\"imageId\":\"b\",\"elapsedMs\":" + n + ",\"solvedAt\":" + n + "}]}");
    EXPECT_EQ(l.slot.elapsedMs, c.expect);
    EXPECT_EQ(l.slot.savedAt, c.expect);
    ASSERT_EQ(l.history.size(), 1u);
    EXPECT_EQ(l.history[0].elapsedMs, c.expect);
    EXPECT_EQ(l.history[0].solvedAt, c.expect);
  }
}

TEST(SavesDocument, HistoryEntriesKeptInFileOrderUnlessTheyLackALevel) {
  // Of six entries the first and the last stay. The others have no level, an empty one, a number
  // for a level, or are not objects at all. Each is skipped alone, without ending the read.
  const Loaded l = load(
      "{\"solves_list\":[{\"imageId\":\"level4\",\"rows\":5,\"cols\":6,\"elapsedMs\":7},"
      "{\"id\":\"x\",\"rows\":5},"
      "{\"id\":\"y\",\"imageId\":\"\"},"
      "{\"id\":\"z\",\"imageId\":5},"
      "7,"
      "{\"id\":\"1_1\",\"imageId\":\"level99\",\"rows\":2.5,\"cols\":\"6\",\"solvedAt\":3.9}],"
      "\"version\":3}");
  expectSameSlot(l.slot, SavedPuzzle{});
  ASSERT_EQ(l.history.size(), 2u);
  // A missing id stays empty; loading does not make one up.
  expectSameSolve(l.history[0], {"", "level4", 5, 6, 7, 0});
  // Neither the level nor the grid is checked against the tables here. 2.5 rounds to 3, the text
  // "6" counts as missing and gives 0, and the time 3.9 is cut to 3.
  expectSameSolve(l.history[1], {"1_1", "level99", 3, 0, 0, 3});
  // A solves_list that is not a list, and a document that is not an object, both give an empty
  // history rather than a failure.
  EXPECT_TRUE(load("{\"solves_list\":{}}").history.empty());
  EXPECT_TRUE(load("[]").history.empty());
}

TEST(SavesDocument, TrimmingKeepsTheNewestAndEveryPairsNewestSolve) {
  // 300 solves of one pair (newest), and before them one of each of 240 level and grid pairs.
  std::vector<SolveEntry> h;
  // The history runs from newest to oldest, so index 0 is the newest solve. elapsedMs carries the
  // loop index.
  for (int i = 0; i < 300; ++i) h.push_back({"new" + std::to_string(i), "level1", 5, 6, i, 0});
  // 40 levels times 6 grids make the 240 pairs. The first of them, level1 5x6, is also the pair of
  // the 300 newer solves, so it is the one old entry that is not its pair's newest.
  for (int level = 1; level <= 40; ++level) {
    for (int rows = 5; rows <= 10; ++rows) {
      h.push_back({"old", "level" + std::to_string(level), rows, rows + 1, 0, 0});
    }
  }
  store::detail::trimHistory(&h);
  // The newest 200 stay; beyond them the other 100 of level1 5x6 go (its newest solve is kept),
  // and so does the old level1 5x6; the other 239 old pairs are kept, oldest last.
  ASSERT_EQ(h.size(), 200u + 239u);
  // Trimming only removes entries. Those that stay keep their order, since the front of the list
  // has to remain the newest.
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(h[static_cast<std::size_t>(i)].id, "new" + std::to_string(i));
  std::set<std::tuple<std::string, int, int>> pairs;
  for (const SolveEntry& s : h) pairs.emplace(s.imageId, s.rows, s.cols);
  EXPECT_EQ(pairs.size(), 240u);
  // The first entry past the cap is level1 with 6 rows: the old level1 5x6 ahead of it had a newer
  // solve and was removed.
  EXPECT_EQ(h[200].imageId, "level1");
  EXPECT_EQ(h[200].rows, 6);
  EXPECT_EQ(h.back().imageId, "level40");
  EXPECT_EQ(h.back().rows, 10);

  // A list exactly as long as the cap loses nothing, even though all 200 entries belong to one
  // pair and 199 of them could go.
  std::vector<SolveEntry> few(200, SolveEntry{"a", "level1", 5, 6, 0, 0});
  store::detail::trimHistory(&few);
  EXPECT_EQ(few.size(), 200u);
}

using SavesFile = StoreFiles;

// An id is "<solvedAt>_<entries before it>".
void expectIdOf(const SolveEntry& s, int before) {
  // The time is read from the entry itself, since a test cannot know the clock's reading in
  // advance. Only the count behind the underscore is given by the caller.
  EXPECT_EQ(s.id, std::to_string(s.solvedAt) + "_" + std::to_string(before));
}

TEST_F(SavesFile, SolvesGetIdsAndStandNewestFirst) {
  store::init();
  // This reading and a second one after the call bracket the stamp, so the test needs no fixed
  // clock.
  const long long t0 = store::nowMs();
  store::recordSolve("level1", 5, 6, 61000);
  ASSERT_EQ(store::solves().size(), 1u);
  expectIdOf(store::solves()[0], 0);
  EXPECT_GE(store::solves()[0].solvedAt, t0);
  EXPECT_LE(store::solves()[0].solvedAt, store::nowMs());
  store::recordSolve("level2", 6, 7, 1);
  ASSERT_EQ(store::solves().size(), 2u);
  // The new solve goes in at the front, and its id ends in 1 because one entry was there before
  // it.
  expectIdOf(store::solves()[0], 1);
  EXPECT_EQ(store::solves()[0].imageId, "level2");
  EXPECT_EQ(store::solves()[1].imageId, "level1");
  EXPECT_EQ(store::solves()[1].elapsedMs, 61000);
}

TEST_F(SavesFile, TheHistoryOfOnePairStopsAtTwoHundred) {
  store::init();
  // The index is passed as the elapsed time, so each entry can be told apart: after 201 solves the
  // list runs from 200 down to 1, and 0 has been cut.
  for (int i = 0; i < 201; ++i) store::recordSolve("level1", 5, 6, i);
  ASSERT_EQ(store::solves().size(), 200u);
  EXPECT_EQ(store::solves().front().elapsedMs, 200);
  EXPECT_EQ(store::solves().back().elapsedMs, 1);  // the very first solve is gone
  expectIdOf(store::solves().front(), 200);
  store::recordSolve("level1", 5, 6, 201);
  // The suffix counts the entries held, not the solves ever recorded. Trimming brought the list
  // back to 200, so this solve gets the same suffix as the one before it.
  expectIdOf(store::solves().front(), 200);
  restart();
  EXPECT_EQ(store::solves().size(), 200u);
}

TEST_F(SavesFile, ALoadedLongHistoryStaysUntilTheNextSolve) {
  std::vector<SolveEntry> h(250, SolveEntry{"old", "level2", 5, 6, 5, 9});
  // Written straight to disk before init(), which is what reads it. Going through recordSolve
  // would trim the list, and a history of 250 solves of one pair could not be set up.
  store::detail::writeSealed(path("saves.dat"), store::detail::savesToJson(SavedPuzzle{}, h));
  store::init();
  // Loading leaves an overlong history alone; the cap is applied when a solve is recorded.
  EXPECT_EQ(store::solves().size(), 250u);
  store::recordSolve("level2", 5, 6, 1);
  EXPECT_EQ(store::solves().size(), 200u);
  // The suffix is 250 and not 199 or 200, so the entries are counted before the list is trimmed.
  expectIdOf(store::solves().front(), 250);
}

TEST_F(SavesFile, TwoHundredFiftyDistinctPairsAreAllKept) {
  store::init();
  // Every 40 solves the levels start over on the next larger grid, so no pair repeats: i = 0 is
  // level1 5x6, i = 40 is level1 6x7 and i = 249 is level10 11x12. The last grid is outside the
  // difficulty table, which recording and loading a solve do not check.
  for (int i = 0; i < 250; ++i)
    store::recordSolve("level" + std::to_string(1 + i % 40), 5 + i / 40, 6 + i / 40, i);
  // More than the cap of 200, since each entry is the newest of its pair and so may not be
  // removed.
  EXPECT_EQ(store::solves().size(), 250u);
  restart();
  ASSERT_EQ(store::solves().size(), 250u);
  std::set<std::tuple<std::string, int, int>> pairs;
  for (const SolveEntry& s : store::solves()) pairs.emplace(s.imageId, s.rows, s.cols);
  EXPECT_EQ(pairs.size(), 250u);
  // More solves of one level push the others past the cap, yet none of their pairs is lost.
  for (int i = 0; i < 300; ++i) store::recordSolve("level1", 5, 6, i);
  pairs.clear();
  for (const SolveEntry& s : store::solves()) pairs.emplace(s.imageId, s.rows, s.cols);
  EXPECT_EQ(pairs.size(), 250u);
  // The newest 200 are all level1 5x6. Behind them stand the other 249 pairs with one solve each,
  // while the first level1 5x6 is gone, as its pair has newer ones.
  EXPECT_EQ(store::solves().size(), 200u + 249u);
}

TEST_F(SavesFile, SavingAPuzzleMarksItValidAndStampsIt) {
  store::init();
  SavedPuzzle p = sampleSlot();
  // The flag and the time are set wrong on purpose: savePuzzle has to replace both, so callers
  // need not fill them in.
  p.valid = false;
  p.savedAt = 5;
  const long long t0 = store::nowMs();
  EXPECT_TRUE(store::savePuzzle(p));
  EXPECT_TRUE(store::currentPuzzle().valid);
  EXPECT_GE(store::currentPuzzle().savedAt, t0);
  EXPECT_LE(store::currentPuzzle().savedAt, store::nowMs());
  EXPECT_EQ(store::currentPuzzle().imageId, "level3");
  // A copy made before the restart, because the time stamp was chosen by savePuzzle and is known
  // only from the store.
  const SavedPuzzle stored = store::currentPuzzle();
  restart();
  expectSameSlot(store::currentPuzzle(), stored);
}

TEST_F(SavesFile, ClearingRewritesTheFileEvenWhenEmpty) {
  store::init();
  // Nothing has been saved yet, so the file checked next can only come from the clearing itself.
  store::clearSolves();
  EXPECT_EQ(opened("saves.dat"), "{\"solves_list\":[]}");
  // With the file gone, clearPuzzle has to write it anew. Had it skipped the write because the
  // slot was already empty, there would be nothing to open.
  std::filesystem::remove(path("saves.dat"));
  store::clearPuzzle();
  EXPECT_EQ(opened("saves.dat"), "{\"solves_list\":[]}");

  store::savePuzzle(sampleSlot());
  store::recordSolve("level1", 5, 6, 3);
  store::clearPuzzle();
  EXPECT_FALSE(store::currentPuzzle().valid);
  // Looking up a key that is not there gives a Null value, so this checks that the slot was left
  // out of the file.
  EXPECT_EQ(js::parse(opened("saves.dat"))["current_puzzle"].type, js::Value::Null);
  EXPECT_EQ(js::parse(opened("saves.dat"))["solves_list"].size(), 1u);
  store::clearSolves();
  EXPECT_EQ(opened("saves.dat"), "{\"solves_list\":[]}");
}

TEST_F(SavesFile, SlotAndHistorySurviveARestart) {
  store::init();
  store::savePuzzle(sampleSlot());
  store::recordSolve("level7", 9, 10, 123456);
  // The slot and the solve are copied out here, since after the restart the store holds only what
  // it has read back.
  const SavedPuzzle slot = store::currentPuzzle();
  const SolveEntry solve = store::solves()[0];
  restart();
  expectSameSlot(store::currentPuzzle(), slot);
  ASSERT_EQ(store::solves().size(), 1u);
  expectSameSolve(store::solves()[0], solve);
}

// The same, across two real processes: one run saves, the next one loads.
TEST_F(SavesFile, SlotAndHistorySurviveANewProcess) {
  // The fork comes before any init(), so both processes start with an unloaded store. An init() in
  // the parent first would leave it with the empty state, as later calls do not read the files
  // again.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    store::init();
    store::savePuzzle(sampleSlot());
    store::recordSolve("level7", 9, 10, 123456);
    // Settings are changed in memory through the reference and reach the disk only with
    // saveSettings(). The slot and the solve above are written by their own calls.
    store::settings().language = "fi";
    store::saveSettings();
    // _exit ends the child at once. Returning would let it run on as a second copy of the test
    // program, with the fixture's clean-up and the remaining tests.
    _exit(0);
  }
  int status = 0;
  // The parent has to wait here: its init() reads the files once, so they must be complete by
  // then.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  store::init();
  SavedPuzzle expect = sampleSlot();
  expect.savedAt = store::currentPuzzle().savedAt;  // stamped by the other process
  expectSameSlot(store::currentPuzzle(), expect);
  // The sample carries exactly this time. A larger one proves that the child's save stamped the
  // slot instead of storing the value it was given.
  EXPECT_GT(store::currentPuzzle().savedAt, 1734451200000);
  ASSERT_EQ(store::solves().size(), 1u);
  const SolveEntry& s = store::solves()[0];
  // The id and the time are taken from the entry because the child's clock set them. The suffix is
  // 0, as the child's history was empty.
  expectSameSolve(s, {std::to_string(s.solvedAt) + "_0", "level7", 9, 10, 123456, s.solvedAt});
  EXPECT_EQ(store::settings().language, "fi");
}

}  // namespace
