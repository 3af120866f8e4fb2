#pragma once
// The GPU layer: a thin layer over the SDL 2D renderer for everything drawn below the vector
// overlay (board, pieces, thumbnails, backdrop, finished pictures), and a cache of textures
// under string keys that are painted once with cairo and then only copied.
//
// Coordinates and sizes are logical pixels unless called a pixel size; a logical rectangle
// becomes a device rectangle by rounding each of x, y, w, h times the UI scale on its own.
// Colours are 0xRRGGBB with a separate alpha 0..1.
//
// Cached textures hold premultiplied colour and are blended premultiplied. A renderer that
// refuses the premultiplied blend mode (SDL's software renderer) gets one "[gpu]" line, and
// the layer then uploads straight-alpha pixels and blends them normally, so colours come out
// the same on every renderer.
//
// Failures: without a renderer drawing does nothing and requests return null; a request below
// one pixel or a texture that cannot be made returns null. SDL drawing results are ignored.
// A returned texture is borrowed: draw it at once, before the next request to the cache.
#include <SDL.h>
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ui {

// Paints a texture on a cache miss: a fresh transparent context, in logical units.
using PaintFn = void (*)(cairo_t* cr, void* user);

// ---- Life cycle and frame -------------------------------------------------------------------

void gpuInit(SDL_Renderer* r);  // drops the cache, keeps r, probes the premultiplied blend mode
void gpuShutdown();             // destroys every cached texture; the renderer is forgotten
SDL_Renderer* gpuRenderer();    // the stored renderer (null before gpuInit, after gpuShutdown)
void gpuBeginFrame();           // draw calls back to 0, frame counter + 1
int gpuDrawCalls();             // draw calls since the last gpuBeginFrame
void gpuSetScale(double s);     // device pixels per logical pixel; s <= 0 or NaN gives 1.0
double gpuScale();              // the UI scale; multiply logical sizes by it for pixel sizes
int gpuPixels(double logical);  // a logical length in device pixels: lround(logical x gpuScale())
// The blend mode every cached texture gets: premultiplied source-over, or SDL_BLENDMODE_BLEND
// on a renderer that refuses it (then textures hold straight alpha).
SDL_BlendMode gpuBlendMode();
bool gpuPremultiplied();  // cached textures hold premultiplied colour (the mode was accepted)

// Called right after the frame's clear, from the second frame on: draws one more of the
// renderer states the screens use (copies in each blend mode and filter, a fill, an outline)
// as one pixel of the background colour at the window's corner, until all have been drawn.
// A renderer that builds a shader on first use of a state (Mesa's software OpenGL: about
// 0.1 s each) then does so while the player looks at the start, not on a board's first frame.
// Leaves every pixel as it was; counts no draw call.
void gpuWarmUp(uint32_t background);

// ---- Drawing --------------------------------------------------------------------------------

void gpuSetClip(double x, double y, double w, double h);  // replaces the renderer's clip
void gpuClearClip();                                      // no clip
void gpuFillRect(double x, double y, double w, double h, uint32_t color, double alpha);
void gpuStrokeRect(double x, double y, double w, double h, uint32_t color, double alpha);
// The whole texture into the rectangle, faded by alpha; a null texture draws nothing.
void gpuBlit(SDL_Texture* tex, double x, double y, double w, double h, double alpha);
// The whole texture into a w x h rectangle centred on (cx, cy), turned angleDeg clockwise.
void gpuBlitRotated(SDL_Texture* tex, double cx, double cy, double w, double h, double angleDeg,
                    double alpha);

// ---- Texture cache --------------------------------------------------------------------------

// Bytes of texels (4 per texel) the cache may hold before a miss evicts to make room. 48 MiB
// hold a 10 x 11 board at 1920 x 1080 with everything it shows (110 piece textures of 165 x
// 132, 9.6 MB; the frame, 5.1 MB; 110 tray thumbnails, 3.2 MB; the finished picture, 5 MB)
// and all 40 level-list thumbnails of 460 x 306 (22.5 MB) at once; after an eviction (down
// to two thirds, 32 MiB) the board and a screenful of the list still fit.
constexpr size_t kTextureCacheBytes = size_t{48} << 20;

// The texture cached under key at exactly w x h device pixels; painted through paint(cr, user)
// on a miss. A request of a held key at another size replaces that entry. Past 900 entries a
// miss first evicts the least recently used third. A miss whose texture would take the cache
// past kTextureCacheBytes first evicts least recently used entries, in the same order, until
// the cache and the new texture fill at most two thirds of it; textures asked for in the
// current frame are never evicted by this rule.
SDL_Texture* gpuTexture(const std::string& key, int w, int h, PaintFn paint, void* user);
// A render-target texture in the same cache, drawn with the renderer by drawFn(user) on a miss
// or when redraw is set.
SDL_Texture* gpuRenderTarget(const std::string& key, int w, int h, void (*drawFn)(void*),
                             void* user, bool redraw);
bool gpuHasTexture(const std::string& key, int w, int h);  // a request would hit: no painting
uint64_t gpuFrame();                                       // frames begun so far
size_t gpuCacheSize();   // entries held, for diagnostics and tests
size_t gpuCacheBytes();  // bytes of texels they hold, 4 per texel

// ---- Pixels and conversions (pure) ----------------------------------------------------------

uint8_t gpuAlphaByte(double alpha);  // < 0 -> 0, > 1 -> 255, else (int)(alpha * 255 + 0.5)
SDL_Rect gpuDeviceRect(double x, double y, double w, double h);  // lround of each times scale
// Premultiplied ARGB32 words to straight alpha (what SDL_BLENDMODE_BLEND expects); n words
// from src to dst (which may be the same). Transparent words become 0, opaque ones stay.
void unpremultiply(const uint32_t* src, uint32_t* dst, size_t n);
// Uploads a w x h premultiplied ARGB32 image (stride in bytes) into tex: unchanged when
// premultiplied is true, else converted to straight alpha on the way.
void gpuUpload(SDL_Texture* tex, const void* pixels, int stride, int w, int h, bool premultiplied);

// ---- Profiler (switched on by "MERVATIL_STATS") ---------------------------------------------

void profBegin(const char* name);  // starts timing a section
void profEnd(const char* name);    // ends it, adding to its total
std::string profReport();          // " name mean-ms" per measured section, then resets them

}  // namespace ui
