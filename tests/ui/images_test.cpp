// The board picture cache, the memory of unreadable pictures, and the level thumbnails, on a
// software renderer over an in-memory surface and an asset tree made by the test.
#include "ui/images.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "texture_rig.h"
#include "ui/gpu.h"

namespace {

std::string& assetRoot() {
  static std::string root;
  return root;
}

std::string levelFile(const std::string& name) { return assetRoot() + "/assets/levels/" + name; }

// A picture of w x h whose pixel colours come from colour(x, y), written as PNG (the decoder
// goes by content, not by the ".jpg" name).
void writePicture(const std::string& path, int w, int h,
                  const std::function<uint32_t(int, int)>& colour) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(data + y * stride)[x] = colour(x, y);
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Made before any test runs, so the asset folder computed once per process is this one.
class AssetRootEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* tmp = std::getenv("MERVATIL_TEST_TMP");
    std::string base = std::string(tmp ? tmp : "/tmp") + "/images-assets-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    assetRoot() = base;
    mkdir((base + "/assets").c_str(), 0755);
    mkdir((base + "/assets/fonts").c_str(), 0755);
    mkdir((base + "/assets/levels").c_str(), 0755);
    unsetenv("SNAP");
    unsetenv("APPDIR");
    setenv("MERVATIL_ASSET_DIR", base.c_str(), 1);

    writePicture(levelFile("level1.jpg"), 300, 200,
                 [](int x, int y) { return uint32_t(x << 8 | y); });
    std::ofstream(levelFile("level2.jpg")) << "this is not a picture\n";
    writePicture(levelFile("level3.jpg"), 600, 400, [](int, int) { return kGreen; });
    writePicture(levelFile("level3_blur.jpg"), 600, 400, [](int, int) { return kBlue; });
    // 3:2: a square box shows only the middle two thirds (columns 10-49), all green; red and
    // blue start 5 columns beyond the cut on either side.
    writePicture(levelFile("level4.jpg"), 60, 40, [](int x, int) {
      return x < 5 ? kRed : x < 55 ? kGreen : kBlue;
    });
    // 1:2: a 2:1 box shows only rows 30-49, all green; red and blue start 5 rows beyond.
    writePicture(levelFile("level5.jpg"), 40, 80, [](int, int y) {
      return y < 25 ? kRed : y < 55 ? kGreen : kBlue;
    });
    // level6 has no picture at all.
    writePicture(levelFile("level7.jpg"), 90, 60, [](int, int) { return kRed; });
  }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AssetRootEnv);

int lineCount(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) ++n;
  return n;
}

int width(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int height(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

// ---- Board picture --------------------------------------------------------------------------

TEST(BoardImage, OnePictureCachedByLevelAndBound) {
  cairo_surface_t* a = ui::boardImage("level1", 150, 150);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(width(a), 150);  // 300 x 200 within 150 x 150: factor 0.5
  EXPECT_EQ(height(a), 100);
  EXPECT_EQ(ui::boardImage("level1", 150, 150), a);

  cairo_surface_t* b = ui::boardImage("level1", 60, 60);  // another bound: decoded again
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(width(b), 60);
  EXPECT_EQ(height(b), 40);
  EXPECT_EQ(ui::boardImage("level1", 600, 600), ui::boardImage("level1", 600, 600));
  EXPECT_EQ(width(ui::boardImage("level1", 600, 600)), 300);  // never enlarged

  EXPECT_EQ(ui::boardImage("level99", 60, 60), nullptr);  // unknown: the cache is kept
  EXPECT_EQ(ui::boardImage("", 60, 60), nullptr);
  cairo_surface_t* c = ui::boardImage("level1", 600, 600);
  EXPECT_EQ(ui::boardImage("level1", 600, 600), c);

  ui::imagesShutdown();
  cairo_surface_t* d = ui::boardImage("level1", 600, 600);  // loaded afresh
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(width(d), 300);
}

TEST(BoardImage, SameArgumentsDoNotReadTheFileAgain) {
  cairo_surface_t* a = ui::boardImage("level7", 90, 60);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(unlink(levelFile("level7.jpg").c_str()), 0);
  EXPECT_EQ(ui::boardImage("level7", 90, 60), a);

  // Another bound needs the file, which is gone: null, and the old picture stays cached.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ui::boardImage("level7", 45, 30), nullptr);
  EXPECT_EQ(lineCount(testing::internal::GetCapturedStderr(), "[image]"), 1);
  EXPECT_EQ(ui::boardImage("level7", 90, 60), a);
}

// The playing screen asks for its picture every frame: a broken file must cost one attempt and
// one message per run, not one per frame.
TEST(BoardImage, UnreadablePictureIsTriedOnceAndReportedOnce) {
  cairo_surface_t* good = ui::boardImage("level1", 150, 150);
  ASSERT_NE(good, nullptr);

  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(ui::boardImage("level2", 150, 150), nullptr);
  EXPECT_EQ(ui::boardImage("level2", 300, 300), nullptr);  // another bound: still no new attempt
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lineCount(err, "[image]"), 1) << err;
  EXPECT_EQ(lineCount(err, levelFile("level2.jpg")), 1) << err;

  // A failed picture leaves the cache as it was.
  EXPECT_EQ(ui::boardImage("level1", 150, 150), good);

  // Remembered for the rest of the run: even a file mended meanwhile is not read again.
  writePicture(levelFile("level2.jpg"), 30, 20, [](int, int) { return kRed; });
  EXPECT_EQ(ui::boardImage("level2", 150, 150), nullptr);
}

// ---- Thumbnails -----------------------------------------------------------------------------

class Thumbs : public TextureRig {
 protected:
  // Every texel of the texture is opaque and near the colour. The outermost ring of texels is
  // left out where a picture edge meets the texture edge: the filter blends it with the black
  // ground.
  void expectAll(SDL_Texture* tex, uint32_t rgb, int tolerance, const char* what, int ring = 1) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = texels(tex, &w, &h);
    ASSERT_FALSE(px.empty()) << what;
    int bad = 0;
    for (size_t i = 0; i < px.size(); ++i) {
      const int x = int(i % w), y = int(i / w);
      if (x < ring || y < ring || x >= w - ring || y >= h - ring) continue;
      const uint32_t p = px[i];
      const bool ok = (p >> 24) == 0xFF &&
                      std::abs(int((p >> 16) & 0xFF) - int((rgb >> 16) & 0xFF)) <= tolerance &&
                      std::abs(int((p >> 8) & 0xFF) - int((rgb >> 8) & 0xFF)) <= tolerance &&
                      std::abs(int(p & 0xFF) - int(rgb & 0xFF)) <= tolerance;
      if (!ok) ++bad;
    }
    EXPECT_EQ(bad, 0) << what << ": " << bad << " of " << px.size() << " texels off";
  }
};

// Thumbnails are painted at most one a frame, so each request here comes in a frame of its own.
SDL_Texture* thumbInNewFrame(const std::string& id, bool blurred, int w, int h) {
  ui::gpuBeginFrame();
  return ui::levelThumb(id, blurred, w, h);
}

int g_probePaints = 0;
void probePaint(cairo_t*, void*) { ++g_probePaints; }

TEST_F(Thumbs, KeysNameLevelVariantAndPixelSize) {
  struct Case {
    bool blurred;
    const char* key;
  } cases[] = {{false, "thumb_level3_s_300x200"}, {true, "thumb_level3_b_300x200"}};
  for (const Case& k : cases) {
    SDL_Texture* t = thumbInNewFrame("level3", k.blurred, 300, 200);
    ASSERT_NE(t, nullptr);
    g_probePaints = 0;
    EXPECT_EQ(ui::gpuTexture(k.key, 300, 200, probePaint, nullptr), t) << k.key;
    EXPECT_EQ(g_probePaints, 0) << k.key;
  }
  expectAll(thumbInNewFrame("level3", false, 300, 200), kGreen, 0, "sharp");
  expectAll(thumbInNewFrame("level3", true, 300, 200), kBlue, 0, "blurred");
}

TEST_F(Thumbs, RefusedRequests) {
  EXPECT_EQ(thumbInNewFrame("level99", false, 100, 100), nullptr);
  EXPECT_EQ(thumbInNewFrame("level3", false, 0, 100), nullptr);
  EXPECT_EQ(thumbInNewFrame("level3", false, 100, -1), nullptr);
  EXPECT_EQ(ui::gpuCacheSize(), 0u);
}

// The picture covers the whole box; the excess is cut off equally on both sides.
TEST_F(Thumbs, PictureIsCroppedToFillTheBox) {
  expectAll(thumbInNewFrame("level4", false, 40, 40), kGreen, 40, "3:2 in a square");
  expectAll(thumbInNewFrame("level5", false, 40, 20), kGreen, 40, "1:2 in 2:1");
}

// At UI scale 2 a thumbnail of 20 x 20 logical pixels is a 40 x 40 texture, filled and
// cropped as at scale 1.
TEST_F(Thumbs, ScaleTwoFillsTheWholeTexture) {
  ui::gpuSetScale(2);
  SDL_Texture* t = thumbInNewFrame("level4", false, 40, 40);
  ASSERT_NE(t, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 40);
  expectAll(t, kGreen, 40, "3:2 in a square at scale 2");
}

TEST_F(Thumbs, MissingPictureGivesOneCachedBlackThumbnail) {
  testing::internal::CaptureStderr();
  SDL_Texture* t = thumbInNewFrame("level6", false, 64, 48);
  ASSERT_NE(t, nullptr);
  expectAll(t, 0x000000, 0, "missing picture", 0);
  EXPECT_EQ(thumbInNewFrame("level6", false, 64, 48), t);        // cached
  EXPECT_NE(thumbInNewFrame("level6", false, 32, 24), nullptr);  // repainted at another size ...
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lineCount(err, "[image]"), 1) << err;  // ... without another attempt on the file
  EXPECT_EQ(lineCount(err, "can't fopen"), 1) << err;
}

// A page of cards fills in one picture a frame instead of freezing while all are decoded;
// thumbnails already painted are handed out in the same frame.
TEST_F(Thumbs, AtMostOneThumbnailIsPaintedAFrame) {
  ui::gpuBeginFrame();
  SDL_Texture* first = ui::levelThumb("level3", false, 30, 20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ui::levelThumb("level4", false, 30, 20), nullptr);
  EXPECT_EQ(ui::levelThumb("level3", false, 30, 20), first);
  ui::gpuBeginFrame();
  EXPECT_NE(ui::levelThumb("level4", false, 30, 20), nullptr);
  EXPECT_EQ(ui::levelThumb("level3", false, 30, 20), first);
}

}  // namespace
