// What the cards of the level list and of the gallery look like, probed in the rig's frames at
// 1280 x 800 and at the smallest window, 800 x 560: a level card's outline (colour and width by
// its state), the veil, the faded picture and the lock of a locked card, its caption band; a
// gallery card's green border and its info line below the picture.
//
// The cards' places are worked out here from the grid's rules (margin 20, gap 14, thumbnail
// height round(min(0.42 H, cellW / 1.5)), header 60 or 52 in a compact window), and what a
// region should show is drawn on a blank sheet with the same primitives, or read back from the
// card's own thumbnail texture and composed by the card's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "i18n/i18n.h"
#include "menus_support.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"
#include "ui/widgets.h"

namespace {

using mtest::Rig;
using mtest::state;
using uitest::colorDistance;
using uitest::over;

constexpr uint32_t kBackground = 0x0E1320;
constexpr uint32_t kPanel = 0x182033;
constexpr uint32_t kBorder = 0x2A3350;
constexpr uint32_t kAccent = 0xF5A623;
constexpr uint32_t kLight = 0xF2F2F2;
constexpr uint32_t kGreen = 0x4CAF50;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 800}, {800, 560}};

// A card of the grid; all of it in whole pixels at both window sizes.
struct Card {
  int x, y, w, thumbH, h;
  int steps;  // wheel steps down that bring its row near the top of the list
};

// Card i of n in a w x h window whose caption band is `band` high, its row scrolled up to the
// top in steps of one wheel notch (60 px) as far as the list goes.
Card cardAt(const Size& s, double band, int i, int n) {
  const bool compact = s.w < 900 || s.h < 620;
  const double y0 = compact ? 52 : 60;
  const int cols = s.w >= 1500 ? 4 : s.w >= 1100 ? 3 : s.w >= 760 ? 2 : 1;
  const double cellW = (s.w - 40 - (cols - 1) * 14.0) / cols;
  const double thumbH = std::round(std::min(0.42 * s.h, cellW / 1.5));
  const double rowStep = thumbH + band + 14;
  const int steps = static_cast<int>(std::floor((i / cols) * rowStep / 60));
  const double maxScroll = std::max(((n + cols - 1) / cols) * rowStep + 14 - (s.h - y0), 0.0);
  const double scroll = std::min(60.0 * steps, maxScroll);
  const double x = 20 + (i % cols) * (cellW + 14), y = y0 + 14 + (i / cols) * rowStep - scroll;
  return Card{static_cast<int>(x),
              static_cast<int>(y),
              static_cast<int>(cellW),
              static_cast<int>(thumbH),
              static_cast<int>(thumbH + band),
              steps};
}

ui::TextStyle style(double size, bool bold, uint32_t color, int align = 1) {
  ui::TextStyle s;
  s.family = "DejaVu Sans, Quorvel Puzzle CJK";
  s.size = size;
  s.bold = bold;
  s.color = color;
  s.alpha = 1;
  s.align = align;
  s.minScale = 0.6;
  return s;
}

// The stack shows `screen` over the menu, scrolled down by `steps` wheel notches; the pointer
// rests in the left margin, over no card.
void show(Rig& rig, int screen, int steps) {
  rig.stack({state(ui::Menu), state(screen)});
  rig.move(5, rig.ctx().h / 2);
  if (steps > 0) rig.wheel(5, rig.ctx().h / 2, -steps);
}

// The list fills in one thumbnail a frame: frames until the card's picture, under the key of
// the variant it should show, has been painted (at most 40 frames).
bool waitForThumb(Rig& rig, const std::string& id, bool blurred, const Card& c) {
  const std::string key = "thumb_" + id + (blurred ? "_b_" : "_s_") + std::to_string(c.w) + "x" +
                          std::to_string(c.thumbH);
  for (int i = 0; i < 40 && !ui::gpuHasTexture(key, c.w, c.thumbH); ++i) rig.frame();
  rig.frame();
  return ui::gpuHasTexture(key, c.w, c.thumbH);
}

// Bounding box of the pixels of {x, y, w, h} whose three channels are all at least 0xC0.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
template <typename PixelFn>
Box brightBox(PixelFn px, int x, int y, int w, int h) {
  Box b;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const uint32_t c = px(i, j);
      if (((c >> 16) & 0xFF) < 0xC0 || ((c >> 8) & 0xFF) < 0xC0 || (c & 0xFF) < 0xC0) continue;
      b.x0 = std::min(b.x0, i);
      b.y0 = std::min(b.y0, j);
      b.x1 = std::max(b.x1, i);
      b.y1 = std::max(b.y1, j);
    }
  return b;
}

// A stroke of width 1 centred on the card's edge covers half of the pixel column just outside
// it; one of width 2 covers that column whole. The column beyond stays the background.
void expectOutline(const Rig& rig, const Card& c, uint32_t color, double width) {
  const uint32_t outside = over(kBackground, color, width >= 2 ? 1.0 : 0.5);
  for (int y : {c.y + c.thumbH / 2, c.y + c.thumbH + (c.h - c.thumbH) / 2}) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_LE(colorDistance(rig.pixel(c.x - 1, y), outside), 10)
        << std::hex << rig.pixel(c.x - 1, y);
    EXPECT_LE(colorDistance(rig.pixel(c.x + c.w, y), outside), 10)
        << std::hex << rig.pixel(c.x + c.w, y);
    EXPECT_LE(colorDistance(rig.pixel(c.x - 2, y), kBackground), 2);
    EXPECT_LE(colorDistance(rig.pixel(c.x + c.w + 1, y), kBackground), 2);
  }
}

// ---- Level cards -------------------------------------------------------------------------

struct LevelLook {
  int index;
  const char* what;
  bool locked;
  uint32_t outline;
  double width;
  bool blurred;
};

// Level 1 solved, level 2 solved at 6x7 and in progress at that grid, level 4 solved at 8x9:
// levels 1 to 3 and 5 are open, 4 is locked (3 has no solve) yet solved, 6 onwards locked.
void prepareProgress() {
  store::clearSolves();
  store::clearPuzzle();
  store::recordSolve("level1", 5, 6, 1000);
  store::recordSolve("level2", 6, 7, 1000);
  store::recordSolve("level4", 8, 9, 1000);
  mtest::saveSlot("level2", 6, 7);
}

TEST(LevelCardLook, EachStateHasItsOutlinePictureBandAndLock) {
  const LevelLook looks[] = {
      {0, "level 1: open, solved", false, kGreen, 1, false},
      {1, "level 2: in progress, also solved", false, kAccent, 2, false},
      {2, "level 3: open, nothing solved", false, kBorder, 1, true},
      {3, "level 4: locked, solved", true, kGreen, 1, false},
      {5, "level 6: locked, nothing solved", true, kBorder, 1, true},
  };
  for (const Size& s : kSizes) {
    Rig rig(s.w, s.h);
    prepareProgress();
    for (const LevelLook& look : looks) {
      SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " " << look.what);
      const Card c = cardAt(s, 76, look.index, 40);
      const std::string id = "level" + std::to_string(look.index + 1);
      show(rig, ui::LevelSelect, c.steps);
      ASSERT_TRUE(waitForThumb(rig, id, look.blurred, c));
      rig.shot("level_card_" + std::to_string(s.w) + "x" + std::to_string(s.h) + "_" +
               std::to_string(look.index + 1));

      expectOutline(rig, c, look.outline, look.width);

      // The picture: the card's own thumbnail, faded to 0.75 over the background when locked,
      // and there under a black veil at 0.6.
      SDL_Texture* thumb = ui::levelThumb(id, look.blurred, c.w, c.thumbH);
      ASSERT_NE(thumb, nullptr);
      const double spots[][2] = {{0.12, 0.62}, {0.3, 0.86}, {0.5, 0.12}, {0.72, 0.36},
                                 {0.86, 0.74}, {0.9, 0.18}, {0.2, 0.3},  {0.64, 0.9}};
      int probed = 0;
      for (const auto& f : spots) {
        const int u = static_cast<int>(f[0] * c.w), v = static_cast<int>(f[1] * c.thumbH);
        const uint32_t own = rig.texel(thumb, u, v);
        if (colorDistance(own, kBackground) < 48)
          continue;  // too close to the background to show a fade
        ++probed;
        SCOPED_TRACE(testing::Message() << "picture at " << u << "," << v);
        const uint32_t below = rig.gpuPixel(c.x + u, c.y + v);
        EXPECT_LE(colorDistance(below, look.locked ? over(kBackground, own, 0.75) : own), 3)
            << std::hex << below << " own " << own;
        EXPECT_LE(colorDistance(rig.pixel(c.x + u, c.y + v),
                                look.locked ? over(below, 0x000000, 0.6) : below),
                  2);
      }
      EXPECT_GE(probed, 4);

      // The caption band below the picture, between and above the chips.
      const uint32_t band = look.locked ? over(kBackground, kPanel, 0.75) : kPanel;
      const int top = c.y + c.thumbH;
      for (const auto& p :
           {std::make_pair(c.x + 4, top + 41), std::make_pair(c.x + c.w / 2, top + 41),
            std::make_pair(c.x + c.w - 5, top + 4)})
        EXPECT_LE(colorDistance(rig.pixel(p.first, p.second), band), 1)
            << std::hex << rig.pixel(p.first, p.second);

      // The lock, centred 16 above the picture's middle: its body is solid light; its label
      // "Locked" centred 20 below the middle.
      const int cx = c.x + c.w / 2, lockY = c.y + c.thumbH / 2 - 16;
      for (const auto& p :
           {std::make_pair(cx - 8, lockY + 12), std::make_pair(cx + 8, lockY - 1)}) {
        const uint32_t expected = look.locked ? kLight : rig.gpuPixel(p.first, p.second);
        EXPECT_LE(colorDistance(rig.pixel(p.first, p.second), expected), 2)
            << "lock body " << p.first << "," << p.second;
      }
      if (look.locked) {
        const double labelY = c.y + c.thumbH / 2.0 + 20;
        uitest::Canvas sheet(s.w, s.h, 0x000000);
        ui::drawTextCentered(sheet.cr(), c.x + c.w / 2.0, labelY, i18n::tr("levels.locked"),
                             style(13, true, kLight));
        const int y = static_cast<int>(labelY) - 14;
        const Box want = brightBox([&](int i, int j) { return sheet.rgb(i, j); }, c.x, y, c.w, 28);
        const Box got = brightBox([&](int i, int j) { return rig.pixel(i, j); }, c.x, y, c.w, 28);
        ASSERT_GE(want.x1, want.x0);
        EXPECT_NEAR(got.x0, want.x0, 1);
        EXPECT_NEAR(got.x1, want.x1, 1);
        EXPECT_NEAR(got.y0, want.y0, 1);
        EXPECT_NEAR(got.y1, want.y1, 1);
      }
    }
  }
}

// ---- Gallery cards -----------------------------------------------------------------------

TEST(GalleryCardLook, GreenBorderAndTheInfoLineUnderThePicture) {
  struct {
    int index;
    const char* level;
    const char* info;  // grid, two spaces, the dot, five spaces (the clock's room), the time
  } cards[] = {
      {0, "level2", "8\u00D79  \u00B7     01:01"},  // 61 000 ms
      {1, "level1", "6\u00D77  \u00B7     01:05"},  // 65 000 ms
      {2, "level3",
       "5\u00D76  \u00B7     1:00:00"},  // 3 600 000 ms: hours once there is a whole one
  };
  for (const Size& s : kSizes) {
    Rig rig(s.w, s.h);
    store::clearSolves();
    store::recordSolve("level3", 5, 6, 3600000);  // the oldest: the last card
    store::recordSolve("level1", 6, 7, 65000);
    store::recordSolve("level2", 8, 9, 61000);
    for (const auto& card : cards) {
      SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " card " << card.index);
      const Card c = cardAt(s, 52, card.index, 3);
      show(rig, ui::Gallery, c.steps);
      ASSERT_TRUE(waitForThumb(rig, card.level, false, c));
      rig.shot("gallery_card_" + std::to_string(s.w) + "x" + std::to_string(s.h) + "_" +
               std::to_string(card.index));

      expectOutline(rig, c, kGreen, 1);

      // The band with the info line centred 18 below the picture and the clock over the gap
      // after the dot, 52 % along the line; the date line (38 below) is left out.
      uitest::Canvas sheet(s.w, s.h, kBackground);
      const int top = c.y + c.thumbH;
      ui::fillRect(sheet.cr(), ui::Rect{double(c.x), double(top), double(c.w), 52}, kPanel, 1.0);
      const ui::TextStyle info = style(13, true, kAccent);
      const double cx = c.x + c.w / 2.0;
      double tw = 0, th = 0;
      ui::measureText(sheet.cr(), card.info, info, &tw, &th);
      ui::drawTextCentered(sheet.cr(), cx, top + 18, card.info, info);
      ui::drawClockIcon(sheet.cr(), cx - tw / 2 + 0.52 * tw, top + 18, 14, kAccent, 1.0);
      EXPECT_EQ(uitest::differingPixels(rig, sheet, c.x + 3, top + 2, c.w - 6, 27, 6), 0);
    }
  }
}

}  // namespace
