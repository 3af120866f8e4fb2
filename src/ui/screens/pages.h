#pragma once
// The settings, about and licenses screens: their records and pure helpers, shared by the
// screens' source files and their tests. The rest of the program builds these screens only
// through ui::makeSettingsScreen, ui::makeAboutScreen and ui::makeLicensesScreen.
//
// Each screen draws itself and handles its input in update(ctx); everything it reads about the
// outside world comes from ctx (window size, input) and from the store, so a test drives it with
// hand-built frames, without a window. Nothing here fails: a stored value out of range is shown
// as the nearest thing the page knows (a language code nobody knows reads as the system language).
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/keys.h"

namespace ui::pages {

// ---- Settings page -------------------------------------------------------------------------

// The page's column: 900 wide and centred when that leaves more than 20 on each side, else the
// window less 20 on each side.
struct Column {
  double x = 0, w = 0;
};
Column settingsColumn(double windowW);

// Page offsets (from the page top) of the rows whose place other parts of the page need.
constexpr double kColorRowsTop = 460;      // the first of the five colour rows, 80 apart
constexpr double kPreviewTop = 860;        // the preview's section label
constexpr double kResetTop = 1348;         // the reset button
constexpr double kInitialContentH = 2000;  // what the first frame scrolls with

// Hue (degrees), saturation and lightness (0..1) to 0xRRGGBB; a hue of 360 gives the same as 0.
uint32_t hslToRgb(double hue, double saturation, double lightness);
// What the picker yields: saturation 0.65, lightness clamped to 0.05..0.95.
uint32_t pickerColor(double hue, double lightness);

// The five colour slots in page order (0 bgColor ... 4 gridColor).
constexpr int kColorSlots = 5;
store::OptColor& colorSlot(store::Settings& s, int slot);  // slot outside 0..4: bgColor
const char* colorLabelKey(int slot);                       // "settings.bgColor" ...
// The preset table of a slot: its first entry is kDefaultMarker, the others swatch colours.
constexpr uint32_t kDefaultMarker = 0xFFFFFFFFu;
const uint32_t* colorPresets(int slot, size_t* count);

class SettingsScreen : public Screen {
 public:
  void update(Ctx& ctx) override;

  // One colour row with its top at y in the column {x, w}; returns the next row's top (y + 80).
  // While blocked (an overlay is open) the row is drawn but none of its controls reacts.
  double colorRow(Ctx& ctx, double x, double y, double w, bool blocked, int slot,
                  const std::string& label, store::OptColor& color, const uint32_t* presets,
                  size_t count);
  // The colour picker over the whole window; called last in every frame while pickerTarget >= 0.
  void drawPicker(Ctx& ctx, store::Settings& settings);
  // The miniature board of the preview, its section label at page offset t.
  void drawPreview(Ctx& ctx, const store::Settings& settings, double colX, double colW, double t);
  // The language list over the whole window; called while languageListOpen.
  void drawLanguageList(Ctx& ctx, store::Settings& settings);

  double scroll = 0;                        // page offset, driven by ui::applyScroll
  double contentHeight = kInitialContentH;  // measured at the end of the previous frame
  int32_t pickerTarget = -1;                // colour slot in the picker, -1 closed
  double pickerHue = 210;                   // degrees
  double pickerLightness = 0.5;             // the lightness slider's value
  bool languageListOpen = false;
  double languageScroll = 0;
  bool resetConfirmOpen = false;

 private:
  bool overlayOpen() const { return pickerTarget >= 0 || languageListOpen || resetConfirmOpen; }
  void drawPage(Ctx& ctx, store::Settings& settings, double y0);
};

// ---- About page ----------------------------------------------------------------------------

// Size factor of the column: 0.62 below 620 high, else 0.78 below 900 wide, else 1.
double aboutFactor(double w, double h);
// Half the length of a divider: 260, or (w - 80) / 2 where that is shorter.
double aboutDividerHalf(double w);
// The licenses button under the column whose cursor (below the music link) is at cursorY.
Rect aboutLicensesButton(double w, double h, double k, double cursorY);

// ---- Licenses screen -----------------------------------------------------------------------

// One credit of the licences table; every text is fixed and never translated. A version is the
// one the library itself reports at run time (stb_image's: its header's, read by the build).
struct LicenseRow {
  const char* name;
  const char* version;  // empty: no "v" line prefix
  const char* license;
  const char* authors;
  const char* url;
};
constexpr size_t kLicenseRowCount = 22;
const LicenseRow* licenseRows();  // the kLicenseRowCount rows in display order, versions filled in
std::string licenseLine(const LicenseRow& row);  // "v1.2  ·  MIT", or the licence alone
constexpr double kLicenseListTop = 50;           // below the header, where the first row starts
constexpr double kLicenseRowPitch = 92;          // from one row's top to the next one's
constexpr double kLicensesContentH =
    kLicenseListTop + kLicenseRowCount * kLicenseRowPitch + 20;  // 2094: 20 below the last row

class LicensesScreen : public Screen {
 public:
  void update(Ctx& ctx) override;
  double scroll = 0;  // list offset, driven by ui::applyScroll
};

}  // namespace ui::pages
