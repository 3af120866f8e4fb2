// The render floor of `make bench`: what SDL alone costs for about the pixels of a playing
// frame, so the game's figures can be read as a ratio to it. Every frame it clears the window,
// copies 110 textures of 110 x 110 pixels with alpha (a 10 x 11 puzzle's pieces) and one
// overlay texture over the whole window, and presents; while the left button is held the top
// texture follows the pointer, as a dragged piece does. Nothing else: no cairo, no text, no
// files. The overlay's picture (a header band over a transparent window) is uploaded when the
// window gets a size; the copies are the floor, any upload the game does is the game's.
//
// The renderer is made by the game's own function (SDL_RENDER_DRIVER picks one, as in the game)
// with the game's hints, and frames are paced the game's way, so both run at the display's
// rate. The window is titled "render floor"; one "[video]" line names the renderer.
//
//     render_floor [--size WxH]
// Runs until the window is closed or a termination signal arrives (SDL turns it into a quit).
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/pacing.h"
#include "ui/renderer.h"

namespace {

constexpr int kPieces = 110;
constexpr int kCols = 11;
constexpr int kPieceSide = 110;
constexpr int kHeaderH = 96;  // the playing screen's header with its second row
constexpr uint32_t kBackground = 0x0E1320;

double nowSeconds() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

// One ARGB word; premultiplied when the renderer blends premultiplied, else straight.
uint32_t argb(uint32_t a, uint32_t rgb, bool premultiplied) {
  uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  if (premultiplied) {
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
  }
  return a << 24 | r << 16 | g << 8 | b;
}

struct Floor {
  SDL_Renderer* renderer = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  bool premultiplied = false;
  std::vector<SDL_Texture*> pieces;
  SDL_Texture* overlay = nullptr;
  int overlayW = 0, overlayH = 0;
};

// A piece-like texture: an opaque rounded body with a soft, partly transparent rim and fully
// transparent corners, in a colour of its own.
SDL_Texture* makePiece(Floor& f, int index) {
  SDL_Texture* tex = SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, kPieceSide, kPieceSide);
  if (!tex) return nullptr;
  std::vector<uint32_t> px(size_t(kPieceSide) * kPieceSide);
  const uint32_t rgb = 0x204060u + uint32_t(index) * 0x010305u;
  const double c = (kPieceSide - 1) / 2.0, radius = kPieceSide * 0.42;
  for (int y = 0; y < kPieceSide; ++y) {
    for (int x = 0; x < kPieceSide; ++x) {
      const double dx = x - c, dy = y - c;
      const double d = dx * dx + dy * dy;
      uint32_t a = 0;
      if (d <= radius * radius)
        a = 255;
      else if (d <= (radius + 3) * (radius + 3))
        a = 128;
      px[size_t(y) * kPieceSide + x] = argb(a, rgb, f.premultiplied);
    }
  }
  SDL_UpdateTexture(tex, nullptr, px.data(), kPieceSide * 4);
  SDL_SetTextureBlendMode(tex, f.blend);
  return tex;
}

// The overlay at the output size: the header band with a few solid blocks, the rest clear.
void makeOverlay(Floor& f, int w, int h) {
  if (f.overlay && f.overlayW == w && f.overlayH == h) return;
  if (f.overlay) SDL_DestroyTexture(f.overlay);
  f.overlay =
      SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  f.overlayW = w;
  f.overlayH = h;
  if (!f.overlay) return;
  SDL_SetTextureScaleMode(f.overlay, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(f.overlay, f.blend);
  std::vector<uint32_t> px(size_t(w) * h, 0);
  for (int y = 0; y < kHeaderH && y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool block = y >= 16 && y < 40 && (x / 60) % 3 == 1;
      px[size_t(y) * w + x] = argb(255, block ? 0xF2F2F2 : 0x182033, f.premultiplied);
    }
  }
  SDL_UpdateTexture(f.overlay, nullptr, px.data(), w * 4);
}

void drawFrame(Floor& f, int w, int h, const int (*pos)[2]) {
  SDL_SetRenderDrawColor(f.renderer, kBackground >> 16 & 0xFF, kBackground >> 8 & 0xFF,
                         kBackground & 0xFF, 255);
  SDL_RenderClear(f.renderer);
  // Bottom to top; the dragged one (index 0) last.
  for (int i = kPieces - 1; i >= 0; --i) {
    const SDL_Rect r{pos[i][0], pos[i][1], kPieceSide, kPieceSide};
    SDL_RenderCopy(f.renderer, f.pieces[i], nullptr, &r);
  }
  makeOverlay(f, w, h);
  if (f.overlay) SDL_RenderCopy(f.renderer, f.overlay, nullptr, nullptr);
  SDL_RenderPresent(f.renderer);
}

}  // namespace

int main(int argc, char** argv) {
  int w = 1280, h = 800;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
  }
  nowSeconds();
  ui::startRendererProbe();  // as the game does, first of all
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("render floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  // The game's hints, so the same renderer presents the same way.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Floor f;
  f.renderer = ui::createWindowRenderer(window);
  if (!f.renderer) {
    std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(f.renderer, &info) == 0) {
    std::printf("[video] Renderer %s\n", info.name ? info.name : "?");
    std::fflush(stdout);
  }
  // The game's blend mode: premultiplied where the renderer takes it, else normal blending.
  const SDL_BlendMode pre = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  if (SDL_Texture* probe =
          SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    if (SDL_SetTextureBlendMode(probe, pre) == 0) {
      f.blend = pre;
      f.premultiplied = true;
    }
    SDL_DestroyTexture(probe);
  }
  for (int i = 0; i < kPieces; ++i) f.pieces.push_back(makePiece(f, i));

  // The pieces in a grid below the header, as on a board.
  int pos[kPieces][2];
  for (int i = 0; i < kPieces; ++i) {
    pos[i][0] = 20 + (i % kCols) * (kPieceSide * 3 / 4);
    pos[i][1] = kHeaderH + 10 + (i / kCols) * (kPieceSide * 3 / 5);
  }
  double period = ui::refreshPeriod(window);
  const bool presentWaits = ui::presentWaits(f.renderer);
  bool running = true;
  bool dragging = false;
  while (running) {
    const double frameStart = nowSeconds();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = false;
      if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT) dragging = true;
      if (ev.type == SDL_MOUSEBUTTONUP && ev.button.button == SDL_BUTTON_LEFT) dragging = false;
      if (ev.type == SDL_WINDOWEVENT) period = ui::refreshPeriod(window);
    }
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    if (dragging) {
      pos[0][0] = mx - kPieceSide / 2;
      pos[0][1] = my - kPieceSide / 2;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(f.renderer, &ow, &oh);
    if (ow > 0 && oh > 0) drawFrame(f, ow, oh, pos);
    if (running) ui::sleepSeconds(ui::paceWait(nowSeconds() - frameStart, period, presentWaits));
  }
  for (SDL_Texture* t : f.pieces) {
    if (t) SDL_DestroyTexture(t);
  }
  if (f.overlay) SDL_DestroyTexture(f.overlay);
  SDL_DestroyRenderer(f.renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
