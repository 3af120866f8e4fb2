/*
 * Answers questions about paths and creates, removes and lists entries through the error_code
 * forms of std::filesystem, so that file-system errors become plain return values.
 */
#include "platform/fs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::fs {
namespace sfs = std::filesystem;

bool isDir(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return sfs::is_directory(path, ec) && !ec;
}

bool ensureDir(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  sfs::create_directories(path, ec);
  if (ec) return false;
  // An existing folder makes create_directories return false without an error, so the result is
  // judged by what is there now.
  return isDir(path);
}

bool isFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return sfs::is_regular_file(path, ec) && !ec;
}

int64_t fileSize(const std::string& path) {
  if (!isFile(path)) return -1;
  std::error_code ec;
  const auto size = sfs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

bool remove(const std::string& path) {
  std::error_code ec;
  // A path that does not exist gives false without setting ec, so removing something twice returns
  // true, then false.
  const bool removed = sfs::remove(path, ec);
  return removed && !ec;
}

std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  sfs::directory_iterator it(dir, ec);
  if (ec) return names;
  for (const sfs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::fs
