#include "platform/save_crypt.h"

#include <sodium.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace platform {
namespace {

constexpr char kMagic[4] = {'Q', 'V', 'M', 'T'};
constexpr uint8_t kVersion = 1;
constexpr size_t kNonceLen = 24;
constexpr size_t kMacLen = 16;
constexpr size_t kKeyLen = 32;
constexpr size_t kNonceAt = 5;
constexpr size_t kMacAt = kNonceAt + kNonceLen;  // 29
constexpr size_t kHeaderLen = kMacAt + kMacLen;  // 45

static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == kNonceLen,
              "XChaCha20 nonce is 24 bytes");
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kMacLen, "Poly1305 tag is 16 bytes");
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeyLen, "key is 32 bytes");

// libsodium picks its implementations and opens its random source here; once per run.
void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
}

// The key is never stored: it is the unkeyed 32-byte BLAKE2b digest of the built-in material,
// rebuilt for each call. The material is a build setting (see src/platform/CMakeLists.txt).
void deriveKey(uint8_t key[kKeyLen]) {
  constexpr uint8_t kSeeds[32] = {MERVATIL_SEAL_SEEDS};
  constexpr uint8_t kLabel[16] = {MERVATIL_SEAL_LABEL};
  uint8_t material[sizeof kSeeds + sizeof kLabel];
  for (size_t i = 0; i < sizeof kSeeds; ++i) material[i] = kSeeds[i];
  for (size_t i = 0; i < sizeof kLabel; ++i) material[sizeof kSeeds + i] = kLabel[i];
  crypto_generichash(key, kKeyLen, material, sizeof material, nullptr, 0);
  sodium_memzero(material, sizeof material);
}

// Six 32-bit draws from the system's random device, little-endian, with the steady clock
// mixed into the first 8 bytes. The random device may throw (no source available); then
// libsodium's generator fills the nonce instead.
void makeNonce(uint8_t nonce[kNonceLen]) {
  bool drawn = false;
  try {
    std::random_device rd("default");
    for (size_t i = 0; i < kNonceLen / 4; ++i) {
      const uint32_t v = static_cast<uint32_t>(rd());
      for (size_t b = 0; b < 4; ++b) nonce[i * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    drawn = true;
  } catch (...) {
    drawn = false;
  }
  if (!drawn) randombytes_buf(nonce, kNonceLen);
  const uint64_t ticks =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
  for (size_t b = 0; b < 8; ++b) nonce[b] ^= static_cast<uint8_t>(ticks >> (8 * b));
}

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

std::string saveEncrypt(const std::string& plain) {
  ensureSodium();
  uint8_t key[kKeyLen];
  uint8_t nonce[kNonceLen];
  deriveKey(key);
  makeNonce(nonce);

  const size_t n = plain.size();
  std::string out(kHeaderLen + n, '\0');
  uint8_t* base = reinterpret_cast<uint8_t*>(&out[0]);
  for (size_t i = 0; i < sizeof kMagic; ++i) base[i] = static_cast<uint8_t>(kMagic[i]);
  base[4] = kVersion;
  for (size_t i = 0; i < kNonceLen; ++i) base[kNonceAt + i] = nonce[i];
  // No associated data: the header fields are covered because a changed nonce changes the key
  // stream and tag, and magic and version are checked before opening.
  crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
      base + kHeaderLen, base + kMacAt, nullptr, bytes(plain), n, nullptr, 0, nullptr, nonce, key);
  sodium_memzero(key, sizeof key);
  return out;
}

int saveDecrypt(const std::string& data, std::string* out) {
  if (out) out->clear();
  if (data.empty()) return kEmpty;
  if (data.size() < kHeaderLen) return kDamaged;
  for (size_t i = 0; i < sizeof kMagic; ++i) {
    if (data[i] != kMagic[i]) return kDamaged;
  }
  if (static_cast<uint8_t>(data[4]) != kVersion) return kDamaged;

  ensureSodium();
  uint8_t key[kKeyLen];
  deriveKey(key);
  const size_t n = data.size() - kHeaderLen;
  const uint8_t* base = bytes(data);
  std::vector<uint8_t> plain(n > 0 ? n : 1);  // never a null buffer, even for an empty text
  const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
      plain.data(), nullptr, base + kHeaderLen, n, base + kMacAt, nullptr, 0, base + kNonceAt, key);
  sodium_memzero(key, sizeof key);
  if (rc != 0) {
    sodium_memzero(plain.data(), plain.size());
    return kDamaged;
  }
  if (out) out->assign(reinterpret_cast<const char*>(plain.data()), n);
  sodium_memzero(plain.data(), plain.size());
  return kOpened;
}

bool looksSealed(const std::string& data) {
  if (data.size() < kHeaderLen) return false;
  for (size_t i = 0; i < sizeof kMagic; ++i) {
    if (data[i] != kMagic[i]) return false;
  }
  return true;
}

}  // namespace platform
