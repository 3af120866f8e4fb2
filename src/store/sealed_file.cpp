// The sealed data files on disk: reading with the quarantine of foreign or damaged files, and
// replacing a file through its ".neu" twin.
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

// Our files are a few tens of kilobytes; the cap only keeps a file that is not ours (a link to a
// device, say) from being read without end. A longer file reads cut short, fails to unseal and
// is set aside like any other foreign file.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// Opens and reads the file; false (with errno kept) when it cannot be opened.
bool readWhole(const std::string& path, std::string* bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[16384];
  std::size_t n;
  while (bytes->size() < kMaxFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  std::fclose(f);
  return true;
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
    const std::string aside = path + ".manipuliert" + (n == 1 ? std::string() : "." + std::to_string(n));
    moved = moveToFreeName(path, aside);
    if (!moved && errno != EEXIST) break;
  }
  if (moved) {
    std::fprintf(stderr, "[storage] %s war nicht lesbar — beiseitegelegt\n", path.c_str());
  } else {
    // Saying it was set aside would be untrue: the file is still there and the next save
    // replaces it.
    std::fprintf(stderr, "[storage] %s war nicht lesbar — beiseitelegen misslang: %s\n", path.c_str(),
                 std::strerror(errno));
  }
}

// A crash between removing a file and renaming its new twin (as earlier builds replaced files)
// leaves only the twin, which then holds the newest data: take it and give it the file's name.
std::string readTwin(const std::string& path) {
  const std::string twin = path + ".neu";
  std::string bytes;
  if (!readWhole(twin, &bytes) || bytes.empty()) return {};
  std::string plain;
  // A twin that does not open is a write that never finished; the next save overwrites it.
  if (platform::saveDecrypt(bytes, &plain) != platform::kOpened) return {};
  std::rename(twin.c_str(), path.c_str());  // if this fails, the data still loads from the twin
  return plain;
}

}  // namespace

std::string readSealed(const std::string& path) {
  std::string bytes;
  if (!readWhole(path, &bytes)) return errno == ENOENT ? readTwin(path) : std::string();
  if (bytes.empty()) return {};
  std::string plain;
  const int status = platform::saveDecrypt(bytes, &plain);
  if (status == platform::kOpened) return plain;
  if (status == platform::kDamaged) setAside(path);
  return {};
}

bool writeSealed(const std::string& path, const js::Value& value) {
  const std::string sealed = platform::saveEncrypt(value.dump());
  const std::string tmp = path + ".neu";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;  // folder missing or not writable: nothing on disk changes
  const bool written = std::fwrite(sealed.data(), 1, sealed.size(), f) == sealed.size() && std::fflush(f) == 0;
  // A full disk may only show when the buffers go out at close.
  const bool closed = std::fclose(f) == 0;
  // A partial twin stays behind and is overwritten next time; the old file keeps its content.
  if (!written || !closed) return false;
  // One rename replaces the old file: at every moment one whole file holds the name.
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace store::detail
