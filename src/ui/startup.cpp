// Command line and start-screen choice.
#include "ui/startup.h"

#include <cstdio>
#include <cstring>

#include "platform/version.h"

namespace ui {

// Each argument is judged on its own, so "--size --help" yields Help here, although
// applyWindowOptions would consume that second word as the size.
InfoOption infoOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    if (std::strcmp(argv[i], "--version") == 0) return InfoOption::Version;
    if (std::strcmp(argv[i], "--help") == 0) return InfoOption::Help;
  }
  return InfoOption::None;
}

std::string infoText(InfoOption o) {
  char buf[512];
  switch (o) {
    case InfoOption::Version:
      std::snprintf(buf, sizeof buf, "%s %s (Build %d)\n", platform::kProductTitle,
                    platform::kVersion, platform::kBuild);
      // The return type copies the text into a std::string before buf goes out of scope; snprintf
      // cuts anything beyond 511 characters.
      return buf;
    case InfoOption::Help:
      std::snprintf(buf, sizeof buf,
                    "%s %s\n  --version    Version ausgeben\n  --fullscreen im Vollbild starten\n"
                    "  --windowed   im Fenster starten\n  --size BxH   mit dieser Fenstergroesse "
                    "starten\n",
                    platform::kProductTitle, platform::kVersion);
      return buf;
    case InfoOption::None:
      break;
  }
  return std::string();
}

void applyWindowOptions(int argc, const char* const* argv, WindowOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!a) continue;
    if (std::strcmp(a, "--fullscreen") == 0) {
      o.fullscreen = true;
    } else if (std::strcmp(a, "--windowed") == 0) {
      o.fullscreen = false;
    } else if (std::strcmp(a, "--size") == 0 && i + 1 < argc) {
      const char* v = argv[++i];  // consumed whether or not it can be used
      int w = 0, h = 0;
      // Both numbers must pass together: "800x600" is taken, "800x400" leaves w, h and sizeGiven
      // as they were. Text after the second number is not looked at, so "800x600abc" counts as
      // 800x600.
      if (v && std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 640 && h >= 480) {
        o.w = w;
        o.h = h;
        o.sizeGiven = true;
      }
    }
  }
}

bool startScreen(const std::string& value, int rows, int cols, GameState* out) {
  struct Named {
    const char* name;
    int id;
  };
  // startScreenUsage spells out the same names by hand, so a screen added here must be added there
  // too.
  static constexpr Named kScreens[] = {
      {"menu", Menu},         {"levels", LevelSelect}, {"playing", Playing},  {"gallery", Gallery},
      {"settings", Settings}, {"about", About},        {"licenses", Licenses}};
  for (const Named& n : kScreens) {
    if (value != n.name) continue;
    GameState s;
    s.screen = n.id;
    if (n.id == Playing) {
      s.imageId = "level1";
      s.rows = rows;
      s.cols = cols;
    }
    // With a null out the call only tells whether value names a screen; an unknown name leaves
    // *out untouched.
    if (out) *out = s;
    return true;
  }
  return false;
}

const char* startScreenUsage() {
  return "MERVATIL_SCREEN: menu levels playing gallery settings about licenses\n";
}

}  // namespace ui
