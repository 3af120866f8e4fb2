// The lock on the data folder, and what a second copy says before it ends.
#include "ui/single_instance.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "platform/version.h"

namespace ui {
namespace {

constexpr const char* kLockFile = "Mervatil.lock";

}  // namespace

bool claimSingleInstance() {
  const std::string path = paths::dataDir() + "/" + kLockFile;
  // The descriptor stays open, and the lock held, until the process ends; the kernel drops
  // the lock then, however the process ends. Programs started from here do not inherit it.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  const bool heldElsewhere = errno == EWOULDBLOCK;
  ::close(fd);
  if (!heldElsewhere) return true;  // a file system without locks: nothing to go by
  std::fprintf(stderr,
               "[storage] %s läuft schon mit dem Datenordner %s — dieser zweite Start endet\n",
               platform::kProductTitle, paths::dataDir().c_str());
  // Without a display the box fails at once; the exit code stays the same either way.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, platform::kProductTitle,
                           "Das Spiel läuft schon.\n"
                           "Zwei Spiele zugleich würden die Spielstände verderben;\n"
                           "bitte im offenen Fenster weiterspielen.",
                           nullptr);
  return false;
}

}  // namespace ui
