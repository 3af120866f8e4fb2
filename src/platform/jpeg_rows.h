#pragma once
// stb_image's JPEG decoder handing out the decoded picture a row at a time, so that a picture
// is shrunk (or copied into its surface) while it is colour-converted, instead of after stb
// has filled a whole-picture RGB buffer (3 bytes a pixel: 12.5 MB for a 2500 x 1667 photo, on
// top of its 6 MB of decoded planes). The same decoder runs the same steps: every row holds
// the bytes stbi_load gives for it. Internal to the platform layer (image.cpp).
//
// Handled are JPEGs stbi_load would decode to YCbCr colour or to grey; for anything else,
// and for a file the decoder refuses, nothing is handed out and the caller decodes the file
// the usual way, which gives the usual result and reason.
#include <cstdio>

namespace platform {

struct JpegRowSink {
  void* user = nullptr;
  // Once, with the picture's size, before the first row; false stops the decode there.
  bool (*begin)(void* user, int w, int h) = nullptr;
  // Row y (0 first, in order) as w RGB triples; valid during the call only.
  void (*row)(void* user, int y, const unsigned char* rgb) = nullptr;
};

enum class JpegRows {
  Done,      // begin, then every row
  Stopped,   // begin said no; no row was handed out
  Declined,  // nothing was handed out: not such a JPEG, or refused by the decoder
};

// Decodes the JPEG at the file's current position into the sink. The file position is left
// anywhere: to decode the usual way after Declined, put it back first.
JpegRows decodeJpegRows(FILE* f, const JpegRowSink& sink);

}  // namespace platform
