// The sealed data files on disk: reading with the quarantine of foreign or damaged files, and
// replacing a file through its ".neu" twin.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/save_crypt.h"
#include "store/json.h"
#include "store/storage.h"

namespace store::detail {
namespace {

// Our files are a few tens of kilobytes; the cap only keeps a huge file that is not ours from
// being read whole. A longer file reads cut short, fails to unseal and is set aside like any
// other foreign file.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

enum class Read { Done, Missing, Unreadable };

// Reads the file whole. The open never waits (a FIFO would hold the game until some writer came
// along), and only a regular file is read: a FIFO, a device or a folder under our name is not a
// file of ours. *why says what went wrong when the result is Unreadable.
Read readWhole(const std::string& path, std::string* bytes, const char** why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // No such file, or no such folder (a file where a folder of the path should be).
    if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;
    *why = std::strerror(errno);
    return Read::Unreadable;
  }
  struct stat info {};
  Read result = Read::Done;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *why = "keine gewöhnliche Datei";
    result = Read::Unreadable;
  }
  char buf[16384];
  while (result == Read::Done && bytes->size() < kMaxFileBytes) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      bytes->append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      *why = std::strerror(errno);
      result = Read::Unreadable;
    }
  }
  ::close(fd);
  if (result != Read::Done) bytes->clear();
  return result;
}

// Enough numbered names for every damaged file a player could ever collect; past them the file
// stays where it is, as when the move fails.
constexpr int kMaxAsideNames = 1000;

// Gives the file the name `aside` unless something already has that name; false with errno set
// (EEXIST when the name is taken). A hard link claims the name in one step, so a copy set aside
// before is never replaced; a file system without hard links gets a check and a rename instead.
bool moveToFreeName(const std::string& path, const std::string& aside) {
  if (link(path.c_str(), aside.c_str()) == 0) {
    if (unlink(path.c_str()) == 0) return true;
    const int err = errno;
    unlink(aside.c_str());  // the file keeps its own name alone, as if nothing had happened
    errno = err;
    return false;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return false;
  struct stat st;
  if (lstat(aside.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

// Moves the file to the first free name of "<path>.manipuliert", "<path>.manipuliert.2", ...:
// the copies are what a player attaches to a report, so an earlier one is kept.
void setAside(const std::string& path) {
  bool moved = false;
  for (int n = 1; n <= kMaxAsideNames && !moved; ++n) {
    const std::string aside =
        path + ".manipuliert" + (n == 1 ? std::string() : "." + std::to_string(n));
    moved = moveToFreeName(path, aside);
    if (!moved && errno != EEXIST) break;
  }
  if (moved) {
    std::fprintf(stderr, "[storage] %s war nicht lesbar — beiseitegelegt\n", path.c_str());
  } else {
    // Saying it was set aside would be untrue: the file is still there and the next save
    // replaces it.
    std::fprintf(stderr, "[storage] %s war nicht lesbar — beiseitelegen misslang: %s\n",
                 path.c_str(), std::strerror(errno));
  }
}

// A crash between removing a file and renaming its new twin (as earlier builds replaced files)
// leaves only the twin, which then holds the newest data: take it and give it the file's name.
std::string readTwin(const std::string& path) {
  const std::string twin = path + ".neu";
  std::string bytes;
  const char* why = nullptr;
  if (readWhole(twin, &bytes, &why) != Read::Done || bytes.empty()) return {};
  std::string plain;
  // A twin that does not open is a write that never finished; the next save overwrites it.
  if (platform::saveDecrypt(bytes, &plain) != platform::kOpened) return {};
  std::rename(twin.c_str(), path.c_str());  // if this fails, the data still loads from the twin
  return plain;
}

}  // namespace

std::string readSealed(const std::string& path, bool* unreadable) {
  if (unreadable) *unreadable = false;
  std::string bytes;
  const char* why = nullptr;
  switch (readWhole(path, &bytes, &why)) {
    case Read::Missing:
      return readTwin(path);
    case Read::Unreadable:
      // Whatever the file holds may still be the player's: replacing it with the defaults
      // would lose it for good, so the caller leaves it alone for the rest of the run.
      std::fprintf(stderr, "[storage] %s nicht lesbar: %s — bleibt in diesem Lauf unverändert\n",
                   path.c_str(), why);
      if (unreadable) *unreadable = true;
      return {};
    case Read::Done:
      break;
  }
  if (bytes.empty()) return {};
  std::string plain;
  const int status = platform::saveDecrypt(bytes, &plain);
  if (status == platform::kOpened) return plain;
  if (status == platform::kDamaged) setAside(path);
  return {};
}

bool writeSealed(const std::string& path, const js::Value& value) {
  // Only a regular file (or nothing) gives way to the new one: a folder of that name would
  // refuse the rename and leave a sealed twin behind that is never read.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      errno = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
      return false;
    }
  } else if (errno != ENOENT && errno != ENOTDIR) {
    return false;
  }
  const std::string sealed = platform::saveEncrypt(value.dump());
  const std::string tmp = path + ".neu";
  // Not waiting on a FIFO in the twin's place, as reading does not.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;  // folder missing or not writable: nothing on disk changes
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    return false;
  }
  const bool written =
      std::fwrite(sealed.data(), 1, sealed.size(), f) == sealed.size() && std::fflush(f) == 0;
  const int writeError = errno;
  // A full disk may only show when the buffers go out at close.
  const bool closed = std::fclose(f) == 0;
  if (!written) errno = writeError;
  // A partial twin stays behind and is overwritten next time; the old file keeps its content.
  if (!written || !closed) return false;
  // One rename replaces the old file: at every moment one whole file holds the name.
  if (std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  // A twin that cannot take the name would only lie there unread.
  const int renameError = errno;
  ::unlink(tmp.c_str());
  errno = renameError;
  return false;
}

}  // namespace store::detail
