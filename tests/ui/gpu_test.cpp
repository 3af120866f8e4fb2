// The GPU layer on SDL's software renderer over an in-memory surface: device rounding, draw
// counts, the keyed cache (hits, misses, sizes, eviction) and colours read back from pixels.
// The software renderer refuses the premultiplied blend mode, so the pixel checks exercise the
// straight-alpha path that must give the same colours as premultiplied blending would.
#include "ui/gpu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "frame_rig.h"

namespace {

struct Rgb {
  int r, g, b;
};

class GpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ui::gpuInit(renderer);
    ui::gpuSetScale(1.0);
    ui::gpuBeginFrame();
    clear(0x000000);
  }
  void TearDown() override { ui::gpuShutdown(); }
  void clear(uint32_t rgb) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
    SDL_RenderClear(renderer);
  }
  Rgb pixel(int x, int y) {
    uint32_t p = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
    return Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
  }
  static constexpr int kW = 64, kH = 48;
  uitest::SoftwareTarget target{kW, kH};
  SDL_Renderer* renderer = target.renderer();
};

// Paints a plain colour over the whole texture; counts its calls.
struct Fill {
  double r, g, b, a;
  int calls = 0;
};
void paintFill(cairo_t* cr, void* user) {
  auto* f = static_cast<Fill*>(user);
  ++f->calls;
  cairo_set_source_rgba(cr, f->r, f->g, f->b, f->a);
  cairo_paint(cr);
}

int textureWidth(SDL_Texture* t) {
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  return w * 10000 + h;
}

#define EXPECT_RGB_NEAR(px, R, G, B)      \
  do {                                    \
    const Rgb p_ = (px);                  \
    EXPECT_NEAR(p_.r, (R), 1) << "red";   \
    EXPECT_NEAR(p_.g, (G), 1) << "green"; \
    EXPECT_NEAR(p_.b, (B), 1) << "blue";  \
  } while (0)

// ---- Pure conversions ------------------------------------------------------------------------

TEST(GpuScale, BadValuesGiveOne) {
  const double bad[] = {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  for (double s : bad) {
    ui::gpuSetScale(3.0);
    ui::gpuSetScale(s);
    EXPECT_EQ(ui::gpuScale(), 1.0) << s;
  }
  ui::gpuSetScale(1.75);
  EXPECT_EQ(ui::gpuScale(), 1.75);
}

TEST(GpuAlphaByte, ClampsAndRoundsHalfUp) {
  const struct {
    double alpha;
    int byte;
  } cases[] = {{-0.2, 0}, {0.0, 0}, {0.25, 64}, {0.5, 128}, {0.998, 254}, {1.0, 255}, {1.7, 255}};
  for (const auto& c : cases) EXPECT_EQ(ui::gpuAlphaByte(c.alpha), c.byte) << c.alpha;
}

TEST(GpuDeviceRect, EachNumberRoundedOnItsOwn) {
  const struct {
    double scale, x, y, w, h;
    SDL_Rect want;
  } cases[] = {
      {1.5, 3, 0, 3, 2, {5, 0, 5, 3}},          // lround(4.5) = 5 for x and w
      {1.5, 1, 1, 1, 1, {2, 2, 2, 2}},          // far edge 4, not lround(3) = 3
      {1.0, -0.5, -1.5, 2, 2, {-1, -2, 2, 2}},  // halves away from zero
      {2.0, 10.2, 4.74, 0.2, 0.26, {20, 9, 0, 1}},
  };
  for (const auto& c : cases) {
    ui::gpuSetScale(c.scale);
    const SDL_Rect r = ui::gpuDeviceRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
  ui::gpuSetScale(1.0);
}

TEST(Unpremultiply, WordsToStraightAlpha) {
  // Expected words computed independently: round(channel * 255 / alpha), half up.
  const struct {
    uint32_t in, out;
  } cases[] = {
      {0x80400000, 0x80800000}, {0x40102030, 0x404080BF}, {0x01010101, 0x01FFFFFF},
      {0xFF123456, 0xFF123456}, {0x00000000, 0x00000000}, {0x00FFFFFF, 0x00000000},
      {0x7F7F7F7F, 0x7FFFFFFF}, {0xC0604020, 0xC080552B},
  };
  uint32_t in[8], out[8];
  for (int i = 0; i < 8; ++i) in[i] = cases[i].in;
  ui::unpremultiply(in, out, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], cases[i].out) << std::hex << cases[i].in;
  ui::unpremultiply(in, in, 8);  // in place
  for (int i = 0; i < 8; ++i) EXPECT_EQ(in[i], cases[i].out);
}

// ---- Drawing and counts ----------------------------------------------------------------------

TEST_F(GpuTest, SoftwareRendererFallsBackToStraightAlpha) {
  EXPECT_FALSE(ui::gpuPremultiplied());
  EXPECT_EQ(ui::gpuBlendMode(), SDL_BLENDMODE_BLEND);
  EXPECT_EQ(ui::gpuRenderer(), renderer);
}

TEST_F(GpuTest, DrawCallsCountOnlyRealDraws) {
  Fill white{1, 1, 1, 1};
  SDL_Texture* t = ui::gpuTexture("white", 4, 4, paintFill, &white);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(ui::gpuDrawCalls(), 0);           // painting a texture is not a draw call
  ui::gpuFillRect(0, 0, 0, 10, 0xFFFFFF, 1);  // no width
  ui::gpuFillRect(0, 0, 10, -1, 0xFFFFFF, 1);
  ui::gpuBlit(nullptr, 0, 0, 10, 10, 1);
  EXPECT_EQ(ui::gpuDrawCalls(), 0);
  ui::gpuBlit(t, 0, 0, 4, 4, 0.0);  // alpha 0 still copies
  ui::gpuBlitRotated(t, 10, 10, 4, 4, 90, 1);
  ui::gpuFillRect(0, 0, 1, 1, 0xFF0000, 1);
  ui::gpuStrokeRect(0, 0, 5, 5, 0xFF0000, 1);
  EXPECT_EQ(ui::gpuDrawCalls(), 4);
  ui::gpuBeginFrame();
  EXPECT_EQ(ui::gpuDrawCalls(), 0);
}

TEST_F(GpuTest, FillCoversTheRoundedDeviceColumns) {
  ui::gpuSetScale(1.5);
  ui::gpuFillRect(3, 2, 3, 2, 0xFFFFFF, 1);  // columns 5..9, rows 3..5
  EXPECT_RGB_NEAR(pixel(4, 4), 0, 0, 0);
  EXPECT_RGB_NEAR(pixel(5, 4), 255, 255, 255);
  EXPECT_RGB_NEAR(pixel(9, 4), 255, 255, 255);
  EXPECT_RGB_NEAR(pixel(10, 4), 0, 0, 0);
  EXPECT_RGB_NEAR(pixel(6, 2), 0, 0, 0);
  EXPECT_RGB_NEAR(pixel(6, 3), 255, 255, 255);
  EXPECT_RGB_NEAR(pixel(6, 5), 255, 255, 255);
  EXPECT_RGB_NEAR(pixel(6, 6), 0, 0, 0);
}

TEST_F(GpuTest, FillUsesStraightAlpha) {
  clear(0x0000FF);
  ui::gpuFillRect(0, 0, 10, 10, 0xFF0000, 0.5);
  EXPECT_RGB_NEAR(pixel(5, 5), 128, 0, 127);
}

TEST_F(GpuTest, ClipLimitsDrawingUntilCleared) {
  ui::gpuSetClip(10, 0, 10, 10);
  ui::gpuFillRect(0, 0, 40, 10, 0xFFFFFF, 1);
  EXPECT_RGB_NEAR(pixel(5, 5), 0, 0, 0);
  EXPECT_RGB_NEAR(pixel(15, 5), 255, 255, 255);
  EXPECT_RGB_NEAR(pixel(25, 5), 0, 0, 0);
  ui::gpuClearClip();
  ui::gpuFillRect(0, 0, 40, 10, 0xFFFFFF, 1);
  EXPECT_RGB_NEAR(pixel(25, 5), 255, 255, 255);
}

// Warming the renderer's states up must never show: every pixel keeps the frame's background,
// whatever the colour, and no draw call is counted.
TEST_F(GpuTest, WarmUpLeavesTheFrameAsItWas) {
  const uint32_t colours[] = {0x0E1320, 0xFFFFFF, 0x123456, 0x000000,
                              0xFF00FF, 0x80C040, 0x0E1320, 0x204060};
  for (uint32_t c : colours) {
    SCOPED_TRACE(c);
    clear(c);
    ui::gpuWarmUp(c);
    const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) EXPECT_RGB_NEAR(pixel(x, y), r, g, b);
    EXPECT_EQ(ui::gpuDrawCalls(), 0);
    ui::gpuBeginFrame();
  }
}

// The fault this guards: a premultiplied texture blended with the normal mode is multiplied by
// alpha twice, so a half-transparent red over blue came out as (64, 0, 127).
TEST_F(GpuTest, HalfTransparentTexturePixelHasTheRightColour) {
  clear(0x0000FF);
  Fill red{1, 0, 0, 0.5};
  SDL_Texture* t = ui::gpuTexture("red50", 8, 8, paintFill, &red);
  ASSERT_NE(t, nullptr);
  ui::gpuBlit(t, 0, 0, 8, 8, 1.0);
  EXPECT_RGB_NEAR(pixel(4, 4), 128, 0, 127);
}

TEST_F(GpuTest, BlitAlphaFadesColourOnce) {
  Fill white{1, 1, 1, 1};
  SDL_Texture* t = ui::gpuTexture("white", 8, 8, paintFill, &white);
  ui::gpuBlit(t, 0, 0, 8, 8, 0.5);
  EXPECT_RGB_NEAR(pixel(4, 4), 128, 128, 128);  // not 64: fading must not square
  // A half-transparent texture faded by half: a quarter of the colour over black.
  Fill green{0, 1, 0, 0.5};
  SDL_Texture* g = ui::gpuTexture("green50", 8, 8, paintFill, &green);
  ui::gpuBlit(g, 16, 0, 8, 8, 0.5);
  EXPECT_RGB_NEAR(pixel(20, 4), 0, 64, 0);
}

TEST_F(GpuTest, RotatedBlitAtZeroMatchesThePlainBlit) {
  Fill white{1, 1, 1, 1};
  SDL_Texture* t = ui::gpuTexture("white", 4, 4, paintFill, &white);
  ui::gpuSetScale(1.5);
  ui::gpuBlitRotated(t, 7, 5, 5, 3, 0, 1);  // left edge lround(4.5 * 1.5) = 7, 8 wide
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, a->pixels, a->pitch);
  clear(0x000000);
  ui::gpuBlit(t, 7 - 2.5, 5 - 1.5, 5, 3, 1);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, b->pixels, b->pitch);
  int lit = 0;
  for (int y = 0; y < kH; ++y) {
    const auto* ra = static_cast<const uint32_t*>(a->pixels) + y * a->pitch / 4;
    const auto* rb = static_cast<const uint32_t*>(b->pixels) + y * b->pitch / 4;
    for (int x = 0; x < kW; ++x) {
      EXPECT_EQ(ra[x] & 0xFFFFFF, rb[x] & 0xFFFFFF) << x << "," << y;
      lit += (rb[x] & 0xFF) > 128;
    }
  }
  EXPECT_EQ(lit, 8 * 5);  // {7, 5, 8, 5}: lround(6.75) = 7 ... lround(4.5) = 5 rows
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

// ---- Texture cache ---------------------------------------------------------------------------

TEST_F(GpuTest, HitNeedsKeyAndPixelSize) {
  Fill f{1, 0, 0, 1};
  SDL_Texture* a = ui::gpuTexture("pc_level1_0_0", 10, 12, paintFill, &f);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(f.calls, 1);
  EXPECT_EQ(ui::gpuTexture("pc_level1_0_0", 10, 12, paintFill, &f), a);  // hit
  ui::gpuBeginFrame();
  EXPECT_EQ(ui::gpuTexture("pc_level1_0_0", 10, 12, paintFill, &f), a);  // a later frame too
  EXPECT_EQ(f.calls, 1);
  SDL_Texture* b = ui::gpuTexture("pc_level1_0_1", 10, 12, paintFill, &f);  // another key
  EXPECT_EQ(f.calls, 2);
  EXPECT_NE(b, a);
  EXPECT_EQ(ui::gpuCacheSize(), 2u);
  SDL_Texture* c = ui::gpuTexture("pc_level1_0_0", 20, 24, paintFill, &f);  // another size
  EXPECT_EQ(f.calls, 3);
  EXPECT_EQ(textureWidth(c), 20 * 10000 + 24);
  EXPECT_EQ(ui::gpuCacheSize(), 2u);  // replaced in place
  ui::gpuTexture("pc_level1_0_0", 20, 24, paintFill, &f);
  EXPECT_EQ(f.calls, 3);
}

TEST_F(GpuTest, PainterWorksInLogicalUnits) {
  ui::gpuSetScale(2.0);
  struct Half {
    static void paint(cairo_t* cr, void*) {
      cairo_rectangle(cr, 0, 0, 5, 10);  // the left half of a 10 x 10 logical texture
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
    }
  };
  SDL_Texture* t = ui::gpuTexture("half", 20, 20, &Half::paint, nullptr);
  ASSERT_NE(t, nullptr);
  ui::gpuSetScale(1.0);
  ui::gpuBlit(t, 0, 0, 20, 20, 1);  // device pixel for device pixel
  EXPECT_RGB_NEAR(pixel(9, 10), 255, 255, 255);
  EXPECT_RGB_NEAR(pixel(10, 10), 0, 0, 0);
}

TEST_F(GpuTest, NoTextureBelowOnePixelOrWithoutRenderer) {
  Fill f{1, 1, 1, 1};
  EXPECT_EQ(ui::gpuTexture("k", 0, 5, paintFill, &f), nullptr);
  EXPECT_EQ(ui::gpuTexture("k", 5, -1, paintFill, &f), nullptr);
  EXPECT_EQ(f.calls, 0);
  EXPECT_EQ(ui::gpuCacheSize(), 0u);
  ASSERT_NE(ui::gpuTexture("k", 5, 5, paintFill, &f), nullptr);
  ui::gpuShutdown();
  EXPECT_EQ(ui::gpuCacheSize(), 0u);
  EXPECT_EQ(ui::gpuRenderer(), nullptr);
  EXPECT_EQ(ui::gpuTexture("k", 5, 5, paintFill, &f), nullptr);
  ui::gpuFillRect(0, 0, 5, 5, 0xFFFFFF, 1);
  EXPECT_EQ(ui::gpuDrawCalls(), 0);
  EXPECT_EQ(f.calls, 1);
}

std::string key(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "k%03d", i);
  return buf;
}

// 901 entries k000..k900, all painted in frame 1; k000..k099 then hit in frame 2.
class GpuEvictionTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    for (int i = 0; i <= 900; ++i) ASSERT_NE(ui::gpuTexture(key(i), 1, 1, paintFill, &f), nullptr);
    ui::gpuBeginFrame();
    for (int i = 0; i < 100; ++i) ui::gpuTexture(key(i), 1, 1, paintFill, &f);
    ASSERT_EQ(f.calls, 901);
    ASSERT_EQ(ui::gpuCacheSize(), 901u);
  }
  bool held(int i) {  // asks without changing the outcome for entries already held
    const int before = f.calls;
    ui::gpuTexture(key(i), 1, 1, paintFill, &f);
    return f.calls == before;
  }
  Fill f{1, 1, 1, 1};
};

TEST_F(GpuEvictionTest, AMissPastNineHundredEvictsTheOldestThird) {
  ui::gpuTexture("new", 1, 1, paintFill, &f);
  EXPECT_EQ(ui::gpuCacheSize(), 901u - 300u + 1u);
  // Never-hit entries (stamp 0) go first, in key order: k100..k399.
  EXPECT_TRUE(held(0));
  EXPECT_TRUE(held(99));
  EXPECT_TRUE(held(400));
  EXPECT_TRUE(held(900));
  EXPECT_FALSE(held(100));
  EXPECT_FALSE(held(399));
}

TEST_F(GpuEvictionTest, ASizeChangeAtTheLimitEvictsNothing) {
  ui::gpuTexture(key(500), 2, 2, paintFill, &f);
  EXPECT_EQ(f.calls, 902);
  EXPECT_EQ(ui::gpuCacheSize(), 901u);
  EXPECT_TRUE(held(100));
}

TEST_F(GpuEvictionTest, RecentlyUsedSurviveAmongHitEntries) {
  // Make everything hit-stamped: k000..k099 at frame 2, the rest at frame 3 (newer).
  ui::gpuBeginFrame();
  for (int i = 100; i <= 900; ++i) ui::gpuTexture(key(i), 1, 1, paintFill, &f);
  ui::gpuTexture("new", 1, 1, paintFill, &f);
  // 300 go: the 100 of frame 2, then k100..k299 by key.
  EXPECT_FALSE(held(0));
  EXPECT_FALSE(held(299));
  EXPECT_TRUE(held(300));
}

// Twelve textures of 1024 x 1024 (4 MiB each): exactly the byte budget, painted in frame 1;
// b00..b02 then hit in frame 2. Far below the count rule, so only the byte rule can act.
class GpuByteBudgetTest : public GpuTest {
 protected:
  static constexpr int kSide = 1024;
  static constexpr size_t kTextureBytes = size_t(kSide) * kSide * 4;
  static constexpr int kFit = int(ui::kTextureCacheBytes / kTextureBytes);
  static std::string name(int i) { return "b" + key(i); }
  void SetUp() override {
    GpuTest::SetUp();
    ASSERT_EQ(ui::kTextureCacheBytes % kTextureBytes, 0u);
    for (int i = 0; i < kFit; ++i)
      ASSERT_NE(ui::gpuTexture(name(i), kSide, kSide, paintFill, &f), nullptr);
    ui::gpuBeginFrame();
    for (int i = 0; i < 3; ++i) ui::gpuTexture(name(i), kSide, kSide, paintFill, &f);
    ASSERT_EQ(f.calls, kFit);  // filling the budget to the byte evicts nothing
    ASSERT_EQ(ui::gpuCacheBytes(), ui::kTextureCacheBytes);
    ui::gpuBeginFrame();
  }
  bool held(int i) { return ui::gpuHasTexture(name(i), kSide, kSide); }
  Fill f{1, 1, 1, 1};
};

TEST_F(GpuByteBudgetTest, AMissPastTheBudgetEvictsTheLeastRecentlyUsedDownToTwoThirds) {
  ASSERT_NE(ui::gpuTexture("new", kSide, kSide, paintFill, &f), nullptr);
  // Two thirds of the budget, the new texture included: 8 of the 12 places.
  EXPECT_EQ(ui::gpuCacheBytes(), ui::kTextureCacheBytes / 3 * 2);
  EXPECT_EQ(ui::gpuCacheSize(), size_t(kFit) * 2 / 3);
  // Never-hit entries go first, in key order: b003..b007.
  for (int i : {3, 4, 5, 6, 7}) EXPECT_FALSE(held(i)) << i;
  for (int i : {0, 1, 2, 8, 9, 10, 11}) EXPECT_TRUE(held(i)) << i;
  EXPECT_TRUE(ui::gpuHasTexture("new", kSide, kSide));
}

TEST_F(GpuByteBudgetTest, TexturesAskedForInThisFrameStayPastTheBudget) {
  for (int i = 0; i < kFit; ++i) ui::gpuTexture(name(i), kSide, kSide, paintFill, &f);
  ASSERT_NE(ui::gpuTexture("new", kSide, kSide, paintFill, &f), nullptr);
  EXPECT_EQ(ui::gpuCacheSize(), size_t(kFit) + 1);
  EXPECT_EQ(ui::gpuCacheBytes(), ui::kTextureCacheBytes + kTextureBytes);
  // Next frame, the first miss makes room among them again.
  ui::gpuBeginFrame();
  ui::gpuTexture("newer", kSide, kSide, paintFill, &f);
  EXPECT_EQ(ui::gpuCacheBytes(), ui::kTextureCacheBytes / 3 * 2);
}

TEST_F(GpuByteBudgetTest, TexturesPaintedInThisFrameStayToo) {
  // As a board's first frame paints every piece: stamped 0, but asked for now.
  ui::gpuShutdown();
  ui::gpuInit(renderer);
  ui::gpuBeginFrame();
  for (int i = 0; i <= kFit; ++i)
    ASSERT_NE(ui::gpuTexture(name(i), kSide, kSide, paintFill, &f), nullptr);
  EXPECT_EQ(ui::gpuCacheSize(), size_t(kFit) + 1);
}

TEST_F(GpuByteBudgetTest, BytesFollowReplacementsAndShutdown) {
  ui::gpuTexture(name(0), kSide / 2, kSide / 2, paintFill, &f);  // the same key, a quarter of it
  EXPECT_EQ(ui::gpuCacheBytes(), ui::kTextureCacheBytes - kTextureBytes + kTextureBytes / 4);
  ui::gpuShutdown();
  EXPECT_EQ(ui::gpuCacheBytes(), 0u);
  ui::gpuInit(renderer);
}

TEST(Profiler, SilentWithoutStatsSwitch) {
  if (std::getenv("MERVATIL_STATS")) GTEST_SKIP() << "MERVATIL_STATS is set";
  ui::profBegin("a");
  ui::profEnd("a");
  EXPECT_EQ(ui::profReport(), "");
}

}  // namespace
