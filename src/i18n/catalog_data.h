#pragma once
// The built-in text catalogues: 22 languages, each one array of the same 99 entries.
//
// Rules for every catalogue file in catalogs/ (one file per language, named after its code):
// - the same keys as catalogs/en.cpp, in the same order (byte order of the keys);
// - no empty text; every placeholder of the English text ({{count}}, {{prev}}, {{level}},
//   {{time}}, {{path}}) kept, in the order the language needs;
// - texts marked as the same in all languages (app.title, settings.rotation_180 and the
//   about.* credit lines except about.photosBy) copied from English unchanged. The about
//   page's two links fill {{path}} with the installed README's and CREDITS.md's full path;
//   "Reporting problems" is the README's section title, which stays English like the README.
#include <cstddef>

namespace i18n_data {

struct CatalogEntry {
  const char* key;
  const char* text;  // UTF-8
};

struct Catalog {
  const char* code;        // two lower-case letters
  const char* nativeName;  // the language's name in itself
  const char* englishName;
  bool rtl;  // written right to left
  const CatalogEntry* entries;
  size_t count;
};

constexpr size_t kEntryCount = 99;
constexpr size_t kCatalogCount = 22;

extern const CatalogEntry kEntries_de[kEntryCount];
extern const CatalogEntry kEntries_en[kEntryCount];
extern const CatalogEntry kEntries_fr[kEntryCount];
extern const CatalogEntry kEntries_es[kEntryCount];
extern const CatalogEntry kEntries_it[kEntryCount];
extern const CatalogEntry kEntries_pt[kEntryCount];
extern const CatalogEntry kEntries_nl[kEntryCount];
extern const CatalogEntry kEntries_pl[kEntryCount];
extern const CatalogEntry kEntries_cs[kEntryCount];
extern const CatalogEntry kEntries_hu[kEntryCount];
extern const CatalogEntry kEntries_ro[kEntryCount];
extern const CatalogEntry kEntries_sv[kEntryCount];
extern const CatalogEntry kEntries_da[kEntryCount];
extern const CatalogEntry kEntries_fi[kEntryCount];
extern const CatalogEntry kEntries_el[kEntryCount];
extern const CatalogEntry kEntries_tr[kEntryCount];
extern const CatalogEntry kEntries_ru[kEntryCount];
extern const CatalogEntry kEntries_ja[kEntryCount];
extern const CatalogEntry kEntries_zh[kEntryCount];
extern const CatalogEntry kEntries_ko[kEntryCount];
extern const CatalogEntry kEntries_ar[kEntryCount];
extern const CatalogEntry kEntries_he[kEntryCount];

// The 22 languages in table order; index 1 (English) is the fallback.
extern const Catalog kCatalogs[kCatalogCount];

}  // namespace i18n_data
