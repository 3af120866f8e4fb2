// The two helpers that need plain POSIX calls rather than std::filesystem.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/fs.h"

namespace platform::fs {

bool replaceAtomic(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace platform::fs
