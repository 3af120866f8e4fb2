// Every translated text that a screen shows in a place of limited width fits there, in every
// language, at the smallest window (800 x 560), at the narrowest window with the about page's
// middle text size (800 x 620) and at 1280 x 800.
//
// A text drawn with a width limit may shrink down to 0.6 of its size and no further, so it fits
// when 0.6 x its natural width is within the limit. A text drawn without a limit is never shrunk
// and must fit the room it has as it is. The widths below are worked out from the layout rules
// of each widget and screen, independently of the code that draws them; only the measuring goes
// through the game's own text function.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "i18n/catalog_data.h"
#include "i18n/i18n.h"
#include "platform/install_paths.h"
#include "ui/draw.h"

namespace {

constexpr const char* kFamily = "DejaVu Sans, Quorvel Puzzle CJK";
constexpr double kMinScale = 0.6;

// The fonts come from the source tree; the asset root is fixed before its first lookup.
class FontsEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    unsetenv("SNAP");
    unsetenv("APPDIR");
    setenv("MERVATIL_ASSET_DIR", MERVATIL_SOURCE_DIR, 1);
    ASSERT_TRUE(ui::registerBundledFonts()) << "the bundled fonts are needed to measure the texts";
  }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new FontsEnv);

// A scratch surface at scale 1: one logical pixel is one pixel.
struct Measurer {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(surface);
  ~Measurer() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // The natural width of the text: no width limit, so nothing shrinks.
  double width(const std::string& text, double size, bool bold) {
    ui::TextStyle s{};
    s.family = kFamily;
    s.size = size;
    s.bold = bold;
    s.alpha = 1;
    s.align = 1;
    s.maxWidth = 0;
    s.minScale = kMinScale;
    double w = 0, h = 0;
    ui::measureText(cr, text, s, &w, &h);
    return w;
  }
};

// ---- Window geometry ----------------------------------------------------------------------

struct Window {
  double w, h;
  const char* name;
};
const Window kWindows[] = {{800, 560, "800x560"}, {800, 620, "800x620"}, {1280, 800, "1280x800"}};

bool compact(const Window& win) { return win.w < 900 || win.h < 620; }

// Back button: a 130-wide rectangle at the margin; the label is drawn from its left edge.
constexpr double kBackW = 130;
double backMargin(const Window& win) { return compact(win) ? 12 : 16; }
// The header title is centred on the window and must stay 12 px clear of the back button on
// the left, hence by symmetry on the right as well.
double headerTitleSize(const Window& win) { return compact(win) ? 18 : 20; }
double headerTitleRoom(const Window& win) { return win.w - 2 * (backMargin(win) + kBackW + 12); }

// Menu button column.
double menuButtonW(const Window& win) { return std::min(win.w / 2, 320.0); }
double menuButtonH(const Window& win) { return compact(win) ? 44 : 52; }
double menuLabelSize(double buttonH) { return std::min(0.42 * buttonH, 18.0); }
double menuLabelRoom(double buttonW) { return buttonW - 24; }

// Plain buttons shrink their label to the button width less 16.
double plainLabelRoom(double buttonW) { return buttonW - 16; }

// Confirmation dialog panel and its two buttons.
double dialogW(const Window& win) { return std::min(win.w - 64, 360.0); }
double dialogTextRoom(const Window& win) { return dialogW(win) - 48; }
double dialogButtonW(const Window& win) { return (dialogW(win) - 60) / 2; }

// Settings page column: 900 wide in the middle of a wide window, else 20 from each side.
double settingsColW(const Window& win) {
  const double m = (win.w - 900) / 2;
  return m > 20 ? win.w - 2 * m : win.w - 40;
}
// The colour picker and the language list are cards of the same width.
double overlayCardW(const Window& win) { return std::min(win.w - 64, 420.0); }

// Card grid of the level list: 1 to 4 columns by window width, margin 20, gap 14.
double cardW(const Window& win) {
  const int cols = win.w >= 1500 ? 4 : win.w >= 1100 ? 3 : win.w >= 760 ? 2 : 1;
  return (win.w - 40 - (cols - 1) * 14) / cols;
}

// About page: text sizes scale with the window.
double aboutFactor(const Window& win) {
  if (win.h < 620) return 0.62;
  if (win.w < 900) return 0.78;
  return 1.0;
}

// A centred line across the whole window keeps 24 px from each edge.
double fullLineRoom(const Window& win) { return win.w - 48; }

// ---- The rows ----------------------------------------------------------------------------

struct Row {
  std::string widget;  // where the text is shown, for the messages
  std::string key;
  double size;
  bool bold;     // the widest look: a selectable plain button is bold when selected
  double room;   // the width limit, or the room on screen when the text is never shrunk
  bool shrinks;  // drawn with a width limit (down to 0.6), else at its full size
  std::string prefix, suffix;  // fixed text drawn around the translation
};

const char* const kDifficultyKeys[6] = {"difficulty.easy",   "difficulty.medium",
                                        "difficulty.hard",   "difficulty.expert",
                                        "difficulty.master", "difficulty.grandmaster"};
const char* const kDifficultyGrids[6] = {"5\u00D76", "6\u00D77",  "7\u00D78",
                                         "8\u00D79", "9\u00D710", "10\u00D711"};

std::vector<Row> rowsFor(const Window& win) {
  std::vector<Row> rows;
  auto add = [&](const std::string& widget, const std::string& key, double size, bool bold,
                 double room, bool shrinks, const std::string& prefix = "",
                 const std::string& suffix = "") {
    rows.push_back(Row{widget, key, size, bold, room, shrinks, prefix, suffix});
  };
  constexpr bool kShrinks = true, kFixed = false;
  constexpr bool kBold = true, kRegular = false;

  // Header of every sub-screen and of the playing screen.
  add("back button", "common.back", 16, kRegular, kBackW, kFixed, "\u2039 ");
  for (const char* key :
       {"levels.title", "gallery.title", "settings.title", "about.title", "licenses.title"})
    add("header title", key, headerTitleSize(win), kBold, headerTitleRoom(win), kFixed);

  // Splash and menu.
  add("splash and menu tagline", "app.tagline", compact(win) ? 14 : 16, kRegular, fullLineRoom(win),
      kShrinks);
  const double mbw = menuButtonW(win), mbh = menuButtonH(win);
  for (const char* key : {"menu.continue", "menu.levelSelect", "menu.newPuzzle", "menu.gallery",
                          "menu.settings", "menu.about", "menu.quit"})
    add("menu button", key, menuLabelSize(mbh), kBold, menuLabelRoom(mbw), kShrinks);

  // Confirmation dialogs: the level lock, reshuffle, restart and the reset of all progress.
  for (const char* key : {"levels.lockedTitle", "playing.confirmShuffleTitle",
                          "playing.confirmRestartTitle", "settings.resetProgress"})
    add("dialog title", key, 20, kBold, dialogTextRoom(win), kShrinks);
  for (const char* key : {"levels.lockedMessage", "playing.confirmShuffleMessage",
                          "playing.confirmRestartMessage", "settings.resetProgressMessage"})
    add("dialog message", key, 15, kRegular, dialogTextRoom(win), kShrinks);
  add("dialog confirm button", "common.ok", 15, kBold, plainLabelRoom(dialogButtonW(win)),
      kShrinks);
  add("dialog cancel button", "common.cancel", 15, kBold, plainLabelRoom(dialogButtonW(win)),
      kShrinks);

  // Level list: the caption of a locked card, inside the card's 8 px inset.
  add("locked level card caption", "levels.locked", 13, kBold, cardW(win) - 16, kFixed);

  // Playing screen: the rotate hint pill (text plus 20 on each side) inside the window with
  // 20 px to spare on each side.
  add("rotate hint pill", "playing.rotateHintMouse", 14, kBold, win.w - 80, kFixed);

  // Solved screen: the Continue button below the picture.
  add("solved continue button", "common.continue", menuLabelSize(52), kBold,
      menuLabelRoom(std::min(240.0, win.w - 64)), kShrinks, "", " \u203A");

  // Gallery without solves.
  add("gallery empty text", "gallery.empty", 16, kRegular, fullLineRoom(win), kFixed);

  // Settings page.
  const double colW = settingsColW(win);
  for (const char* key :
       {"settings.difficulty", "settings.boardLayout", "settings.boardZoom", "settings.rotation",
        "settings.preview", "settings.music", "settings.sfx", "settings.language"})
    add("settings section label", key, 13, kBold, colW, kShrinks);
  for (int i = 0; i < 6; ++i)
    add("settings difficulty button", kDifficultyKeys[i], 15, kBold,
        plainLabelRoom((colW - 40) / 6), kShrinks, "", std::string("\n") + kDifficultyGrids[i]);
  for (const char* key : {"settings.boardLayout_scatter", "settings.boardLayout_tray",
                          "settings.boardLayout_scrollTray", "settings.boardZoom_off",
                          "settings.boardZoom_autoOnPickup", "settings.boardZoom_wheel",
                          "settings.rotation_off", "settings.rotation_180", "settings.rotation_90"})
    add("settings segmented control", key, 15, kBold, plainLabelRoom((colW - 16) / 3), kShrinks);
  for (const char* key :
       {"settings.showSecondRow", "settings.hideConnectedBorder", "settings.sound"})
    add("settings switch row", key, 15, kRegular, colW - 110, kShrinks);
  // A colour row's label runs in the same line as its Custom button at the column's right end.
  for (const char* key : {"settings.bgColor", "settings.boardColor", "settings.trayBgColor",
                          "settings.trayBorderColor", "settings.gridColor"})
    add("settings colour row label", key, 13, kBold, colW - 130, kFixed);
  add("settings colour Custom button", "settings.colorCustom", 15, kRegular, plainLabelRoom(130),
      kShrinks);
  add("settings colour Default button", "settings.colorDefault", 15, kBold, plainLabelRoom(90),
      kShrinks);
  add("settings language button", "settings.languageSystem", 15, kRegular,
      plainLabelRoom(std::min(colW, 360.0)), kShrinks, "", "   \u25BE");
  add("settings reset button", "settings.resetProgress", 15, kBold,
      plainLabelRoom(std::min(colW, 320.0)), kShrinks);
  // Language list: its title over the list area, the first row the system language.
  const double listW = overlayCardW(win) - 24;
  add("language list title", "settings.language", 18, kBold, listW, kFixed);
  add("language list row", "settings.languageSystem", 15, kBold, plainLabelRoom(listW), kShrinks);
  // Colour picker: the brightness label inside the card's padding, its two buttons.
  const double pickerW = overlayCardW(win);
  add("colour picker label", "settings.brightness", 13, kBold, pickerW - 48, kFixed);
  add("colour picker cancel button", "common.cancel", 15, kRegular,
      plainLabelRoom((pickerW - 64) / 2), kShrinks);
  add("colour picker OK button", "common.ok", 15, kBold, plainLabelRoom((pickerW - 64) / 2),
      kShrinks);

  // About page: one centred column of unlimited lines, and the button to the licences.
  const double k = aboutFactor(win);
  add("about line", "about.developedBy", 13 * k, kRegular, fullLineRoom(win), kFixed);
  add("about line", "about.developer", 22 * k, kBold, fullLineRoom(win), kFixed);
  add("about line", "about.company", 17 * k, kBold, fullLineRoom(win), kFixed);
  add("about line", "about.year", 14 * k, kRegular, fullLineRoom(win), kFixed);
  add("about link", "about.email", 17 * k, kRegular, fullLineRoom(win), kFixed);
  add("about link", "about.website", 17 * k, kRegular, fullLineRoom(win), kFixed);
  add("about line", "about.creditsTitle", 13 * k, kRegular, fullLineRoom(win), kFixed);
  add("about line", "about.photosBy", 15 * k, kRegular, fullLineRoom(win), kFixed);
  add("about line", "about.musicBy", 15 * k, kRegular, fullLineRoom(win), kFixed);
  add("about link", "about.musicSite", 15 * k, kRegular, fullLineRoom(win), kFixed);
  add("about licences button", "licenses.title", 15, kRegular,
      plainLabelRoom(std::min(win.w - 64, 280.0)), kShrinks);

  // Licences page intro.
  add("licences intro", "licenses.intro", 13, kRegular, fullLineRoom(win), kShrinks);
  return rows;
}

// Keys that no screen asks for: they stay in the catalogues as data.
const char* const kNotLookedUp[] = {
    "about.openSource",
    "app.title",
    "difficulty.pieces",
    "difficulty.start",
    "difficulty.title",
    "levels.inProgress",
    "levels.new",
    "levels.solved",
    "menu.customPhoto",
    "photoPick.builtin",
    "photoPick.fromCamera",
    "photoPick.fromGallery",
    "photoPick.title",
    "playing.letterRestart",
    "playing.letterShuffle",
    "playing.letterUndo",
    "playing.pause",
    "playing.pieceRotateHint",
    "playing.rotateHint",
    "settings.boardZoom_pinch",
    "settings.off",
    "settings.on",
    "solved.backToMenu",
    "solved.time",
    "solved.title",
};

// The text as the screen shows it. The lock message names the previous and the locked level;
// the last levels have two-digit numbers, the widest there are. The about page's links name the
// installed documents by full path; the README's is the longer. Other texts have no placeholders.
std::string shownText(const Row& row) {
  return row.prefix +
         i18n::tr(row.key, {{"prev", "39"}, {"level", "40"}, {"path", platform::kReadmePath}}) +
         row.suffix;
}

std::string px(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f px", v);
  return buf;
}

struct Fit {
  std::string language, key, widget, window;
  double size, natural, room;
  double scale() const { return room / natural; }  // below 1: drawn that much smaller
};

TEST(CatalogFit, TheTableCoversEveryKeyAScreenLooksUp) {
  std::set<std::string> covered;
  for (const Row& r : rowsFor(kWindows[0])) covered.insert(r.key);
  std::set<std::string> ignored(std::begin(kNotLookedUp), std::end(kNotLookedUp));
  EXPECT_EQ(ignored.size(), 25u);
  for (size_t i = 0; i < i18n_data::kEntryCount; ++i) {
    const std::string key = i18n_data::kEntries_en[i].key;
    const bool rowed = covered.count(key) > 0, skipped = ignored.count(key) > 0;
    EXPECT_TRUE(rowed != skipped) << key
                                  << (rowed ? " has a row but is listed as not looked up"
                                            : " has no row");
    covered.erase(key);
  }
  for (const std::string& key : covered)
    ADD_FAILURE() << "a row names " << key << ", which the catalogue does not have";
}

TEST(CatalogFit, EveryTranslatedLabelFitsItsWidget) {
  Measurer m;
  std::vector<Fit> fits;
  for (const i18n::Language& lang : i18n::languages()) {
    i18n::setLanguage(lang.code);
    ASSERT_EQ(i18n::currentLanguage(), lang.code);
    for (const Window& win : kWindows) {
      for (const Row& row : rowsFor(win)) {
        const std::string text = shownText(row);
        ASSERT_NE(text, row.prefix + row.key + row.suffix)
            << lang.code << " has no text for " << row.key;
        const double natural = m.width(text, row.size, row.bold);
        ASSERT_GT(natural, 0) << lang.code << " " << row.key;
        const std::string where = lang.code + " " + row.key + " (" + row.widget + ", " + win.name +
                                  "): \"" + text + "\" is " + px(natural) + " wide at " +
                                  px(row.size) + (row.bold ? " bold" : "");
        if (row.shrinks) {
          EXPECT_LE(natural * kMinScale, row.room)
              << where << "; even at 0.6 it needs " << px(natural * kMinScale) << " of "
              << px(row.room);
        } else {
          EXPECT_LE(natural, row.room) << where << ", drawn without shrinking in " << px(row.room);
        }
        fits.push_back(Fit{lang.code, row.key, row.widget, win.name, row.size, natural, row.room});
      }
    }
  }
  i18n::setLanguage("en");

  // Where text is drawn smallest: the tightest fit of each text in each widget, tightest first;
  // of equally tight windows the smallest is named.
  std::stable_sort(fits.begin(), fits.end(),
                   [](const Fit& a, const Fit& b) { return a.scale() < b.scale(); });
  std::set<std::string> listed;
  std::printf(
      "Tightest fits (room / natural width; below 1 the text is drawn that much smaller):\n");
  for (const Fit& f : fits) {
    if (listed.size() == 10) break;
    if (!listed.insert(f.language + " " + f.key + " " + f.widget).second) continue;
    std::printf("  %.3f  %s %-31s %-30s %-8s %5.1f px wide in %5.1f, drawn at %4.1f px\n",
                f.scale(), f.language.c_str(), f.key.c_str(), f.widget.c_str(), f.window.c_str(),
                f.natural, f.room, f.size * std::min(1.0, std::max(f.scale(), kMinScale)));
  }
}

// Texts that are the same in every language: the language names in the list and on the settings
// button, and the grid sizes on the difficulty chips of a level card.
TEST(CatalogFit, LanguageNamesAndChipLabelsFitTheirWidgets) {
  Measurer m;
  for (const Window& win : kWindows) {
    const double listRoom = plainLabelRoom(overlayCardW(win) - 24);
    const double buttonRoom = plainLabelRoom(std::min(settingsColW(win), 360.0));
    for (const i18n::Language& lang : i18n::languages()) {
      EXPECT_LE(m.width(lang.nativeName, 15, true) * kMinScale, listRoom)
          << lang.nativeName << " " << win.name;
      EXPECT_LE(m.width(lang.nativeName + "   \u25BE", 15, false) * kMinScale, buttonRoom)
          << lang.nativeName << " " << win.name;
    }
    // Six chips in two rows of three under the thumbnail, 6 apart, 8 from the card's sides; the
    // label shrinks to the chip less 10. A solved chip's label sits 6 left of the centre to make
    // room for its check mark at 12 from the right edge: it must end before the mark begins.
    const double chipW = (cardW(win) - 28) / 3;
    const double check = m.width("\u2713", 13, true);
    for (const char* grid : kDifficultyGrids) {
      const double w = m.width(grid, 13, true);
      EXPECT_LE(w * kMinScale, chipW - 10) << grid << " " << win.name;
      EXPECT_LE(chipW / 2 - 6 + w / 2, chipW - 12 - check / 2)
          << grid << " beside the check mark, " << win.name;
    }
  }
}

}  // namespace
