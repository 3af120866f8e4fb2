/*
 * Checks the fixed lists of difficulties and levels, and the lookup and picture paths built on
 * them. Position carries meaning in both lists: a difficulty's id is its index, and a level's name
 * and number are its index plus one. Lookup by name hands out pointers into the level list and
 * null for a miss.
 */
#include "core/levels.h"

#include <gtest/gtest.h>

#include <string>

#include "core/difficulty.h"

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: for a shorter s the unsigned subtraction would wrap and compare
  // would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Difficulties, SixGridsEachOneColumnWider) {
  const auto& d = core::difficulties();
  ASSERT_EQ(d.size(), 6u);
  const char* keys[] = {"easy", "medium", "hard", "expert", "master", "grandmaster"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(d[i].id, i);
    EXPECT_EQ(d[i].rows, 5 + i);
    EXPECT_EQ(d[i].cols, 6 + i);
    EXPECT_STREQ(d[i].key, keys[i]);
    EXPECT_EQ(std::string(d[i].labelKey), std::string("difficulty.") + keys[i]);
  }
  EXPECT_STREQ(d[1].key, "medium");
  EXPECT_EQ(d[5].rows * d[5].cols, 110);
}

TEST(Levels, FortyInPlayOrderWithNumbers) {
  const auto& all = core::levels();
  ASSERT_EQ(all.size(), 40u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].id, "level" + std::to_string(i + 1));
    EXPECT_EQ(all[i].number, static_cast<int>(i + 1));
    EXPECT_FALSE(all[i].source.empty());
  }
  EXPECT_EQ(all[9].number, 10);
  EXPECT_EQ(all[39].number, 40);
}

TEST(Levels, SizesAndTheOnePortrait) {
  struct Case {
    const char* id;
    int w, h;
  };
  const Case cases[] = {{"level1", 2500, 1667}, {"level11", 1024, 683}, {"level25", 2000, 2500},
                        {"level29", 1024, 529}, {"level38", 1089, 722}, {"level40", 1086, 724}};
  for (const Case& c : cases) {
    const core::Level* l = core::levelById(c.id);
    ASSERT_NE(l, nullptr) << c.id;
    EXPECT_EQ(l->width, c.w) << c.id;
    EXPECT_EQ(l->height, c.h) << c.id;
  }
  int portrait = 0;
  // Each comparison adds 0 or 1, and a square picture would not count. The one portrait is
  // level25, 2000 x 2500.
  for (const auto& l : core::levels()) portrait += l.height > l.width;
  EXPECT_EQ(portrait, 1);
}

TEST(Levels, LookupIsExact) {
  // Compares addresses, so levels() has to return the same stored list on each call, not a copy.
  EXPECT_EQ(core::levelById("level1"), &core::levels()[0]);
  for (const char* bad : {"Level1", "LEVEL1", "level41", "", "level01", "level1 "}) {
    EXPECT_EQ(core::levelById(bad), nullptr) << bad;
  }
}

TEST(Levels, PicturePathsJoinTheAssetFolder) {
  const core::Level& l7 = *core::levelById("level7");
  // Only the end is compared, as the folder in front depends on where the assets lie.
  EXPECT_TRUE(endsWith(core::levelImagePath(l7), "/assets/levels/level7.jpg"));
  EXPECT_TRUE(endsWith(core::levelBlurPath(l7), "/assets/levels/level7_blur.jpg"));
}

}  // namespace
