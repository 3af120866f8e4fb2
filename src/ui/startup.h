#pragma once
// Start-up options of the program: the command line and the "MERVATIL_SCREEN" start screen.
// Pure functions over their arguments: they read no environment, print nothing and change
// nothing but the records they are handed.
#include <string>

#include "ui/app.h"

namespace ui {

// Which informational option decides the run: the first "--version" or "--help" on the
// command line (argv[1] on), or None.
enum class InfoOption { None, Version, Help };
InfoOption infoOption(int argc, const char* const* argv);
std::string infoText(InfoOption o);  // the text to print for it (empty for None)

// The stored window state that the command line may change.
struct WindowOptions {
  int w = 1280, h = 800;
  bool fullscreen = false;
  bool sizeGiven = false;  // "--size" gave a usable size: the window opens centred
};
// Applies "--fullscreen", "--windowed" and "--size WxH" in order (the last fullscreen option
// wins). "--size" always consumes the argument after it; it is taken only when both numbers
// read with "%dx%d" and W >= 640 and H >= 480. Anything else is ignored.
void applyWindowOptions(int argc, const char* const* argv, WindowOptions& o);

// The start screen named by value ("menu", "levels", "playing", "gallery", "settings",
// "about", "licenses"); "playing" opens "level1" at rows x cols. False for any other value.
bool startScreen(const std::string& value, int rows, int cols, GameState* out);
// What is printed on stderr for a value that names no screen.
const char* startScreenUsage();

}  // namespace ui
