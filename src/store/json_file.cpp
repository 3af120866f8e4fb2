// Reading a JSON file whole, and replacing one without ever leaving it half written.
#include <cstdio>
#include <string>

#include "store/json.h"

namespace js {

bool parseFile(const std::string& path, Value* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buf[16384];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  Value v = parse(text);
  if (v.type == Value::Null) return false;
  *out = std::move(v);
  return true;
}

bool writeFileAtomic(const std::string& path, const Value& value) {
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const std::string text = value.dump();
  const bool written =
      std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  // A close that fails (a full disk reported late) means the temporary file is not whole.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return false;
  // rename replaces the old file in one step: there is never a moment without a file at path.
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace js
