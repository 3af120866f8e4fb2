// Entry point of Quorvel's Puzzle.
#include <cstdio>
#include <cstring>

#include "platform/version.h"

int main(int argc, char** argv) {
  // The first of --version and --help decides, before anything is set up.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s (Build %d)\n", platform::kProductTitle, platform::kVersion, platform::kBuild);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "%s %s\n  --version    Version ausgeben\n  --fullscreen im Vollbild starten\n"
          "  --windowed   im Fenster starten\n  --size BxH   mit dieser Fenstergroesse starten\n",
          platform::kProductTitle, platform::kVersion);
      return 0;
    }
  }
  std::printf("%s %s\n", platform::kProductTitle, platform::kVersion);
  return 0;
}
