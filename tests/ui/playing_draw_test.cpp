// What the playing screen shows, probed on the rig's two layers: the renderer's output (board
// frame, pieces, strips, the finished picture) and the overlay (header, hint, scroll bars, the
// solve's glow and flash). Texts are compared with the same text drawn in the header's style
// on a blank surface; colours and alphas are the ones the screen's design fixes, worked out
// here by hand. Set MERVATIL_TEST_PNG to a folder to keep pictures of the probed frames.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/levels.h"
#include "i18n/i18n.h"
#include "playing_support.h"
#include "ui/draw.h"

namespace {

using ui::playing::PlayingScreen;

constexpr uint32_t kAccent = 0xF5A623, kLight = 0xF2F2F2, kMuted = 0x8892A6;

// ---- Pixels -----------------------------------------------------------------------------------

struct Argb {
  double a, r, g, b;  // 0..255 each
};

Argb channels(uint32_t p) {
  return {double(p >> 24 & 0xFF), double(p >> 16 & 0xFF), double(p >> 8 & 0xFF), double(p & 0xFF)};
}

// An overlay pixel expected for colour rgb at opacity alpha (cairo keeps premultiplied colour).
void expectOverlay(uint32_t got, uint32_t rgb, double alpha, double tol, const std::string& what) {
  const Argb g = channels(got), want = channels(0xFF000000u | rgb);
  EXPECT_NEAR(g.a, 255 * alpha, tol) << what;
  EXPECT_NEAR(g.r, want.r * alpha, tol) << what;
  EXPECT_NEAR(g.g, want.g * alpha, tol) << what;
  EXPECT_NEAR(g.b, want.b * alpha, tol) << what;
}

// Mean colour of the (2r+1)^2 renderer pixels around (x, y).
Argb gpuMean(const ptest::Rig& rig, int x, int y, int r = 1) {
  Argb m{0, 0, 0, 0};
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx, ++n) {
      const Argb p = channels(rig.gpuPixel(x + dx, y + dy));
      m.r += p.r;
      m.g += p.g;
      m.b += p.b;
    }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  m.a = 255;
  return m;
}

double maxDiff(const Argb& a, const Argb& b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// ---- Texts as the header draws them -----------------------------------------------------------

// Every header text: the UI family list, bold, opaque, allowed to shrink to 0.6, no width limit.
ui::TextStyle headerText(double size, uint32_t color, int align = 0) {
  ui::TextStyle t;
  t.family = "DejaVu Sans, Quorvel Puzzle CJK";
  t.size = size;
  t.bold = true;
  t.color = color;
  t.align = align;
  t.minScale = 0.6;
  return t;
}

double textWidth(const std::string& text, const ui::TextStyle& style) {
  uitest::Canvas scratch(4, 4, uitest::kTransparent);
  double w = 0, h = 0;
  ui::measureText(scratch.cr(), text, style, &w, &h);
  return w;
}

// Pixels of the region [x0, x1) x [y0, y1) in which the two surfaces differ by more than tol in
// any channel.
int differingPixels(cairo_surface_t* a, cairo_surface_t* b, int x0, int y0, int x1, int y1,
                    int tol = 8) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = std::min(cairo_image_surface_get_width(a), cairo_image_surface_get_width(b));
  const int h = std::min(cairo_image_surface_get_height(a), cairo_image_surface_get_height(b));
  const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
  const unsigned char* da = cairo_image_surface_get_data(a);
  const unsigned char* db = cairo_image_surface_get_data(b);
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
      const uint32_t pa = *reinterpret_cast<const uint32_t*>(da + y * sa + 4 * x);
      const uint32_t pb = *reinterpret_cast<const uint32_t*>(db + y * sb + 4 * x);
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(pa >> shift & 0xFF) - int(pb >> shift & 0xFF)) > tol) {
          ++n;
          break;
        }
    }
  return n;
}

// Inked pixels (alpha above 32) of a region of a surface.
int inked(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
  uitest::Canvas blank(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                       uitest::kTransparent);
  return differingPixels(s, blank.surface(), x0, y0, x1, y1, 32);
}

// ---- The fixture ------------------------------------------------------------------------------

class PlayingDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("MERVATIL_DEMO");
    store::Settings& s = store::settings();
    s.boardLayout = store::BoardLayout::Scatter;
    s.rotationMode = store::RotationMode::Off;
    s.boardZoomMode = store::BoardZoomMode::AutoOnPickup;
    s.showSecondRow = false;
    s.hideConnectedBorder = false;
    s.bgColor = s.boardColor = s.gridColor = s.trayBgColor = s.trayBorderColor = store::OptColor{};
  }
  void TearDown() override { unsetenv("MERVATIL_DEMO"); }
};

// ---- Header: progress and time --------------------------------------------------------------

// The progress is "placed/total" in 18 px bold light text ending at ctx.w - 110, the time the
// play time in 16 px bold accent ending at ctx.w - 20, both with their tops at y = 18. A
// counter off by one or a clock that does not run changes the glyphs in these regions.
TEST_F(PlayingDraw, HeaderShowsThePlacedCountAndThePlayTime) {
  store::settings().boardZoomMode = store::BoardZoomMode::Off;  // nothing else right of the title
  struct Case {
    const char* demo;  // percentage of the 30 pieces placed before the first frame
    int frames;        // frames after the first one
    double dt;         // seconds each
    const char* progress;
    const char* time;
  } cases[] = {
      {"0", 0, 0, "0/30", "00:00"},
      {"10", 20, 3.0, "3/30", "01:00"},      // 30 * 10 / 100 = 3; 60 s
      {"50", 17, 3.5, "15/30", "00:59"},     // 59.5 s: seconds are not rounded up
      {"0", 1, 3725.25, "0/30", "1:02:05"},  // one long gap counts whole; hours without a pad
  };
  for (auto [w, h] : {std::pair{1280, 800}, std::pair{800, 560}}) {
    for (const Case& c : cases) {
      const std::string what =
          std::to_string(w) + "x" + std::to_string(h) + " " + c.progress + " " + c.time;
      store::clearPuzzle();
      setenv("MERVATIL_DEMO", c.demo, 1);
      ptest::Rig rig(w, h);
      rig.open("level1", 5, 6);
      rig.frame();
      rig.frames(c.frames, c.dt);
      uitest::Canvas want(w, h, uitest::kTransparent);
      ui::drawText(want.cr(), w - 110, 18, c.progress, headerText(18, kLight, 2));
      ui::drawText(want.cr(), w - 20, 18, c.time, headerText(16, kAccent, 2));
      EXPECT_GT(inked(want.surface(), w - 300, 0, w - 100, 56), 50) << what;
      EXPECT_EQ(differingPixels(rig.overlay(), want.surface(), w - 300, 0, w - 100, 56), 0)
          << "progress " << what;
      EXPECT_EQ(differingPixels(rig.overlay(), want.surface(), w - 100, 0, w, 56), 0)
          << "time " << what;
      if (c.frames == 20) rig.shot("header_" + std::to_string(w));
      rig.close();
    }
  }
}

// ---- Header: zoom cluster ---------------------------------------------------------------------

// The cluster starts at x0 = ctx.w - 110 - pw - 24 - 172 (pw: the progress text's width): "-"
// at x0, the percentage centred on (x0 + 66, 27), "+" at x0 + 98 and, while zoomed, the reset
// at x0 + 138, all 34 x 30 at y = 12. "-" and "+" step by 0.25 within 1..4 and centre the board
// in the window; the reset goes back to 1 with no pan.
TEST_F(PlayingDraw, ZoomClusterStepsResetsAndLabelsTheZoom) {
  enum Button { kMinus, kPlus, kReset };
  struct Step {
    Button button;
    int clicks;
    double zoom;  // after the clicks
  } steps[] = {
      {kMinus, 1, 1.0},  // at 1 "-" changes nothing and does not move the board
      {kPlus, 1, 1.25},  {kPlus, 1, 1.5},  {kMinus, 1, 1.25}, {kPlus, 12, 4.0},  // never past 4
      {kMinus, 1, 3.75}, {kReset, 1, 1.0},
  };
  for (auto [w, h] : {std::pair{1280, 800}, std::pair{800, 560}}) {
    store::clearPuzzle();
    ptest::Rig rig(w, h);
    PlayingScreen& s = rig.open("level1", 5, 6);
    rig.frame();
    const core::Puzzle& pz = rig.puzzle();
    const double pw = textWidth("0/30", headerText(18, kLight, 2));
    const double x0 = w - 110 - pw - 24 - 172;
    const double buttonX[] = {x0, x0 + 98, x0 + 138};
    for (const Step& step : steps) {
      const std::string what = std::to_string(w) + " zoom " + std::to_string(step.zoom);
      if (step.button == kReset) {  // a pan of the player's own to be undone
        s.view.panX += 40;
        s.view.panY -= 30;
      }
      for (int i = 0; i < step.clicks; ++i) {
        rig.move(buttonX[step.button] + 17, 27);
        rig.press(buttonX[step.button] + 17, 27);
        rig.release();
      }
      EXPECT_DOUBLE_EQ(s.view.zoom, step.zoom) << what;
      const double z = step.zoom;
      const double panX = z > 1.001 ? w / 2.0 - (pz.boardX + pz.boardW / 2) * z : 0;
      const double panY = z > 1.001 ? h / 2.0 - (pz.boardY + pz.boardH / 2) * z : 0;
      EXPECT_NEAR(s.view.panX, panX, 1e-9) << what;
      EXPECT_NEAR(s.view.panY, panY, 1e-9) << what;
      rig.move(-100, -100);  // a frame with no button hovered
      uitest::Canvas want(w, h, uitest::kTransparent);
      const bool zoomed = z > 1.001;
      ui::drawTextCentered(want.cr(), x0 + 66, 27, std::to_string(std::lround(z * 100)) + "%",
                           headerText(13, zoomed ? kAccent : kMuted));
      EXPECT_EQ(differingPixels(rig.overlay(), want.surface(), int(x0) + 34, 8, int(x0) + 98, 48),
                0)
          << "percentage, " << what;
      EXPECT_EQ(inked(rig.overlay(), int(x0) + 138, 8, int(x0) + 172, 48) > 20, zoomed)
          << "reset button, " << what;
      if (step.zoom == 1.5) rig.shot("zoom_150_" + std::to_string(w));
    }
  }
}

// ---- Header: title ----------------------------------------------------------------------------

// The title "Level 1  ·  5×6" (16 px bold accent) is centred on ctx.w / 2 at y = 28, pushed
// left so that it ends 12 px before the zoom cluster (or, without the cluster, 12 px before
// the progress), then pushed right so that it starts 12 px after the back button, which wins.
TEST_F(PlayingDraw, TitleKeepsClearOfTheClusterAndTheBackButton) {
  const core::Level* level = core::levelById("level1");
  ASSERT_NE(level, nullptr);
  const std::string title = "Level " + std::to_string(level->number) + "  \u00B7  5\u00D76";
  const double tw = textWidth(title, headerText(16, kAccent));
  const double pw = textWidth("0/30", headerText(18, kLight, 2));
  // Windows narrower than 900 or lower than 620 are compact: back button {12, 12, 130, 34}.
  const double leftCompact = 12 + 130 + 12, leftWide = 16 + 130 + 12;
  enum Limit { kCentred, kRight, kLeft };
  struct Case {
    const char* what;
    int w, h;
    bool cluster;
    Limit limit;
  } cases[] = {
      {"wide window, centred", 1280, 800, true, kCentred},
      {"smallest window, pushed left by the cluster", 800, 560, true, kRight},
      {"cluster off, centred", 800, 560, false, kCentred},
      // Room between the limits 6 px short of the title: the back button's limit wins.
      {"both limits, the left wins", int(std::lround(tw + pw + 466)), 560, true, kLeft},
      // Without the cluster: a width at which the centred title would reach into the progress's
      // 12 px but, pushed left, still clears the back button (276 + pw + tw <= w < 244 + 2 pw
      // + tw), the middle of that range.
      {"cluster off, pushed left by the progress", int(std::lround(276 + pw + tw + (pw - 32) / 2)),
       560, false, kRight},
  };
  for (const Case& c : cases) {
    store::clearPuzzle();
    store::settings().boardZoomMode =
        c.cluster ? store::BoardZoomMode::AutoOnPickup : store::BoardZoomMode::Off;
    ptest::Rig rig(c.w, c.h);
    rig.open("level1", 5, 6);
    rig.frame();
    const double left = c.w < 900 || c.h < 620 ? leftCompact : leftWide;
    const double x0 = c.w - 110 - pw - 24 - 172;
    const double end = c.cluster ? x0 : c.w - 110 - pw;  // where the neighbour on the right starts
    const double right = end - 12;
    double cx = c.w / 2.0;
    if (c.limit == kRight) cx = right - tw / 2;
    if (c.limit == kLeft) cx = left + tw / 2;
    // The case is what its name says.
    ASSERT_EQ(c.w / 2.0 + tw / 2 > right, c.limit != kCentred) << c.what;
    ASSERT_EQ(right - tw < left, c.limit == kLeft) << c.what;
    uitest::Canvas want(c.w, c.h, uitest::kTransparent);
    ui::drawTextCentered(want.cr(), cx, 28, title, headerText(16, kAccent));
    EXPECT_EQ(differingPixels(rig.overlay(), want.surface(), int(left) - 6, 8, int(end), 48), 0)
        << c.what;
    rig.shot("title_" + std::to_string(c.w) + (c.cluster ? "_cluster" : ""));
    rig.close();
  }
}

// ---- Rotate hint ------------------------------------------------------------------------------

// With rotation on, a pill {ctx.w/2 - tw/2 - 20, board middle - 22, tw + 40, 44} in accent at
// alpha 0.92 a shows from the first frame: a = 1 for 5 s, then fading out over the sixth
// second, gone after 6 s for good; hidden while any piece is placed.
TEST_F(PlayingDraw, RotateHintShowsFadesAndHidesWhileAPieceIsPlaced) {
  store::settings().rotationMode = store::RotationMode::Deg90;
  ptest::Rig rig;
  rig.open("level1", 5, 6);
  rig.frame(0.25);
  const double start = rig.now();
  core::Puzzle& pz = rig.puzzle();
  const ui::TextStyle text = headerText(14, 0x0E1320);
  const double tw = textWidth(i18n::tr("playing.rotateHintMouse"), text);
  const double pillX = 1280 / 2.0 - tw / 2 - 20, pillY = pz.boardY + pz.boardH / 2 - 22;
  // Inside the pill, left of its text, away from its rounded corners.
  const int px = int(pillX + 8), py = int(pillY + 22);
  core::Piece& piece = pz.pieces[7];
  enum Action { kNone, kPlace, kUndo };
  struct Row {
    double e;  // seconds since the first frame
    Action action;
    double a;  // the hint's opacity, 0: not drawn
  } rows[] = {
      {0, kNone, 1},    {1.0, kPlace, 0},  {2.0, kNone, 0},     {2.5, kUndo, 1},
      {5.0, kNone, 1},  {5.5, kNone, 0.5}, {5.75, kNone, 0.25}, {6.25, kNone, 0},
      {6.5, kPlace, 0}, {7.0, kUndo, 0},   {9.0, kNone, 0},
  };
  for (const Row& r : rows) {
    while (rig.now() - start < r.e - 1e-9) rig.frame(0.25);
    if (r.action == kPlace) {
      double tx = 0, ty = 0;
      pz.targetOf(piece, &tx, &ty);
      piece.x = tx;
      piece.y = ty;
      piece.rotation = 0;
      ASSERT_TRUE(pz.drop(piece, store::settings().boardLayout));
      rig.frame(0);
    } else if (r.action == kUndo) {
      ASSERT_TRUE(pz.undo());
      rig.frame(0);
    }
    const std::string what = "at " + std::to_string(r.e) + " s";
    expectOverlay(rig.overlayPixel(px, py), kAccent, 0.92 * r.a, 2, what);
    if (r.e == 0) rig.shot("hint");
  }
}

TEST_F(PlayingDraw, NoRotateHintWithRotationOff) {
  ptest::Rig rig;
  rig.open("level1", 5, 6);
  const core::Puzzle& pz = rig.puzzle();
  for (int i = 0; i < 4; ++i) {
    rig.frame(0.5);
    // The whole band the pill would take, across the window's middle.
    EXPECT_EQ(inked(rig.overlay(), 300, int(pz.boardY + pz.boardH / 2 - 22), 980,
                    int(pz.boardY + pz.boardH / 2 + 22)),
              0);
  }
}

// ---- Board frame: the grid --------------------------------------------------------------------

// The grid's strength across one line: the sum, over the columns (or rows) the 1 px line is
// spread over, of each pixel's step from the plain cell towards the grid colour. The line's
// coverage adds up to 1, so the sum is the grid's alpha.
double gridAlphaAcross(const ptest::Rig& rig, double lineAt, int along, bool vertical,
                       uint32_t gridRgb) {
  const int c = int(std::floor(lineAt));
  auto pixel = [&](int i) {
    return channels(vertical ? rig.gpuPixel(i, along) : rig.gpuPixel(along, i));
  };
  const Argb base = pixel(c - 6), grid = channels(0xFF000000u | gridRgb);
  // The channel in which grid colour and cell differ most carries the measurement.
  const double dr = grid.r - base.r, dg = grid.g - base.g, db = grid.b - base.b;
  double sum = 0;
  for (int i = c - 2; i <= c + 3; ++i) {
    const Argb p = pixel(i);
    if (std::fabs(dr) >= std::fabs(dg) && std::fabs(dr) >= std::fabs(db))
      sum += (p.r - base.r) / dr;
    else if (std::fabs(dg) >= std::fabs(db))
      sum += (p.g - base.g) / dg;
    else
      sum += (p.b - base.b) / db;
  }
  return sum;
}

// The grid takes the grid colour at alpha 0.38, or without one the board colour at 0.09; it is
// left out on a background lighter than luminance (299 R + 587 G + 114 B) / 1000 = 220.
TEST_F(PlayingDraw, GridFollowsItsColourAndHidesOnLightBackgrounds) {
  struct Case {
    const char* what;
    uint32_t bg, board, grid;  // 0: not set
    uint32_t lineRgb;          // the colour the line is drawn in (or would be)
    double alpha;              // 0: no grid
  } cases[] = {
      {"defaults: the board colour, faint", 0, 0, 0, kAccent, 0.09},
      {"a grid colour of its own", 0, 0, 0x00C0FF, 0x00C0FF, 0.38},
      {"a board colour tints the grid", 0, 0x3366FF, 0, 0x3366FF, 0.09},
      {"background at luminance 220 keeps it", 0xDCDCDC, 0, 0, kAccent, 0.09},
      {"background at luminance 221 hides it", 0xDDDDDD, 0, 0, kAccent, 0},
      {"yellow (225.9) hides even a grid colour", 0xFFFF00, 0, 0x0000FF, 0x0000FF, 0},
      {"cyan (178.8) keeps it", 0x00FFFF, 0, 0xFF0000, 0xFF0000, 0.38},
  };
  for (const Case& c : cases) {
    store::clearPuzzle();
    store::Settings& s = store::settings();
    s.boardLayout = store::BoardLayout::ScrollTray;  // every piece in the strips: the board is bare
    auto opt = [](uint32_t rgb) {
      store::OptColor o;
      o.set = rgb != 0;
      o.rgb = rgb;
      return o;
    };
    s.bgColor = opt(c.bg);
    s.boardColor = opt(c.board);
    s.gridColor = opt(c.grid);
    ptest::Rig rig;
    rig.open("level1", 5, 6);
    rig.frame();
    const core::Puzzle& pz = rig.puzzle();
    // The first vertical line through the middle of the top row, the first horizontal one
    // through the middle of the left column.
    const double vertical =
        gridAlphaAcross(rig, pz.boardX + pz.cellW, int(pz.boardY + pz.cellH / 2), true, c.lineRgb);
    const double horizontal =
        gridAlphaAcross(rig, pz.boardY + pz.cellH, int(pz.boardX + pz.cellW / 2), false, c.lineRgb);
    EXPECT_NEAR(vertical, c.alpha, 0.02) << c.what;
    EXPECT_NEAR(horizontal, c.alpha, 0.02) << c.what;
    rig.shot(std::string("grid_") + std::to_string(&c - cases));
    rig.close();
  }
}

// ---- The solve sequence -----------------------------------------------------------------------

// Seconds e after the solve: every outline glows (accent at 0.55 a, 14 a + 2 wide, under white
// at a, 4.5 a + 0.5 wide) with a rising over 0.6 s, held to 1.0 s and falling to 1.4 s; a white
// veil flashes from 1.6 s to a peak of 0.9 at 1.75 s and is gone at 2.2 s; the finished
// picture fades in over the pieces from 0.8 s to 1.6 s, measured from the previous frame.
TEST_F(PlayingDraw, SolveSequenceGlowsFlashesAndFadesThePictureIn) {
  setenv("MERVATIL_DEMO", "100", 1);  // every piece placed: the solve is seen in the first frame
  ptest::Rig rig;
  PlayingScreen& s = rig.open("level1", 5, 6);
  rig.frame();
  ASSERT_GE(s.clocks.solveTime, 0);
  const double solvedAt = rig.now();
  core::Puzzle& pz = rig.puzzle();
  // One piece taken off the board (still counted as placed): the board shows in its cell, so
  // the picture fading in over it can be seen.
  core::Piece* gone = nullptr;
  for (core::Piece& p : pz.pieces)
    if (p.row == 2 && p.col == 3) gone = &p;
  ASSERT_NE(gone, nullptr);
  gone->x += 5000;
  const int fx = int(pz.boardX + 3.5 * pz.cellW), fy = int(pz.boardY + 2.5 * pz.cellH);
  // The finished picture there, as the board picture holds it.
  cairo_surface_t* picture = ui::playing::boardPicture(pz);
  ASSERT_NE(picture, nullptr);
  cairo_surface_flush(picture);
  Argb pic{255, 0, 0, 0};
  {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const double kx = cairo_image_surface_get_width(picture) / pz.boardW;
    const double ky = cairo_image_surface_get_height(picture) / pz.boardH;
    const int ix = int((fx + 0.5 - pz.boardX) * kx), iy = int((fy + 0.5 - pz.boardY) * ky);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Argb p =
            channels(*reinterpret_cast<const uint32_t*>(data + (iy + dy) * stride + 4 * (ix + dx)));
        pic.r += p.r / 9;
        pic.g += p.g / 9;
        pic.b += p.b / 9;
      }
  }
  rig.frame(0.0625);
  const Argb board = gpuMean(rig, fx, fy);  // e = 0.0625: no picture yet
  ASSERT_GT(maxDiff(board, pic), 40) << "the probe must tell the board from the picture";

  // On the top edge of piece (0, 0), whose outline alone passes there: a pixel on the line and
  // one 4 to 5 px above it, inside the accent glow but outside the white line.
  const int ex = int(pz.boardX + pz.cellW / 2), onLine = int(std::floor(pz.boardY)),
            above = onLine - 4;
  struct Row {
    double e;
    double glow;   // a; 0: no glow; -1: not checked here
    double flash;  // the veil's alpha
    double fade;   // the picture's alpha (of the previous frame's time)
  } rows[] = {
      {0.4375, 0.4375 / 0.6, 0, 0},
      {0.8125, 1, 0, 0},
      {1.125, 1 - 0.125 / 0.4, 0, (1.0625 - 0.8) / 0.8},
      {1.25, 1 - 0.25 / 0.4, 0, (1.1875 - 0.8) / 0.8},
      {1.5, 0, 0, (1.4375 - 0.8) / 0.8},
      {1.6875, -1, 0.9 * 0.0875 / 0.15, 1},
      {1.75, -1, 0.9, 1},
      {2.0, -1, 0.9 * (1 - 0.25 / 0.45), 1},
      {2.25, 0, 0, 1},
      {2.4375, 0, 0, 1},
  };
  for (const Row& r : rows) {
    while (rig.now() - solvedAt < r.e - 1e-9) rig.frame(0.0625);
    const std::string what = "at " + std::to_string(r.e) + " s";
    if (r.glow > 0) {
      const double a = r.glow;
      const double alpha = a + 0.55 * a * (1 - a);  // white at a over accent at 0.55 a
      const Argb got = channels(rig.overlayPixel(ex, onLine));
      EXPECT_NEAR(got.a, 255 * alpha, 4) << "glow on the outline " << what;
      EXPECT_NEAR(got.r, 255 * a + 0xF5 * 0.55 * a * (1 - a), 4) << what;
      EXPECT_NEAR(got.g, 255 * a + 0xA6 * 0.55 * a * (1 - a), 4) << what;
      EXPECT_NEAR(got.b, 255 * a + 0x23 * 0.55 * a * (1 - a), 4) << what;
      if (14 * a + 2 > 2 * 5.2)
        expectOverlay(rig.overlayPixel(ex, above), kAccent, 0.55 * a, 3, "glow beside " + what);
    } else if (r.glow == 0) {
      EXPECT_EQ(rig.overlayPixel(ex, onLine), 0u) << "no glow " << what;
      EXPECT_EQ(rig.overlayPixel(ex, above), 0u) << "no glow " << what;
    }
    expectOverlay(rig.overlayPixel(4, 800 - 4), 0xFFFFFF, r.flash, 2, "flash " + what);
    const Argb got = gpuMean(rig, fx, fy);
    EXPECT_NEAR(got.r, board.r + r.fade * (pic.r - board.r), 8) << "picture " << what;
    EXPECT_NEAR(got.g, board.g + r.fade * (pic.g - board.g), 8) << "picture " << what;
    EXPECT_NEAR(got.b, board.b + r.fade * (pic.b - board.b), 8) << "picture " << what;
    if (r.e == 0.8125 || r.e == 1.25 || r.e == 1.75)
      rig.shot("solve_" + std::to_string(int(r.e * 1000)));
  }
  // At the end the picture lies over every piece: the board shows it without the pieces' edges.
  int off = 0, all = 0;
  {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const int pw = cairo_image_surface_get_width(picture),
              ph = cairo_image_surface_get_height(picture);
    const int x0 = int(std::lround(pz.boardX)), y0 = int(std::lround(pz.boardY));
    for (int y = 2; y < ph - 2; ++y)
      for (int x = 2; x < pw - 2; ++x, ++all) {
        const Argb want = channels(*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x));
        if (maxDiff(channels(rig.gpuPixel(x0 + x, y0 + y)), want) > 24) ++off;
      }
  }
  EXPECT_LT(off, all / 200) << "pixels of the board that differ from the finished picture";
}

// ---- Turned pieces and thumbnails -------------------------------------------------------------

// A piece turned by r degrees is drawn turned clockwise about its box centre: what lies at
// offset (dx, dy) from the centre of the unturned piece lies at that offset turned by r.
struct Turn {
  int degrees;
  double toX(double dx, double dy) const {
    return degrees == 90 ? -dy : degrees == 180 ? -dx : degrees == 270 ? dy : dx;
  }
  double toY(double dx, double dy) const {
    return degrees == 90 ? dx : degrees == 180 ? -dy : degrees == 270 ? -dx : dy;
  }
};

// Mean colour distance between the unturned samples and the turned frame's pixels at the turned
// offsets (turn) or at the same offsets (as if the turn had been ignored).
struct TurnCheck {
  double turned = 0, ignored = 0;
};
TurnCheck compareTurn(const std::vector<Argb>& flat, const ptest::Rig& rig, double cx, double cy,
                      double reach, const Turn& t) {
  TurnCheck out;
  int i = 0;
  for (int yi = -2; yi <= 2; ++yi)
    for (int xi = -2; xi <= 2; ++xi, ++i) {
      const double dx = reach * xi / 2, dy = reach * yi / 2;
      out.turned +=
          maxDiff(flat[i], gpuMean(rig, int(cx + t.toX(dx, dy)), int(cy + t.toY(dx, dy)))) / 25;
      out.ignored += maxDiff(flat[i], gpuMean(rig, int(cx + dx), int(cy + dy))) / 25;
    }
  return out;
}

std::vector<Argb> samples(const ptest::Rig& rig, double cx, double cy, double reach) {
  std::vector<Argb> out;
  for (int yi = -2; yi <= 2; ++yi)
    for (int xi = -2; xi <= 2; ++xi)
      out.push_back(gpuMean(rig, int(cx + reach * xi / 2), int(cy + reach * yi / 2)));
  return out;
}

// How much the board picture varies over a piece's cell: the mean distance of its pixels from
// their mean colour, on a coarse grid.
double pictureSpread(const core::Puzzle& pz, const core::Piece& p) {
  cairo_surface_t* picture = ui::playing::boardPicture(pz);
  if (!picture) return 0;
  cairo_surface_flush(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  std::vector<Argb> px;
  for (int yi = 1; yi < 8; ++yi)
    for (int xi = 1; xi < 8; ++xi) {
      const int x = int((p.col + xi / 8.0) * pz.cellW), y = int((p.row + yi / 8.0) * pz.cellH);
      px.push_back(channels(*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x)));
    }
  Argb mean{255, 0, 0, 0};
  for (const Argb& a : px) {
    mean.r += a.r / px.size();
    mean.g += a.g / px.size();
    mean.b += a.b / px.size();
  }
  double spread = 0;
  for (const Argb& a : px) spread += maxDiff(a, mean) / px.size();
  return spread;
}

TEST_F(PlayingDraw, TurnedPiecesAndThumbnailsAreDrawnTurned) {
  store::Settings& s = store::settings();
  s.boardLayout = store::BoardLayout::ScrollTray;
  s.rotationMode = store::RotationMode::Deg90;
  ptest::Rig rig;
  rig.open("level1", 5, 6);
  rig.frame();
  rig.frame(7);  // the rotate hint is over
  core::Puzzle& pz = rig.puzzle();
  const double bw = ptest::boxW(pz), bh = ptest::boxH(pz);
  // The first tray piece stays in the first cell of the left strip {8, 56, 112, 728}: the cell
  // {16, 60, 96, 96}. The piece whose cell of the picture varies most leaves the tray for the
  // bare board, so that a turn shows plainly.
  std::vector<core::Piece*> trays = pz.trayPieces();
  core::Piece& thumb = *trays.front();
  core::Piece* best = nullptr;
  double bestSpread = -1;
  for (core::Piece* p : trays) {
    if (p == &thumb) continue;
    const double spread = pictureSpread(pz, *p);
    if (spread > bestSpread) {
      bestSpread = spread;
      best = p;
    }
  }
  ASSERT_NE(best, nullptr);
  core::Piece& board = *best;
  board.inTray = false;
  board.x = pz.boardX + pz.boardW / 2 - bw / 2;
  board.y = pz.boardY + pz.boardH / 2 - bh / 2;
  const double boardCx = pz.boardX + pz.boardW / 2, boardCy = pz.boardY + pz.boardH / 2;
  const double thumbCx = 16 + 48, thumbCy = 60 + 48;
  // Samples well inside the cell of each: a square of offsets that fits it in every turn.
  const double boardReach = 0.3 * std::min(pz.cellW, pz.cellH);
  const double thumbReach = 0.3 * 96 / std::max(bw, bh) * std::min(pz.cellW, pz.cellH);
  board.rotation = thumb.rotation = 0;
  rig.frame();
  rig.shot("turned_0");
  const std::vector<Argb> flatBoard = samples(rig, boardCx, boardCy, boardReach);
  const std::vector<Argb> flatThumb = samples(rig, thumbCx, thumbCy, thumbReach);
  for (int degrees : {90, 180, 270}) {
    board.rotation = thumb.rotation = degrees;
    rig.frame();
    const TurnCheck b = compareTurn(flatBoard, rig, boardCx, boardCy, boardReach, Turn{degrees});
    const TurnCheck t = compareTurn(flatThumb, rig, thumbCx, thumbCy, thumbReach, Turn{degrees});
    EXPECT_LT(b.turned, 16) << "board piece at " << degrees;
    EXPECT_LT(t.turned, 16) << "thumbnail at " << degrees;
    // The picture varies enough over the samples for an unturned drawing to show.
    EXPECT_GT(b.ignored, b.turned + 15) << "board piece at " << degrees;
    EXPECT_GT(t.ignored, t.turned + 15) << "thumbnail at " << degrees;
    rig.shot("turned_" + std::to_string(degrees));
  }
}

// ---- Hide connected borders -------------------------------------------------------------------

// How much of the white edge (alpha 0.35, 1.5 px wide) the first frame has over the second, as
// the width of a fully white line: summed over the rows around a flat horizontal edge at edgeY,
// each pixel's step towards white, averaged over the columns [x0, x1).
double whiteEdgeWidth(const std::vector<uint32_t>& with, const std::vector<uint32_t>& without,
                      int w, double x0, double x1, double edgeY) {
  const int y = int(std::floor(edgeY));
  double total = 0;
  int columns = 0;
  for (int x = int(std::ceil(x0)); x < int(x1); ++x) {
    double sum = 0;
    bool usable = true;
    for (int row = y - 2; row <= y + 3; ++row) {
      const Argb on = channels(with[size_t(row) * w + x]),
                 off = channels(without[size_t(row) * w + x]);
      const double room = 3 * 255 - off.r - off.g - off.b;
      if (room < 60) usable = false;  // a nearly white picture cannot show a white edge
      if (usable) sum += (on.r + on.g + on.b - off.r - off.g - off.b) / room;
    }
    if (!usable) continue;
    total += sum;
    ++columns;
  }
  return columns > 0 ? total / columns : -1;
}

std::vector<uint32_t> grab(const ptest::Rig& rig, int w, int h) {
  std::vector<uint32_t> out(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = rig.gpuPixel(x, y);
  return out;
}

// With hideConnectedBorder a placed piece loses its white edge (0.35 of white over 1.5 px, the
// width of 0.525 px of white); a loose piece keeps it.
TEST_F(PlayingDraw, HideConnectedBorderDropsTheEdgeOfPlacedPiecesOnly) {
  setenv("MERVATIL_DEMO", "50", 1);  // rows 0 and 1 placed, rows 3 and 4 loose
  ptest::Rig rig;
  rig.open("level1", 5, 6);
  rig.frame();
  core::Puzzle& pz = rig.puzzle();
  core::Piece* loose = nullptr;
  for (core::Piece& p : pz.pieces)
    if (p.row == 4 && p.col == 0) loose = &p;
  ASSERT_NE(loose, nullptr);
  ASSERT_FALSE(loose->placed);
  // Over the bare part of the board, above everything: its flat bottom edge in the open.
  loose->x = pz.boardX + 3.3 * pz.cellW;
  loose->y = pz.boardY + 2.6 * pz.cellH;
  pz.bringToFront(*loose);
  rig.frame();
  const std::vector<uint32_t> shown = grab(rig, 1280, 800);
  rig.shot("border_shown");
  store::settings().hideConnectedBorder = true;
  rig.frame();
  const std::vector<uint32_t> hidden = grab(rig, 1280, 800);
  rig.shot("border_hidden");
  // The top edge of piece (0, 0) lies on the board's top border; the loose piece's bottom edge
  // is pad + cellH below its box's top.
  const double placedEdge = whiteEdgeWidth(shown, hidden, 1280, pz.boardX + pz.cellW / 3,
                                           pz.boardX + 2 * pz.cellW / 3, pz.boardY);
  const double looseLeft = loose->x + pz.pad;
  const double looseEdge =
      whiteEdgeWidth(shown, hidden, 1280, looseLeft + pz.cellW / 3, looseLeft + 2 * pz.cellW / 3,
                     loose->y + pz.pad + pz.cellH);
  EXPECT_NEAR(placedEdge, 0.35 * 1.5, 0.1);
  EXPECT_NEAR(looseEdge, 0, 0.02);
}

// ---- Strip scroll bar -------------------------------------------------------------------------

// A strip whose cells do not fit shows a bar along its outer edge: track = mainLen - 8, thumb =
// max(30, mainLen * track / max(lines * 104, mainLen)), moved by scroll / maxScroll * (track -
// thumb), 4 px thick, 4 px in from the strip's ends and outer side, muted at alpha 0.5.
TEST_F(PlayingDraw, StripScrollBarShowsWhereAndHowFarTheStripIsScrolled) {
  struct Case {
    const char* what;
    int w, h;
    const char* demo;
    int strip;
    int steps;  // wheel steps towards the end
    bool bar;
    double x, y, bw, bh;  // the bar
  } cases[] = {
      // 1280 x 800: strips {8, 56, 112, 728} and {1160, 56, 112, 728}, 15 pieces each: 15
      // lines, 7 visible, maxScroll 832; track 720, thumb 728 * 720 / 1560 = 336.
      {"left strip at the top", 1280, 800, "0", 0, 0, true, 12, 60, 4, 336},
      {"left strip one step down", 1280, 800, "0", 0, 1, true, 12, 60 + 104.0 / 832 * 384, 4, 336},
      {"right strip three steps down", 1280, 800, "0", 1, 3, true, 1264, 60 + 312.0 / 832 * 384, 4,
       336},
      {"right strip at its end", 1280, 800, "0", 1, 20, true, 1264, 60 + 384, 4, 336},
      // 800 x 560: {8, 56, 112, 488}: 4 visible, maxScroll 1144; track 480, thumb 150.15.
      {"smallest window", 800, 560, "0", 0, 2, true, 12,
       60 + 208.0 / 1144 * (480 - 488.0 * 480 / 1560), 4, 488.0 * 480 / 1560},
      // 720 x 1000 portrait: {8, 56, 704, 112} and {8, 880, 704, 112}: 6 visible, maxScroll
      // 936; track 696, thumb 704 * 696 / 1560 = 314.09; along the top and the bottom edge.
      {"portrait top strip", 720, 1000, "0", 0, 0, true, 12, 60, 704.0 * 696 / 1560, 4},
      {"portrait bottom strip two steps", 720, 1000, "0", 1, 2, true,
       12 + 208.0 / 936 * (696 - 704.0 * 696 / 1560), 984, 704.0 * 696 / 1560, 4},
      // 3 pieces in the tray (27 placed): two lines in a strip that shows seven, no bar.
      {"a strip that fits", 1280, 800, "90", 0, 0, false, 12, 60, 4, 720},
      {"the other strip that fits", 1280, 800, "90", 1, 0, false, 1264, 60, 4, 720},
  };
  for (const Case& c : cases) {
    store::clearPuzzle();
    setenv("MERVATIL_DEMO", c.demo, 1);
    store::settings().boardLayout = store::BoardLayout::ScrollTray;
    ptest::Rig rig(c.w, c.h);
    rig.open("level1", 5, 6);
    rig.frame();
    const bool portrait = c.h > c.w;
    const ui::Rect strip = rig.screen().strips.rect[c.strip];
    rig.move(strip.x + strip.w / 2, strip.y + strip.h / 2);
    for (int i = 0; i < c.steps; ++i) {
      rig.in().wheel = -1;
      rig.frame();
    }
    rig.move(-100, -100);
    // Walk along the bar's middle line over the whole strip and find where it is inked.
    const double lineAt = portrait ? c.y + 2 : c.x + 2;
    const int from = int(portrait ? strip.x : strip.y),
              to = int(portrait ? strip.x + strip.w : strip.y + strip.h);
    int first = -1, last = -1;
    for (int i = from; i < to; ++i) {
      const uint32_t p =
          portrait ? rig.overlayPixel(i, int(lineAt)) : rig.overlayPixel(int(lineAt), i);
      if ((p >> 24) >= 64) {
        if (first < 0) first = i;
        last = i;
      }
    }
    if (!c.bar) {
      EXPECT_EQ(first, -1) << c.what;
    } else {
      const double start = portrait ? c.x : c.y, length = portrait ? c.bw : c.bh;
      EXPECT_NEAR(first, start, 1.0) << c.what;
      EXPECT_NEAR(last + 1, start + length, 1.0) << c.what;
      const double mid = start + length / 2;
      expectOverlay(portrait ? rig.overlayPixel(int(mid), int(lineAt))
                             : rig.overlayPixel(int(lineAt), int(mid)),
                    kMuted, 0.5, 2, c.what);
    }
    rig.shot("strip_" + std::to_string(&c - cases));
    rig.close();
  }
}

}  // namespace
