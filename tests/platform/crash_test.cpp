// Crash report: each case crashes a forked child for real and reads the report it left.
#include "platform/crash.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "scratch.h"

namespace {

using testutil::fileExists;
using testutil::readFile;

// Compared byte for byte at the start of each report, so a new version or build number has to be
// changed here too.
const std::string kHeader =
    "Quorvel's Puzzle 1.1.0 (Build 1000)\n"
    "portiert aus 1.1 Build 1299\n"
    "-----------------------------------------\n";
// Begins with a line break, so a blank line separates the footer from the last report line.
const std::string kFooterStart =
    "\nDiese Datei wird NICHT verschickt. Wenn du magst, schick sie an\n";
const std::string kFooterEnd = " \xE2\x80\x94 daraus laesst sich der Fehler finden.\n";
// Where `cmake --install` puts the README: the install prefix's documentation folder.
const std::string kInstalledReadme = std::string(MERVATIL_DOC_DIR) + "/README.md";

// A variable that is not listed keeps the value it has in the test process.
struct Env {
  const char* name;
  const char* value;  // null: unset
};

// Forks; the child sets the environment, turns core dumps off and runs `body` (which should
// end the process by a signal). Returns the wait status.
int inChild(const std::vector<Env>& env, const std::function<void()>& body) {
  // The handler, the context and the environment change only in the child's copy of the process,
  // so each case starts with no handler installed by an earlier one.
  const pid_t pid = fork();
  if (pid == 0) {
    // Done before the body runs, so the handler is installed with the folders of this case already
    // in place.
    for (const Env& e : env) {
      if (e.value) {
        setenv(e.name, e.value, 1);
      } else {
        unsetenv(e.name);
      }
    }
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    body();
    // A body that survives ends as a normal exit, which diedOf turns into a failure. _exit also
    // keeps the child from running the test program's own exit handlers.
    _exit(0);  // not reached when the body crashes
  }
  int status = 0;
  // Returns once the child has ended, so the report can be read as soon as inChild is back.
  waitpid(pid, &status, 0);
  return status;
}

// WTERMSIG has a meaning only if a signal ended the process, hence the order. A handler that wrote
// its report and then exited normally would fail here.
bool diedOf(int status, int sig) { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }

// The report's footer, checked for its fixed lines, for the installed README's full path at the
// start of the last line (so that it can be copied) and for naming no made-up contact.
void expectFooter(const std::string& report, size_t at) {
  // `at` is where the checked head of the report ends. substr throws beyond the end of the text,
  // so a report that is too short stops here.
  ASSERT_LE(at, report.size());
  const std::string footer = report.substr(at);
  EXPECT_EQ(footer.rfind(kFooterStart, 0), 0u) << footer;
  const std::string last = "\n" + kInstalledReadme + ")" + kFooterEnd;
  // Keeps the subtraction below from wrapping around when the footer is shorter than its expected
  // last line.
  ASSERT_GE(footer.size(), last.size());
  EXPECT_EQ(footer.substr(footer.size() - last.size()), last) << footer;
  EXPECT_NE(footer.find("\"Reporting problems\""), std::string::npos) << footer;
  EXPECT_NE(footer.find("README"), std::string::npos) << footer;
  EXPECT_EQ(footer.find('@'), std::string::npos) << "no invented address: " << footer;
}

struct Folders {
  std::string runtime, data;
};

// Only the runtime folder is created. The data folder stays absent, so a case can tell whether the
// handler made anything in it.
Folders freshFolders() {
  const std::string base = testutil::scratchDir();
  Folders f{base + "/runtime", base + "/data"};
  mkdir(f.runtime.c_str(), 0700);
  return f;
}

TEST(CrashReport, ASegfaultLeavesTheFullReportInTheRuntimeFolder) {
  const Folders f = freshFolders();
  // The 5000 filler bytes outlast the new report; were the file not truncated, they would follow
  // the footer and its last line would not match.
  const std::string report = f.runtime + "/Mervatil_crash.txt";
  // An older, longer report is replaced from the start.
  ASSERT_TRUE(testutil::writeFile(report, std::string(5000, '#')));

  const int status =
      inChild({{"XDG_RUNTIME_DIR", f.runtime.c_str()}, {"XDG_DATA_HOME", f.data.c_str()}}, [] {
        platform::installCrashHandler();
        platform::setCrashContext("Bildschirm 2, Bild level7, Raster 6x8");
        raise(SIGSEGV);
      });
  EXPECT_TRUE(diedOf(status, SIGSEGV)) << status;

  const std::string text = readFile(report);
  const std::string expected = kHeader +
                               "Signal: SIGSEGV (Zugriff auf fremden Speicher)\n"
                               "Zuletzt: Bildschirm 2, Bild level7, Raster 6x8\n";
  // Fatal, because the footer check takes the length of this head as its offset.
  ASSERT_EQ(text.substr(0, expected.size()), expected);
  expectFooter(text, expected.size());
  EXPECT_FALSE(fileExists(f.data + "/Mervatil")) << "the data folder is not touched";
}

// An empty XDG_RUNTIME_DIR must count the same as an unset one. Neither the data folder nor its
// Mervatil folder exists yet, so both have to be created on the way to the report.
TEST(CrashReport, WithoutARuntimeFolderTheReportGoesToTheDataFolder) {
  // The cast gives both list elements the same type; a bare nullptr beside a string would not
  // compile.
  for (const char* runtime : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(runtime ? "XDG_RUNTIME_DIR empty" : "XDG_RUNTIME_DIR unset");
    const Folders f = freshFolders();
    const int status =
        inChild({{"XDG_RUNTIME_DIR", runtime}, {"XDG_DATA_HOME", f.data.c_str()}}, [] {
          platform::installCrashHandler();
          platform::setCrashContext("Bildschirm 3, Bild level1, Raster 5x6");
          raise(SIGSEGV);
        });
    EXPECT_TRUE(diedOf(status, SIGSEGV)) << status;
    const std::string text = readFile(f.data + "/Mervatil/Mervatil_crash.txt");
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the expected head.
    EXPECT_EQ(text.rfind(kHeader + "Signal: SIGSEGV (Zugriff auf fremden Speicher)\nZuletzt: "
                                   "Bildschirm 3, Bild level1, Raster 5x6\n",
                         0),
              0u)
        << text;
  }
}

TEST(CrashReport, EachFatalSignalIsNamedAndStillEndsTheProcess) {
  struct Row {
    int sig;
    const char* line;
  };
  // SIGSEGV is missing here because the other cases raise it.
  const std::vector<Row> rows = {
      {SIGABRT, "Signal: SIGABRT (abgebrochen)\n"},
      {SIGILL, "Signal: SIGILL (unerlaubter Befehl)\n"},
      {SIGFPE, "Signal: SIGFPE (Rechenfehler)\n"},
      {SIGBUS, "Signal: SIGBUS (Busfehler)\n"},
      {SIGTRAP, "Signal: SIGTRAP (fataler GLib-Fehler \xE2\x80\x94 fehlt eine Ressource?)\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const Folders f = freshFolders();
    // No context set: the report has no "Zuletzt: " line.
    const int status = inChild({{"XDG_RUNTIME_DIR", f.runtime.c_str()}}, [&r] {
      platform::installCrashHandler();
      raise(r.sig);
    });
    // The wait status must carry the very signal that was raised, so the handler may not swallow
    // it or end with another one.
    EXPECT_TRUE(diedOf(status, r.sig)) << status;
    const std::string text = readFile(f.runtime + "/Mervatil_crash.txt");
    const std::string expected = kHeader + r.line;
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    expectFooter(text, expected.size());
  }
}

TEST(CrashReport, AnyOtherSignalNumberIsUnknown) {
  const Folders f = freshFolders();
  const int status = inChild({{"XDG_RUNTIME_DIR", f.runtime.c_str()}}, [] {
    platform::installCrashHandler();
    // Called directly with a number that has no row in the table above. The child must still die
    // of SIGUSR1, so the function has to pass on the signal it was given.
    onFatalSignal(SIGUSR1);
  });
  EXPECT_TRUE(diedOf(status, SIGUSR1)) << status;
  const std::string text = readFile(f.runtime + "/Mervatil_crash.txt");
  EXPECT_EQ(text.rfind(kHeader + "Signal: unbekanntes Signal\n" + kFooterStart, 0), 0u) << text;
}

TEST(CrashReport, TheContextLineShowsTheLastContextCutAt120Bytes) {
  // The rows below keep pointers into these two strings, so both must outlive them.
  const std::string ascii300(300, 'x');
  // "bc" is a literal of its own because b and c are hex digits and would be read as part of the
  // \xA4 escape. The 119 letters put C3 at byte 120 and A4 at 121, so the cut leaves a lone C3:
  // the limit counts bytes, not characters.
  const std::string cutInUtf8 =
      std::string(119, 'a') + "\xC3\xA4" + "bc";  // 'ä' straddles byte 120
  struct Row {
    const char* name;
    std::vector<const char*> calls;  // in order; null clears
    std::string line;                // expected "Zuletzt: " line, or "" for none
  };
  const std::vector<Row> rows = {
      {"cleared", {"Bildschirm 2, Bild level7, Raster 6x8", nullptr}, ""},
      {"last wins",
       {"Bildschirm 1, Bild -, Raster 0x0", "Bildschirm 6, Bild -, Raster 0x0"},
       "Zuletzt: Bildschirm 6, Bild -, Raster 0x0\n"},
      {"300 bytes", {ascii300.c_str()}, "Zuletzt: " + std::string(120, 'x') + "\n"},
      {"cut inside a character",
       {cutInUtf8.c_str()},
       "Zuletzt: " + std::string(119, 'a') + "\xC3\n"},
      {"empty text", {""}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Folders f = freshFolders();
    const int status = inChild({{"XDG_RUNTIME_DIR", f.runtime.c_str()}}, [&r] {
      platform::installCrashHandler();
      // Each call replaces the one before; null and an empty text both leave the report without a
      // context line.
      for (const char* c : r.calls) platform::setCrashContext(c);
      raise(SIGSEGV);
    });
    EXPECT_TRUE(diedOf(status, SIGSEGV)) << status;
    const std::string text = readFile(f.runtime + "/Mervatil_crash.txt");
    // With an empty line the footer must follow the signal line directly.
    const std::string expected =
        kHeader + "Signal: SIGSEGV (Zugriff auf fremden Speicher)\n" + r.line;
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    expectFooter(text, expected.size());
  }
}

// Setting a context alone must not install anything. Both folders are checked, so a report in the
// fallback place would be noticed too.
TEST(CrashReport, NoReportBeforeTheHandlerIsInstalled) {
  const Folders f = freshFolders();
  const int status =
      inChild({{"XDG_RUNTIME_DIR", f.runtime.c_str()}, {"XDG_DATA_HOME", f.data.c_str()}}, [] {
        platform::setCrashContext("Bildschirm 1, Bild -, Raster 0x0");
        raise(SIGSEGV);
      });
  EXPECT_TRUE(diedOf(status, SIGSEGV)) << status;
  EXPECT_FALSE(fileExists(f.runtime + "/Mervatil_crash.txt"));
  EXPECT_FALSE(fileExists(f.data + "/Mervatil/Mervatil_crash.txt"));
}

// A folder whose path is exactly `length` bytes long, made of nested parts.
std::string folderOfLength(size_t length) {
  // A starting path of 40 bytes and a length of 492 leave 452 to add, taken as 201, 201 and 50. If
  // the starting path is already longer than asked, it comes back unchanged, which is why the
  // caller checks the size.
  std::string dir = testutil::scratchDir();
  size_t todo = length > dir.size() ? length - dir.size() : 0;
  while (todo > 0) {
    size_t take = std::min<size_t>(todo, 201);  // "/" and up to 200 name bytes
    // With 202 bytes left, taking 201 would leave one; taking 200 leaves two, enough for "/d".
    if (todo - take == 1) --take;               // never leave a lone byte: "/" needs a name
    dir += "/" + std::string(take - 1, 'd');
    // mkdir creates only the last part of a path, so each level is made before the next is added.
    mkdir(dir.c_str(), 0700);
    todo -= take;
  }
  return dir;
}

TEST(CrashReport, APathTooLongForItsBufferWritesNoReport) {
  // The path buffer holds 511 bytes; "/Mervatil_crash.txt" adds 19 to the folder.
  struct Row {
    size_t folderLength;
    bool written;
  };
  // 492 + 19 = 511 just fits and 493 + 19 = 512 does not. At 505 the folder itself fits, but a
  // name cut at 511 bytes would end in "/Merva".
  for (const Row& r : {Row{492, true}, Row{493, false}, Row{505, false}}) {
    SCOPED_TRACE(r.folderLength);
    const std::string runtime = folderOfLength(r.folderLength);
    ASSERT_EQ(runtime.size(), r.folderLength);
    const std::string data = testutil::scratchDir();
    const int status =
        inChild({{"XDG_RUNTIME_DIR", runtime.c_str()}, {"XDG_DATA_HOME", data.c_str()}}, [] {
          platform::installCrashHandler();
          platform::setCrashContext("Bildschirm 4, Bild level2, Raster 7x8");
          raise(SIGSEGV);
        });
    EXPECT_TRUE(diedOf(status, SIGSEGV)) << status;
    // Lists the whole folder instead of asking for one file, so that a report under a shortened
    // name is found as well.
    const std::vector<std::string> left = platform::fs::listDir(runtime);
    if (r.written) {
      EXPECT_EQ(left, std::vector<std::string>{"Mervatil_crash.txt"});
    } else {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(left.empty()) << "a report under a cut-off name: " << left.front();
      EXPECT_FALSE(fileExists(data + "/Mervatil")) << "and no fallback to the data folder";
    }
  }
}

}  // namespace
