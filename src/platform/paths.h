#pragma once
// Where things live: the executable's folder, the per-user data folder, the asset root.
// Folders are computed once per run on first use and handed out as const references.
// Nothing here reads or writes file contents, throws or prints.
#include <functional>
#include <string>
#include <vector>

namespace paths {
std::string exeDir();  // folder of the running executable, no trailing slash; "." when unknown
const std::string& dataDir();   // per-user data folder, created on first call (failure unreported)
const std::string& cacheDir();  // per-user cache folder, created on first call
const std::string&
assetDir();  // the asset root, searched on first call; exeDir() when none qualifies
std::string asset(const std::string& rel);  // assetDir() + "/" + rel, joined as text
bool ensureDir(const std::string& dir);     // same as platform::fs::ensureDir
void prepareFontconfig();                   // start-up hook; nothing to prepare

// The pure rules behind the cached folders, with the environment passed in (for tests).
// `env` returns the variable's value, or "" when it is unset.
using EnvFn = std::function<std::string(const char* name)>;
std::string dataDirFrom(const EnvFn& env);
std::string cacheDirFrom(const EnvFn& env);
std::vector<std::string> assetCandidates(const std::string& exe,
                                         const EnvFn& env);  // in search order
std::string findAssetRoot(const std::vector<std::string>& candidates, const std::string& fallback);
std::string exeDirFromLink(const char* link, long length);  // the folder part of a readlink result
}  // namespace paths
