// A page with every widget, drawn the way a screen draws it, written as a PNG for a look by eye
// (into MERVATIL_TEST_PNG when set, else the test's scratch folder). Every widget must leave
// ink inside its own rectangle.
#include <gtest/gtest.h>

#include <string>

#include "frame_rig.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/widgets.h"

namespace {

using namespace uitest;

// The page is drawn first and the dialog last, so the dialog covers it. No click is set on the
// context, so the widgets' answers are dropped; only their look matters here.
void drawPage(Canvas& cv, double w, double h, double mx, double my, bool dialog) {
  ui::Ctx ctx = handBuiltCtx(cv, w, h, mx, my);
  ctx.time = 0.7;
  {
    ui::InertScope page(ctx, dialog);
    bool back = false;
    // Everything below hangs on the header height: 60 at 900x620, but 52 at 800x560, which moves
    // the whole page up by 8 px.
    const double y0 = ui::screenHeader(ctx, "Settings", &back);
    ui::wavyTitle(ctx, w / 2, y0 + 40, "Quorvel's Puzzle", 40);
    ui::menuButton(ctx, ui::Rect{40, y0 + 80, 260, 52}, "Continue", true);
    ui::menuButton(ctx, ui::Rect{40, y0 + 144, 260, 52}, "New puzzle", false);
    const char* labels[] = {"5\u00D76", "6\u00D77", "7\u00D78", "8\u00D79"};
    // The index doubles as the ChipState value, so the four chips show states 0 to 3.
    for (int s = 0; s < 4; ++s)
      ui::difficultyChip(ctx, ui::Rect{340.0 + s * 96, y0 + 80, 88, 30}, labels[s],
                         static_cast<ui::ChipState>(s));
    ui::letterButton(ctx, ui::Rect{340, y0 + 124, 40, 40}, "\u21B6", false);
    ui::letterButton(ctx, ui::Rect{390, y0 + 124, 40, 40}, "?", true);
    ui::plainButton(ctx, ui::Rect{440, y0 + 124, 130, 44}, "Easy\n5\u00D76", true);
    ui::plainButton(ctx, ui::Rect{580, y0 + 124, 130, 44}, "Scatter", false);
    ui::slider(ctx, ui::Rect{40, y0 + 220, 300, 24}, 0.65);
    ui::toggleRow(ctx, ui::Rect{360, y0 + 210, 400, 44}, "Hide connected borders", true);
    ui::toggleRow(ctx, ui::Rect{360, y0 + 260, 400, 44}, "Show second row", false);
    // Each step adds 0x20 to red and to green: the last swatch is 0xB3E6CC. A sixth would carry
    // out of green into red.
    for (int i = 0; i < 5; ++i)
      ui::colorSwatch(ctx, ui::Rect{40.0 + i * 48, y0 + 270, 40, 40}, 0x3366CC + i * 0x202000,
                      i == 2);
    // Icons are placed by their centre, so this one fills x 46 to 74.
    ui::drawShuffleIcon(ctx.cr, 60, y0 + 350, 28, 0xF5A623, 1.0);
    for (int d = 0; d < 4; ++d)
      ui::drawTriangleIcon(ctx.cr, 110.0 + d * 36, y0 + 350, 20, d, 0xF5A623, 1.0);
    ui::drawLockIcon(ctx.cr, 270, y0 + 350, 28, 0xF2F2F2, 1.0);
    ui::drawClockIcon(ctx.cr, 320, y0 + 350, 28, 0xF5A623, 1.0);
    ui::TextStyle s{};
    s.family = "DejaVu Sans, Quorvel Puzzle CJK";
    s.size = 14;
    s.color = 0xF2F2F2;
    s.minScale = 0.6;
    // The duration reads 1:02:03. The date follows the local time zone, so this text can differ
    // between machines.
    ui::drawText(ctx.cr, 360, y0 + 340,
                 ui::formatTime(3723000) + "   " + ui::formatDateTime(1700000000000LL), s);
    const ui::Rect list{w - 220, y0 + 330, 200, 120};
    double scroll = 200;
    // Ten rows of 60 px make 600, so the offset may run from 0 to 480 and 200 stays as it is. Rows
    // 3 to 5 show, the outer two cut by the view.
    ui::applyScroll(ctx, list, 600, &scroll);
    ui::fillRect(ctx.cr, list, 0x182033, 0.5);
    ui::beginScrollView(ctx, list);
    for (int i = 0; i < 10; ++i)
      ui::plainButton(ctx, ui::Rect{list.x + 6, list.y + 6 + i * 60 - scroll, list.w - 20, 50},
                      "Row " + std::to_string(i), false);
    // The clip must end before the bar and footer, since the footer lies outside the list.
    ui::endScrollView(ctx);
    ui::scrollbar(ctx, list, 600, scroll);
    ui::footer(ctx, h);
  }
  if (dialog)
    ui::confirmDialog(ctx, "Reset progress?", "All solves and the puzzle in progress go.", "OK",
                      "Cancel");
}

TEST(WidgetPage, RendersEveryWidget) {
  Canvas cv(900, 620, 0x0E1320);
  drawPage(cv, 900, 620, 70, 230, false);  // pointer over "New puzzle"
  EXPECT_TRUE(cv.writePng(pngPath("widgets_page.png")));
  // Must equal the header height at this window size, as the areas below repeat rectangles from
  // drawPage.
  const int y0 = 60;
  struct Area {
    int x, y, w, h;
  } areas[] = {{40, y0 + 80, 260, 52},   {40, y0 + 144, 260, 52},  {340, y0 + 80, 88, 30},
               {340, y0 + 124, 40, 40},  {440, y0 + 124, 130, 44}, {40, y0 + 220, 300, 24},
               {360, y0 + 210, 400, 44}, {40, y0 + 270, 40, 40},   {46, y0 + 336, 28, 28},
               {256, y0 + 336, 28, 28},  {306, y0 + 336, 28, 28},  {16, 16, 130, 34}};
  for (const Area& a : areas)
    EXPECT_FALSE(inkBox(cv, a.x, a.y, a.w, a.h, 0x0E1320, 10).empty()) << a.x << "," << a.y;

  // The pointer rests on the dialog's panel, above its buttons (y 324 to 370), so neither is drawn
  // hovered. Only the writing of this picture is checked.
  Canvas compact(800, 560, 0x0E1320);
  drawPage(compact, 800, 560, 500, 300, true);
  EXPECT_TRUE(compact.writePng(pngPath("widgets_dialog.png")));
}

}  // namespace
