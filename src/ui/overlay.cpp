// The frame's vector overlay.
#include "ui/overlay.h"

#include "ui/gpu.h"

namespace ui {

bool overlayPrepare(Overlay& o, SDL_Renderer* r, int outW, int outH) {
  if (o.surface && o.w == outW && o.h == outH) return o.texture != nullptr;
  overlayDestroy(o);
  o.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outW, outH);
  o.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outW,
                                outH);
  o.w = outW;
  o.h = outH;
  o.premultiplied = true;
  if (o.texture) {
    // Always copied pixel for pixel onto the window: the nearest texel is the filtered one, at
    // a fraction of the cost where the filtering is done in software (Mesa's llvmpipe).
    SDL_SetTextureScaleMode(o.texture, SDL_ScaleModeNearest);
    const SDL_BlendMode pre = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(o.texture, pre) != 0) {
      // Normal blending multiplies by alpha itself: it must get straight-alpha pixels.
      SDL_SetTextureBlendMode(o.texture, SDL_BLENDMODE_BLEND);
      o.premultiplied = false;
    }
  }
  return o.texture != nullptr;
}

cairo_t* overlayBegin(Overlay& o, double scale) {
  cairo_t* cr = cairo_create(o.surface);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_scale(cr, scale, scale);
  return cr;
}

void overlayFinish(Overlay& o, cairo_t* cr) {
  if (cr) cairo_destroy(cr);
  if (o.surface) cairo_surface_flush(o.surface);
}

void overlayComposite(Overlay& o, SDL_Renderer* r) {
  if (!o.texture || !o.surface) return;
  const unsigned char* data = cairo_image_surface_get_data(o.surface);
  if (!data) return;
  gpuUpload(o.texture, data, cairo_image_surface_get_stride(o.surface), o.w, o.h,
            o.premultiplied);
  SDL_RenderCopy(r, o.texture, nullptr, nullptr);
}

void overlayDestroy(Overlay& o) {
  if (o.texture) SDL_DestroyTexture(o.texture);
  if (o.surface) cairo_surface_destroy(o.surface);
  o = Overlay{};
}

}  // namespace ui
