#pragma once
// A GPU layer on SDL's software renderer over an in-memory 512 x 512 surface, and a way to
// read a texture's texels back, for the tests of the textures the layer caches.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/gpu.h"

class TextureRig : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
    testing::internal::CaptureStderr();  // the software renderer's "[gpu]" line
    ui::gpuInit(renderer_);
    testing::internal::GetCapturedStderr();
    ui::gpuSetScale(1);
  }
  void TearDown() override {
    ui::gpuShutdown();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  // Texels as straight-alpha ARGB words, whichever way the layer stores them.
  std::vector<uint32_t> texels(SDL_Texture* tex, int* w, int* h) {
    SDL_QueryTexture(tex, nullptr, nullptr, w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_Rect rect{0, 0, *w, *h};
    SDL_RenderCopy(renderer_, tex, nullptr, &rect);
    std::vector<uint32_t> out(size_t(*w) * *h);
    SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, out.data(), *w * 4);
    SDL_SetTextureBlendMode(tex, ui::gpuBlendMode());
    if (ui::gpuPremultiplied()) ui::unpremultiply(out.data(), out.data(), out.size());
    return out;
  }
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};
