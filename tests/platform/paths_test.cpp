/*
 * Checks how the data, cache, executable and asset folders are worked out. Most tests pass a
 * made-up environment through envOf, so results don't depend on the machine; the dataDir and
 * exeDir checks use the real process. The asset tests build small folder trees and run the
 * candidate list through findAssetRoot, which picks the first complete one or the fallback.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/fs.h"

namespace {

// The lambda holds its own copy of the map, so it stays valid after the argument is gone. An unset
// name yields an empty string, so unset and empty variables look alike to the caller.
paths::EnvFn envOf(std::map<std::string, std::string> vars) {
  return [vars](const char* name) {
    auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
  };
}

std::string tempRoot() {
  const char* t = std::getenv("MERVATIL_TEST_TMP");
  return t ? std::string(t) : std::string("/tmp");
}

// ASSERT_TRUE needs a void function and leaves only this helper on failure; the calling test
// carries on.
void makeTree(const std::string& root, bool fonts, bool levels) {
  if (fonts) {
    ASSERT_TRUE(platform::fs::ensureDir(root + "/assets/fonts"));
  }
  if (levels) {
    ASSERT_TRUE(platform::fs::ensureDir(root + "/assets/levels"));
  }
}

TEST(DataDir, FollowsXdgThenHomeThenWorkingFolder) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string data;
    std::string cache;
  };
  // Data and cache are resolved separately: in the first row XDG_DATA_HOME moves the data folder
  // while the cache still follows HOME. An empty variable counts as unset, down to "." when HOME
  // is empty.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/u"}}, "/x/Mervatil", "/home/u/.cache/Mervatil"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
       "/home/u/.local/share/Mervatil",
       "/home/u/.cache/Mervatil"},
      {{}, "./.local/share/Mervatil", "./.cache/Mervatil"},
      {{{"HOME", ""}, {"XDG_CACHE_HOME", "/c"}}, "./.local/share/Mervatil", "/c/Mervatil"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paths::dataDirFrom(envOf(c.env)), c.data);
    EXPECT_EQ(paths::cacheDirFrom(envOf(c.env)), c.cache);
  }
}

TEST(DataDir, RealFolderIsCreatedUnderXdgDataHome) {
  const std::string expected = std::string(std::getenv("XDG_DATA_HOME")) + "/Mervatil";
  EXPECT_EQ(paths::dataDir(), expected);
  EXPECT_TRUE(platform::fs::isDir(expected));
  EXPECT_EQ(&paths::dataDir(), &paths::dataDir());  // cached, same string every time
}

TEST(ExeDir, FolderPartOfTheLink) {
  struct Case {
    std::string link;
    std::string dir;
  };
  // The last link is built with an explicit length of 7 so that the NUL and the "/c" behind it
  // stay in the string. Cut at the NUL it reads "/a/b", whose folder is "/a".
  const Case cases[] = {
      {"/opt/game/bin/prog", "/opt/game/bin"},
      {"/prog", ""},  // an executable directly in the root folder
      {"prog", "."},
      {"", "."},
      {std::string("/a/b\0/c", 7), "/a"},  // text ends at the first NUL
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paths::exeDirFromLink(c.link.data(), static_cast<long>(c.link.size())), c.dir)
        << c.link;
  }
  EXPECT_FALSE(paths::exeDir().empty());
  EXPECT_EQ(paths::exeDir().back() == '/', false);
}

TEST(AssetCandidates, OrderAndTextAsFormed) {
  const auto list = paths::assetCandidates(
      "/opt/g/bin",
      envOf({{"SNAP", "/snap/x"}, {"APPDIR", "/app"}, {"MERVATIL_ASSET_DIR", "/data/"}}));
  // The three variables lead in a fixed order, not the map's sorted one. SNAP and APPDIR get a
  // suffix, while MERVATIL_ASSET_DIR is taken as it stands, slash included.
  const std::vector<std::string> expected = {"/snap/x/usr/share/Mervatil",
                                             "/app/usr/share/Mervatil",
                                             "/data/",
                                             "/opt/g/bin/../share/Mervatil",
                                             "/usr/share/Mervatil",
                                             "/app/share/Mervatil",
                                             "/opt/g/bin",
                                             "/opt/g/bin/..",
                                             "."};
  EXPECT_EQ(list, expected);

  const auto bare = paths::assetCandidates("", envOf({{"SNAP", ""}}));
  // An empty folder stands for an executable directly in the root, as "/prog" gives above, so the
  // joined paths start with "/". The empty SNAP adds no entry, leaving six.
  const std::vector<std::string> rootExe = {
      "/../share/Mervatil", "/usr/share/Mervatil", "/app/share/Mervatil", "", "/..", "."};
  EXPECT_EQ(bare, rootExe);

  const auto unknown = paths::assetCandidates(".", envOf({}));
  // With no variables set, the executable's own folder is entry 3. Here it equals the final ".",
  // and both are kept.
  EXPECT_EQ(unknown[0], "./../share/Mervatil");
  EXPECT_EQ(unknown[3], ".");
  EXPECT_EQ(unknown[4], "./..");
  EXPECT_EQ(unknown[5], ".");
}

TEST(AssetRoot, InstalledLayoutIsFoundUnnormalised) {
  const std::string base = tempRoot() + "/opt/game";
  // The expected root runs through "bin/..", which the system can only resolve if bin exists.
  ASSERT_TRUE(platform::fs::ensureDir(base + "/bin"));
  makeTree(base + "/share/Mervatil", true, true);
  const std::string exe = base + "/bin";
  const std::string root = paths::findAssetRoot(paths::assetCandidates(exe, envOf({})), exe);
  EXPECT_EQ(root, exe + "/../share/Mervatil");
}

TEST(AssetRoot, CandidateNeedsBothFontsAndLevels) {
  const std::string t = tempRoot();
  makeTree(t + "/onlyfonts", true, false);
  makeTree(t + "/onlylevels", false, true);
  makeTree(t + "/both", true, true);
  // The incomplete folders come first, so a check for just one subfolder would stop too early. The
  // second call has no complete candidate and returns the fallback text unchanged.
  EXPECT_EQ(paths::findAssetRoot({t + "/onlyfonts", t + "/onlylevels", t + "/both"}, "fb"),
            t + "/both");
  EXPECT_EQ(paths::findAssetRoot({t + "/onlyfonts", t + "/missing"}, "fb"), "fb");
}

TEST(AssetRoot, EnvFolderWithTrailingSlashIsKept) {
  const std::string data = tempRoot() + "/data/";
  makeTree(data, true, true);
  const std::string root = paths::findAssetRoot(
      paths::assetCandidates("/nowhere", envOf({{"MERVATIL_ASSET_DIR", data}})), "/nowhere");
  EXPECT_EQ(root, data);
  // Joining with "/" doubles the slash, which POSIX path lookup treats as one.
  EXPECT_EQ(root + "/" + "assets/audio/x.ogg", tempRoot() + "/data//assets/audio/x.ogg");
}

}  // namespace
