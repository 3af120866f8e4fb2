/*
 * Turns environment variables and the link to the running executable into per-user folders and an
 * asset root. The path rules take the environment as a function; the cached accessors pass
 * systemEnv and keep the result in a function-local static, so a variable changed after the first
 * call has no effect. For assets, the executable's folder goes into an ordered candidate list, and
 * the first entry holding both required subfolders becomes the prefix that asset() joins.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/fs.h"

namespace paths {
namespace {

constexpr const char* kProgram = "Mervatil";

std::string systemEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A non-empty XDG variable wins and HOME is not consulted: "/d" gives "/d/Mervatil". Otherwise
// HOME "/home/u" with "/.cache/" gives "/home/u/.cache/Mervatil". The suffix must carry both of
// its slashes, as none is added here.
std::string userDir(const EnvFn& env, const char* xdgVar, const char* homeSuffix) {
  const std::string xdg = env(xdgVar);
  if (!xdg.empty()) return xdg + "/" + kProgram;
  std::string home = env("HOME");
  if (home.empty()) home = ".";
  return home + homeSuffix + kProgram;
}

}  // namespace

std::string exeDirFromLink(const char* link, long length) {
  if (length <= 0) return ".";
  const std::string text(link, static_cast<size_t>(length));
  // Without a NUL, find gives npos and the whole text stays. "/opt/bin/app" with length 12 then
  // yields "/opt/bin".
  const std::string upToNul = text.substr(0, text.find('\0'));
  const size_t slash = upToNul.rfind('/');
  if (slash == std::string::npos) return ".";
  return upToNul.substr(0, slash);
}

std::string exeDir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return exeDirFromLink(buf, n < 0 ? 0 : static_cast<long>(n));
}

std::string dataDirFrom(const EnvFn& env) {
  return userDir(env, "XDG_DATA_HOME", "/.local/share/");
}
std::string cacheDirFrom(const EnvFn& env) { return userDir(env, "XDG_CACHE_HOME", "/.cache/"); }

std::vector<std::string> assetCandidates(const std::string& exe, const EnvFn& env) {
  std::vector<std::string> list;
  const std::string share = std::string("/usr/share/") + kProgram;
  // Order is priority: package roots from the environment come before the explicit folder, then
  // installed locations, then the executable's surroundings. Unset variables add no entry.
  if (const std::string snap = env("SNAP"); !snap.empty()) list.push_back(snap + share);
  if (const std::string app = env("APPDIR"); !app.empty()) list.push_back(app + share);
  if (const std::string own = env("MERVATIL_ASSET_DIR"); !own.empty()) list.push_back(own);
  list.push_back(exe + "/../share/" + kProgram);
  list.push_back(share);
  list.push_back(std::string("/app/share/") + kProgram);
  list.push_back(exe);
  list.push_back(exe + "/..");
  list.push_back(".");
  return list;
}

std::string findAssetRoot(const std::vector<std::string>& candidates, const std::string& fallback) {
  for (const std::string& c : candidates) {
    if (platform::fs::isDir(c + "/assets/fonts") && platform::fs::isDir(c + "/assets/levels"))
      return c;
  }
  return fallback;
}

const std::string& dataDir() {
  static const std::string dir = [] {
    std::string d = dataDirFrom(systemEnv);
    platform::fs::ensureDir(d);
    return d;
  }();
  return dir;
}

const std::string& cacheDir() {
  static const std::string dir = [] {
    std::string d = cacheDirFrom(systemEnv);
    platform::fs::ensureDir(d);
    return d;
  }();
  return dir;
}

const std::string& assetDir() {
  static const std::string root = [] {
    const std::string exe = exeDir();
    return findAssetRoot(assetCandidates(exe, systemEnv), exe);
  }();
  return root;
}

std::string asset(const std::string& rel) { return assetDir() + "/" + rel; }

bool ensureDir(const std::string& dir) { return platform::fs::ensureDir(dir); }

void prepareFontconfig() {}

}  // namespace paths
