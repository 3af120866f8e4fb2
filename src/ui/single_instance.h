#pragma once
// One copy of the game per data folder. Two copies would write the same files over each other
// (both replace "saves.dat" through the same ".neu" twin and each erases the other's changes),
// so the first copy holds an advisory lock (flock) on "Mervatil.lock" in the data folder for its
// whole run, and a later one stops before it reads or writes a data file.
namespace ui {

// Takes the lock and keeps it until the process ends. When another copy holds it: says so on
// standard error and in a message box (which needs no display to fail quietly) and returns
// false; the caller then ends with exit code 1. A lock file that cannot be made (no data
// folder, a folder without write access) does not stop the game: no copy can write there.
bool claimSingleInstance();

}  // namespace ui
