// The catalogue table: the 22 languages in the order the settings page lists them.
#include "i18n/catalog_data.h"

namespace i18n_data {

// Ties each language code to its names, its writing direction and its text array, which is pointed
// to and not copied. Rows are found by position as well as by code: i18n.cpp takes index 1 as its
// English fallback, so putting a row ahead of English means changing that constant too. A row
// beyond kCatalogCount does not compile, but one too few leaves a zeroed row with a null code,
// which the code search cannot compare. Codes stay lower case because detection lower-cases its
// candidates.
const Catalog kCatalogs[kCatalogCount] = {
    {"de", "Deutsch", "German", false, kEntries_de, kEntryCount},
    {"en", "English", "English", false, kEntries_en, kEntryCount},
    {"fr", "Français", "French", false, kEntries_fr, kEntryCount},
    {"es", "Español", "Spanish", false, kEntries_es, kEntryCount},
    {"it", "Italiano", "Italian", false, kEntries_it, kEntryCount},
    {"pt", "Português", "Portuguese", false, kEntries_pt, kEntryCount},
    {"nl", "Nederlands", "Dutch", false, kEntries_nl, kEntryCount},
    {"pl", "Polski", "Polish", false, kEntries_pl, kEntryCount},
    {"cs", "Čeština", "Czech", false, kEntries_cs, kEntryCount},
    {"hu", "Magyar", "Hungarian", false, kEntries_hu, kEntryCount},
    {"ro", "Română", "Romanian", false, kEntries_ro, kEntryCount},
    {"sv", "Svenska", "Swedish", false, kEntries_sv, kEntryCount},
    {"da", "Dansk", "Danish", false, kEntries_da, kEntryCount},
    {"fi", "Suomi", "Finnish", false, kEntries_fi, kEntryCount},
    {"el", "Ελληνικά", "Greek", false, kEntries_el, kEntryCount},
    {"tr", "Türkçe", "Turkish", false, kEntries_tr, kEntryCount},
    {"ru", "Русский", "Russian", false, kEntries_ru, kEntryCount},
    {"ja", "日本語", "Japanese", false, kEntries_ja, kEntryCount},
    {"zh", "中文", "Chinese (Simplified)", false, kEntries_zh, kEntryCount},
    {"ko", "한국어", "Korean", false, kEntries_ko, kEntryCount},
    {"ar", "العربية", "Arabic", true, kEntries_ar, kEntryCount},
    {"he", "עברית", "Hebrew", true, kEntries_he, kEntryCount},
};

}  // namespace i18n_data
