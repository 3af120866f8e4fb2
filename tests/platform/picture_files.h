#pragma once
// Test pictures made from bytes: a minimal PNG writer (zlib) and a minimal baseline JPEG
// writer for grey pictures made of flat 8x8 blocks (DC coefficients only, all quantisers 1),
// so the decoded values are known without any reference decoder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testpic {

enum PngColor { kGrey = 0, kRgb = 2, kRgba = 6 };

// Pixels row by row, packed, 1, 3 or 4 bytes each to match `color`.
std::string png(int w, int h, PngColor color, const std::vector<uint8_t>& pixels);
// A PNG whose header declares w x h but whose data is a few bytes.
std::string pngHeaderOnly(uint32_t w, uint32_t h);
// A grey baseline JPEG; `level(bx, by)` gives the grey of the 8x8 block at column bx, row by.
std::string greyJpeg(int w, int h, const std::function<int(int bx, int by)>& level);

}  // namespace testpic
