#pragma once
// Language of the user interface and lookup of its texts by key.
// Texts come from the built-in catalogues; a key without a text comes back as the key itself,
// so a missing translation shows up as its key and never as an empty label. Nothing is logged.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace i18n {

struct Language {
  std::string code;        // "de", "en", ...
  std::string nativeName;  // the language's name in itself
  std::string englishName;
  bool rtl = false;  // written right to left
};

void setLanguage(
    const std::string& code);            // "" means the system language; unknown codes give English
std::string tr(const std::string& key);  // the active language's text, or the key itself
// Like tr(key), then each "{{name}}" replaced by its value, pair by pair in the given order.
std::string tr(const std::string& key,
               std::initializer_list<std::pair<const char*, std::string>> values);
const std::vector<Language>& languages();  // the 22 languages in catalogue order
std::string
detectSystemLanguage();  // from LANGUAGE, LC_ALL, LC_MESSAGES, LANG; "en" when none matches
const std::string& currentLanguage();  // code of the active catalogue
bool currentIsRtl();                   // the active catalogue is right to left

// The detection rule with the environment passed in (for tests); `env` returns "" for unset.
std::string detectLanguageFrom(const std::function<std::string(const char* name)>& env);

}  // namespace i18n
