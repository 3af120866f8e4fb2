#include <gtest/gtest.h>

#include "store/storage.h"

namespace {

TEST(Records, DefaultSlotIsEmpty) {
  const store::SavedPuzzle p;
  EXPECT_FALSE(p.valid);
  EXPECT_TRUE(p.landscape);
  EXPECT_TRUE(p.imageId.empty());
  EXPECT_TRUE(p.pieces.empty());
  EXPECT_EQ(p.rows, 0);
  EXPECT_EQ(p.cols, 0);
  EXPECT_EQ(p.elapsedMs, 0);
  EXPECT_EQ(p.savedAt, 0);
  EXPECT_EQ(p.boardW + p.boardH + p.boardX + p.boardY, 0.0);
  EXPECT_EQ(p.rotationMode, store::RotationMode::Off);
}

TEST(Records, EnumerationValuesAreFixed) {
  EXPECT_EQ(static_cast<int>(store::BoardLayout::ScrollTray), 2);
  EXPECT_EQ(static_cast<int>(store::BoardZoomMode::AutoOnPickup), 1);
  EXPECT_EQ(static_cast<int>(store::RotationMode::Deg90), 2);
  static_assert(sizeof(store::RotationMode) == 4, "stored as a 32-bit int");
}

}  // namespace
