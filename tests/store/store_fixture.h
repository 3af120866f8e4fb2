#pragma once
// A fixture for tests that go through the store's files: each case starts from an empty data
// folder (the one tests/isolate.sh made for it) and a store that has forgotten everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"
#include "platform/save_crypt.h"
#include "store/json.h"
#include "store/storage.h"

class StoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("MERVATIL_TEST_TMP");
    if (!tmp) GTEST_SKIP() << "run through tests/isolate.sh: it gives the case its own data folder";
    dir = paths::dataDir();
    ASSERT_EQ(dir.rfind(tmp, 0), 0u)
        << "the data folder must lie in the test's own folder: " << dir;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      std::filesystem::remove_all(e.path(), ec);
    store::resetForTesting();
  }

  std::string path(const std::string& name) const { return dir + "/" + name; }
  bool exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::symlink_status(path(name), ec).type() !=
           std::filesystem::file_type::not_found;
  }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void putSealed(const std::string& name, const std::string& text) const {
    put(name, platform::saveEncrypt(text));
  }
  // The unsealed text of a file, or "<not sealed>" when it does not open.
  std::string opened(const std::string& name) const {
    std::string plain;
    return platform::saveDecrypt(get(name), &plain) == platform::kOpened ? plain : "<not sealed>";
  }
  // A "restart": the store forgets its record, then loads the files as a new run would.
  static void restart() {
    store::resetForTesting();
    store::init();
  }

  std::string dir;
};
