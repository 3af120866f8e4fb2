// Every level has its picture and blurred twin, baseline JPEGs at the level table's exact
// size, which the game's own decoder reads and decodes.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "asset_dir.h"
#include "core/levels.h"
#include "platform/image.h"

namespace {

using asset_test::assetPath;

struct JpegHeader {
  bool ok = false;
  int sofMarker = 0;  // 0xC0 baseline, 0xC2 progressive, ...
  int width = 0;
  int height = 0;
  int components = 0;
};

// A small reader of the JPEG marker chain up to the first frame header, independent of the
// game's decoder: SOI, then segments of marker + 16-bit length until a SOFn.
JpegHeader readJpegHeader(const std::string& path) {
  JpegHeader h;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return h;
  size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) return h;
    const int marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    const size_t len = (size_t(d[i + 2]) << 8) | d[i + 3];
    const bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (i + 2 + len > d.size() || len < 8) return h;
      h.sofMarker = marker;
      h.height = (d[i + 5] << 8) | d[i + 6];
      h.width = (d[i + 7] << 8) | d[i + 8];
      h.components = d[i + 9];
      h.ok = true;
      return h;
    }
    i += 2 + len;
  }
  return h;
}

class LevelPictureTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelPictureTest, PictureAndTwinAreBaselineJpegsOfTheTableSize) {
  const core::Level& level = core::levels().at(GetParam());
  for (const std::string& rel :
       {"assets/levels/" + level.id + ".jpg", "assets/levels/" + level.id + "_blur.jpg"}) {
    SCOPED_TRACE(rel);
    const std::string path = assetPath(rel);
    ASSERT_TRUE(std::filesystem::is_regular_file(path));

    const JpegHeader h = readJpegHeader(path);
    ASSERT_TRUE(h.ok) << "no JPEG frame header";
    EXPECT_EQ(h.sofMarker, 0xC0) << "not a baseline JPEG";
    EXPECT_EQ(h.components, 3) << "not a colour JPEG";
    EXPECT_EQ(h.width, level.width);
    EXPECT_EQ(h.height, level.height);

    int w = 0, hh = 0;
    ASSERT_TRUE(platform::imageSize(path, &w, &hh));
    EXPECT_EQ(w, level.width);
    EXPECT_EQ(hh, level.height);

    cairo_surface_t* s = platform::loadImage(path, 0, 0);
    ASSERT_NE(s, nullptr) << "the game's decoder refuses it";
    EXPECT_EQ(cairo_image_surface_get_width(s), level.width);
    EXPECT_EQ(cairo_image_surface_get_height(s), level.height);
    cairo_surface_destroy(s);
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelPictureTest, ::testing::Range(0, 40),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "level" + std::to_string(info.param + 1);
                         });

TEST(LevelPictures, TableHasFortyLevelsAndTheFolderNothingElse) {
  ASSERT_EQ(core::levels().size(), 40u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(assetPath("assets/levels"))) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(e.path().extension(), ".jpg") << name;
    ++files;
  }
  EXPECT_EQ(files, 80);
}

// Mean absolute step between neighbouring pixels (all channels) and the mean colour of a
// picture shrunk to fit 400 x 400: the first measures detail, the second what it shows.
struct PictureStats {
  double detail = 0;
  double mean[3] = {0, 0, 0};
};

bool statsOf(const std::string& path, PictureStats* out) {
  cairo_surface_t* s = platform::loadImage(path, 400, 400);
  if (!s) return false;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  auto px = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(d + y * stride)[x]; };
  double steps = 0;
  long count = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px(x, y);
      for (int c = 0; c < 3; ++c) out->mean[c] += (p >> (16 - 8 * c)) & 0xFF;
      if (x + 1 < w) {
        const uint32_t q = px(x + 1, y);
        for (int c = 0; c < 3; ++c)
          steps += std::abs(int((p >> (8 * c)) & 0xFF) - int((q >> (8 * c)) & 0xFF));
        ++count;
      }
    }
  }
  for (double& m : out->mean) m /= double(w) * h;
  out->detail = steps / (3.0 * count);
  cairo_surface_destroy(s);
  return true;
}

// The twin must give nothing away, yet show the same picture: far less detail than the
// picture (even a soft, bokeh-filled photo has over three times the twin's), at the same colours.
TEST(LevelPictures, TwinsAreStronglyBlurredCopies) {
  for (const core::Level& level : core::levels()) {
    SCOPED_TRACE(level.id);
    PictureStats sharp, blur;
    ASSERT_TRUE(statsOf(assetPath("assets/levels/" + level.id + ".jpg"), &sharp));
    ASSERT_TRUE(statsOf(assetPath("assets/levels/" + level.id + "_blur.jpg"), &blur));
    EXPECT_LT(blur.detail * 3, sharp.detail);
    EXPECT_LT(blur.detail, 1.5);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(blur.mean[c], sharp.mean[c], 8.0) << "channel " << c;
  }
}

// The tree ships in the repository and every package: about 20 MB, and not creeping upwards.
TEST(AssetTree, StaysAroundTwentyMegabytes) {
  std::uintmax_t total = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(assetPath("assets"))) {
    if (e.is_regular_file()) total += e.file_size();
  }
  EXPECT_GT(total, 10u * 1000 * 1000);
  EXPECT_LT(total, 24u * 1000 * 1000);
}

}  // namespace
