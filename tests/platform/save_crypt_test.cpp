// Sealed data files: the container layout (checked by opening and sealing by hand with the
// AEAD and hash directly), round trips, and every way a container can be damaged.
#include "platform/save_crypt.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::kDamaged;
using platform::kEmpty;
using platform::kOpened;

// The build's key material, handed to the test by the build (same cache setting).
std::vector<uint8_t> material() {
  const std::string hex = MERVATIL_SEAL_MATERIAL_HEX;
  std::vector<uint8_t> out;
  // Two digits make one byte, so "0aff" becomes 0x0A, 0xFF; the i + 1 bound leaves out a lone last
  // digit.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The key as the container format defines it: unkeyed BLAKE2b, 32-byte digest, of the 48 bytes.
std::vector<uint8_t> key() {
  const std::vector<uint8_t> m = material();
  std::vector<uint8_t> k(32);
  // The null key of length 0 selects the unkeyed hash. The output length is itself an input to
  // BLAKE2b, so asking for 32 bytes is not the same as cutting down a longer digest.
  crypto_generichash(k.data(), k.size(), m.data(), m.size(), nullptr, 0);
  return k;
}

const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Builds a container without calling saveEncrypt: magic (4), version (1), nonce (24), tag (16),
// then ciphertext as long as the text. The nonce must hold 24 bytes, because the cipher reads that
// many from the pointer whatever the string's length.
std::string sealByHand(const std::string& plain, const std::string& nonce) {
  std::string c = "QVMT";
  c.push_back('\x01');
  c += nonce;
  std::string mac(16, '\0'), ct(plain.size(), '\0');
  const std::vector<uint8_t> k = key();
  crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
      reinterpret_cast<uint8_t*>(&ct[0]), reinterpret_cast<uint8_t*>(&mac[0]), nullptr, u8(plain),
      plain.size(), nullptr, 0, nullptr, u8(nonce), k.data());
  return c + mac + ct;
}

// The literal is split after \x9F because a hex escape takes in every hex digit that follows, and
// the next letter, e, is one. The text is 55 bytes long, so its container is 100.
const std::string kJson =
    "{\"difficulty\":\"hard\",\"language\":\"de\",\"title\":\"Gr\xC3\xBC\xC3\x9F"
    "e\"}";

TEST(SaveCrypt, ContainerLayoutOpensByHand) {
  ASSERT_GE(sodium_init(), 0);
  const std::string c = platform::saveEncrypt(kJson);
  ASSERT_EQ(c.size(), kJson.size() + 45);
  EXPECT_EQ(c.substr(0, 4), "QVMT");
  EXPECT_EQ(c[4], '\x01');
  // nonce at 5, tag at 29, ciphertext at 45, no associated data.
  std::string plain(kJson.size(), '\0');
  const std::vector<uint8_t> k = key();
  // Returns 0 only when the tag matches, so a wrong offset, key or nonce fails here before the
  // text is compared.
  ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
                reinterpret_cast<uint8_t*>(&plain[0]), nullptr, u8(c) + 45, c.size() - 45,
                u8(c) + 29, nullptr, 0, u8(c) + 5, k.data()),
            0);
  EXPECT_EQ(plain, kJson);
}

TEST(SaveCrypt, ContainerSealedByHandOpens) {
  ASSERT_GE(sodium_init(), 0);
  const std::string nonce = "0123456789abcdefghijklmn";
  std::string out;
  EXPECT_EQ(platform::saveDecrypt(sealByHand(kJson, nonce), &out), kOpened);
  EXPECT_EQ(out, kJson);
}

TEST(SaveCrypt, EmptyTextSealsToTheHeaderAlone) {
  const std::string c = platform::saveEncrypt("");
  // The cipher adds no padding, so empty text gives no ciphertext and 4 + 1 + 24 + 16 = 45 bytes
  // remain.
  ASSERT_EQ(c.size(), 45u);
  std::string out = "stale";
  EXPECT_EQ(platform::saveDecrypt(c, &out), kOpened);
  EXPECT_EQ(out, "");
}

TEST(SaveCrypt, RoundTripsAnyBytes) {
  std::string binary;
  // 31 is odd, so each run of 256 steps yields every byte value once; 70000 bytes also goes past
  // 65536, where a 16-bit length would wrap.
  for (int i = 0; i < 70000; ++i)
    binary.push_back(char(i * 31 % 256));  // NULs and high bytes included
  for (const std::string& text : {std::string("{}"), kJson, binary}) {
    const std::string c = platform::saveEncrypt(text);
    EXPECT_EQ(c.size(), text.size() + 45);
    std::string out;
    EXPECT_EQ(platform::saveDecrypt(c, &out), kOpened);
    EXPECT_EQ(out, text);
    EXPECT_EQ(platform::saveDecrypt(c, nullptr), kOpened);
  }
}

TEST(SaveCrypt, EverySealHasItsOwnNonce) {
  const std::string a = platform::saveEncrypt(kJson);
  const std::string b = platform::saveEncrypt(kJson);
  EXPECT_NE(a.substr(5, 24), b.substr(5, 24));
  EXPECT_NE(a, b);
  std::string out;
  EXPECT_EQ(platform::saveDecrypt(a, &out), kOpened);
  EXPECT_EQ(out, kJson);
  EXPECT_EQ(platform::saveDecrypt(b, &out), kOpened);
  EXPECT_EQ(out, kJson);
}

// Every damaged or foreign input: the status, and out left empty (or untouched when null).
struct Damaged {
  std::string name;
  std::string data;
  int status;
};

// Builds the rows from one valid container of 100 bytes: 200 single-bit flips, 99 truncations,
// then cases made by hand. The row names go into the trace of a failing check.
std::vector<Damaged> damagedCases() {
  const std::string good = platform::saveEncrypt(kJson);
  std::vector<Damaged> rows;
  rows.push_back({"empty", "", kEmpty});
  for (size_t i = 0; i < good.size(); ++i) {
    const char* field = i < 4    ? "magic"
                        : i == 4 ? "version"
                        : i < 29 ? "nonce"
                        : i < 45 ? "tag"
                                 : "ciphertext";
    for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80)}) {
      std::string d = good;
      d[i] = char(uint8_t(d[i]) ^ flip);
      rows.push_back(
          {std::string(field) + "_byte" + std::to_string(i) + "_xor" + std::to_string(flip), d,
           kDamaged});
    }
  }
  // Starts at 1 because length 0 expects kEmpty, not kDamaged. Lengths below 45 cut into the
  // header; from 45 on the header is whole and only ciphertext is missing.
  for (size_t len = 1; len < good.size(); ++len)
    rows.push_back({"cut_to_" + std::to_string(len), good.substr(0, len), kDamaged});
  rows.push_back({"appended_byte", good + '\0', kDamaged});
  rows.push_back({"appended_copy", good + good, kDamaged});
  rows.push_back({"first_byte_dropped", good.substr(1), kDamaged});
  std::string v2 = good;
  v2[4] = '\x02';
  rows.push_back({"version_2", v2, kDamaged});
  // 5 + 39 = 44 bytes, one short of a header; the next row is a full header with no ciphertext,
  // whose tag is wrong.
  rows.push_back({"bytes_44", std::string("QVMT\x01", 5) + std::string(39, 'x'), kDamaged});
  rows.push_back(
      {"bytes_45_wrong_tag", std::string("QVMT\x01", 5) + std::string(40, 'x'), kDamaged});
  rows.push_back({"plain_json",
                  "{\"soundOn\":true,\"musicVolume\":0.35,\"sfxVolume\":0.75,\"language\":\"\"}",
                  kDamaged});
  // Sealed under other key material: same layout, another key.
  std::string other = good;
  {
    std::vector<uint8_t> k(32, 0x42);
    // Overwrites ciphertext and tag in place and keeps the nonce at offset 5, so only the key
    // differs. It fits because the ciphertext is as long as kJson.
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
        reinterpret_cast<uint8_t*>(&other[45]), reinterpret_cast<uint8_t*>(&other[29]), nullptr,
        u8(kJson), kJson.size(), nullptr, 0, nullptr, u8(other) + 5, k.data());
  }
  rows.push_back({"other_key", other, kDamaged});
  // Associated data is not part of the format: a tag made over the header does not open.
  std::string withAd = good;
  {
    const std::vector<uint8_t> k = key();
    // Associated data enters the tag but not the encryption, so with the same key and nonce the
    // ciphertext comes out as in good and only the 16 tag bytes differ.
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
        reinterpret_cast<uint8_t*>(&withAd[45]), reinterpret_cast<uint8_t*>(&withAd[29]), nullptr,
        u8(kJson), kJson.size(), u8(withAd), 5, nullptr, u8(withAd) + 5, k.data());
  }
  rows.push_back({"tag_over_header", withAd, kDamaged});
  return rows;
}

TEST(SaveCrypt, DamagedOrForeignContainersAreRefusedAndOutLeftEmpty) {
  for (const Damaged& d : damagedCases()) {
    SCOPED_TRACE(d.name);
    std::string out = "stale text from an earlier call";
    EXPECT_EQ(platform::saveDecrypt(d.data, &out), d.status);
    EXPECT_EQ(out, "");
    EXPECT_EQ(platform::saveDecrypt(d.data, nullptr), d.status);
  }
}

TEST(SaveCrypt, LooksSealedChecksLengthAndMagicOnly) {
  const std::string magic = "QVMT";
  struct Row {
    std::string data;
    bool sealed;
  };
  // The "QVMU" row has 4 + 41 = 45 bytes and the JSON row more than 45, so both are long enough
  // and the magic alone must rule them out.
  const std::vector<Row> rows = {
      {magic + '\x07' + std::string(40, 'x'), true},   // version byte not examined
      {magic + '\x01' + std::string(39, 'x'), false},  // 44 bytes
      {"QVMU" + std::string(41, 'x'), false},
      {platform::saveEncrypt(""), true},
      {"{\"language\":\"de\",\"soundOn\":true,\"difficulty\":\"easy\"}", false},
      {"", false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(platform::looksSealed(r.data), r.sealed) << r.data.size() << " bytes";
}

}  // namespace
