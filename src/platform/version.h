#pragma once
// The one version of the game, wherever it is shown: --version, footer, about page, crash report.
namespace platform {
constexpr const char* kVersion = "1.1.0";
constexpr int kBuild = 1000;
constexpr const char* kProductTitle = "Quorvel's Puzzle";
}  // namespace platform
