// Shapes, font registration and text on cairo image surfaces.
#include "ui/draw.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/paths.h"

namespace {

// The asset root of this test binary: made before any test runs, so the asset folder that
// paths:: computes once per process is this one, whichever test comes first.
std::string& assetRoot() {
  static std::string root;
  return root;
}

class AssetRootEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* tmp = std::getenv("MERVATIL_TEST_TMP");
    std::string base = std::string(tmp ? tmp : "/tmp") + "/draw-assets-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    assetRoot() = base;
    ASSERT_EQ(mkdir((base + "/assets").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((base + "/assets/fonts").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((base + "/assets/levels").c_str(), 0755), 0);
    unsetenv("SNAP");
    unsetenv("APPDIR");
    setenv("MERVATIL_ASSET_DIR", base.c_str(), 1);
  }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AssetRootEnv);

bool copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in.good() && out.good();
}

// An ARGB32 canvas cleared to transparent.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  uint32_t pixel(int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
  }
  int alpha(int x, int y) { return pixel(x, y) >> 24; }
  // Bounding box of the pixels with any ink; false when there are none.
  bool ink(int* x0, int* y0, int* x1, int* y1) {
    *x0 = *y0 = 1 << 30;
    *x1 = *y1 = -1;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (alpha(x, y) > 0) {
          *x0 = std::min(*x0, x);
          *y0 = std::min(*y0, y);
          *x1 = std::max(*x1, x);
          *y1 = std::max(*y1, y);
        }
    return *x1 >= 0;
  }
  bool sameAs(Canvas& o) {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (pixel(x, y) != o.pixel(x, y)) return false;
    return true;
  }
};

constexpr const char* kFamily = "DejaVu Sans, Quorvel Puzzle CJK";

ui::TextStyle style(double size, double maxWidth = 0, int align = 0) {
  ui::TextStyle s;
  s.family = kFamily;
  s.size = size;
  s.color = 0xFFFFFF;
  s.alpha = 1;
  s.align = align;
  s.maxWidth = maxWidth;
  s.minScale = 0.6;
  return s;
}

// ---- Shapes ---------------------------------------------------------------------------------

TEST(Shapes, ColourBytesBecomeTheSource) {
  Canvas c(4, 4);
  ui::fillRect(c.cr, ui::Rect{0, 0, 2, 4}, 0xFF336699, 1.0);  // top byte ignored
  ui::fillRect(c.cr, ui::Rect{2, 0, 2, 4}, 0x336699, 0.5);
  EXPECT_EQ(c.pixel(0, 0), 0xFF336699u);
  // Half alpha premultiplied: 0x33/2, 0x66/2, 0x99/2 (cairo rounds to nearest).
  const uint32_t half = c.pixel(3, 3);
  EXPECT_NEAR(half >> 24, 128, 1);
  EXPECT_NEAR((half >> 16) & 0xFF, 0x33 / 2.0, 1);
  EXPECT_NEAR((half >> 8) & 0xFF, 0x66 / 2.0, 1);
  EXPECT_NEAR(half & 0xFF, 0x99 / 2.0, 1);
}

// The rounded path starts where the top-right arc begins: (x + w - radius, y).
TEST(Shapes, CornerRadiusIsCappedAtHalfTheShorterSide) {
  struct Case {
    ui::Rect r;
    double radius;
    double corner;
  } cases[] = {
      {{10, 5, 100, 30}, 14, 14},
      {{10, 5, 100, 20}, 14, 10},  // a pill
      {{0, 0, 40, 40}, 50, 20},    // a circle
      {{0, 0, 40, 30}, 0, 0},      // sharp corners
  };
  for (const Case& k : cases) {
    Canvas c(1, 1);
    ui::roundedRectPath(c.cr, k.r, k.radius);
    cairo_path_t* p = cairo_copy_path(c.cr);
    ASSERT_GE(p->num_data, 2);
    EXPECT_EQ(p->data[0].header.type, CAIRO_PATH_MOVE_TO);
    EXPECT_NEAR(p->data[1].point.x, k.r.x + k.r.w - k.corner, 1e-9);
    EXPECT_NEAR(p->data[1].point.y, k.r.y, 1e-9);
    // The sub-path is closed.
    bool closed = false;
    for (int i = 0; i < p->num_data; i += p->data[i].header.length)
      closed = closed || p->data[i].header.type == CAIRO_PATH_CLOSE_PATH;
    EXPECT_TRUE(closed);
    cairo_path_destroy(p);
  }
}

TEST(Shapes, FilledRoundedRectLeavesTheCornersOut) {
  Canvas c(100, 30);
  ui::fillRoundedRect(c.cr, ui::Rect{0, 0, 100, 30}, 14, 0xFFFFFF, 1.0);
  // Pixel (2, 2) has its centre 16.3 from the corner centre (14, 14): outside; (6, 6) 11.3: inside.
  EXPECT_EQ(c.alpha(2, 2), 0);
  EXPECT_EQ(c.alpha(6, 6), 255);
  EXPECT_EQ(c.alpha(50, 1), 255);
  EXPECT_EQ(c.alpha(97, 27), 0);
  EXPECT_FALSE(cairo_has_current_point(c.cr));  // the fill used the path up
}

TEST(Shapes, StrokesAndCirclesLeaveSourceAndWidthSet) {
  Canvas c(60, 60);
  ui::strokeCircle(c.cr, 30, 30, 20, 4, 0x00FF00, 1.0);
  EXPECT_DOUBLE_EQ(cairo_get_line_width(c.cr), 4);
  EXPECT_EQ(c.pixel(50, 30), 0xFF00FF00u);  // on the ring
  EXPECT_EQ(c.alpha(30, 30), 0);            // hollow
  ui::fillCircle(c.cr, 30, 30, 5, 0xFF0000, 1.0);
  EXPECT_EQ(c.pixel(30, 30), 0xFFFF0000u);
  EXPECT_EQ(c.alpha(30, 37), 0);  // between disc and ring
  double r, g, b, a;
  cairo_pattern_get_rgba(cairo_get_source(c.cr), &r, &g, &b, &a);
  EXPECT_EQ(r, 1.0);
  EXPECT_FALSE(cairo_has_current_point(c.cr));

  ui::strokeRoundedRect(c.cr, ui::Rect{5, 5, 50, 50}, 6, 2, 0x0000FF, 1.0);
  EXPECT_EQ(c.pixel(30, 5), 0xFF0000FFu);
  EXPECT_DOUBLE_EQ(cairo_get_line_width(c.cr), 2);
}

TEST(Shapes, LineHasButtCapsAndItsWidth) {
  Canvas c(20, 20);
  ui::drawLine(c.cr, 5, 10, 15, 10, 2, 0xFFFFFF, 1.0);
  EXPECT_EQ(c.alpha(5, 9), 255);
  EXPECT_EQ(c.alpha(14, 10), 255);
  EXPECT_EQ(c.alpha(4, 10), 0);   // butt cap: nothing before the start
  EXPECT_EQ(c.alpha(15, 10), 0);  // nor after the end
  EXPECT_EQ(c.alpha(10, 11), 0);  // 2 wide: rows 9 and 10
  EXPECT_FALSE(cairo_has_current_point(c.cr));
}

TEST(Shapes, SoftShadowIsOffsetAndKeepsTheCallersPath) {
  Canvas c(80, 80);
  cairo_rectangle(c.cr, 20, 20, 20, 20);
  ui::softShadowFromPath(c.cr, 10, 10, 6, 0x000000, 0.6);
  // The caller's path is current again, where it was.
  double x0, y0, x1, y1;
  cairo_path_extents(c.cr, &x0, &y0, &x1, &y1);
  EXPECT_DOUBLE_EQ(x0, 20);
  EXPECT_DOUBLE_EQ(y1, 40);
  // The shadow sits under the offset rectangle (30..50) and fades out around it: the widest
  // layer reaches blur (6) beyond the offset path, nothing further.
  EXPECT_GT(c.alpha(40, 40), 0);
  EXPECT_GT(c.alpha(40, 40), c.alpha(54, 40));
  EXPECT_EQ(c.alpha(58, 40), 0);
  EXPECT_EQ(c.alpha(22, 22), 0);                                // the original place is not shaded
  EXPECT_EQ(cairo_get_line_join(c.cr), CAIRO_LINE_JOIN_MITER);  // state restored
}

// ---- Fonts ----------------------------------------------------------------------------------

TEST(Fonts, MissingFileIsReportedOnceAndTheOthersAreStillRegistered) {
  const std::string fonts = assetRoot() + "/assets/fonts/";
  const std::string system = "/usr/share/fonts/truetype/dejavu/";
  ASSERT_TRUE(copyFile(system + "DejaVuSans.ttf", fonts + "DejaVuSans.ttf"));
  ASSERT_TRUE(copyFile(system + "DejaVuSans-Bold.ttf", fonts + "DejaVuSans-Bold.ttf"));
  ASSERT_EQ(paths::assetDir(), assetRoot());

  testing::internal::CaptureStderr();
  EXPECT_FALSE(ui::registerBundledFonts());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[fonts] konnte " + fonts + "QuorvelPuzzleCJK.ttf nicht anmelden\n");

  // Any font file will do under the CJK name for the registration itself.
  ASSERT_TRUE(copyFile(system + "DejaVuSans.ttf", fonts + "QuorvelPuzzleCJK.ttf"));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ui::registerBundledFonts());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---- Text -----------------------------------------------------------------------------------

const std::string kLong = "A rather long label for a button";

TEST(Text, ShrinksToFitButNotBelowMinScale) {
  Canvas c(1, 1);
  double w1, h1;
  ui::measureText(c.cr, kLong, style(20), &w1, &h1);
  ASSERT_GT(w1, 100);

  struct Case {
    double maxWidth;
    double expectScale;  // the fit the text must be drawn at
  } cases[] = {
      {w1 * 0.8, 0.8},            // shrinks to the width
      {w1 / 3, 0.6},              // would need 0.33: held at 0.6 and stays wider than maxWidth
      {w1, 1.0},                  // exactly as wide: not shrunk
      {w1 + 50, 1.0},  {0, 1.0},  // no limit
      {-10, 1.0},
  };
  for (const Case& k : cases) {
    double w, h, wRef, hRef;
    ui::measureText(c.cr, kLong, style(20, k.maxWidth), &w, &h);
    ui::measureText(c.cr, kLong, style(20 * k.expectScale), &wRef, &hRef);
    EXPECT_NEAR(w, wRef, 1) << "maxWidth " << k.maxWidth;
    EXPECT_NEAR(h, hRef, 1) << "maxWidth " << k.maxWidth;
    EXPECT_NEAR(w, w1 * k.expectScale, 0.03 * w1) << "maxWidth " << k.maxWidth;
  }
  double w, h;
  ui::measureText(c.cr, kLong, style(20, w1 / 3), &w, &h);
  EXPECT_GT(w, w1 / 3);  // the text is never cut
}

TEST(Text, EmptyTextDrawsNothingButIsMeasured) {
  Canvas c(50, 50);
  double w = -1, h = -1;
  ui::measureText(c.cr, "", style(16), &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_GT(h, 0);
  ui::drawText(c.cr, 10, 10, "", style(16));
  ui::drawTextCentered(c.cr, 25, 25, "", style(16));
  int x0, y0, x1, y1;
  EXPECT_FALSE(c.ink(&x0, &y0, &x1, &y1));
}

TEST(Text, AlignmentAnchorsTheBoxAndYIsItsTop) {
  double w, h;
  {
    Canvas m(1, 1);
    ui::measureText(m.cr, "Settings", style(18), &w, &h);
  }
  struct Case {
    int align;
    double shift;  // where the box's left edge lands relative to x
  } cases[] = {{0, 0}, {1, -0.5}, {2, -1}, {7, 0}};
  for (const Case& k : cases) {
    Canvas a(400, 60), b(400, 60);
    ui::drawText(a.cr, 300, 10, "Settings", style(18, 0, k.align));
    ui::drawText(b.cr, 300 + k.shift * w, 10, "Settings", style(18, 0, 0));
    EXPECT_TRUE(a.sameAs(b)) << "align " << k.align;
  }
  Canvas c(400, 60);
  ui::drawText(c.cr, 300, 10, "Settings", style(18, 0, 2));
  int x0, y0, x1, y1;
  ASSERT_TRUE(c.ink(&x0, &y0, &x1, &y1));
  EXPECT_LE(x1, 300);  // the ink stays left of the right edge ...
  EXPECT_GE(x1, 300 - 4);
  EXPECT_GE(y0, 10);  // ... and below the top
  EXPECT_LE(y1, 10 + h);
}

TEST(Text, CentredLinesShareOneLeftEdgeAndTheBoxIsCentred) {
  const std::string text = "WWWW\nW";
  double w, h;
  Canvas c(300, 200);
  ui::measureText(c.cr, text, style(20), &w, &h);
  double w1, h1;
  ui::measureText(c.cr, "W", style(20), &w1, &h1);
  EXPECT_NEAR(h, 2 * h1, 1);  // two lines

  ui::drawTextCentered(c.cr, 150, 100, text, style(20));
  Canvas ref(300, 200);
  ui::drawText(ref.cr, 150 - w * 0.5, 100 - h * 0.5, text, style(20, 0, 0));
  EXPECT_TRUE(c.sameAs(ref));

  // Left edge of the ink of each line: the same column.
  auto leftInk = [&](int yFrom, int yTo) {
    for (int x = 0; x < 300; ++x)
      for (int y = yFrom; y < yTo; ++y)
        if (c.alpha(x, y) > 0) return x;
    return -1;
  };
  const int mid = static_cast<int>(100);
  EXPECT_EQ(leftInk(0, mid), leftInk(mid, 200));
  EXPECT_NEAR(leftInk(0, mid), 150 - w * 0.5, 3);
}

TEST(Text, StyleChangesApplyAndContextsAlternateFreely) {
  Canvas a(1, 1), b(1, 1);
  double w, h, wBold, hBold, w2, h2;
  ui::measureText(a.cr, "Label", style(20), &w, &h);
  ui::TextStyle bold = style(20);
  bold.bold = true;
  ui::measureText(a.cr, "Label", bold, &wBold, &hBold);
  EXPECT_GT(wBold, w);                                  // bold alone rebuilds the font
  ui::measureText(b.cr, "Label", style(20), &w2, &h2);  // another context, a new layout
  EXPECT_EQ(w2, w);
  ui::measureText(a.cr, "Label", style(40), &w2, &h2);
  EXPECT_NEAR(w2, 2 * w, 2);  // the size is absolute, in logical pixels
}

// Pango hints glyphs at the scale of the context a layout was made for, so a text is a few
// pixels narrower at UI scale 2 than at 1. After the window moves to a display of another
// scale, text measures as it does on a fresh start there: whether the frame's context is
// rescaled or made anew (cairo then tends to hand out the same address again).
TEST(Text, MeasuresAfreshWhenTheScaleChanges) {
  const std::string text = "Einstellungen und Farben des Spielbretts";
  const ui::TextStyle s = style(15);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  auto contextAt = [&](double scale) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    return cr;
  };
  auto width = [&](cairo_t* cr) {
    double w, h;
    ui::measureText(cr, text, s, &w, &h);
    return w;
  };
  // Fresh measurements: two live contexts, so each call meets a context the cache did not hold.
  cairo_t* one = contextAt(1);
  cairo_t* two = contextAt(2);
  const double fresh1 = width(one), fresh2 = width(two);
  cairo_destroy(one);
  cairo_destroy(two);
  ASSERT_NE(fresh1, fresh2) << "this text measures alike at both scales and proves nothing";

  cairo_t* cr = contextAt(1);
  EXPECT_EQ(width(cr), fresh1);
  cairo_identity_matrix(cr);
  cairo_scale(cr, 2, 2);
  EXPECT_EQ(width(cr), fresh2) << "rescaled to 2";
  cairo_identity_matrix(cr);
  EXPECT_EQ(width(cr), fresh1) << "back to 1";
  // The overlay's way: one context per frame.
  for (double scale : {2.0, 1.0, 2.0}) {
    cairo_destroy(cr);
    cr = contextAt(scale);
    EXPECT_EQ(width(cr), scale == 2 ? fresh2 : fresh1) << "a new frame's context at " << scale;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Arabic letters join: four connected behs are far narrower than four isolated ones, which
// only shaping gives. Hebrew runs right to left: the first letter is drawn at the right end.
TEST(Text, RightToLeftScriptsAreShaped) {
  Canvas c(1, 1);
  double one, four, h;
  ui::measureText(c.cr, "\xD8\xA8", style(30), &one, &h);  // U+0628 beh
  ui::measureText(c.cr, "\xD8\xA8\xD8\xA8\xD8\xA8\xD8\xA8", style(30), &four, &h);
  EXPECT_LT(four, 4 * one * 0.75);

  // Three Hebrew letters, then a full stop: the line runs right to left, so the stop (a small
  // mark low in the line) is the leftmost glyph.
  const std::string hebrew = "\xD7\x90\xD7\x91\xD7\x92.";  // U+05D0 U+05D1 U+05D2 '.'
  Canvas line(200, 60);
  ui::drawText(line.cr, 10, 10, hebrew, style(30));
  int x0, y0, x1, y1;
  ASSERT_TRUE(line.ink(&x0, &y0, &x1, &y1));
  int topOfLeftColumn = 1 << 30;
  for (int y = 0; y < 60; ++y)
    if (line.alpha(x0, y) > 0) topOfLeftColumn = std::min(topOfLeftColumn, y);
  EXPECT_GT(topOfLeftColumn, y0 + (y1 - y0) / 2) << "the leftmost glyph is not the full stop";
}

}  // namespace
