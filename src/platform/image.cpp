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
#include <vector>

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
  std::fprintf(stderr, "[image] %s nicht lesbar: %s\n", path.c_str(), reason ? reason : "unbekannt");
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
      if (c == 0x00 || (c >= 0xD0 && c <= 0xD7) || c == 0xD8 || c == 0x01) continue;  // no length follows
      const int hi = nextByte(f), lo = nextByte(f);
      if (hi == EOF || lo == EOF) break;
      long left = ((hi << 8) | lo) - 2;
      if (left < 0) break;
      if (c == 0xC0 || c == 0xC1 || c == 0xC2) progressive = c == 0xC2;
      if (c == 0xDA && left <= 62) {  // start of scan: the tables its components use must exist
        unsigned char sos[62];
        if (std::fread(sos, 1, static_cast<size_t>(left), f) != static_cast<size_t>(left) || left < 1) break;
        const int n = sos[0];
        if (left != 4 + 2 * n) break;  // the decoder refuses this length itself
        const int ss = sos[1 + 2 * n];
        const bool usesDc = ss == 0, usesAc = !progressive || ss > 0;
        for (int i = 0; i < n && !verdict; ++i) {
          const int td = sos[2 + 2 * i] >> 4, ta = sos[2 + 2 * i] & 15;
          if (td > 3 || (usesDc && !defined[0][td])) verdict = "bad DC huff";
          else if (ta > 3 || (usesAc && !defined[1][ta])) verdict = "bad AC huff";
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
  if (std::fread(sig, 1, 8, f) == 8 && std::memcmp(sig, kSignature, 8) == 0 && std::fseek(f, 0, SEEK_END) == 0 &&
      (size = std::ftell(f)) >= 0 && std::fseek(f, 8, SEEK_SET) == 0) {
    long at = 8;
    unsigned char head[8];
    while (std::fread(head, 1, 8, f) == 8) {
      const uint32_t length = uint32_t{head[0]} << 24 | uint32_t{head[1]} << 16 | uint32_t{head[2]} << 8 | head[3];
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
// blocks do not overlap and cover the source, so every source pixel is read once.
// The block edges are worked out once per column and row, and a target row's sums are
// gathered source row by source row, so the source is read in order; the divisions run in
// 32 bits whenever the block sums cannot overflow them (this shrink sits on the path of every
// level picture, and 64-bit divisions per channel made it cost more than decoding).
std::vector<uint8_t> shrink(const uint8_t* src, int w, int h, int dstW, int dstH) {
  std::vector<uint8_t> dst(static_cast<size_t>(dstW) * dstH * 3);
  std::vector<int64_t> colStart(static_cast<size_t>(dstW) + 1), colEnd(static_cast<size_t>(dstW));
  for (int64_t x = 0; x < dstW; ++x) {
    colStart[x] = x * w / dstW;
    int64_t x1 = (x + 1) * w / dstW;
    colEnd[x] = x1 <= colStart[x] ? colStart[x] + 1 : x1;
  }
  std::vector<uint64_t> sums(static_cast<size_t>(dstW) * 3);
  for (int64_t y = 0; y < dstH; ++y) {
    const int64_t y0 = y * h / dstH;
    int64_t y1 = (y + 1) * h / dstH;
    if (y1 <= y0) y1 = y0 + 1;
    std::fill(sums.begin(), sums.end(), 0);
    for (int64_t r = y0; r < y1; ++r) {
      const uint8_t* row = src + r * w * 3;
      uint64_t* acc = sums.data();
      for (int64_t x = 0; x < dstW; ++x, acc += 3) {
        const uint8_t* p = row + colStart[x] * 3;
        uint64_t r0 = 0, g0 = 0, b0 = 0;
        for (int64_t c = colStart[x]; c < colEnd[x]; ++c, p += 3) {
          r0 += p[0];
          g0 += p[1];
          b0 += p[2];
        }
        acc[0] += r0;
        acc[1] += g0;
        acc[2] += b0;
      }
    }
    uint8_t* q = dst.data() + y * dstW * 3;
    const uint64_t* acc = sums.data();
    for (int64_t x = 0; x < dstW; ++x, q += 3, acc += 3) {
      const uint64_t count = static_cast<uint64_t>((colEnd[x] - colStart[x]) * (y1 - y0));
      if (count * 255 <= UINT32_MAX) {
        const uint32_t n = static_cast<uint32_t>(count);
        q[0] = static_cast<uint8_t>(static_cast<uint32_t>(acc[0]) / n);
        q[1] = static_cast<uint8_t>(static_cast<uint32_t>(acc[1]) / n);
        q[2] = static_cast<uint8_t>(static_cast<uint32_t>(acc[2]) / n);
      } else {
        for (int ch = 0; ch < 3; ++ch) q[ch] = static_cast<uint8_t>(acc[ch] / count);
      }
    }
  }
  return dst;
}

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

  int dstW = 0, dstH = 0;
  targetSize(w, h, maxW, maxH, &dstW, &dstH);
  std::vector<uint8_t> shrunk;
  const uint8_t* rgb = pixels;
  if (dstW != w || dstH != h) {
    shrunk = shrink(pixels, w, h, dstW, dstH);
    rgb = shrunk.data();
    // The full-size pixels go before the surface is made: they are the bulk of a decode.
    stbi_image_free(pixels);
    pixels = nullptr;
  }

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dstW, dstH);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    stbi_image_free(pixels);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < dstH; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    const uint8_t* p = rgb + static_cast<size_t>(y) * dstW * 3;
    for (int x = 0; x < dstW; ++x, p += 3) {
      row[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
    }
  }
  cairo_surface_mark_dirty(surface);
  stbi_image_free(pixels);
  return surface;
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
