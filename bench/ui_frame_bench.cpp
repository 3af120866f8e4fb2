// The frame's fixed cost: an empty frame (overlay cleared, uploaded, copied over the window,
// presented) at 1280x800 and 1920x1080 on the OpenGL and the software renderer, and what the
// straight-alpha conversion for renderers without premultiplied blending adds.
//
// Run under an X server for both renderers (SDL_VIDEODRIVER=x11 with DISPLAY set); with the
// dummy driver only the software renderer exists and the OpenGL cases are skipped. Renderers
// are made without vsync, so a present does not wait for the display. CPU time is that of the
// whole process (Mesa's llvmpipe draws on threads of its own); an X server's own work for a
// present is not in it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/gpu.h"
#include "ui/overlay.h"

namespace {

// The software renderer shows its window surface through an OpenGL texture where SDL finds
// OpenGL; "framebuffer 0" turns that off, as on a machine without OpenGL.
struct Driver {
  const char* name;
  const char* framebufferAcceleration;  // SDL_HINT_FRAMEBUFFER_ACCELERATION, or null
  const char* label;
};
const Driver kDrivers[] = {{"opengl", nullptr, "opengl"},
                           {"software", nullptr, "software (shown through opengl)"},
                           {"software", "0", "software (X11 framebuffer)"}};
const int kSizes[][2] = {{1280, 800}, {1920, 1080}};

int driverIndex(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ui::Overlay overlay;
  const char* error = nullptr;

  Window(const Driver& d, int w, int h) {
    const char* driver = d.name;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);  // as with SDL_RENDER_DRIVER in the program
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, d.framebufferAcceleration);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = "no video";
      return;
    }
    const int index = driverIndex(driver);
    if (index < 0) {
      error = "renderer not available here";
      return;
    }
    window = SDL_CreateWindow("frame bench", 0, 0, w, h, SDL_WINDOW_SHOWN);
    if (!window) {
      error = "no window";
      return;
    }
    const Uint32 flags =
        std::strcmp(driver, "software") == 0 ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    renderer = SDL_CreateRenderer(window, index, flags);
    if (!renderer) {
      error = "renderer refused";
      return;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ow != w || oh != h) {
      error = "the display cannot hold this window size";
      return;
    }
    ui::gpuInit(renderer);
    ui::overlayPrepare(overlay, renderer, w, h);
  }
  ~Window() {
    ui::gpuShutdown();
    ui::overlayDestroy(overlay);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// One frame with nothing on it but the overlay: what every frame pays before a screen draws.
void emptyFrame(Window& win) {
  cairo_t* cr = ui::overlayBegin(win.overlay, 1.0);
  ui::overlayFinish(win.overlay, cr);
  SDL_SetRenderDrawColor(win.renderer, 0x0E, 0x13, 0x20, 255);
  SDL_RenderClear(win.renderer);
  ui::overlayComposite(win.overlay, win.renderer);
  SDL_RenderPresent(win.renderer);
}

void BM_EmptyFrame(benchmark::State& state) {
  const Driver& driver = kDrivers[state.range(0)];
  const int w = kSizes[state.range(1)][0], h = kSizes[state.range(1)][1];
  Window win(driver, w, h);
  if (win.error) {
    state.SkipWithError(win.error);
    return;
  }
  for (int i = 0; i < 5; ++i) emptyFrame(win);  // first frames set up the driver
  for (auto _ : state) emptyFrame(win);
  state.SetLabel(std::string(driver.label) +
                 (win.overlay.premultiplied ? " premultiplied" : " straight") + " " +
                 std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_EmptyFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"renderer", "size"})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// An overlay like a settings page, drawn with cairo: a header band, solid cards, lines of
// anti-aliased text over the bare background, and a veil over a third of the window.
std::vector<uint32_t> pageOverlay(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0x18 / 255.0, 0x20 / 255.0, 0x33 / 255.0);
  cairo_rectangle(cr, 0, 0, w, 56);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(cr, w * 0.55, 90 + i * 150, w * 0.35, 120);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 16);
  for (double y = 100; y < h; y += 28) {
    cairo_move_to(cr, 40, y);
    cairo_show_text(cr, "Board layout  Zoom mode  Rotation  Sound  Music volume  Language");
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_rectangle(cr, 0, h * 0.6, w, h * 0.33);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  std::vector<uint32_t> px(size_t(w) * h);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[size_t(y) * w], data + size_t(y) * stride, size_t(w) * 4);
  cairo_surface_destroy(s);
  return px;
}

// The conversion alone, per frame of 1280x800 (range 0) or 1920x1080 (range 1), for an empty
// overlay, a typical page and an overlay that is all partly transparent.
void BM_Unpremultiply(benchmark::State& state) {
  const int w = kSizes[state.range(0)][0], h = kSizes[state.range(0)][1];
  std::vector<uint32_t> src(size_t(w) * h, 0);
  if (state.range(1) == 1) src = pageOverlay(w, h);
  if (state.range(1) == 2) {  // worst case: every word partly transparent
    for (size_t i = 0; i < src.size(); ++i) {
      const uint32_t a = 1 + i % 254, c = a * 200 / 255;
      src[i] = a << 24 | c << 16 | c << 8 | c;
    }
  }
  std::vector<uint32_t> dst(src.size());
  for (auto _ : state) {
    ui::unpremultiply(src.data(), dst.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
  }
  const char* kinds[] = {"empty", "page", "all partial"};
  state.SetLabel(kinds[state.range(1)]);
}
BENCHMARK(BM_Unpremultiply)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"size", "content"})
    ->Unit(benchmark::kMillisecond);

// The overlay's upload on the software renderer with and without the conversion (range 1:
// 0 uploads premultiplied words unchanged, which the normal blend mode would darken; 1
// converts), for a typical page.
void BM_SoftwareUpload(benchmark::State& state) {
  const int w = kSizes[state.range(0)][0], h = kSizes[state.range(0)][1];
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* tex =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  std::vector<uint32_t> page = pageOverlay(w, h);
  const bool convert = state.range(1) == 1;
  for (auto _ : state) {
    ui::gpuUpload(tex, page.data(), w * 4, w, h, !convert);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    SDL_RenderFlush(r);
  }
  state.SetLabel(convert ? "straight (converted)" : "premultiplied as is");
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_SoftwareUpload)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"size", "convert"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
