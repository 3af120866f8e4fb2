#include "picture_files.h"

#include <zlib.h>

namespace testpic {
namespace {

void put32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
  s.push_back(static_cast<char>(v & 0xFF));
}

void pngChunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  put32(out,
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

std::string deflate(const std::string& raw) {
  uLongf len = compressBound(raw.size());
  std::string z(len, '\0');
  compress(reinterpret_cast<Bytef*>(&z[0]), &len, reinterpret_cast<const Bytef*>(raw.data()),
           raw.size());
  z.resize(len);
  return z;
}

std::string ihdr(uint32_t w, uint32_t h, int color) {
  std::string d;
  put32(d, w);
  put32(d, h);
  d += std::string{8, static_cast<char>(color), 0, 0, 0};
  return d;
}

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Bits into bytes, most significant first, with the 0xFF stuffing of entropy-coded data.
struct BitWriter {
  std::string out;
  uint32_t acc = 0;
  int n = 0;
  void bits(uint32_t v, int count) {
    for (int i = count - 1; i >= 0; --i) {
      acc = (acc << 1) | ((v >> i) & 1);
      if (++n == 8) flushByte();
    }
  }
  void flushByte() {
    out.push_back(static_cast<char>(acc & 0xFF));
    if ((acc & 0xFF) == 0xFF) out.push_back('\0');
    acc = 0;
    n = 0;
  }
  void finish() {
    while (n != 0) bits(1, 1);
  }
};

// The usual luminance DC table: code lengths per category 0..11.
constexpr uint8_t kDcCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

std::string png(int w, int h, PngColor color, const std::vector<uint8_t>& pixels) {
  const int bpp = color == kGrey ? 1 : color == kRgb ? 3 : 4;
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back('\0');  // filter: none
    raw.append(reinterpret_cast<const char*>(pixels.data()) + static_cast<size_t>(y) * w * bpp,
               static_cast<size_t>(w) * bpp);
  }
  std::string out = kPngSignature;
  pngChunk(out, "IHDR", ihdr(w, h, color));
  pngChunk(out, "IDAT", deflate(raw));
  pngChunk(out, "IEND", "");
  return out;
}

std::string pngHeaderOnly(uint32_t w, uint32_t h) {
  std::string out = kPngSignature;
  pngChunk(out, "IHDR", ihdr(w, h, kRgb));
  pngChunk(out, "IDAT", deflate(std::string(16, '\0')));
  pngChunk(out, "IEND", "");
  return out;
}

std::string greyJpeg(int w, int h, const std::function<int(int, int)>& level) {
  // Canonical Huffman codes of the DC table.
  uint32_t dcCode[12];
  int dcLen[12];
  {
    uint32_t code = 0;
    int sym = 0;
    for (int len = 1; len <= 16; ++len) {
      for (int i = 0; i < kDcCounts[len - 1]; ++i, ++sym) {
        dcCode[sym] = code++;
        dcLen[sym] = len;
      }
      code <<= 1;
    }
  }

  std::string j("\xFF\xD8", 2);  // SOI
  // DQT: table 0, every quantiser 1.
  j += "\xFF\xDB";
  put16(j, 67);
  j.push_back('\0');
  j += std::string(64, '\x01');
  // SOF0: 8 bits, h, w, one component (id 1, 1x1 sampling, table 0).
  j += "\xFF\xC0";
  put16(j, 11);
  j.push_back(8);
  put16(j, static_cast<unsigned>(h));
  put16(j, static_cast<unsigned>(w));
  j += std::string{1, 1, 0x11, 0};
  // DHT: DC table 0 (the usual one), AC table 0 holding only end-of-block, code "0".
  j += "\xFF\xC4";
  put16(j, 2 + 17 + 12 + 17 + 1);
  j.push_back(0x00);
  j.append(reinterpret_cast<const char*>(kDcCounts), 16);
  for (int v = 0; v < 12; ++v) j.push_back(static_cast<char>(v));
  j.push_back(0x10);
  j.push_back(1);
  j += std::string(15, '\0');
  j.push_back(0x00);
  // SOS: one component, tables 0/0, full spectrum.
  j += "\xFF\xDA";
  put16(j, 8);
  j += std::string{1, 1, 0x00, 0, 63, 0};

  BitWriter bw;
  int prev = 0;
  const int bw8 = (w + 7) / 8, bh8 = (h + 7) / 8;
  for (int by = 0; by < bh8; ++by) {
    for (int bx = 0; bx < bw8; ++bx) {
      // A flat block of grey g has DC = 8 (g - 128) once the decoder's level shift is undone.
      const int dc = 8 * (level(bx, by) - 128);
      const int diff = dc - prev;
      prev = dc;
      const int mag = diff < 0 ? -diff : diff;
      int cat = 0;
      while ((1 << cat) <= mag) ++cat;
      bw.bits(dcCode[cat], dcLen[cat]);
      if (cat > 0) bw.bits(static_cast<uint32_t>(diff < 0 ? diff + (1 << cat) - 1 : diff), cat);
      bw.bits(0, 1);  // end of block: every AC coefficient is zero
    }
  }
  bw.finish();
  j += bw.out;
  j += "\xFF\xD9";  // EOI
  return j;
}

}  // namespace testpic
