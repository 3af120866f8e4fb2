// Data files that are there but cannot be used, and saves that keep failing: a file that cannot
// be read (no permission, a link loop, a FIFO, a folder) is reported once and left as it is for
// the whole run while the other file goes on as usual; a folder in a file's place never gets a
// twin beside it; a save that starts failing is reported once, and again only after a success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "blocked_files.h"
#include "store/json.h"
#include "store/storage.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

using StoreBlocked = StoreFiles;

const char kSettings[] = "{\"language\":\"it\",\"windowW\":1500}";
const char kSaves[] =
    "{\"solves_list\":[{\"cols\":6,\"elapsedMs\":9,\"id\":\"1_0\",\"imageId\":\"level4\",\"rows\":"
    "5,\"solvedAt\":1}]}";

std::string unreadableLine(const std::string& path, const std::string& why) {
  return "[storage] " + path + " nicht lesbar: " + why + " — bleibt in diesem Lauf unverändert\n";
}

std::string failingLine(const std::string& path, int error) {
  return "[storage] " + path + " kann nicht gespeichert werden: " + std::strerror(error) + "\n";
}

store::SavedPuzzle onePiecePuzzle() {
  store::SavedPuzzle p;
  p.imageId = "level2";
  p.rows = p.cols = 1;
  p.pieces.push_back({"0_0", 0, 0, false, 0, false});
  return p;
}

// What stands where a data file should be, and the reason the message gives for it.
struct Blocker {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::string why;
  bool modeBits = false;  // a sealed file whose mode (0200) is what stops the reading
};

// The fault this guards: a file that was there but could not be read gave the defaults, and the
// next save replaced it, so the player's settings or progress were gone for good; a FIFO kept
// the game from ever starting; a folder made every save fail and left a sealed twin beside it.
TEST_F(StoreBlocked, AFileThatIsThereButUnreadableIsReportedAndKeptWhileTheOtherIsWritten) {
  const Blocker blockers[] = {
      {"mode 0200",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary) << platform::saveEncrypt("{}");
       },
       std::strerror(EACCES), true},
      {"link to itself", [](const std::string& p) { fs::create_symlink(p, p); },
       std::strerror(ELOOP)},
      {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "keine gewöhnliche Datei"},
      {"folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
       "keine gewöhnliche Datei"},
  };
  for (const Blocker& b : blockers) {
    for (const bool blockSettings : {true, false}) {
      const std::string name = blockSettings ? "settings.dat" : "saves.dat";
      SCOPED_TRACE(std::string(b.name) + " as " + name);
      for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
      store::resetForTesting();
      if (blockSettings)
        putSealed("saves.dat", kSaves);
      else
        putSealed("settings.dat", kSettings);
      b.make(path(name));
      std::string before;
      if (b.modeBits) {
        before = get(name);
        ASSERT_FALSE(before.empty());
        ::chmod(path(name).c_str(), 0200);
      }
      {
        testutil::ModeBitsBite bite;
        if (b.modeBits) {  // proof that the mode bites here, also for root
          const int probe = ::open(path(name).c_str(), O_RDONLY);
          if (probe >= 0) ::close(probe);
          ASSERT_LT(probe, 0) << "the file can still be read: mode bits do not bite";
        }
        testutil::Watchdog watchdog(10, "opening a data file that is a FIFO");

        testing::internal::CaptureStderr();
        store::init();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), unreadableLine(path(name), b.why));
        // The unreadable file gives the defaults; the other one loads as usual.
        if (blockSettings) {
          EXPECT_EQ(store::settings().language, "");
          ASSERT_EQ(store::solves().size(), 1u);
        } else {
          EXPECT_EQ(store::settings().language, "it");
          EXPECT_TRUE(store::solves().empty());
        }

        // Every kind of save; none of them says more, none of them touches the kept file.
        testing::internal::CaptureStderr();
        store::settings().language = "sv";
        store::saveSettings();
        store::recordSolve("level9", 5, 6, 1);
        EXPECT_EQ(store::savePuzzle(onePiecePuzzle()), blockSettings);
        store::saveSettings();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      }
      EXPECT_FALSE(exists(name + ".neu"));
      if (b.modeBits) {
        EXPECT_EQ(fs::status(path(name)).permissions(), fs::perms::owner_write);
        ::chmod(path(name).c_str(), 0600);
        EXPECT_EQ(get(name), before);
      }
      const fs::file_status kept = fs::symlink_status(path(name));
      const std::string kind = b.name;
      if (kind == "link to itself") {
        EXPECT_EQ(kept.type(), fs::file_type::symlink);
      } else if (kind == "FIFO") {
        EXPECT_EQ(kept.type(), fs::file_type::fifo);
      } else if (kind == "folder") {
        EXPECT_TRUE(exists(name + "/inside"));
      }
      if (blockSettings) {
        const js::Value saves = js::parse(opened("saves.dat"));
        EXPECT_EQ(saves["solves_list"].array.size(), 2u);
        EXPECT_EQ(saves["current_puzzle"]["imageId"].string, "level2");
      } else {
        EXPECT_EQ(js::parse(opened("settings.dat"))["language"].string, "sv");
      }
    }
  }
}

// A folder that takes the file's name during the run: the save fails and says so, and no sealed
// twin is left lying beside it, never to be read.
TEST_F(StoreBlocked, AFolderInTheSavesFilesPlaceLeavesNoTwin) {
  putSealed("saves.dat", kSaves);
  store::init();
  fs::remove(path("saves.dat"));
  fs::create_directory(path("saves.dat"));
  testing::internal::CaptureStderr();
  store::recordSolve("level9", 5, 6, 1);
  EXPECT_FALSE(store::savePuzzle(onePiecePuzzle()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), failingLine(path("saves.dat"), EISDIR));
  EXPECT_FALSE(exists("saves.dat.neu"));
  EXPECT_TRUE(fs::is_directory(path("saves.dat")));

  errno = 0;
  EXPECT_FALSE(store::detail::writeSealed(path("saves.dat"), js::Value{}));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(exists("saves.dat.neu"));
}

// The fault this guards: a save that could not happen said nothing, so the player went on with
// the moves only in memory. The playing screen tries every autosave, so the report must not
// come again with every try, only once per run of failures, per file.
TEST_F(StoreBlocked, AFailingSaveIsReportedOnceUntilASaveOfThatFileSucceeds) {
  store::init();
  struct File {
    const char* name;
    std::function<void()> save;
  };
  const File files[] = {{"settings.dat", [] { store::saveSettings(); }},
                        {"saves.dat", [] { store::clearSolves(); }}};
  // A folder where the twin should be made stops every write, also for root.
  auto block = [&](const char* name, bool on) {
    if (on)
      fs::create_directory(path(std::string(name) + ".neu"));
    else
      fs::remove(path(std::string(name) + ".neu"));
  };
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    const std::string line = failingLine(path(f.name), EISDIR);
    block(f.name, true);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) f.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    block(f.name, false);
    testing::internal::CaptureStderr();
    f.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(opened(f.name), "<not sealed>");
    block(f.name, true);
    testing::internal::CaptureStderr();
    f.save();
    f.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
  }
  // Each file has its own run of failures: one failing does not silence the other.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i)
    for (const File& f : files) f.save();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // both still failing: said already
  block("settings.dat", false);
  store::saveSettings();
  block("settings.dat", true);
  testing::internal::CaptureStderr();
  for (const File& f : files) f.save();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), failingLine(path("settings.dat"), EISDIR));
}

}  // namespace
