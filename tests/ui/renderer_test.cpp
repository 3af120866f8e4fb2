// Which OpenGL renderer strings count as a software rasteriser, where the game draws with SDL's
// software renderer instead. The strings are those the drivers report (Mesa 22 and 23, the
// NVIDIA driver): only the rasterisers llvmpipe, softpipe and swrast count, in any case and
// inside layered names, never a GPU whose name merely mentions LLVM.
#include "ui/renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererChoice, SoftwareRasterisersByTheirRendererString) {
  const struct {
    const char* name;
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", "softpipe", true},
      {"swrast", "swrast", true},
      {"upper case", "LLVMPIPE (LLVM 15.0.6, 128 bits)", true},
      {"zink over lavapipe", "zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"radeonsi names LLVM", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)",
       false},
      {"intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"nvidia", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl", "virgl (Intel(R) UHD Graphics 620 (KBL GT2))", false},
      {"a word that is not the name", "swra st", false},
      {"empty", "", false},
      {"null", nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::isSoftwareRasteriser(c.glRenderer), c.software) << c.name;
}

}  // namespace
