// The settings page: one scrolling column of controls that edit the settings record in place,
// the language list and the reset of all progress. The colour rows, their preview and the
// picker live in settings_colors.cpp.
//
// The page keeps no copy of any setting: every control reads the record each frame and writes
// it in the frame of the change. The settings file is written only when the page is left and
// when a language is chosen; everything else waits for those moments (or the exit).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/difficulty.h"
#include "i18n/i18n.h"
#include "platform/audio.h"
#include "store/storage.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/palette.h"
#include "ui/screens/pages.h"
#include "ui/widgets.h"

namespace ui {
namespace pages {

namespace {

constexpr double kLanguagePitch = 40;
constexpr double kLanguageRowH = 36;

void sectionLabel(Ctx& ctx, const Column& col, double top, const std::string& key) {
  drawText(ctx.cr, col.x, top, i18n::tr(key), textStyle(13, true, kMuted, Align::Left, col.w));
}

// A row of three option buttons under its label; `current` is the selected option.
int optionRow(Ctx& ctx, const Column& col, double top, const char* labelKey,
              const char* const keys[3], int current) {
  sectionLabel(ctx, col, top, labelKey);
  const double ow = (col.w - 16) / 3;
  int chosen = current;
  for (int i = 0; i < 3; ++i) {
    const Rect r{col.x + i * (ow + 8), top + 24, ow, 44};
    if (plainButton(ctx, r, i18n::tr(keys[i]), current == i)) chosen = i;
  }
  return chosen;
}

// A volume slider with its value label at the right end of the column; the new value, or the
// old one when the slider did not move.
double volumeRow(Ctx& ctx, const Column& col, double top, double value) {
  const double v = slider(ctx, Rect{col.x, top, col.w - 70, 24}, value);
  drawText(ctx.cr, col.x + col.w, top, percentLabel(v), textStyle(14, true, kAccent, Align::Right));
  return v;
}

std::string languageLabel(const std::string& code) {
  for (const i18n::Language& l : i18n::languages()) {
    if (l.code == code) return l.nativeName;
  }
  return i18n::tr("settings.languageSystem");
}

}  // namespace

Column settingsColumn(double windowW) {
  const double m = (windowW - 900) / 2;
  if (m > 20) return Column{m, windowW - 2 * m};
  return Column{20, windowW - 40};
}

void SettingsScreen::update(Ctx& ctx) {
  ctx.allowRest();  // nothing here moves but with input and a fling (applyScroll asks)
  store::Settings& settings = store::settings();
  const bool overlay = overlayOpen();

  bool back = false;
  double y0 = 0;
  {
    InertScope inert(ctx, overlay);
    y0 = screenHeader(ctx, i18n::tr("settings.title"), &back);
  }
  if (!overlay && (back || ctx.in.hasKey(kKeyEscape))) {
    store::saveSettings();
    Game::instance().pop();
    return;
  }

  const Rect view{0, y0, ctx.w, ctx.h - y0};
  if (!overlay) applyScroll(ctx, view, contentHeight, &scroll);
  {
    InertScope inert(ctx, overlay);
    beginScrollView(ctx, view);
    drawPage(ctx, settings, y0);
    endScrollView(ctx);
  }
  scrollbar(ctx, view, contentHeight, scroll);

  // Only one overlay can be open: each is opened by a control of the page.
  if (pickerTarget >= 0) drawPicker(ctx, settings);
  if (languageListOpen) drawLanguageList(ctx, settings);
  if (resetConfirmOpen) {
    const int r = confirmDialog(ctx, i18n::tr("settings.resetProgress"),
                                i18n::tr("settings.resetProgressMessage"), i18n::tr("common.ok"),
                                i18n::tr("common.cancel"));
    if (r == 1) {
      store::clearSolves();
      store::clearPuzzle();
    }
    if (r != 0) resetConfirmOpen = false;
  }
}

void SettingsScreen::drawPage(Ctx& ctx, store::Settings& settings, double y0) {
  const Column col = settingsColumn(ctx.w);
  const double top = y0 + 16 - scroll;
  const bool blocked = overlayOpen();

  // Default difficulty: six buttons of two lines, the label and the grid size.
  sectionLabel(ctx, col, top, "settings.difficulty");
  const double bw = (col.w - 40) / 6;
  int i = 0;
  for (const core::DifficultyDef& d : core::difficulties()) {
    const Rect r{col.x + i * (bw + 8), top + 24, bw, 40};
    // The grid size is isolated left to right, so under an Arabic or Hebrew name it still
    // reads 5×6 and not 6×5.
    const std::string label =
        i18n::tr(d.labelKey) + "\n\u2066" + gridLabel(d.rows, d.cols) + "\u2069";
    if (plainButton(ctx, r, label, settings.difficulty == d.id)) settings.difficulty = d.id;
    ++i;
  }

  static const char* const kLayoutKeys[3] = {"settings.boardLayout_scatter",
                                             "settings.boardLayout_tray",
                                             "settings.boardLayout_scrollTray"};
  static const char* const kZoomKeys[3] = {
      "settings.boardZoom_off", "settings.boardZoom_autoOnPickup", "settings.boardZoom_wheel"};
  static const char* const kRotationKeys[3] = {"settings.rotation_off", "settings.rotation_180",
                                               "settings.rotation_90"};
  settings.boardLayout = static_cast<store::BoardLayout>(
      optionRow(ctx, col, top + 86, "settings.boardLayout", kLayoutKeys,
                static_cast<int>(settings.boardLayout)));
  settings.boardZoomMode = static_cast<store::BoardZoomMode>(
      optionRow(ctx, col, top + 176, "settings.boardZoom", kZoomKeys,
                static_cast<int>(settings.boardZoomMode)));
  settings.rotationMode = static_cast<store::RotationMode>(
      optionRow(ctx, col, top + 266, "settings.rotation", kRotationKeys,
                static_cast<int>(settings.rotationMode)));

  settings.showSecondRow = toggleRow(ctx, Rect{col.x, top + 356, col.w, 40},
                                     i18n::tr("settings.showSecondRow"), settings.showSecondRow);
  settings.hideConnectedBorder =
      toggleRow(ctx, Rect{col.x, top + 404, col.w, 40}, i18n::tr("settings.hideConnectedBorder"),
                settings.hideConnectedBorder);

  double y = top + kColorRowsTop;
  for (int slot = 0; slot < kColorSlots; ++slot) {
    size_t count = 0;
    const uint32_t* presets = colorPresets(slot, &count);
    y = colorRow(ctx, col.x, y, col.w, blocked, slot, i18n::tr(colorLabelKey(slot)),
                 colorSlot(settings, slot), presets, count);
  }
  sectionLabel(ctx, col, top + kPreviewTop, "settings.preview");
  drawPreview(ctx, settings, col.x, col.w, top + kPreviewTop);

  // Volumes: the music follows the knob silently; the effects click at the new volume in every
  // frame in which the knob moved, so the player hears the level while dragging.
  sectionLabel(ctx, col, top + 1060, "settings.music");
  const double music = volumeRow(ctx, col, top + 1084, settings.musicVolume);
  if (std::fabs(music - settings.musicVolume) > 1e-6) {
    settings.musicVolume = music;
    audio::setMusicVolume(music);
  }
  sectionLabel(ctx, col, top + 1124, "settings.sfx");
  const double sfx = volumeRow(ctx, col, top + 1148, settings.sfxVolume);
  if (std::fabs(sfx - settings.sfxVolume) > 1e-6) {
    settings.sfxVolume = sfx;
    audio::setSfxVolume(sfx);
    audio::play(audio::Click);
  }

  const bool sound = toggleRow(ctx, Rect{col.x, top + 1192, col.w, 40}, i18n::tr("settings.sound"),
                               settings.soundOn);
  if (sound != settings.soundOn) {
    settings.soundOn = sound;
    audio::setEnabled(sound);
    if (sound) audio::startMusic();  // switching off forgot the music
  }

  sectionLabel(ctx, col, top + 1248, "settings.language");
  if (plainButton(ctx, Rect{col.x, top + 1272, std::min(col.w, 360.0), 46},
                  languageLabel(settings.language) + "   \u25BE", false)) {
    languageListOpen = true;
  }

  // The reset button is the page's own: red, where every other button is the plain kind.
  const Rect reset{col.x, top + kResetTop, std::min(col.w, 320.0), 46};
  fillRoundedRect(ctx.cr, reset, 12, kResetFill, ctx.hover(reset) ? 1.0 : 0.85);
  strokeRoundedRect(ctx.cr, reset, 12, 1, kResetText, 1.0);
  drawTextCentered(ctx.cr, reset.x + reset.w / 2, reset.y + reset.h / 2,
                   i18n::tr("settings.resetProgress"),
                   textStyle(15, true, kResetText, Align::Centre, reset.w - 16));
  if (reportClick(ctx, reset)) resetConfirmOpen = true;

  contentHeight = (reset.y + 90) - (y0 - scroll);
}

void SettingsScreen::drawLanguageList(Ctx& ctx, store::Settings& settings) {
  const double W = ctx.w, H = ctx.h;
  const double cw = std::min(W - 64, 420.0), ch = std::min(H - 80, 560.0);
  const Rect card = modalCard(ctx, cw, ch);
  drawTextCentered(ctx.cr, card.x + cw / 2, card.y + 28, i18n::tr("settings.language"),
                   textStyle(18, true, kAccent, Align::Centre));

  const std::vector<i18n::Language>& langs = i18n::languages();
  const Rect list{card.x + 12, card.y + 52, cw - 24, ch - 64};
  const double contentH = static_cast<double>(langs.size() + 1) * kLanguagePitch;
  applyScroll(ctx, list, contentH, &languageScroll);
  // The view also limits the clicks: a row half hidden under the card's edge is clickable only
  // where it shows.
  beginScrollView(ctx, list);
  for (size_t i = 0; i <= langs.size(); ++i) {
    const Rect row{list.x, list.y + kLanguagePitch * static_cast<double>(i) - languageScroll,
                   list.w, kLanguageRowH};
    if (row.y + row.h < list.y || row.y > list.y + list.h) continue;
    const std::string code = i == 0 ? std::string() : langs[i - 1].code;
    const std::string label =
        i == 0 ? i18n::tr("settings.languageSystem") : langs[i - 1].nativeName;
    if (!plainButton(ctx, row, label, settings.language == code)) continue;
    // Choosing the language already in use does the same: saved, and the page rebuilt.
    settings.language = code;
    i18n::setLanguage(settings.language);
    store::saveSettings();
    languageListOpen = false;
    ++Game::instance().version;  // the stack builds the page anew, in the new language
  }
  endScrollView(ctx);
  scrollbar(ctx, list, contentH, languageScroll);
  ctx.clickTaken = true;  // a click beside the card does nothing
  if (ctx.in.hasKey(kKeyEscape)) languageListOpen = false;
}

}  // namespace pages

std::unique_ptr<Screen> makeSettingsScreen() { return std::make_unique<pages::SettingsScreen>(); }

}  // namespace ui
