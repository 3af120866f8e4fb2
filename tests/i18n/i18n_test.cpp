/*
 * Tests how a language code is picked from environment variables, how a text key becomes a text
 * with its placeholders filled, and whether the catalogues agree with each other. Detection runs
 * on an invented environment passed in as a function, while the lookup tests switch the one
 * current language that the whole process shares. No test puts that language back, so in a single
 * run the order counts: the first lookup test needs an untouched state, and the first placeholder
 * test needs the English left by the test before it. The catalogue tests read the data tables
 * directly and do not depend on the current language.
 */
#include "i18n/i18n.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "i18n/catalog_data.h"

namespace {

using Env = std::map<std::string, std::string>;

// Looks names up in the map instead of the real environment. A name not in the map gives an empty
// string, so the detector cannot tell an unset variable from an empty one.
std::string detect(const Env& env) {
  return i18n::detectLanguageFrom([&env](const char* name) {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
  });
}

TEST(Detect, VariablesItemsAndPrefixes) {
  struct Case {
    Env env;
    const char* expected;
  };
  // The order the rows pin down is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. A value without a
  // catalogue only passes the turn on: with LC_ALL empty and LC_MESSAGES "C", LANG still decides
  // and gives "ja".
  const Case cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANGUAGE", "sv:de"}}, "sv"},
      {{{"LANG", "zh_TW"}}, "zh"},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
      {{{"LANG", "sr@latin"}}, "en"},  // no catalogue
      {{{"LANG", "C"}}, "en"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", ""}}, "en"},
      {{}, "en"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "C"}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANGUAGE", ":nl:"}}, "nl"},
      {{{"LANG", "EN_us"}}, "en"},
      // Upper case must not fall through to another catalogue.
      {{{"LANG", "DE_DE.UTF-8"}}, "de"},
      {{{"LANGUAGE", "Sv:de"}}, "sv"},
      {{{"LC_ALL", "FR"}, {"LANG", "it_IT"}}, "fr"},
      {{{"LANGUAGE", "xx:yy"}, {"LC_ALL", "fr_FR"}}, "fr"},  // next variable when items run out
      {{{"LANGUAGE", "es"}, {"LC_ALL", "fr_FR"}}, "es"},     // LANGUAGE comes first
      {{{"LC_MESSAGES", "ko-KR"}, {"LANG", "de"}}, "ko"},
      {{{"LANG", "he_IL.UTF-8@euro"}}, "he"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(detect(c.env), c.expected) << shown;
  }
}

// Must stay ahead of the tests that call setLanguage, or it no longer sees the start state.
TEST(Lookup, EnglishBeforeAnyLanguageIsSet) {
  EXPECT_EQ(i18n::tr("menu.quit"), "Quit");
  EXPECT_EQ(i18n::currentLanguage(), "en");
}

TEST(Lookup, UnknownKeyComesBackAsItself) {
  EXPECT_EQ(i18n::tr("no.such.key"), "no.such.key");
  i18n::setLanguage("de");
  EXPECT_EQ(i18n::tr("no.such.key"), "no.such.key");
}

// French is set first so that an unknown code which merely kept the old language would show up as
// "fr" instead of "en".
TEST(Lookup, LanguageChoiceAndFallback) {
  i18n::setLanguage("fr");
  EXPECT_EQ(i18n::currentLanguage(), "fr");
  i18n::setLanguage("xx");
  EXPECT_EQ(i18n::currentLanguage(), "en");
  EXPECT_EQ(i18n::tr("menu.quit"), "Quit");
  i18n::setLanguage("ar");
  EXPECT_TRUE(i18n::currentIsRtl());
}

// The three variables that outrank LANG are removed, or the settings of the machine running the
// test would win. The second call shows that the environment is read anew each time.
TEST(Lookup, EmptyCodeFollowsTheEnvironment) {
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "it_IT.UTF-8", 1);
  i18n::setLanguage("");
  EXPECT_EQ(i18n::currentLanguage(), "it");
  setenv("LANG", "C", 1);
  i18n::setLanguage("");
  EXPECT_EQ(i18n::currentLanguage(), "en");
}

// Pairs are applied one after the other, each replacing every occurrence of its token in a single
// pass. In the third check "Time: {{time}}" becomes "Time: {{x}}" and then "Time: 1:05"; with the
// pairs swapped, {{x}} would stay.
TEST(Placeholders, FilledInOrderOnceEach) {
  EXPECT_EQ(i18n::tr("levels.lockedMessage", {{"prev", "3"}, {"level", "4"}}),
            "Solve at least one difficulty of level 3 first to unlock level 4.");
  // A value holding its own token is inserted once and not replaced again.
  EXPECT_EQ(i18n::tr("solved.time", {{"time", "{{time}}"}}), "Time: {{time}}");
  // A later pair sees what earlier pairs inserted; unknown pairs change nothing.
  EXPECT_EQ(i18n::tr("solved.time", {{"time", "{{x}}"}, {"x", "1:05"}, {"nope", "?"}}),
            "Time: 1:05");
  // A placeholder without a pair stays as it is.
  EXPECT_EQ(i18n::tr("levels.lockedMessage", {{"prev", "1"}}),
            "Solve at least one difficulty of level 1 first to unlock level {{level}}.");
  // A key that is not a catalogue text still gets its placeholders filled.
  EXPECT_EQ(i18n::tr("{{a}}-{{a}}", {{"a", "z"}}), "z-z");
}

// The digits act as markers: 4 is the locked level, 3 the one before it. The pairs are passed with
// prev first, so the order found comes from the translated text.
TEST(Placeholders, LockedLevelComesFirstWhereTheLanguageWantsIt) {
  for (const char* code : {"tr", "ja", "ko"}) {
    i18n::setLanguage(code);
    const std::string text = i18n::tr("levels.lockedMessage", {{"prev", "3"}, {"level", "4"}});
    const size_t locked = text.find('4'), prev = text.find('3');
    ASSERT_NE(locked, std::string::npos) << code;
    ASSERT_NE(prev, std::string::npos) << code;
    EXPECT_LT(locked, prev) << code << ": " << text;
  }
}

TEST(Languages, TableOrderAndNames) {
  const auto& all = i18n::languages();
  ASSERT_EQ(all.size(), 22u);
  const char* codes[] = {"de", "en", "fr", "es", "it", "pt", "nl", "pl", "cs", "hu", "ro",
                         "sv", "da", "fi", "el", "tr", "ru", "ja", "zh", "ko", "ar", "he"};
  // The size assertion above keeps this loop inside the 22 codes.
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].code, codes[i]);
    EXPECT_EQ(all[i].rtl, all[i].code == "ar" || all[i].code == "he") << all[i].code;
  }
  EXPECT_EQ(all[8].nativeName, "Čeština");
  EXPECT_EQ(all[18].englishName, "Chinese (Simplified)");
}

// Steps from lead byte to lead byte. "Č" is C4 8C: C4 asks for one more byte, 8C passes, and the
// index moves on by two.
bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t extra = c < 0x80                  ? 0
                         : (c >= 0xC2 && c < 0xE0) ? 1
                         : (c >= 0xE0 && c < 0xF0) ? 2
                         : (c >= 0xF0 && c < 0xF5) ? 3
                                                   : 99;
    // Runs before the loop below, which would otherwise read past the end of a text cut off inside
    // a character.
    if (extra == 99 || s.size() - i < extra + 1) return false;
    for (size_t k = 1; k <= extra; ++k) {
      // Continuation bytes have the top bits 10, that is 0x80 to 0xBF.
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    i += extra + 1;
  }
  return true;
}

// A multiset ignores the order, which a translation may change, but still notices a placeholder
// that is missing or doubled.
std::multiset<std::string> placeholders(const std::string& text) {
  std::multiset<std::string> found;
  static const std::regex token("\\{\\{[a-z]+\\}\\}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

TEST(Catalogs, SameKeysInByteOrderNoneEmptyPlaceholdersKept) {
  const i18n_data::Catalog& en = i18n_data::kCatalogs[1];
  ASSERT_STREQ(en.code, "en");
  for (size_t i = 1; i < en.count; ++i) {
    // Strictly less, so a duplicate key fails too. Only English is checked for order; the others
    // follow because their keys are compared with it entry by entry.
    EXPECT_LT(std::string(en.entries[i - 1].key), std::string(en.entries[i].key))
        << "byte order at " << i;
  }
  const std::set<std::string> sameEverywhere = {
      "app.title",   "settings.rotation_180", "about.company", "about.developer",
      "about.email", "about.website",         "about.year",    "about.musicSite"};
  for (const i18n_data::Catalog& c : i18n_data::kCatalogs) {
    // Adding or removing a text means changing this number as well.
    ASSERT_EQ(c.count, 99u) << c.code;
    for (size_t i = 0; i < c.count; ++i) {
      // A null pointer is turned into an empty string first, since building a std::string from
      // null is undefined; the checks below then report it.
      const std::string key = c.entries[i].key ? c.entries[i].key : "";
      const std::string text = c.entries[i].text ? c.entries[i].text : "";
      EXPECT_EQ(key, en.entries[i].key) << c.code << " entry " << i;
      EXPECT_FALSE(text.empty()) << c.code << " " << key;
      EXPECT_TRUE(validUtf8(text)) << c.code << " " << key;
      EXPECT_EQ(placeholders(text), placeholders(en.entries[i].text)) << c.code << " " << key;
      if (sameEverywhere.count(key)) {
        EXPECT_EQ(text, en.entries[i].text) << c.code << " " << key;
      }
    }
  }
}

}  // namespace
