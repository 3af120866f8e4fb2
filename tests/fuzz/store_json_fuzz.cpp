// The JSON reader on arbitrary bytes: never crashes, however deep or long the input; and what the
// writer makes of the result reads back to the very same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const js::Value v = js::parse(input);
  const std::string text = v.dump();
  const js::Value back = js::parse(text);
  if (back.dump() != text) __builtin_trap();
  // Only a top-level NaN or infinity turns into null on the way; every other kind stays.
  const bool nonFinite = v.type == js::Value::Number && !(v.number - v.number == 0);
  if (back.type != v.type && !nonFinite) __builtin_trap();
  return 0;
}
