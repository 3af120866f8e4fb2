/*
 * Pins down what a fresh saved slot holds, the integer values of the store's enumerations and the
 * words those enumerations are written as. expectNames drives one table per enumeration through
 * storedName and back through fromStoredName, then feeds both functions input from outside the
 * table to reach the fallback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store/enum_names.h"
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
  // The compiler checks this, so a changed underlying type stops the build instead of failing a
  // run.
  static_assert(sizeof(store::RotationMode) == 4, "stored as a 32-bit int");
}

// The names of the data files, each read back to its value; outside a table, a value is written
// as its fallback's name and any other text (a name in another case, another enumeration's
// name, no text) reads as the fallback.
template <typename E>
struct NameCase {
  E value;
  const char* name;
};

template <typename E>
void expectNames(const std::vector<NameCase<E>>& names, E fallback, const char* fallbackName,
                 const std::vector<const char*>& strangers) {
  for (const NameCase<E>& c : names) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(store::storedName(c.value), c.name);
    EXPECT_EQ(store::fromStoredName<E>(c.name), c.value);
  }
  // ScrollTray and Deg90 are fixed at 2, so 3 lies just above them, and -1 catches a table lookup
  // that checks only the upper end.
  EXPECT_STREQ(store::storedName(static_cast<E>(3)), fallbackName);
  EXPECT_STREQ(store::storedName(static_cast<E>(-1)), fallbackName);
  for (const char* text : strangers) {
    SCOPED_TRACE(text);
    EXPECT_EQ(store::fromStoredName<E>(text), fallback);
  }
}

TEST(Records, EnumerationsAreStoredByTheirNames) {
  using store::BoardLayout;
  using store::BoardZoomMode;
  using store::RotationMode;
  // The fallback here is the last row, not the one with value zero: "tray " with its trailing
  // space reads as ScrollTray, not as Tray.
  expectNames<BoardLayout>({{BoardLayout::Scatter, "scatter"},
                            {BoardLayout::Tray, "tray"},
                            {BoardLayout::ScrollTray, "scrollTray"}},
                           BoardLayout::ScrollTray, "scrollTray",
                           {"Tray", "scrolltray", "off", "", "tray "});
  expectNames<BoardZoomMode>({{BoardZoomMode::Off, "off"},
                              {BoardZoomMode::AutoOnPickup, "autoOnPickup"},
                              {BoardZoomMode::Pinch, "pinch"}},
                             BoardZoomMode::Off, "off",
                             {"wheel", "Pinch", "autoonpickup", "tray", ""});
  // The names are digits but count as text: "90.0" and " 90" would pass a numeric parse, yet must
  // read as Off.
  expectNames<RotationMode>(
      {{RotationMode::Off, "off"}, {RotationMode::Deg180, "180"}, {RotationMode::Deg90, "90"}},
      RotationMode::Off, "off", {"Off", "270", "90.0", " 90", "pinch", ""});
}

}  // namespace
