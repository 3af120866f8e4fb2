// The backdrop drawn for real: SDL's software renderer on an in-memory surface, the level
// pictures from the source tree's assets, several seconds of frames. The pieces drift in from
// outside, show photo content (not flat fills) and are cached as one texture per key.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "frame_rig.h"
#include "ui/app.h"
#include "ui/backdrop_motion.h"
#include "ui/background.h"
#include "ui/gpu.h"

namespace {

constexpr int kW = 1280, kH = 800;

// Runs in a child: the asset root must be named before the first asset lookup of the process.
int renderBackdrop() {
  setenv("MERVATIL_ASSET_DIR", MERVATIL_SOURCE_DIR, 1);
  uitest::SoftwareTarget screen(kW, kH);
  if (!screen.ok()) return 2;
  SDL_Renderer* renderer = screen.renderer();
  SDL_Surface* target = screen.surface();
  ui::gpuInit(renderer);
  ui::gpuSetScale(1.0);
  ui::Ctx ctx{};
  ctx.w = kW;
  ctx.h = kH;
  ctx.dt = 0.1;
  for (int frame = 0; frame < 80; ++frame) {
    ui::gpuBeginFrame();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0x0E, 0x13, 0x20, 0xFF);
    SDL_RenderClear(renderer);
    ui::backgroundPiecesUpdate(ctx);
    ctx.time += ctx.dt;
  }
  SDL_RenderPresent(renderer);

  // Keys are shared by pieces with the same picture cell and edges: one texture each.
  std::set<std::string> keys;
  for (const ui::BgPiece& p : ui::bgPieces()) keys.insert(p.key);
  if (ui::gpuCacheSize() != keys.size()) return 3;

  const uint32_t* px = static_cast<const uint32_t*>(target->pixels);
  const int stride = target->pitch / 4;
  long covered = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t c = px[y * stride + x] & 0xFFFFFF;
      if (c != 0x0E1320) {
        ++covered;
        colours.insert(c);
      }
    }
  if (const std::string dir = uitest::pngFolder(); !dir.empty()) {
    cairo_surface_t* png = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(target->pixels), CAIRO_FORMAT_RGB24, kW, kH, target->pitch);
    cairo_surface_write_to_png(png, (dir + "/backdrop.png").c_str());
    cairo_surface_destroy(png);
  }
  ui::gpuShutdown();
  std::fprintf(stderr, "covered %ld, colours %zu\n", covered, colours.size());
  if (covered < kW * kH / 50) return 4;  // some pieces have drifted in
  if (colours.size() < 2000) return 5;   // photo content, not flat orange shapes
  return 0;
}

TEST(BackdropRender, PiecesDriftInShowingTheirPictures) {
  EXPECT_EXIT(_exit(renderBackdrop()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
