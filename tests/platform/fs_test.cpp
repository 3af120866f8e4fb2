/*
 * Checks the file helpers against real files below the folder named by MERVATIL_TEST_TMP, which
 * has to be set for the run. The tests share that folder without clearing it, so each one uses its
 * own names, and "missing" must never be created because several tests rely on its absence.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = platform::fs;

namespace {

std::string tmp() { return std::string(std::getenv("MERVATIL_TEST_TMP")); }

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(Fs, EmptyPathIsNeverAnything) {
  EXPECT_FALSE(fs::isDir(""));
  EXPECT_FALSE(fs::isFile(""));
  EXPECT_FALSE(fs::ensureDir(""));
  EXPECT_EQ(fs::fileSize(""), -1);
}

TEST(Fs, EnsureDirCreatesParentsAndRejectsFiles) {
  const std::string deep = tmp() + "/a/b/c";
  EXPECT_TRUE(fs::ensureDir(deep));
  EXPECT_TRUE(fs::isDir(deep));
  EXPECT_TRUE(fs::ensureDir(deep));  // already there
  writeFile(tmp() + "/plain", "x");
  EXPECT_FALSE(fs::ensureDir(tmp() + "/plain"));
  EXPECT_FALSE(fs::isDir(tmp() + "/plain"));
}

TEST(Fs, SizesAndKinds) {
  writeFile(tmp() + "/five", "12345");
  EXPECT_EQ(fs::fileSize(tmp() + "/five"), 5);
  EXPECT_TRUE(fs::isFile(tmp() + "/five"));
  // A folder exists but still reports -1, the same answer as a missing path.
  EXPECT_EQ(fs::fileSize(tmp()), -1);
  EXPECT_EQ(fs::fileSize(tmp() + "/missing"), -1);
  EXPECT_FALSE(fs::isFile(tmp()));
}

TEST(Fs, ListDirIsByteSortedNamesOnly) {
  const std::string d = tmp() + "/list";
  ASSERT_TRUE(fs::ensureDir(d + "/sub"));
  for (const char* n : {"b", "B", ".hidden", "a"}) writeFile(d + "/" + n, "");
  // Byte order gives '.' (0x2E), 'B' (0x42), 'a' (0x61), so a case-blind or locale sort would fail
  // here. The folder "sub" is listed too.
  const std::vector<std::string> expected = {".hidden", "B", "a", "b", "sub"};
  EXPECT_EQ(fs::listDir(d), expected);
  EXPECT_TRUE(fs::listDir(tmp() + "/missing").empty());
}

TEST(Fs, RemoveReplaceAndSync) {
  const std::string a = tmp() + "/a.txt", b = tmp() + "/b.txt";
  writeFile(a, "new");
  writeFile(b, "old");
  EXPECT_TRUE(fs::syncFile(a));
  EXPECT_FALSE(fs::syncFile(tmp() + "/missing"));
  // The target already exists and must be overwritten. The move consumes a, which is why the same
  // call fails further down.
  EXPECT_TRUE(fs::replaceAtomic(a, b));
  EXPECT_FALSE(fs::isFile(a));
  std::ifstream in(b);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");
  EXPECT_FALSE(fs::replaceAtomic(a, b));
  EXPECT_TRUE(fs::remove(b));
  EXPECT_FALSE(fs::remove(b));
}

}  // namespace
