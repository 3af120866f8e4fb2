// The three bundled fonts: fontconfig accepts each file and reports the families the UI's
// family list names, the CJK subset carries only its new name (as the OFL asks of a
// modified font), and together they hold a glyph for every character of every catalogue.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asset_dir.h"
#include "i18n/catalog_data.h"

namespace {

using asset_test::assetPath;

constexpr const char* kFontFiles[] = {
    "assets/fonts/DejaVuSans.ttf",
    "assets/fonts/DejaVuSans-Bold.ttf",
    "assets/fonts/QuorvelPuzzleCJK.ttf",
};

// UTF-8 to code points; a malformed sequence yields U+FFFD so the test names it.
std::vector<char32_t> codePoints(const char* text) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    char32_t cp = 0;
    int extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F, extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F, extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07, extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++p;
      continue;
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        cp = 0xFFFD;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
    }
    out.push_back(cp);
  }
  return out;
}

// Characters that are never drawn: line breaks and the invisible format characters (bidi
// marks, joiners, variation selectors) that shaping consumes without a glyph.
bool drawsNothing(char32_t cp) {
  return cp < 0x20 || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF;
}

std::string hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
  return buf;
}

class BundledFonts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&lib_), 0); }
  void TearDown() override { FT_Done_FreeType(lib_); }
  FT_Face open(const char* rel) {
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Face(lib_, assetPath(rel).c_str(), 0, &face), 0) << rel;
    return face;
  }
  FT_Library lib_ = nullptr;
};

TEST_F(BundledFonts, EveryCatalogueCharacterHasAGlyphInOneOfThem) {
  std::vector<FT_Face> faces;
  for (const char* f : kFontFiles) {
    FT_Face face = open(f);
    ASSERT_NE(face, nullptr);
    faces.push_back(face);
  }
  // character -> where it was first seen, so a failure names the text to look at
  std::map<char32_t, std::string> seen;
  auto collect = [&](const char* text, const std::string& where) {
    for (char32_t cp : codePoints(text)) seen.emplace(cp, where);
  };
  for (const i18n_data::Catalog& cat : i18n_data::kCatalogs) {
    collect(cat.nativeName, std::string(cat.code) + " language name");
    collect(cat.englishName, std::string(cat.code) + " English name");
    for (size_t i = 0; i < cat.count; ++i)
      collect(cat.entries[i].text, std::string(cat.code) + " " + cat.entries[i].key);
  }
  ASSERT_GT(seen.size(), 100u);
  int cjk = 0;
  for (const auto& [cp, where] : seen) {
    if (drawsNothing(cp)) continue;
    EXPECT_NE(cp, char32_t(0xFFFD)) << "malformed UTF-8 in " << where;
    bool found = false;
    for (FT_Face face : faces) found = found || FT_Get_Char_Index(face, cp) != 0;
    EXPECT_TRUE(found) << hex(cp) << " (" << where << ") is in none of the bundled fonts";
    if (FT_Get_Char_Index(faces[2], cp) != 0) ++cjk;
  }
  // The native names of Japanese, Chinese and Korean are always among them.
  EXPECT_GE(cjk, 8);
  for (FT_Face face : faces) FT_Done_Face(face);
}

TEST_F(BundledFonts, CjkSubsetCarriesOnlyItsNewName) {
  FT_Face face = open("assets/fonts/QuorvelPuzzleCJK.ttf");
  ASSERT_NE(face, nullptr);
  EXPECT_STREQ(face->family_name, "Quorvel Puzzle CJK");
  EXPECT_STREQ(face->style_name, "Regular");
  const char* ps = FT_Get_Postscript_Name(face);
  ASSERT_NE(ps, nullptr);
  EXPECT_STREQ(ps, "QuorvelPuzzleCJK-Regular");
  // Hangul, kana and Han of the three language names
  for (char32_t cp : {U'日', U'本', U'語', U'中', U'文', U'한', U'국', U'어'}) {
    EXPECT_NE(FT_Get_Char_Index(face, cp), 0u) << hex(cp);
  }
  FT_Done_Face(face);
}

TEST(BundledFontsFontconfig, RegisterUnderTheFamiliesTheUiAsksFor) {
  FcConfig* config = FcConfigCreate();
  ASSERT_NE(config, nullptr);
  for (const char* f : kFontFiles) {
    EXPECT_TRUE(
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(assetPath(f).c_str())))
        << f;
  }
  FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  ASSERT_NE(set, nullptr);
  std::multiset<std::string> families;
  std::set<std::string> dejavuStyles;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
         ++n) {
      families.insert(reinterpret_cast<const char*>(family));
    }
    FcChar8* style = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans" &&
        FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch) {
      dejavuStyles.insert(reinterpret_cast<const char*>(style));
    }
  }
  EXPECT_EQ(set->nfont, 3);
  EXPECT_EQ(families.count("DejaVu Sans"), 2u);
  EXPECT_EQ(families.count("Quorvel Puzzle CJK"), 1u);
  for (const std::string& f : families) EXPECT_EQ(f.find("Noto"), std::string::npos) << f;
  EXPECT_EQ(dejavuStyles, (std::set<std::string>{"Book", "Bold"}));
  FcConfigDestroy(config);
}

}  // namespace
