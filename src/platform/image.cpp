#include "platform/image.h"

#include <fcntl.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/jpeg_rows.h"

namespace platform {
namespace {

constexpr const char* kCantOpen = "can't fopen";

struct State {
  int decodes = 0;  // loadImage calls
};

State& st() {
  static State s;
  return s;
}

// Opens a picture for reading without waiting: a FIFO in a picture's place would hold the game
// at the picture's first use. Only a regular file counts; a FIFO, a device or a folder is
// treated as a file that cannot be opened.
FILE* openPicture(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

void reportUnreadable(const std::string& path, const char* reason) {
  std::fprintf(stderr, "[image] %s nicht lesbar: %s\n", path.c_str(),
               reason ? reason : "unbekannt");
}

constexpr int kMaxFillBeforeSoi = 64;

// The walk below reads a whole picture byte by byte; the file is ours alone, so no locking.
int nextByte(FILE* f) { return getc_unlocked(f); }

// The JPEG decoder of the packaged stb_image (2.27) trusts two things it should not: the
// symbol counts of a Huffman table (counts adding up to more than 256 make it write past its
// tables) and that a scan only names tables the file defined (an undefined one is read from
// uninitialised memory and indexes far outside it). Both are checked here first, for every
// table and scan of the file, in the order the decoder meets them; a bad one refuses the
// file with the decoder's own reason. Not a JPEG, or one this walk cannot follow: no
// verdict, the decoder decides. The file position is put back to the start.
const char* badJpegTables(FILE* f) {
  const char* verdict = nullptr;
  bool defined[2][4] = {};  // [DC, AC][table id]
  bool progressive = false;
  int c = nextByte(f);
  int fills = 0;
  for (; c == 0xFF; ++fills) c = nextByte(f);  // the decoder, too, takes any run of 0xFF before SOI
  // The decoder's format test reads up to SOI and then rewinds only within its first 128-byte
  // read; a longer run of fill bytes would make it decode a different stream than the file.
  if (fills > kMaxFillBeforeSoi && c == 0xD8) verdict = "no SOI";
  if (fills > 0 && c == 0xD8 && !verdict) {
    while (!verdict) {
      c = nextByte(f);
      if (c == EOF) break;
      if (c != 0xFF) continue;  // entropy-coded data between markers
      do c = nextByte(f);
      while (c == 0xFF);
      if (c == EOF || c == 0xD9) break;
      if (c == 0x00 || (c >= 0xD0 && c <= 0xD7) || c == 0xD8 || c == 0x01)
        continue;  // no length follows
      const int hi = nextByte(f), lo = nextByte(f);
      if (hi == EOF || lo == EOF) break;
      long left = ((hi << 8) | lo) - 2;
      if (left < 0) break;
      if (c == 0xC0 || c == 0xC1 || c == 0xC2) progressive = c == 0xC2;
      if (c == 0xDA && left <= 62) {  // start of scan: the tables its components use must exist
        unsigned char sos[62];
        if (std::fread(sos, 1, static_cast<size_t>(left), f) != static_cast<size_t>(left) ||
            left < 1)
          break;
        const int n = sos[0];
        if (left != 4 + 2 * n) break;  // the decoder refuses this length itself
        const int ss = sos[1 + 2 * n];
        const bool usesDc = ss == 0, usesAc = !progressive || ss > 0;
        for (int i = 0; i < n && !verdict; ++i) {
          const int td = sos[2 + 2 * i] >> 4, ta = sos[2 + 2 * i] & 15;
          if (td > 3 || (usesDc && !defined[0][td]))
            verdict = "bad DC huff";
          else if (ta > 3 || (usesAc && !defined[1][ta]))
            verdict = "bad AC huff";
        }
        continue;
      }
      if (c != 0xC4) {
        if (std::fseek(f, left, SEEK_CUR) != 0) break;
        continue;
      }
      while (left > 0) {  // one or more tables, read the way the decoder reads them
        const int q = nextByte(f);
        if (q == EOF) break;
        if ((q >> 4) > 1 || (q & 15) > 3) {
          verdict = "bad DHT header";
          break;
        }
        long n = 0;
        for (int i = 0; i < 16; ++i) {
          const int count = nextByte(f);
          n += count == EOF ? 0 : count;
        }
        if (n > 256) {
          verdict = "bad DHT header";
          break;
        }
        defined[q >> 4][q & 15] = true;
        if (std::fseek(f, n, SEEK_CUR) != 0) break;
        left -= 17 + n;
      }
      if (left != 0) break;
    }
  }
  std::fseek(f, 0, SEEK_SET);
  return verdict;
}

// A PNG chunk is read into memory whole, at the size its header claims, before the decoder
// learns that the file ends sooner: a forged length would cost gigabytes for nothing. A chunk
// that claims more bytes than the file still holds refuses the file with the decoder's reason
// for data cut short. Not a PNG: no verdict. The file position is put back to the start.
const char* pngChunkPastEnd(FILE* f) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const char* verdict = nullptr;
  unsigned char sig[8];
  long size = -1;
  if (std::fread(sig, 1, 8, f) == 8 && std::memcmp(sig, kSignature, 8) == 0 &&
      std::fseek(f, 0, SEEK_END) == 0 && (size = std::ftell(f)) >= 0 &&
      std::fseek(f, 8, SEEK_SET) == 0) {
    long at = 8;
    unsigned char head[8];
    while (std::fread(head, 1, 8, f) == 8) {
      const uint32_t length =
          uint32_t{head[0]} << 24 | uint32_t{head[1]} << 16 | uint32_t{head[2]} << 8 | head[3];
      at += 8;
      if (length > static_cast<uint64_t>(size - at)) {
        verdict = "outofdata";
        break;
      }
      if (std::memcmp(head + 4, "IEND", 4) == 0) break;
      at += static_cast<long>(length) + 4;  // data and CRC
      if (std::fseek(f, at, SEEK_SET) != 0) break;
    }
  }
  std::fseek(f, 0, SEEK_SET);
  return verdict;
}

// Checks that keep the decoder away from input it handles badly; null when there is none.
const char* refusedBeforeDecoding(FILE* f) {
  if (const char* bad = badJpegTables(f)) return bad;
  return pngChunkPastEnd(f);
}

// Size that fits within maxW x maxH keeping the aspect ratio; never larger than the source.
void targetSize(int w, int h, int maxW, int maxH, int* dstW, int* dstH) {
  *dstW = w;
  *dstH = h;
  if (maxW < 1 || maxH < 1) return;
  const double s = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
  if (s >= 1.0) return;
  *dstW = std::max(1L, std::lround(w * s));
  *dstH = std::max(1L, std::lround(h * s));
}

// Box filter: each target pixel is the truncated mean of its own block of source pixels;
// blocks do not overlap and cover the source, so every source pixel is read once. Source rows
// come in order, one at a time (as the decoder hands them out), and each target row is
// finished as soon as the last row of its blocks arrived. The block edges are worked out once
// per column, and the divisions run in 32 bits whenever the block sums cannot overflow them
// (this shrink sits on the path of every level picture, and 64-bit divisions per channel made
// it cost more than decoding).
class BoxShrink {
 public:
  BoxShrink(int w, int h, int dstW, int dstH)
      : h_(h),
        dstW_(dstW),
        dstH_(dstH),
        colStart_(size_t(dstW) + 1),
        colEnd_(size_t(dstW)),
        sums_(size_t(dstW) * 3),
        out_(size_t(dstW) * 3) {
    for (int64_t x = 0; x < dstW; ++x) {
      colStart_[x] = x * w / dstW;
      const int64_t x1 = (x + 1) * w / dstW;
      colEnd_[x] = x1 <= colStart_[x] ? colStart_[x] + 1 : x1;
    }
    startBlock();
  }
  // Adds the next source row (w RGB triples); returns the finished target row (dstW triples)
  // when this row completed one, else null.
  const uint8_t* add(const uint8_t* row) {
    uint64_t* acc = sums_.data();
    for (int64_t x = 0; x < dstW_; ++x, acc += 3) {
      const uint8_t* p = row + colStart_[x] * 3;
      uint64_t r0 = 0, g0 = 0, b0 = 0;
      for (int64_t c = colStart_[x]; c < colEnd_[x]; ++c, p += 3) {
        r0 += p[0];
        g0 += p[1];
        b0 += p[2];
      }
      acc[0] += r0;
      acc[1] += g0;
      acc[2] += b0;
    }
    if (++row_ < y1_) return nullptr;
    uint8_t* q = out_.data();
    const uint64_t* a = sums_.data();
    for (int64_t x = 0; x < dstW_; ++x, q += 3, a += 3) {
      const uint64_t count = static_cast<uint64_t>((colEnd_[x] - colStart_[x]) * (y1_ - y0_));
      if (count * 255 <= UINT32_MAX) {
        const uint32_t n = static_cast<uint32_t>(count);
        q[0] = static_cast<uint8_t>(static_cast<uint32_t>(a[0]) / n);
        q[1] = static_cast<uint8_t>(static_cast<uint32_t>(a[1]) / n);
        q[2] = static_cast<uint8_t>(static_cast<uint32_t>(a[2]) / n);
      } else {
        for (int ch = 0; ch < 3; ++ch) q[ch] = static_cast<uint8_t>(a[ch] / count);
      }
    }
    ++y_;
    startBlock();
    return out_.data();
  }

 private:
  // The rows of target row y_: y0_ <= r < y1_ (never empty; the next block starts at y1_).
  void startBlock() {
    std::fill(sums_.begin(), sums_.end(), 0);
    y0_ = y_ * h_ / dstH_;
    y1_ = (y_ + 1) * h_ / dstH_;
    if (y1_ <= y0_) y1_ = y0_ + 1;
  }
  int64_t h_, dstW_, dstH_;
  std::vector<int64_t> colStart_, colEnd_;
  std::vector<uint64_t> sums_;
  std::vector<uint8_t> out_;
  int64_t y_ = 0, y0_ = 0, y1_ = 0, row_ = 0;
};

// The picture being made: its surface at the target size, filled row by row, straight from the
// decoded rows or through the box filter.
struct Build {
  int maxW = 0, maxH = 0;
  cairo_surface_t* surface = nullptr;
  unsigned char* data = nullptr;
  int stride = 0;
  int outRow = 0;
  std::unique_ptr<BoxShrink> shrink;

  bool begin(int w, int h) {
    int dstW = 0, dstH = 0;
    targetSize(w, h, maxW, maxH, &dstW, &dstH);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dstW, dstH);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      surface = nullptr;
      return false;
    }
    cairo_surface_flush(surface);
    data = cairo_image_surface_get_data(surface);
    stride = cairo_image_surface_get_stride(surface);
    if (dstW != w || dstH != h) shrink = std::make_unique<BoxShrink>(w, h, dstW, dstH);
    return true;
  }
  void row(const uint8_t* rgb) {
    const uint8_t* p = shrink ? shrink->add(rgb) : rgb;
    if (!p) return;
    uint32_t* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(outRow++) * stride);
    const int n = cairo_image_surface_get_width(surface);
    for (int x = 0; x < n; ++x, p += 3)
      out[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  cairo_surface_t* finish() {
    cairo_surface_mark_dirty(surface);
    return surface;
  }
};

}  // namespace

cairo_surface_t* loadImage(const std::string& path, int maxW, int maxH) {
  ++st().decodes;
  FILE* f = openPicture(path);
  if (!f) {
    reportUnreadable(path, kCantOpen);
    return nullptr;
  }
  if (const char* bad = refusedBeforeDecoding(f)) {
    std::fclose(f);
    reportUnreadable(path, bad);
    return nullptr;
  }
  Build build;
  build.maxW = maxW;
  build.maxH = maxH;

  // A JPEG goes row by row from the decoder into its surface; no whole-picture copy is made.
  JpegRowSink sink;
  sink.user = &build;
  sink.begin = [](void* u, int w, int h) { return static_cast<Build*>(u)->begin(w, h); };
  sink.row = [](void* u, int, const unsigned char* rgb) { static_cast<Build*>(u)->row(rgb); };
  const JpegRows rows = decodeJpegRows(f, sink);
  if (rows != JpegRows::Declined) {
    std::fclose(f);
    return rows == JpegRows::Done ? build.finish() : nullptr;
  }

  // Anything else is decoded whole, and its rows go the same way.
  std::fseek(f, 0, SEEK_SET);
  int w = 0, h = 0, comp = 0;
  stbi_uc* pixels = stbi_load_from_file(f, &w, &h, &comp, 3);
  std::fclose(f);
  if (!pixels) {
    reportUnreadable(path, stbi_failure_reason());
    return nullptr;
  }
  if (w < 1 || h < 1) {
    stbi_image_free(pixels);
    reportUnreadable(path, stbi_failure_reason());
    return nullptr;
  }
  if (!build.begin(w, h)) {
    stbi_image_free(pixels);
    return nullptr;
  }
  for (int y = 0; y < h; ++y) build.row(pixels + static_cast<size_t>(y) * w * 3);
  stbi_image_free(pixels);
  return build.finish();
}

bool imageSize(const std::string& path, int* w, int* h) {
  FILE* f = openPicture(path);
  if (!f) return false;
  if (refusedBeforeDecoding(f)) {  // the header query builds the same tables
    std::fclose(f);
    return false;
  }
  int iw = 0, ih = 0, comp = 0;
  // stbi_info_from_file puts the file position back where it found it.
  const bool ok = stbi_info_from_file(f, &iw, &ih, &comp) != 0;
  std::fclose(f);
  if (ok) {
    if (w) *w = iw;
    if (h) *h = ih;
  }
  return ok;
}

int imageDecodes() { return st().decodes; }

}  // namespace platform
