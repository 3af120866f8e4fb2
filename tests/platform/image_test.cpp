// Picture decoding: shrink rule and box filter on pictures whose every pixel is known, JPEG
// and PNG decoding, and every kind of bad input giving one "[image]" line and no picture.
#include "platform/image.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "picture_files.h"
#include "scratch.h"

namespace {

using testutil::scratchDir;
using testutil::writeFile;

struct Rgb {
  int r, g, b;
};

// A colour that differs in every channel from pixel to pixel, so a wrong box shows.
Rgb patternAt(int c, int r) {
  return {(c * 7 + r * 3) % 256, (c * 5 + r * 11 + 40) % 256, (c * 13 + r * 17 + 90) % 256};
}

std::string patternPng(const std::string& dir, int w, int h) {
  std::vector<uint8_t> px;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const Rgb p = patternAt(c, r);
      px.insert(px.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
    }
  const std::string path = dir + "/pattern_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
  EXPECT_TRUE(writeFile(path, testpic::png(w, h, testpic::kRgb, px)));
  return path;
}

// Truncated mean of the pattern over columns c0 <= c < c1, rows r0 <= r < r1.
uint32_t boxMean(int c0, int c1, int r0, int r1) {
  long sum[3] = {0, 0, 0};
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) {
      const Rgb p = patternAt(c, r);
      sum[0] += p.r;
      sum[1] += p.g;
      sum[2] += p.b;
    }
  const long n = long(c1 - c0) * (r1 - r0);
  return uint32_t(sum[0] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n);
}

uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
}

struct Surface {
  cairo_surface_t* s;
  explicit Surface(cairo_surface_t* p) : s(p) {}
  ~Surface() {
    if (s) cairo_surface_destroy(s);
  }
  int w() const { return cairo_image_surface_get_width(s); }
  int h() const { return cairo_image_surface_get_height(s); }
};

// Each row: a picture, a bound, the size the result must have, and some target pixels with the
// source box (columns, rows) the text of the shrink rule gives for them.
struct ShrinkCase {
  const char* name;
  int w, h, maxW, maxH;
  int outW, outH;
  struct Probe {
    int x, y, c0, c1, r0, r1;
  };
  std::vector<Probe> probes;
};

void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class ShrinkTest : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkTest, SizeAndBoxMeans) {
  const ShrinkCase& c = GetParam();
  const std::string dir = scratchDir();
  Surface img(platform::loadImage(patternPng(dir, c.w, c.h), c.maxW, c.maxH));
  ASSERT_NE(img.s, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(img.s), CAIRO_FORMAT_RGB24);
  ASSERT_EQ(img.w(), c.outW);
  ASSERT_EQ(img.h(), c.outH);
  for (const auto& p : c.probes) {
    EXPECT_EQ(pixelAt(img.s, p.x, p.y), boxMean(p.c0, p.c1, p.r0, p.r1))
        << "target pixel " << p.x << "," << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ShrinkTest,
    ::testing::Values(
        // s = min(0.4, 0.8): 40 x 20; x = 1 takes columns 2..4; y = 0 rows 0..1, y = 1 rows 2..4.
        ShrinkCase{"wide_into_square",
                   100,
                   50,
                   40,
                   40,
                   40,
                   20,
                   {{1, 0, 2, 5, 0, 2},
                    {1, 1, 2, 5, 2, 5},
                    {0, 0, 0, 2, 0, 2},
                    {39, 19, 97, 100, 47, 50}}},
        // s = 0.4: 2 x 1; left is columns 0..1 of all rows (6 pixels), right columns 2..4 (9).
        ShrinkCase{"five_by_three", 5, 3, 2, 2, 2, 1, {{0, 0, 0, 2, 0, 3}, {1, 0, 2, 5, 0, 3}}},
        // s = 0.01: 10 x 1 (0.1 rounds to 0, raised to 1); each pixel is 100 x 10 sources.
        ShrinkCase{"thin_strip",
                   1000,
                   10,
                   10,
                   10,
                   10,
                   1,
                   {{0, 0, 0, 100, 0, 10}, {3, 0, 300, 400, 0, 10}, {9, 0, 900, 1000, 0, 10}}},
        // s = 0.5: 5 x 3, because 2.5 rounds away from 0; rows 0, 1..2 and 3..4, two columns each.
        ShrinkCase{"half_rounds_up",
                   10,
                   5,
                   5,
                   5,
                   5,
                   3,
                   {{0, 0, 0, 2, 0, 1}, {2, 1, 4, 6, 1, 3}, {4, 2, 8, 10, 3, 5}}},
        // s = 0.6: 3 x 2 (lround 1.8 = 2); rows 0 and 1..2, columns 0, 1..2 and 3..4.
        ShrinkCase{"fraction_rounds_up",
                   5,
                   3,
                   3,
                   3,
                   3,
                   2,
                   {{0, 0, 0, 1, 0, 1}, {1, 1, 1, 3, 1, 3}, {2, 0, 3, 5, 0, 1}}},
        // One pixel: the truncated mean of all nine.
        ShrinkCase{"to_one_pixel", 3, 3, 1, 1, 1, 1, {{0, 0, 0, 3, 0, 3}}},
        // Never enlarged, and no bound below 1: pixel for pixel.
        ShrinkCase{"smaller_than_bound",
                   4,
                   3,
                   10,
                   10,
                   4,
                   3,
                   {{0, 0, 0, 1, 0, 1}, {3, 2, 3, 4, 2, 3}, {2, 1, 2, 3, 1, 2}}},
        ShrinkCase{"exact_fit", 4, 3, 4, 3, 4, 3, {{3, 2, 3, 4, 2, 3}}},
        ShrinkCase{"no_width_bound",
                   40,
                   30,
                   0,
                   5,
                   40,
                   30,
                   {{39, 29, 39, 40, 29, 30}, {17, 4, 17, 18, 4, 5}}},
        ShrinkCase{"negative_height_bound",
                   40,
                   30,
                   5,
                   -1,
                   40,
                   30,
                   {{0, 0, 0, 1, 0, 1}, {21, 13, 21, 22, 13, 14}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageDecode, EveryPixelOfAnUnshrunkPictureIsCopied) {
  const std::string dir = scratchDir();
  const int w = 13, h = 9;
  Surface img(platform::loadImage(patternPng(dir, w, h), 0, 0));
  ASSERT_NE(img.s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb p = patternAt(x, y);
      // The top byte is 0: RGB24 words carry no alpha.
      ASSERT_EQ(pixelAt(img.s, x, y), uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | uint32_t(p.b))
          << x << "," << y;
    }
}

TEST(ImageDecode, GreyPngIsExpandedAndAlphaIsDropped) {
  const std::string dir = scratchDir();
  ASSERT_TRUE(writeFile(dir + "/grey.png", testpic::png(2, 1, testpic::kGrey, {0x10, 0xC8})));
  // A fully transparent pixel keeps the colour the file stores for it.
  ASSERT_TRUE(writeFile(dir + "/alpha.png",
                        testpic::png(2, 1, testpic::kRgba, {10, 20, 30, 0, 200, 100, 50, 128})));

  Surface grey(platform::loadImage(dir + "/grey.png", 0, 0));
  ASSERT_NE(grey.s, nullptr);
  EXPECT_EQ(pixelAt(grey.s, 0, 0), 0x101010u);
  EXPECT_EQ(pixelAt(grey.s, 1, 0), 0xC8C8C8u);

  Surface alpha(platform::loadImage(dir + "/alpha.png", 0, 0));
  ASSERT_NE(alpha.s, nullptr);
  EXPECT_EQ(pixelAt(alpha.s, 0, 0), 0x0A141Eu);
  EXPECT_EQ(pixelAt(alpha.s, 1, 0), 0xC86432u);
}

int grey(uint32_t px) { return int(px & 0xFF); }
bool isGrey(uint32_t px) {
  return ((px >> 16) & 0xFF) == (px & 0xFF) && ((px >> 8) & 0xFF) == (px & 0xFF);
}

TEST(ImageDecode, JpegBlocksDecodeToTheirGreyAndShrinkBlockByBlock) {
  const std::string dir = scratchDir();
  // 16 x 16: four flat blocks.
  const int levels[2][2] = {{30, 220}, {128, 77}};
  const std::string path = dir + "/blocks.jpg";
  ASSERT_TRUE(
      writeFile(path, testpic::greyJpeg(16, 16, [&](int bx, int by) { return levels[by][bx]; })));

  Surface full(platform::loadImage(path, 0, 0));
  ASSERT_NE(full.s, nullptr);
  ASSERT_EQ(full.w(), 16);
  ASSERT_EQ(full.h(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t px = pixelAt(full.s, x, y);
      ASSERT_TRUE(isGrey(px)) << std::hex << px;
      ASSERT_NEAR(grey(px), levels[y / 8][x / 8], 1) << x << "," << y;
    }

  // Bound 2 x 2: each target pixel is the mean of exactly one block.
  Surface small(platform::loadImage(path, 2, 2));
  ASSERT_NE(small.s, nullptr);
  ASSERT_EQ(small.w(), 2);
  ASSERT_EQ(small.h(), 2);
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx) EXPECT_NEAR(grey(pixelAt(small.s, bx, by)), levels[by][bx], 1);
}

TEST(ImageDecode, JpegOfOddSizeKeepsItsSize) {
  const std::string dir = scratchDir();
  const std::string path = dir + "/odd.jpg";
  ASSERT_TRUE(writeFile(
      path, testpic::greyJpeg(21, 11, [](int bx, int by) { return 40 + 50 * bx + 20 * by; })));
  Surface img(platform::loadImage(path, 0, 0));
  ASSERT_NE(img.s, nullptr);
  EXPECT_EQ(img.w(), 21);
  EXPECT_EQ(img.h(), 11);
  EXPECT_NEAR(grey(pixelAt(img.s, 20, 10)), 40 + 100 + 20, 1);
  int w = 0, h = 0;
  EXPECT_TRUE(platform::imageSize(path, &w, &h));
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 11);
}

// A JPEG goes from the decoder into its surface row by row, through the box filter on the way.
// The reference is independent of that path: the decoder's own whole-picture output (stbi_load)
// with the shrink rule worked out per pixel. A level photo (colour, 4:2:0: the upsampling and
// colour conversion) and a grey picture, whole and shrunk by factors that give uneven blocks.
TEST(ImageDecode, JpegRowsAreThoseOfTheWholeDecodeShrunkByTheRule) {
  const std::string dir = scratchDir();
  const std::string grey = dir + "/grey.jpg";
  ASSERT_TRUE(writeFile(
      grey, testpic::greyJpeg(37, 29, [](int bx, int by) { return 20 + 45 * bx + 30 * by; })));
  const struct {
    std::string path;
    int maxW, maxH;
  } cases[] = {
      {MERVATIL_SOURCE_DIR "/assets/levels/level11.jpg", 0, 0},
      {MERVATIL_SOURCE_DIR "/assets/levels/level11.jpg", 962, 642},
      {MERVATIL_SOURCE_DIR "/assets/levels/level11.jpg", 301, 200},
      {MERVATIL_SOURCE_DIR "/assets/levels/level11.jpg", 7, 5},
      {grey, 0, 0},
      {grey, 10, 10},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0, comp = 0;
    stbi_uc* px = stbi_load(c.path.c_str(), &w, &h, &comp, 3);
    ASSERT_NE(px, nullptr) << c.path;
    Surface img(platform::loadImage(c.path, c.maxW, c.maxH));
    ASSERT_NE(img.s, nullptr) << c.path;
    const int dw = img.w(), dh = img.h();
    long differ = 0;
    for (int y = 0; y < dh; ++y) {
      long r0 = long(y) * h / dh, r1 = long(y + 1) * h / dh;
      if (r1 <= r0) r1 = r0 + 1;
      for (int x = 0; x < dw; ++x) {
        long c0 = long(x) * w / dw, c1 = long(x + 1) * w / dw;
        if (c1 <= c0) c1 = c0 + 1;
        uint64_t sum[3] = {0, 0, 0};
        for (long r = r0; r < r1; ++r)
          for (long q = c0; q < c1; ++q)
            for (int k = 0; k < 3; ++k) sum[k] += px[(r * w + q) * 3 + k];
        const uint64_t n = uint64_t(c1 - c0) * uint64_t(r1 - r0);
        const uint32_t want =
            uint32_t(sum[0] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n);
        differ += (pixelAt(img.s, x, y) & 0xFFFFFF) != want;
      }
    }
    stbi_image_free(px);
    EXPECT_EQ(differ, 0) << c.path << " at " << c.maxW << "x" << c.maxH << " (" << dw << "x" << dh
                         << ")";
  }
}

// Bad input: no picture, no crash, and exactly one line naming the path and the reason.
struct BadCase {
  const char* name;
  std::function<std::string()> bytes;  // file contents; unset: no file at all
  const char* reason;                  // expected reason, or null for any non-empty reason
};

std::string goodJpeg() {
  return testpic::greyJpeg(64, 64, [](int bx, int by) { return 20 * bx + 10 * by; });
}

// A baseline JPEG whose frame header declares a size of w x h.
std::string jpegDeclaring(int w, int h) {
  std::string j = testpic::greyJpeg(8, 8, [](int, int) { return 100; });
  const size_t sof = j.find("\xFF\xC0");
  j[sof + 5] = char(h >> 8);
  j[sof + 6] = char(h & 0xFF);
  j[sof + 7] = char(w >> 8);
  j[sof + 8] = char(w & 0xFF);
  return j;
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Damaged tables and chunks the decoder would mishandle, refused before it sees them.
std::string jpegWithHuffmanCounts(int count) {
  std::string j = goodJpeg();
  const size_t dht = j.find("\xFF\xC4");
  for (int i = 0; i < 16; ++i) j[dht + 5 + i] = char(count);  // DC table: 16 x count symbols
  return j;
}

std::string jpegScanNamingTable(int dcTable) {
  std::string j = goodJpeg();
  const size_t sos = j.find("\xFF\xDA");
  j[sos + 6] = char(dcTable << 4);  // DC table selector of the one component
  return j;
}

std::string pngWithChunkLength(uint32_t length) {
  std::vector<uint8_t> px(4 * 4 * 3, 0x33);
  std::string p = testpic::png(4, 4, testpic::kRgb, px);
  const size_t idat = p.find("IDAT") - 4;
  for (int i = 0; i < 4; ++i) p[idat + i] = char(length >> (24 - 8 * i));
  return p;
}

class BadImageTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadImageTest, GivesNullAndOneLine) {
  const BadCase& c = GetParam();
  const std::string dir = scratchDir();
  const std::string path = dir + "/" + c.name + ".jpg";
  if (c.bytes) {
    ASSERT_TRUE(writeFile(path, c.bytes()));
  }

  ::testing::internal::CaptureStderr();
  cairo_surface_t* s = platform::loadImage(path, 100, 100);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(s, nullptr);
  if (s) cairo_surface_destroy(s);

  const std::string prefix = "[image] " + path + " nicht lesbar: ";
  ASSERT_EQ(err.compare(0, prefix.size(), prefix), 0) << err;
  ASSERT_EQ(err.back(), '\n');
  const std::string reason = err.substr(prefix.size(), err.size() - prefix.size() - 1);
  EXPECT_EQ(reason.find('\n'), std::string::npos) << "one line only: " << err;
  if (c.reason) {
    EXPECT_EQ(reason, c.reason);
  } else {
    EXPECT_FALSE(reason.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Input, BadImageTest,
    ::testing::Values(
        BadCase{"missing", nullptr, "can't fopen"},
        BadCase{"zero_bytes", [] { return std::string(); }, nullptr},
        BadCase{"text_named_jpg", [] { return std::string("{\"this\": \"is not a picture\"}\n"); },
                nullptr},
        // Cut inside the Huffman tables, before the picture data starts.
        BadCase{"jpeg_cut_in_header", [] { return goodJpeg().substr(0, 120); }, nullptr},
        BadCase{"png_cut_in_data",
                [] {
                  std::vector<uint8_t> px(32 * 32 * 3, 0x55);
                  const std::string p = testpic::png(32, 32, testpic::kRgb, px);
                  return p.substr(0, 60);
                },
                nullptr},
        // Sizes far beyond any picture of the game are refused before memory is taken for them.
        BadCase{"jpeg_declares_60000_square", [] { return jpegDeclaring(60000, 60000); },
                "too large"},
        BadCase{"jpeg_declares_20000_square", [] { return jpegDeclaring(20000, 20000); },
                "too large"},
        BadCase{"png_declares_100000_square", [] { return testpic::pngHeaderOnly(100000, 100000); },
                "too large"},
        BadCase{"png_declares_zero_width", [] { return testpic::pngHeaderOnly(0, 10); }, nullptr},
        BadCase{"jpeg_huffman_counts_over_256", [] { return jpegWithHuffmanCounts(17); },
                "bad DHT header"},
        BadCase{"jpeg_scan_names_undefined_table", [] { return jpegScanNamingTable(2); },
                "bad DC huff"},
        BadCase{"jpeg_behind_long_fill_run",
                [] { return std::string(200, '\xFF') + goodJpeg().substr(1); }, "no SOI"},
        BadCase{"png_chunk_claims_2_gib", [] { return pngWithChunkLength(0x7FFFFFF0u); },
                "outofdata"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs in a death-test child, which a timer ends if the load waits.
[[noreturn]] void loadWithin(const std::string& path, unsigned seconds) {
  alarm(seconds);
  cairo_surface_t* s = platform::loadImage(path, 100, 100);
  int w = 0, h = 0;
  const bool sized = platform::imageSize(path, &w, &h);
  _exit(s == nullptr && !sized ? 0 : 1);
}

// The fault this guards: a FIFO in a picture's place froze the game at the picture's first use
// (the open waited for a writer), and a folder went on to the decoder. Both are no picture file:
// refused at once, with the line of a file that cannot be opened.
TEST(ImageDecodeDeathTest, AFifoOrAFolderInAPicturesPlaceFailsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = scratchDir();
  ASSERT_EQ(::mkfifo((dir + "/fifo.jpg").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir + "/folder.jpg").c_str(), 0700), 0);
  for (const char* name : {"fifo.jpg", "folder.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(loadWithin(dir + "/" + name, 5), ::testing::ExitedWithCode(0),
                std::string("^\\[image\\] [^\n]*/") + name + " nicht lesbar: can't fopen\n$");
  }
}

TEST(ImageDecode, JpegCutAnywhereInsideItsDataIsRefused) {
  // A picture cut short is refused as a whole rather than shown half grey.
  const std::string dir = scratchDir();
  const std::string full = goodJpeg();
  const size_t sos = full.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  for (size_t cut = sos + 2; cut < full.size(); ++cut) {
    const std::string path = dir + "/cut" + std::to_string(cut) + ".jpg";
    ASSERT_TRUE(writeFile(path, full.substr(0, cut)));
    ::testing::internal::CaptureStderr();
    Surface img(platform::loadImage(path, 0, 0));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(img.s, nullptr) << "cut at " << cut << " of " << full.size();
    EXPECT_EQ(err.rfind("[image] " + path + " nicht lesbar: ", 0), 0u) << err;
  }
  ASSERT_TRUE(writeFile(dir + "/whole.jpg", full));
  Surface whole(platform::loadImage(dir + "/whole.jpg", 0, 0));
  EXPECT_NE(whole.s, nullptr);
}

TEST(ImageDecode, JpegBehindAShortFillRunDecodes) {
  const std::string dir = scratchDir();
  ASSERT_TRUE(writeFile(dir + "/fill.jpg", std::string(20, '\xFF') + goodJpeg().substr(1)));
  Surface img(platform::loadImage(dir + "/fill.jpg", 0, 0));
  ASSERT_NE(img.s, nullptr);
  EXPECT_EQ(img.w(), 64);
}

TEST(ImageSize, ReadsTheHeaderOnlyAndPrintsNothing) {
  const std::string dir = scratchDir();
  const std::string png = patternPng(dir, 7, 5);
  ASSERT_TRUE(writeFile(dir + "/text.jpg", "hello\n"));
  ASSERT_TRUE(writeFile(dir + "/huge.jpg", jpegDeclaring(4000, 3000)));

  ::testing::internal::CaptureStderr();
  int w = -1, h = -1;
  EXPECT_TRUE(platform::imageSize(png, &w, &h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  // The header alone tells the size, even when the data would not fill it.
  EXPECT_TRUE(platform::imageSize(dir + "/huge.jpg", &w, &h));
  EXPECT_EQ(w, 4000);
  EXPECT_EQ(h, 3000);
  EXPECT_FALSE(platform::imageSize(dir + "/missing.png", &w, &h));
  EXPECT_FALSE(platform::imageSize(dir + "/text.jpg", &w, &h));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
