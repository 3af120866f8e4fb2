#pragma once
// The frame's vector overlay: a cairo ARGB32 surface at the renderer's output size and a
// streaming texture it is uploaded into once per frame and copied over the whole window, so
// every vector shape and text lies above every bitmap of the frame.
//
// The overlay blends premultiplied where the renderer allows it. A renderer that refuses the
// premultiplied mode (SDL's software renderer) gets the overlay converted to straight alpha on
// upload and blended normally, so text edges, panels and fades keep their colour.
//
// Most of a frame's overlay is transparent (a playing screen draws a header band and little
// else), so the work goes by tiles: after drawing, each tile is looked at once; only tiles
// holding a visible pixel are converted, uploaded and copied onto the window, and only those
// are cleared for the next frame. A transparent pixel blended over the window leaves it as it
// was, so the window shows exactly what a whole upload and copy would show.
//
// Failures: without a texture the frame's vector content is not shown; nothing is reported.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace ui {

constexpr int kOverlayTileW = 64, kOverlayTileH = 32;  // output pixels

struct Overlay {
  cairo_surface_t* surface = nullptr;
  // The output size; or, where runs are converted to straight alpha, one tile row high: each
  // run is converted into it right before it is copied (SDL draws what is queued before a
  // texture is locked again), so no second copy of the window's pixels is kept.
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;           // output size the overlay was made for
  bool premultiplied = true;  // the texture blends premultiplied colour
  // Per tile, row by row: it held a visible pixel when the last frame's drawing ended. Every
  // other tile of the surface is transparent.
  std::vector<uint8_t> used;
  // Clear, upload and copy the whole overlay every frame instead (to compare the two ways);
  // set before the first overlayPrepare.
  bool whole = false;
};

// Makes the surface and texture anew when there are none or the output size changed; true
// when a texture exists afterwards.
bool overlayPrepare(Overlay& o, SDL_Renderer* r, int outW, int outH);
// A cairo context on the overlay, cleared to transparent and scaled to logical pixels; the
// caller hands it to overlayFinish.
cairo_t* overlayBegin(Overlay& o, double scale);
// Destroys the context, flushes the surface and notes which tiles now hold visible pixels.
void overlayFinish(Overlay& o, cairo_t* cr);
// Uploads the overlay's visible tiles and copies them onto the render target, in place.
void overlayComposite(Overlay& o, SDL_Renderer* r);
void overlayDestroy(Overlay& o);  // frees surface and texture; o is empty again

}  // namespace ui
