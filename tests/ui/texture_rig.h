#pragma once
// The GPU layer on the frame rig's software target (512 x 512), for the tests of the textures
// the layer caches; texels() reads a texture back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame_rig.h"
#include "ui/gpu.h"

class TextureRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.ok());
    testing::internal::CaptureStderr();  // the software renderer's "[gpu]" line
    ui::gpuInit(target_.renderer());
    testing::internal::GetCapturedStderr();
    ui::gpuSetScale(1);
  }
  void TearDown() override { ui::gpuShutdown(); }
  // Texels as straight-alpha ARGB words, whichever way the layer stores them.
  std::vector<uint32_t> texels(SDL_Texture* tex, int* w, int* h) {
    return target_.texels(tex, w, h);
  }
  uitest::SoftwareTarget target_{512, 512};
};
