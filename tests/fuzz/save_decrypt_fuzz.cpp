// saveDecrypt on arbitrary bytes: never crashes, never opens what it did not seal, leaves out
// empty on refusal; and whatever the bytes, sealing them and opening the seal gives them back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/save_crypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string out = "stale";
  const int status = platform::saveDecrypt(input, &out);
  if (status != platform::kOpened && !out.empty()) __builtin_trap();
  if (status != platform::saveDecrypt(input, nullptr)) __builtin_trap();
  if (size == 0 && status != platform::kEmpty) __builtin_trap();
  if (size > 0 && size < 45 && status != platform::kDamaged) __builtin_trap();

  const std::string sealed = platform::saveEncrypt(input);
  std::string back;
  if (sealed.size() != size + 45 || platform::saveDecrypt(sealed, &back) != platform::kOpened ||
      back != input)
    __builtin_trap();
  return 0;
}
