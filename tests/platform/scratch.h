#pragma once
// Small helpers shared by the platform tests: fresh scratch folders and whole-file I/O.
#include <string>

namespace testutil {
std::string scratchDir();  // a new empty folder under MERVATIL_TEST_TMP (or TMPDIR)
bool writeFile(const std::string& path, const std::string& bytes);  // whole file, binary
std::string readFile(const std::string& path);  // whole file; empty when missing
bool fileExists(const std::string& path);
}  // namespace testutil
