#pragma once
// The frame's vector overlay: a cairo ARGB32 surface at the renderer's output size and a
// streaming texture it is uploaded into once per frame and copied over the whole window, so
// every vector shape and text lies above every bitmap of the frame.
//
// The overlay blends premultiplied where the renderer allows it. A renderer that refuses the
// premultiplied mode (SDL's software renderer) gets the overlay converted to straight alpha on
// upload and blended normally, so text edges, panels and fades keep their colour.
// Failures: without a texture the frame's vector content is not shown; nothing is reported.
#include <SDL.h>
#include <cairo.h>

namespace ui {

struct Overlay {
  cairo_surface_t* surface = nullptr;
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;            // output size the overlay was made for
  bool premultiplied = true;   // the texture blends premultiplied colour
};

// Makes the surface and texture anew when there are none or the output size changed; true
// when a texture exists afterwards.
bool overlayPrepare(Overlay& o, SDL_Renderer* r, int outW, int outH);
// A cairo context on the overlay, cleared to transparent and scaled to logical pixels; the
// caller hands it to overlayFinish.
cairo_t* overlayBegin(Overlay& o, double scale);
void overlayFinish(Overlay& o, cairo_t* cr);  // destroys the context, flushes the surface
// Uploads the surface and copies it over the whole render target.
void overlayComposite(Overlay& o, SDL_Renderer* r);
void overlayDestroy(Overlay& o);  // frees surface and texture; o is empty again

}  // namespace ui
