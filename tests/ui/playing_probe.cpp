// A helper for the end-to-end tests of the playing screen: answers questions about a game with
// the program's own code instead of guessed pixels, and reads and writes the data files the way
// the program does (HOME and the XDG variables name the folders, as for the program).
//
//   playing_probe layout LEVEL ROWS COLS W H LAYOUT SECONDROW   (LAYOUT: a stored name)
//       board, cell and pad of the laid-out puzzle, the tray order, and every piece's id and
//       home-cell box position ("target INDEX ID X Y")
//   playing_probe saves
//       the puzzle in progress ("slot ..." and one "piece ..." line per piece) and the history
//       ("solve ..." lines, newest first) as the store reads them from the saves file
//   playing_probe settings KEY=VALUE...
//       changes settings (difficulty, boardLayout, rotationMode, boardZoomMode, showSecondRow,
//       language, bgColor as RRGGBB in hexadecimal or "none"; the three enumerations by their
//       stored names, read as the store reads them) and writes the settings file
//   playing_probe window
//       the stored window state, "window W H X Y MAXIMIZED FULLSCREEN" (flags 0 or 1), as the
//       store reads it from the settings file
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/puzzle.h"
#include "store/enum_names.h"
#include "store/storage.h"

namespace {

int layout(int argc, char** argv) {
  if (argc < 9) return 2;
  core::Puzzle p(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  const double w = std::atof(argv[5]), h = std::atof(argv[6]);
  const bool second = std::strcmp(argv[8], "1") == 0;
  p.layout(w, h, second ? 96 : 56, store::fromStoredName<store::BoardLayout>(argv[7]), 112);
  std::printf("board %.6f %.6f %.6f %.6f\n", p.boardX, p.boardY, p.boardW, p.boardH);
  std::printf("cell %.6f %.6f %.6f\n", p.cellW, p.cellH, p.pad);
  std::printf("tray");
  for (int i : p.trayOrder) std::printf(" %d", i);
  std::printf("\n");
  for (size_t i = 0; i < p.pieces.size(); ++i) {
    double tx = 0, ty = 0;
    p.targetOf(p.pieces[i], &tx, &ty);
    std::printf("target %zu %s %.6f %.6f\n", i, p.pieces[i].id.c_str(), tx, ty);
  }
  return 0;
}

int saves() {
  store::init();
  const store::SavedPuzzle& s = store::currentPuzzle();
  if (s.valid) {
    std::printf("slot %s %d %d %lld %s\n", s.imageId.c_str(), s.rows, s.cols,
                static_cast<long long>(s.elapsedMs), s.landscape ? "landscape" : "portrait");
    for (const store::SavedPiece& p : s.pieces)
      std::printf("piece %s %d %d %d %.3f %.3f\n", p.id.c_str(), p.placed ? 1 : 0, p.inTray ? 1 : 0,
                  p.rotation, p.x, p.y);
  } else {
    std::printf("slot none\n");
  }
  for (const store::SolveEntry& e : store::solves())
    std::printf("solve %s %d %d %lld\n", e.imageId.c_str(), e.rows, e.cols,
                static_cast<long long>(e.elapsedMs));
  return 0;
}

int settings(int argc, char** argv) {
  store::init();
  store::Settings& s = store::settings();
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos) return 2;
    const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
    if (key == "difficulty") {
      s.difficulty = std::atoi(value.c_str());
    } else if (key == "boardLayout") {
      s.boardLayout = store::fromStoredName<store::BoardLayout>(value);
    } else if (key == "rotationMode") {
      s.rotationMode = store::fromStoredName<store::RotationMode>(value);
    } else if (key == "boardZoomMode") {
      s.boardZoomMode = store::fromStoredName<store::BoardZoomMode>(value);
    } else if (key == "language") {
      s.language = value;
    } else if (key == "showSecondRow") {
      s.showSecondRow = value == "1";
    } else if (key == "bgColor") {
      s.bgColor = value == "none"
                      ? store::OptColor{}
                      : store::OptColor{
                            true, static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16))};
    } else {
      return 2;
    }
  }
  store::saveSettings();
  return 0;
}

int window() {
  store::init();
  const store::Settings& s = store::settings();
  std::printf("window %d %d %d %d %d %d\n", s.windowW, s.windowH, s.windowX, s.windowY,
              s.maximized ? 1 : 0, s.fullscreen ? 1 : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string cmd = argv[1];
  if (cmd == "layout") return layout(argc, argv);
  if (cmd == "saves") return saves();
  if (cmd == "settings") return settings(argc, argv);
  if (cmd == "window") return window();
  return 2;
}
