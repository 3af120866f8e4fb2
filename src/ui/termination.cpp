// Termination signals: a flag for the loop, then an immediate end.
#include "ui/termination.h"

#include <signal.h>
#include <stdlib.h>

namespace {
// The only state a signal handler writes; sig_atomic_t and volatile so the loop sees it.
volatile sig_atomic_t g_terminate = 0;
}  // namespace

extern "C" void onTerminationSignal(int sig) {
  if (g_terminate) _Exit(128 + sig);
  g_terminate = 1;
}

namespace ui {

void installTerminationHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onTerminationSignal;
  sigemptyset(&sa.sa_mask);
  // The three block each other while the handler runs, so two arriving together count as two.
  sigaddset(&sa.sa_mask, SIGTERM);
  sigaddset(&sa.sa_mask, SIGINT);
  sigaddset(&sa.sa_mask, SIGHUP);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // Past a file-size limit a write would end the process; ignored, the write fails with EFBIG
  // instead, and the store keeps the old file and reports it.
  signal(SIGXFSZ, SIG_IGN);
}

bool terminationRequested() { return g_terminate != 0; }

bool frameEndsLoop(bool drawn, bool quit, bool terminate) { return terminate || (drawn && quit); }

}  // namespace ui
