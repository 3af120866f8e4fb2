#pragma once
// Two helpers for tests of data files that are there but cannot be used.
//
// Mode bits do not stop root: it reads and writes past them through CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH, and the tests run as root in CI. While a ModeBitsBite lives, those two
// are lowered from the process's effective set (they stay permitted and come back when it goes),
// so a file of mode 0200 is as unreadable, and a folder of mode 0500 as closed to new names, as
// they are for a player.
//
// A read that blocks would hang the test until CTest's timeout; a Watchdog ends the process
// after a few seconds with a line on standard output saying what hung.
#include <linux/capability.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace testutil {

class ModeBitsBite {
 public:
  ModeBitsBite() { set(false); }
  ~ModeBitsBite() { set(true); }
  ModeBitsBite(const ModeBitsBite&) = delete;
  ModeBitsBite& operator=(const ModeBitsBite&) = delete;

 private:
  static void set(bool on) {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &head, data) != 0) return;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      const uint32_t bit = uint32_t{1} << (cap % 32);
      if (on)
        data[cap / 32].effective |= data[cap / 32].permitted & bit;
      else
        data[cap / 32].effective &= ~bit;
    }
    syscall(SYS_capset, &head, data);
  }
};

class Watchdog {
 public:
  // what: a fixed text, kept by the caller for the watchdog's life.
  Watchdog(unsigned seconds, const char* what) {
    message() = what;
    signal(SIGALRM, [](int) {
      const char* m = message();
      // Standard output: standard error may be in a capture that nobody reads any more.
      (void)!write(1, "\nWATCHDOG: hung: ", 17);
      (void)!write(1, m, std::strlen(m));
      (void)!write(1, "\n", 1);
      _exit(99);
    });
    alarm(seconds);
  }
  ~Watchdog() {
    alarm(0);
    signal(SIGALRM, SIG_DFL);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static const char*& message() {
    static const char* m = "";
    return m;
  }
};

}  // namespace testutil
