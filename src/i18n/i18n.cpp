/*
 * Keeps the active catalogue's index and a key-to-text map built from it in one shared state.
 * setLanguage picks the index, from the environment when the code is empty, and rebuilds the map;
 * tr then only searches that map. No lock guards the state, so switching language and reading
 * texts belong on one thread.
 */
#include "i18n/i18n.h"

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <map>

#include "i18n/catalog_data.h"

namespace i18n {
namespace {

constexpr int kEnglish = 1;  // index of the fallback catalogue

struct State {
  int current = kEnglish;
  std::map<std::string, const char*> lookup;  // texts point into the constant catalogue data
};

State& state() {
  static State s;
  return s;
}

void rebuildLookup(State& s) {
  s.lookup.clear();
  assert(s.current >= 0 && static_cast<size_t>(s.current) < i18n_data::kCatalogCount);
  const i18n_data::Catalog& c = i18n_data::kCatalogs[s.current];
  for (size_t i = 0; i < c.count; ++i) {
    // Every catalogue array is full: an entry left out of one would be null here.
    assert(c.entries[i].key && c.entries[i].text);
    s.lookup[c.entries[i].key] = c.entries[i].text;
  }
}

int catalogIndex(const std::string& code) {
  for (size_t i = 0; i < i18n_data::kCatalogCount; ++i) {
    if (code == i18n_data::kCatalogs[i].code) return static_cast<int>(i);
  }
  return -1;
}

// The language part of one locale item: up to the first '-', '.', '@' or '_', lower-cased.
std::string languagePrefix(const std::string& item) {
  std::string prefix;
  for (char ch : item) {
    if (ch == '-' || ch == '.' || ch == '@' || ch == '_') break;
    prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return prefix;
}

}  // namespace

std::string detectLanguageFrom(const std::function<std::string(const char* name)>& env) {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = env(var);
    size_t start = 0;
    // For "xx:de_AT.UTF-8" (14 characters) the first item ends at 2 and matches nothing; the next
    // runs from 3 to 14 and gives "de". Had it failed too, start would become 15 and end the loop.
    while (start <= value.size()) {
      size_t end = value.find(':', start);
      if (end == std::string::npos) end = value.size();
      const std::string prefix = languagePrefix(value.substr(start, end - start));
      // An unmatched item only moves the search on: LC_ALL=C with LANG=de_DE still gives "de".
      if (!prefix.empty() && catalogIndex(prefix) >= 0) return prefix;
      start = end + 1;
    }
  }
  return "en";
}

std::string detectSystemLanguage() {
  return detectLanguageFrom([](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
  });
}

void setLanguage(const std::string& code) {
  State& s = state();
  const int index = catalogIndex(code.empty() ? detectSystemLanguage() : code);
  s.current = index >= 0 ? index : kEnglish;
  rebuildLookup(s);
}

std::string tr(const std::string& key) {
  State& s = state();
  // Before the first setLanguage the map is empty and the index is English, so English is loaded
  // on demand.
  if (s.lookup.empty()) rebuildLookup(s);
  const auto it = s.lookup.find(key);
  return it == s.lookup.end() ? key : std::string(it->second);
}

std::string tr(const std::string& key,
               std::initializer_list<std::pair<const char*, std::string>> values) {
  std::string s = tr(key);
  // A value already inserted is still searched for the tokens of later pairs, so the order of
  // pairs can matter.
  for (const auto& [name, value] : values) {
    const std::string token = std::string("{{") + name + "}}";
    size_t pos = 0;
    while ((pos = s.find(token, pos)) != std::string::npos) {
      s.replace(pos, token.size(), value);
      pos += value.size();  // never search the inserted value for its own token
    }
  }
  return s;
}

const std::vector<Language>& languages() {
  static const std::vector<Language> kAll = [] {
    std::vector<Language> all;
    for (const i18n_data::Catalog& c : i18n_data::kCatalogs)
      all.push_back({c.code, c.nativeName, c.englishName, c.rtl});
    return all;
  }();
  return kAll;
}

const std::string& currentLanguage() {
  // One string shared by all callers: the next call overwrites it, so copy it to remember a code
  // across a language switch.
  static std::string code;
  code = i18n_data::kCatalogs[state().current].code;
  return code;
}

bool currentIsRtl() { return i18n_data::kCatalogs[state().current].rtl; }

}  // namespace i18n
