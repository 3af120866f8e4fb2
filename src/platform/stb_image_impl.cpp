// The one translation unit that holds stb_image's code. Only the JPEG and PNG decoders are
// built: nothing else is a picture for this program, and every decoder left out is input
// handling that cannot go wrong.
//
// The side limit keeps a damaged or hostile header from making the decoder allocate and
// fill gigabytes (a declared 20000 x 20000 JPEG would otherwise be decoded in full, padded
// with grey); the level photos are far below it. Such a file is refused as "too large".
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192
// The decoder's own asserts stay off in every build, as in the shipped one: the builds that
// keep the program's asserts live (sanitizers, fuzzers) then test the decoder that ships.
#define STBI_ASSERT(x) ((void)0)
#include <stb_image.h>

// ---- The JPEG decoder a row at a time ----------------------------------------------------------
// stb's own steps for req_comp 3 (see load_jpeg_image above, in the header): decode the planes,
// then per output row upsample each component with the resampler stb picks and colour-convert
// with its kernel; only the rows go to the sink instead of into one buffer.
#include <vector>

#include "platform/jpeg_rows.h"

namespace platform {

JpegRows decodeJpegRows(FILE* f, const JpegRowSink& sink) {
  stbi__context s;
  stbi__start_file(&s, f);
  if (!stbi__jpeg_test(&s)) return JpegRows::Declined;
  stbi__jpeg* z = static_cast<stbi__jpeg*>(stbi__malloc(sizeof(stbi__jpeg)));
  if (!z) return JpegRows::Declined;
  z->s = &s;
  stbi__setup_jpeg(z);
  z->s->img_n = 0;  // makes the clean-up safe, as in stb
  JpegRows result = JpegRows::Declined;
  if (stbi__decode_jpeg_image(z)) {
    const int n = z->s->img_n;
    const bool isRgb = n == 3 && (z->rgb == 3 || (z->app14_color_transform == 0 && !z->jfif));
    stbi__resample res[3];
    bool ready = (n == 3 && !isRgb) || n == 1;
    for (int k = 0; ready && k < n; ++k) {
      stbi__resample* r = &res[k];
      // A line buffer big enough for upsampling off the edges by a factor of 4.
      z->img_comp[k].linebuf = static_cast<stbi_uc*>(stbi__malloc(z->s->img_x + 3));
      if (!z->img_comp[k].linebuf) {
        ready = false;
        break;
      }
      r->hs = z->img_h_max / z->img_comp[k].h;
      r->vs = z->img_v_max / z->img_comp[k].v;
      r->ystep = r->vs >> 1;
      r->w_lores = (z->s->img_x + r->hs - 1) / r->hs;
      r->ypos = 0;
      r->line0 = r->line1 = z->img_comp[k].data;
      if (r->hs == 1 && r->vs == 1)
        r->resample = resample_row_1;
      else if (r->hs == 1 && r->vs == 2)
        r->resample = stbi__resample_row_v_2;
      else if (r->hs == 2 && r->vs == 1)
        r->resample = stbi__resample_row_h_2;
      else if (r->hs == 2 && r->vs == 2)
        r->resample = z->resample_row_hv_2_kernel;
      else
        r->resample = stbi__resample_row_generic;
    }
    if (ready) {
      const unsigned w = z->s->img_x, h = z->s->img_y;
      result = JpegRows::Stopped;
      if (sink.begin(sink.user, int(w), int(h))) {
        std::vector<stbi_uc> out(size_t(w) * 3 + 1);  // the colour kernel writes a fourth byte
        stbi_uc* coutput[3] = {nullptr, nullptr, nullptr};
        for (unsigned j = 0; j < h; ++j) {
          for (int k = 0; k < n; ++k) {
            stbi__resample* r = &res[k];
            const int yBot = r->ystep >= (r->vs >> 1);
            coutput[k] = r->resample(z->img_comp[k].linebuf, yBot ? r->line1 : r->line0,
                                     yBot ? r->line0 : r->line1, r->w_lores, r->hs);
            if (++r->ystep >= r->vs) {
              r->ystep = 0;
              r->line0 = r->line1;
              if (++r->ypos < z->img_comp[k].y) r->line1 += z->img_comp[k].w2;
            }
          }
          if (n == 3) {
            z->YCbCr_to_RGB_kernel(out.data(), coutput[0], coutput[1], coutput[2], int(w), 3);
          } else {
            for (unsigned i = 0; i < w; ++i)
              out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = coutput[0][i];
          }
          sink.row(sink.user, int(j), out.data());
        }
        result = JpegRows::Done;
      }
    }
  }
  stbi__cleanup_jpeg(z);
  STBI_FREE(z);
  return result;
}

}  // namespace platform
