#include "platform/crash.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/install_paths.h"
#include "platform/paths.h"
#include "platform/version.h"

// State the signal handler reads. Plain fixed-size globals, filled before the handler is
// armed and by setCrashContext on the one thread, so the handler needs no allocation.
namespace platform {
namespace {

bool g_ready = false;
int g_headerLen = 0;
char g_context[192] = {0};
char g_header[512] = {0};
char g_path[512] = {0};

constexpr const char* kProgram = "Mervatil";
constexpr const char* kPortedFrom = "1.1 Build 1299";
constexpr int kContextBytes = 120;

// Byte counting with an upper bound, for the handler (no library calls there).
size_t boundedLength(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n] != '\0') ++n;
  return n;
}

// Writes a piece whole, in as many write calls as it takes; a failing call gives the piece up.
void writePiece(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t done = ::write(fd, p, n);
    if (done <= 0) return;
    p += done;
    n -= static_cast<size_t>(done);
  }
}

const char* signalText(int sig) {
  switch (sig) {
    case SIGILL:
      return "SIGILL (unerlaubter Befehl)\n";
    case SIGTRAP:
      return "SIGTRAP (fataler GLib-Fehler \xE2\x80\x94 fehlt eine Ressource?)\n";
    case SIGABRT:
      return "SIGABRT (abgebrochen)\n";
    case SIGBUS:
      return "SIGBUS (Busfehler)\n";
    case SIGFPE:
      return "SIGFPE (Rechenfehler)\n";
    case SIGSEGV:
      return "SIGSEGV (Zugriff auf fremden Speicher)\n";
    default:
      return "unbekanntes Signal\n";
  }
}

}  // namespace

void installCrashHandler() {
  g_ready = false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder =
      (runtime && runtime[0] != '\0') ? std::string(runtime) : paths::dataDir();

  // A path cut off by the buffer would name some other file; then no report is written.
  const int pathLen =
      std::snprintf(g_path, sizeof g_path, "%s/%s_crash.txt", folder.c_str(), kProgram);
  const bool pathFits = pathLen > 0 && static_cast<size_t>(pathLen) < sizeof g_path;
  if (!pathFits) g_path[0] = '\0';

  const int headerLen = std::snprintf(g_header, sizeof g_header,
                                      "%s %s (Build %d)\nportiert aus %s\n"
                                      "-----------------------------------------\n",
                                      kProductTitle, kVersion, kBuild, kPortedFrom);
  // The header is made of fixed texts only: it always fits.
  assert(headerLen > 0 && static_cast<size_t>(headerLen) < sizeof g_header);
  g_headerLen = headerLen < 0 ? 0 : std::min(headerLen, static_cast<int>(sizeof g_header) - 1);

  g_context[0] = '\0';
  g_ready = pathFits;

  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGTRAP})
    std::signal(sig, onFatalSignal);
}

void setCrashContext(const char* text) {
  if (!text) {
    g_context[0] = '\0';
    return;
  }
  std::snprintf(g_context, sizeof g_context, "%.*s", kContextBytes, text);
}

const char* crashContext() { return g_context; }

}  // namespace platform

extern "C" void onFatalSignal(int sig) {
  using namespace platform;
  // Async-signal-safe only: open, write, close, signal, raise and byte counting.
  // The footer names the installed README by its full path, which the build fixed; there is
  // no address to send the report to, the README's section says how to reach the project.
  static constexpr char kFooterStart[] =
      "\nDiese Datei wird NICHT verschickt. Wenn du magst, schick sie an\n"
      "die Betreuer des Spiels (wie, steht im Abschnitt \"Reporting problems\" in\n";
  static constexpr char kFooterEnd[] = ") \xE2\x80\x94 daraus laesst sich der Fehler finden.\n";
  static constexpr char kSignalLine[] = "Signal: ";
  static constexpr char kContextLine[] = "Zuletzt: ";

  const int fd = g_ready ? ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  if (fd >= 0) {
    if (g_headerLen > 0) writePiece(fd, g_header, static_cast<size_t>(g_headerLen));
    writePiece(fd, kSignalLine, sizeof kSignalLine - 1);
    const char* text = signalText(sig);
    writePiece(fd, text, boundedLength(text, 128));
    // The context may be half rewritten if the signal came during setCrashContext; the bound
    // keeps the count inside the buffer either way.
    const size_t contextLen = boundedLength(g_context, sizeof g_context - 1);
    if (contextLen > 0) {
      writePiece(fd, kContextLine, sizeof kContextLine - 1);
      writePiece(fd, g_context, contextLen);
      writePiece(fd, "\n", 1);
    }
    writePiece(fd, kFooterStart, sizeof kFooterStart - 1);
    writePiece(fd, kReadmePath, sizeof kReadmePath - 1);
    writePiece(fd, kFooterEnd, sizeof kFooterEnd - 1);
    ::close(fd);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
