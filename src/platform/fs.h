#pragma once
// Thin file-system helpers that never throw and never print.
// Every path is taken as text; symbolic links are followed; failures come back as false, -1 or
// empty.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::fs {
bool isDir(
    const std::string& path);  // names a directory; false for "" (no system call) and on error
bool ensureDir(
    const std::string& path);  // creates it with missing parents; true when it now is a directory
bool isFile(const std::string& path);       // names a regular file; false for "" and on error
int64_t fileSize(const std::string& path);  // size of a regular file, -1 on any error
bool remove(
    const std::string& path);  // removes a file or empty folder; true only if something went
std::vector<std::string> listDir(
    const std::string& dir);  // entry names, byte-sorted; empty when unreadable
bool replaceAtomic(const std::string& from,
                   const std::string& to);  // one rename(2); true when it returned 0
bool syncFile(const std::string& path);     // open read-only + fsync; true when both succeeded
}  // namespace platform::fs
