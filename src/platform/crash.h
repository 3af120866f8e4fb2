#pragma once
// Crash report: on a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGTRAP) writes a
// short German text file "Mervatil_crash.txt" naming the signal, what was on screen and the
// installed README (platform::kReadmePath) that says how to report it, then re-raises the
// signal so the process ends as it would have. Everything is prepared when the handler is
// installed (the README's path when the build is configured); the handler only writes
// prepared bytes with open/write/close. The report goes to
// $XDG_RUNTIME_DIR, or to the data folder when that is unset or empty; when the path does not
// fit the prepared buffer no report is written. Failures are silent.
namespace platform {

void installCrashHandler();  // prepares path and header, clears the context, installs the handler;
                             // once at start-up
void setCrashContext(const char* text);  // null clears; otherwise keeps the first 120 bytes for the
                                         // report's "Zuletzt: " line

// Read-only diagnostics, for tests.
const char* crashContext();  // the context a report would name now; "" when none

}  // namespace platform

extern "C" void onFatalSignal(int sig);  // the handler itself (C linkage, async-signal-safe)
