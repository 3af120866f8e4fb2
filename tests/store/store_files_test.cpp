// The sealed files on disk when things go wrong: a crash that left only the ".neu" twin, writes
// that fail, foreign or tampered files set aside under a free name and reported, a set-aside
// that fails, and a well-sealed saves file whose puzzle the game cannot have made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "blocked_files.h"
#include "store/json.h"
#include "store/storage.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

using StoreFaults = StoreFiles;

const char kSettings[] = "{\"language\":\"it\",\"windowW\":1500}";
const char kSaves[] =
    "{\"current_puzzle\":{\"cols\":6,\"imageId\":\"level5\",\"pieces\":[{\"id\":\"0_0\",\"x\":4}],"
    "\"rows\":5},"
    "\"solves_list\":[{\"cols\":6,\"elapsedMs\":9,\"id\":\"1_0\",\"imageId\":\"level4\",\"rows\":5,"
    "\"solvedAt\":1}]}";

std::string message(const std::string& path) {
  return "[storage] " + path + " war nicht lesbar — beiseitegelegt\n";
}

// Another build crashed after removing the old file and before renaming the new one.
TEST_F(StoreFaults, OnlyTheTwinLeftAfterACrashIsTakenAndPutInPlace) {
  putSealed("settings.dat.neu", kSettings);
  putSealed("saves.dat.neu", kSaves);
  testing::internal::CaptureStderr();
  store::init();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(store::settings().language, "it");
  EXPECT_EQ(store::settings().windowW, 1500);
  ASSERT_TRUE(store::currentPuzzle().valid);
  EXPECT_EQ(store::currentPuzzle().imageId, "level5");
  ASSERT_EQ(store::solves().size(), 1u);
  EXPECT_EQ(store::solves()[0].imageId, "level4");
  EXPECT_EQ(opened("settings.dat"), kSettings);
  EXPECT_EQ(opened("saves.dat"), kSaves);
  EXPECT_FALSE(exists("settings.dat.neu"));
  EXPECT_FALSE(exists("saves.dat.neu"));
}

TEST_F(StoreFaults, AStaleTwinBesideTheFileIsIgnoredAndOverwritten) {
  putSealed("settings.dat", kSettings);
  putSealed("settings.dat.neu", "{\"language\":\"ko\"}");
  store::init();
  EXPECT_EQ(store::settings().language, "it");
  store::saveSettings();
  EXPECT_EQ(js::parse(opened("settings.dat"))["language"].string, "it");
  EXPECT_FALSE(exists("settings.dat.neu"));
}

TEST_F(StoreFaults, AnUnfinishedTwinWithoutTheFileGivesTheDefaultsAndStays) {
  const std::string sealed = platform::saveEncrypt(kSettings);
  put("settings.dat.neu", sealed.substr(0, sealed.size() / 2));
  testing::internal::CaptureStderr();
  store::init();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(store::settings().language, "");
  EXPECT_FALSE(exists("settings.dat"));
  EXPECT_FALSE(exists("settings.dat.neu.manipuliert"));
  store::saveSettings();  // the next write replaces the unfinished twin
  EXPECT_EQ(js::parse(opened("settings.dat"))["language"].string, "");
  EXPECT_FALSE(exists("settings.dat.neu"));
}

TEST_F(StoreFaults, AWriteThatCannotOpenItsTwinLeavesTheOldFile) {
  putSealed("settings.dat", kSettings);
  putSealed("saves.dat", kSaves);
  const std::string settingsBefore = get("settings.dat"), savesBefore = get("saves.dat");
  store::init();
  fs::create_directory(path("settings.dat.neu"));
  fs::create_directory(path("saves.dat.neu"));
  store::settings().language = "sv";
  store::saveSettings();
  store::recordSolve("level9", 5, 6, 1);
  store::clearPuzzle();
  store::SavedPuzzle p;
  p.imageId = "level2";
  p.rows = p.cols = 1;
  p.pieces.push_back({"0_0", 0, 0, false, 0, false});
  EXPECT_FALSE(store::savePuzzle(p));  // the caller learns the write did not happen
  EXPECT_TRUE(store::currentPuzzle().valid);
  EXPECT_EQ(get("settings.dat"), settingsBefore);
  EXPECT_EQ(get("saves.dat"), savesBefore);
  // The values stay in force in memory.
  EXPECT_EQ(store::settings().language, "sv");
  EXPECT_EQ(store::solves().size(), 2u);
  EXPECT_FALSE(store::detail::writeSealed(path("settings.dat"), js::Value{}));
}

// A disk that fills up: every write to the twin fails, at the latest when it is closed.
TEST_F(StoreFaults, AWriteToAFullDiskLeavesTheOldFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  putSealed("settings.dat", kSettings);
  putSealed("saves.dat", kSaves);
  const std::string settingsBefore = get("settings.dat"), savesBefore = get("saves.dat");
  store::init();
  fs::create_symlink("/dev/full", path("settings.dat.neu"));
  fs::create_symlink("/dev/full", path("saves.dat.neu"));
  store::settings().windowW = 2000;
  store::saveSettings();
  store::clearSolves();
  EXPECT_EQ(get("settings.dat"), settingsBefore);
  EXPECT_EQ(get("saves.dat"), savesBefore);
  EXPECT_EQ(fs::symlink_status(path("settings.dat")).type(), fs::file_type::regular);
  EXPECT_EQ(fs::symlink_status(path("saves.dat")).type(), fs::file_type::regular);
  EXPECT_FALSE(store::detail::writeSealed(path("saves.dat"), js::Value{}));
  restart();
  EXPECT_EQ(store::settings().windowW, 1500);
  EXPECT_EQ(store::solves().size(), 1u);
}

// Saves that cannot happen say so, once for each file.
TEST_F(StoreFaults, AMissingDataFolderGivesDefaultsAndWritesNothing) {
  fs::remove_all(dir);
  testing::internal::CaptureStderr();
  store::init();
  store::saveSettings();
  store::recordSolve("level1", 5, 6, 1);
  store::saveSettings();
  const std::string why = std::strerror(ENOENT);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[storage] " + path("settings.dat") + " kann nicht gespeichert werden: " + why + "\n" +
                "[storage] " + path("saves.dat") + " kann nicht gespeichert werden: " + why + "\n");
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(store::solves().size(), 1u);
  fs::create_directories(dir);  // for the fixture of the next case in this process
}

TEST_F(StoreFaults, TamperedForeignAndCutFilesAreSetAsideAndReported) {
  std::string tampered = platform::saveEncrypt(kSettings);
  tampered[50] ^= 1;
  std::string newerVersion = platform::saveEncrypt(kSettings);
  newerVersion[4] = 2;
  const std::string cut = platform::saveEncrypt(kSaves).substr(0, 60);
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"settings.dat", tampered},  {"settings.dat", newerVersion},
      {"settings.dat", kSettings},  // plain, unsealed JSON
      {"settings.dat", "x"},       {"saves.dat", cut},
      {"saves.dat", kSaves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.bytes.size()));
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    store::resetForTesting();
    put(c.file, c.bytes);
    put(std::string(c.file) + ".manipuliert", "an earlier one");
    testing::internal::CaptureStderr();
    store::init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message(path(c.file)));
    EXPECT_FALSE(exists(c.file));
    EXPECT_EQ(get(std::string(c.file) + ".manipuliert"), "an earlier one");
    EXPECT_EQ(get(std::string(c.file) + ".manipuliert.2"), c.bytes);
    EXPECT_EQ(store::settings().language, "");
    EXPECT_EQ(store::settings().windowW, 1280);
    EXPECT_FALSE(store::currentPuzzle().valid);
    EXPECT_TRUE(store::solves().empty());
  }
}

TEST_F(StoreFaults, AnEmptyFileIsNeitherMovedNorReported) {
  put("settings.dat", "");
  put("saves.dat", "");
  testing::internal::CaptureStderr();
  store::init();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(exists("settings.dat"));
  EXPECT_TRUE(exists("saves.dat"));
  EXPECT_FALSE(exists("settings.dat.manipuliert"));
  EXPECT_FALSE(exists("saves.dat.manipuliert"));
}

// Three damaged files in a row: each is kept, none replaces the one set aside before it.
TEST_F(StoreFaults, DamagedFilesInARowAreKeptUnderNumberedNames) {
  for (const std::string file : {"settings.dat", "saves.dat"}) {
    SCOPED_TRACE(file);
    const std::string damaged[] = {"first damaged copy", "second damaged copy",
                                   "third damaged copy"};
    for (const std::string& bytes : damaged) {
      store::resetForTesting();
      put(file, bytes);
      testing::internal::CaptureStderr();
      store::init();
      EXPECT_EQ(testing::internal::GetCapturedStderr(), message(path(file)));
      EXPECT_FALSE(exists(file));
    }
    EXPECT_EQ(get(file + ".manipuliert"), damaged[0]);
    EXPECT_EQ(get(file + ".manipuliert.2"), damaged[1]);
    EXPECT_EQ(get(file + ".manipuliert.3"), damaged[2]);
    EXPECT_FALSE(exists(file + ".manipuliert.4"));
  }
}

// The first name nothing holds is taken, whatever holds the others: a gap is filled, and a
// folder or a link in the way is left alone like a file.
TEST_F(StoreFaults, ADamagedFileTakesTheFirstFreeName) {
  enum Kind { File, Folder, DanglingLink };
  struct Taken {
    const char* suffix;
    Kind kind;
  };
  struct Case {
    const char* name;
    std::vector<Taken> taken;
    const char* expect;
  };
  const Case cases[] = {
      {"one before", {{".manipuliert", File}}, ".manipuliert.2"},
      {"a gap", {{".manipuliert", File}, {".manipuliert.3", File}}, ".manipuliert.2"},
      {"only a later one", {{".manipuliert.2", File}}, ".manipuliert"},
      {"a full folder", {{".manipuliert", Folder}}, ".manipuliert.2"},
      {"a dangling link",
       {{".manipuliert", DanglingLink}, {".manipuliert.2", File}},
       ".manipuliert.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    store::resetForTesting();
    put("settings.dat", kSettings);
    for (const Taken& t : c.taken) {
      const std::string name = std::string("settings.dat") + t.suffix;
      switch (t.kind) {
        case File:
          put(name, t.suffix);
          break;
        case Folder:
          fs::create_directories(path(name + "/inside"));
          break;
        case DanglingLink:
          fs::create_symlink(path("nowhere"), path(name));
          break;
      }
    }
    testing::internal::CaptureStderr();
    store::init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message(path("settings.dat")));
    EXPECT_FALSE(exists("settings.dat"));
    EXPECT_EQ(get(std::string("settings.dat") + c.expect), kSettings);
    for (const Taken& t : c.taken) {
      const std::string name = std::string("settings.dat") + t.suffix;
      switch (t.kind) {
        case File:
          EXPECT_EQ(get(name), t.suffix);
          break;
        case Folder:
          EXPECT_TRUE(fs::is_directory(path(name + "/inside")));
          break;
        case DanglingLink:
          EXPECT_TRUE(fs::is_symlink(path(name)));
          break;
      }
    }
  }
}

// When the file cannot be moved aside, the message says so instead of claiming it was.
TEST_F(StoreFaults, ASetAsideThatFailsIsReportedAsFailed) {
  put("settings.dat", kSettings);
  fs::permissions(dir,
                  fs::perms::owner_read | fs::perms::owner_exec);  // no new names in the folder
  std::string err;
  bool folderRefuses = false;
  {
    testutil::ModeBitsBite bite;  // root too is refused new names in the folder
    folderRefuses = mkdir(path("probe").c_str(), 0700) != 0;
    if (folderRefuses) {
      testing::internal::CaptureStderr();
      store::init();
      err = testing::internal::GetCapturedStderr();
    }
  }
  fs::permissions(dir, fs::perms::owner_all);
  if (!folderRefuses) GTEST_SKIP() << "this process may write to a folder without write permission";
  EXPECT_EQ(
      err.rfind(
          "[storage] " + path("settings.dat") + " war nicht lesbar — beiseitelegen misslang: ", 0),
      0u)
      << err;
  EXPECT_EQ(err.find("beiseitegelegt"), std::string::npos) << err;
  EXPECT_EQ(err.back(), '\n');
  EXPECT_EQ(err.find('\n'), err.size() - 1);
  EXPECT_EQ(get("settings.dat"), kSettings);
  EXPECT_FALSE(exists("settings.dat.manipuliert"));
  EXPECT_EQ(store::settings().windowW, 1280);
}

// A well-sealed saves file can still hold a puzzle the game cannot have made: a grid outside the
// difficulty table (two billion rows would end the game for want of memory on Continue) or a
// level it does not have. The puzzle is dropped with one line saying why; the solves stay.
TEST_F(StoreFaults, ASavedPuzzleOfAnUnknownGridOrLevelIsDroppedAndTheSolvesKept) {
  struct Case {
    const char* imageId;
    const char* rows;
    const char* cols;
    std::string said;  // after "[storage] <path>: "
  };
  const Case cases[] = {
      {"level5", "2000000000", "6", "Spielstand mit unbekanntem Raster 2000000000x6 verworfen\n"},
      {"level5", "5", "2000000000", "Spielstand mit unbekanntem Raster 5x2000000000 verworfen\n"},
      {"level5", "5", "5", "Spielstand mit unbekanntem Raster 5x5 verworfen\n"},
      {"level5", "6", "6", "Spielstand mit unbekanntem Raster 6x6 verworfen\n"},
      {"level41", "5", "6", "Spielstand eines unbekannten Levels verworfen\n"},
      {"level41", "6", "6",
       "Spielstand mit unbekanntem Raster 6x6 verworfen\n"},  // one line, the grid's
      {"level5", "0", "6", ""},                               // damage is dropped without a word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.imageId) + " " + c.rows + "x" + c.cols);
    store::resetForTesting();
    putSealed("saves.dat",
              std::string("{\"current_puzzle\":{\"cols\":") + c.cols + ",\"imageId\":\"" +
                  c.imageId + "\",\"pieces\":[{\"id\":\"0_0\",\"x\":4}],\"rows\":" + c.rows +
                  "},\"solves_list\":[{\"cols\":6,\"elapsedMs\":9,\"id\":\"1_0\",\"imageId\":"
                  "\"level4\",\"rows\":5,\"solvedAt\":1}]}");
    testing::internal::CaptureStderr();
    store::init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              c.said.empty() ? "" : "[storage] " + path("saves.dat") + ": " + c.said);
    EXPECT_FALSE(store::currentPuzzle().valid);
    ASSERT_EQ(store::solves().size(), 1u);
    EXPECT_EQ(store::solves()[0].imageId, "level4");
    EXPECT_TRUE(exists("saves.dat"));  // a sealed file of ours: not set aside
    // The next write keeps the solves and leaves the puzzle out, so the next start says nothing.
    store::recordSolve("level6", 5, 6, 1);
    const js::Value written = js::parse(opened("saves.dat"));
    EXPECT_FALSE(written.has("current_puzzle"));
    EXPECT_EQ(written["solves_list"].size(), 2u);
    testing::internal::CaptureStderr();
    restart();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store::solves().size(), 2u);
  }
}

// A file nested far beyond any document of ours must not stop the game from starting.
TEST_F(StoreFaults, ADeeplyNestedSavesFileLoadsAsEmpty) {
  putSealed("saves.dat", "{\"solves_list\":" + std::string(1000000, '[') + "}");
  putSealed("settings.dat", "{\"language\":" + std::string(300, '[') + std::string(300, ']') +
                                ",\"windowW\":1500}");
  store::init();
  EXPECT_TRUE(store::solves().empty());
  EXPECT_EQ(store::settings().windowW, 1280);  // too deep: the whole settings document is malformed
  EXPECT_TRUE(exists("saves.dat"));            // not foreign, just unusable: it stays
}

}  // namespace
