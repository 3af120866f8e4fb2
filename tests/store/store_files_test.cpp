// The sealed files on disk when things go wrong: a crash that left only the ".neu" twin, writes
// that fail, foreign or tampered files set aside and reported, and a set-aside that fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "store/json.h"
#include "store/storage.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

using StoreFaults = StoreFiles;

const char kSettings[] = "{\"language\":\"it\",\"windowW\":1500}";
const char kSaves[] =
    "{\"current_puzzle\":{\"cols\":6,\"imageId\":\"level5\",\"pieces\":[{\"id\":\"0_0\",\"x\":4}],\"rows\":5},"
    "\"solves_list\":[{\"cols\":6,\"elapsedMs\":9,\"id\":\"1_0\",\"imageId\":\"level4\",\"rows\":5,\"solvedAt\":1}]}";

std::string message(const std::string& path) { return "[storage] " + path + " war nicht lesbar — beiseitegelegt\n"; }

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
      {"settings.dat", tampered},
      {"settings.dat", newerVersion},
      {"settings.dat", kSettings},  // plain, unsealed JSON
      {"settings.dat", "x"},
      {"saves.dat", cut},
      {"saves.dat", kSaves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.bytes.size()));
    store::resetForTesting();
    put(c.file, c.bytes);
    put(std::string(c.file) + ".manipuliert", "an earlier one");
    testing::internal::CaptureStderr();
    store::init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message(path(c.file)));
    EXPECT_FALSE(exists(c.file));
    EXPECT_EQ(get(std::string(c.file) + ".manipuliert"), c.bytes);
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

// When the file cannot be moved aside, the message says so instead of claiming it was.
TEST_F(StoreFaults, ASetAsideThatFailsIsReportedAsFailed) {
  put("settings.dat", kSettings);
  fs::create_directories(path("settings.dat.manipuliert/inside"));  // rename cannot replace a full folder
  testing::internal::CaptureStderr();
  store::init();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("[storage] " + path("settings.dat") + " war nicht lesbar — beiseitelegen misslang: ", 0), 0u)
      << err;
  EXPECT_EQ(err.find("beiseitegelegt"), std::string::npos) << err;
  EXPECT_EQ(err.back(), '\n');
  EXPECT_EQ(err.find('\n'), err.size() - 1);
  EXPECT_EQ(get("settings.dat"), kSettings);
  EXPECT_EQ(store::settings().windowW, 1280);
}

// A file nested far beyond any document of ours must not stop the game from starting.
TEST_F(StoreFaults, ADeeplyNestedSavesFileLoadsAsEmpty) {
  putSealed("saves.dat", "{\"solves_list\":" + std::string(1000000, '[') + "}");
  putSealed("settings.dat", "{\"language\":" + std::string(300, '[') + std::string(300, ']') + ",\"windowW\":1500}");
  store::init();
  EXPECT_TRUE(store::solves().empty());
  EXPECT_EQ(store::settings().windowW, 1280);  // too deep: the whole settings document is malformed
  EXPECT_TRUE(exists("saves.dat"));            // not foreign, just unusable: it stays
}

}  // namespace
