#pragma once
// Sealed data files: turns a text into an authenticated, encrypted container and back.
// Container: "QVMT", version byte 1, 24-byte nonce, 16-byte tag, then the ciphertext
// (as long as the text), so n + 45 bytes for n bytes of text. XChaCha20-Poly1305 under a key
// derived from the built-in key material; no associated data.
// Works on bytes in memory only; reads and writes no files; never prints. The status code is
// the only report: a damaged, foreign, hand-edited or cut-off container cannot be told apart.
#include <string>

namespace platform {

constexpr int kOpened = 0;   // well formed and authentic; out holds the text
constexpr int kEmpty = 1;    // data was empty
constexpr int kDamaged = 2;  // too short, wrong magic or version, or authentication failed

std::string saveEncrypt(
    const std::string& plain);  // container of n + 45 bytes, new nonce each call
int saveDecrypt(
    const std::string& data,
    std::string* out);  // kOpened, kEmpty or kDamaged; out (may be null) left empty unless kOpened
bool looksSealed(const std::string& data);  // at least 45 bytes and the magic; version not
                                            // examined, nothing decrypted

}  // namespace platform
