#pragma once
// The game's one name and version, wherever they are shown: the window title, --version, the
// splash and menu titles, the footer, the about page, the crash report.
namespace platform {
constexpr const char* kVersion = "1.1.0";
constexpr int kBuild = 1000;
constexpr const char* kProductTitle = "Quorvel's Puzzle";
}  // namespace platform
