// The settings file: the default text byte for byte, what loading accepts key by key, colours,
// and the settings surviving a restart.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "store/json.h"
#include "store/storage.h"
#include "store_fixture.h"

namespace {

using store::Settings;

const char kDefaultText[] =
    "{\"bgColor\":null,\"boardColor\":null,\"boardLayout\":\"scrollTray\",\"boardZoomMode\":"
    "\"autoOnPickup\","
    "\"difficulty\":\"medium\",\"fullscreen\":false,\"gridColor\":null,\"hideConnectedBorder\":"
    "false,"
    "\"language\":\"\",\"maximized\":false,\"musicVolume\":0.34999999999999998,\"rotationMode\":"
    "\"off\","
    "\"sfxVolume\":0.75,\"showSecondRow\":true,\"soundOn\":true,\"trayBgColor\":null,"
    "\"trayBorderColor\":null,"
    "\"windowH\":800,\"windowW\":1280,\"windowX\":-1,\"windowY\":-1}";

std::string textOf(const Settings& s) { return store::detail::settingsToJson(s).dump(); }

// Loads on top of the defaults, so a value that is refused shows up as the default of its member.
Settings loaded(const std::string& json) {
  Settings s;
  store::detail::settingsFromJson(js::parse(json), &s);
  return s;
}

// Every member away from its default, so a lost key shows.
Settings allChanged() {
  Settings s;
  s.language = "de";
  s.soundOn = false;
  s.difficulty = 5;
  s.musicVolume = 0.1;
  s.sfxVolume = 1;
  s.boardLayout = store::BoardLayout::Tray;
  s.boardZoomMode = store::BoardZoomMode::Pinch;
  s.rotationMode = store::RotationMode::Deg180;
  s.showSecondRow = false;
  s.bgColor = {true, 0x1A1A2E};
  // Black that is set differs from no colour only in the flag, so this catches code that takes rgb
  // 0 to mean unset.
  s.boardColor = {true, 0x000000};
  s.trayBgColor = {true, 0xFFFFFF};
  s.trayBorderColor = {true, 0x0000FF};
  s.gridColor = {true, 0x123456};
  s.hideConnectedBorder = true;
  s.windowW = 1920;
  s.windowH = 1080;
  // A negative position other than the default -1, so it shows that positions are not cut off at
  // zero.
  s.windowX = -300;
  s.windowY = 40;
  s.maximized = true;
  s.fullscreen = true;
  return s;
}

// rgb is compared even when neither colour is set, so resetting a colour has to clear its value
// along with the flag.
bool same(const store::OptColor& a, const store::OptColor& b) {
  return a.set == b.set && a.rgb == b.rgb;
}

// Compares member by member. A new setting has to be added here and in allChanged(), or these
// comparisons will not notice when it gets lost.
void expectSame(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.language, b.language);
  EXPECT_EQ(a.soundOn, b.soundOn);
  EXPECT_EQ(a.difficulty, b.difficulty);
  EXPECT_EQ(a.musicVolume, b.musicVolume);
  EXPECT_EQ(a.sfxVolume, b.sfxVolume);
  EXPECT_EQ(a.boardLayout, b.boardLayout);
  EXPECT_EQ(a.boardZoomMode, b.boardZoomMode);
  EXPECT_EQ(a.rotationMode, b.rotationMode);
  EXPECT_EQ(a.showSecondRow, b.showSecondRow);
  EXPECT_TRUE(same(a.bgColor, b.bgColor));
  EXPECT_TRUE(same(a.boardColor, b.boardColor));
  EXPECT_TRUE(same(a.trayBgColor, b.trayBgColor));
  EXPECT_TRUE(same(a.trayBorderColor, b.trayBorderColor));
  EXPECT_TRUE(same(a.gridColor, b.gridColor));
  EXPECT_EQ(a.hideConnectedBorder, b.hideConnectedBorder);
  EXPECT_EQ(a.windowW, b.windowW);
  EXPECT_EQ(a.windowH, b.windowH);
  EXPECT_EQ(a.windowX, b.windowX);
  EXPECT_EQ(a.windowY, b.windowY);
  EXPECT_EQ(a.maximized, b.maximized);
  EXPECT_EQ(a.fullscreen, b.fullscreen);
}

TEST(SettingsDocument, DefaultsWriteExactlyThisTextAndReadBackToIt) {
  EXPECT_EQ(textOf(Settings{}), kDefaultText);
  // Read into a record where everything differs: every key is taken, and the text comes out the
  // same.
  Settings s = allChanged();
  // Starting from the defaults would prove nothing here, since a key the loader ignored would
  // already have the right value.
  store::detail::settingsFromJson(js::parse(kDefaultText), &s);
  EXPECT_EQ(textOf(s), kDefaultText);
  expectSame(s, Settings{});
}

TEST(SettingsDocument, EveryMemberSurvivesWriteAndRead) {
  const Settings s = allChanged();
  // The doubles must come back bit for bit. 0.1 does so because of its 17 digits in the text
  // below.
  expectSame(loaded(textOf(s)), s);
  // Colours are written in lower case with all six digits, so black is "#000000" and blue keeps
  // its leading zeros.
  EXPECT_EQ(textOf(s),
            "{\"bgColor\":\"#1a1a2e\",\"boardColor\":\"#000000\",\"boardLayout\":\"tray\","
            "\"boardZoomMode\":\"pinch\","
            "\"difficulty\":\"grandmaster\",\"fullscreen\":true,\"gridColor\":\"#123456\","
            "\"hideConnectedBorder\":true,"
            "\"language\":\"de\",\"maximized\":true,\"musicVolume\":0.10000000000000001,"
            "\"rotationMode\":\"180\","
            "\"sfxVolume\":1,\"showSecondRow\":false,\"soundOn\":false,\"trayBgColor\":\"#ffffff\","
            "\"trayBorderColor\":\"#0000ff\",\"windowH\":1080,\"windowW\":1920,\"windowX\":-300,"
            "\"windowY\":40}");
}

TEST(SettingsDocument, WhatLoadingAcceptsKeyByKey) {
  // Pairs a text with a check of its own, because the cases look at members of different types.
  struct Case {
    std::string json;
    std::function<void(const Settings&)> check;
  };
  // Three kinds of outcome appear. A number out of range is pulled to the nearest limit: volume 2
  // gives 1 and -0.5 gives 0. A value of the wrong type, or NaN for a volume, ends at the default.
  // An enumeration's unknown text gives the fallback, which need not be the default: zoom mode
  // "wheel" gives Off, but the number 1 gives the default AutoOnPickup.
  const Case cases[] = {
      {"{\"windowW\":100}",
       [](const Settings& s) {
         // 100 is raised to the smallest width, 640. The smallest height is 480, and a height of
         // 10000000000 ends there too: a number too large for an int becomes INT_MIN, as the
         // windowY case shows, and is then below the limit. It does not fall back to the default
         // 800.
         EXPECT_EQ(s.windowW, 640);
         // Comparing the whole record shows that the correction touched no other member.
         Settings expect;
         expect.windowW = 640;
         expectSame(s, expect);
       }},
      {"{\"musicVolume\":2}", [](const Settings& s) { EXPECT_EQ(s.musicVolume, 1.0); }},
      {"{\"musicVolume\":-0.5}", [](const Settings& s) { EXPECT_EQ(s.musicVolume, 0.0); }},
      {"{\"musicVolume\":\"0.5\"}", [](const Settings& s) { EXPECT_EQ(s.musicVolume, 0.35); }},
      {"{\"musicVolume\":NaN}", [](const Settings& s) { EXPECT_EQ(s.musicVolume, 0.35); }},
      {"{\"sfxVolume\":0.5}", [](const Settings& s) { EXPECT_EQ(s.sfxVolume, 0.5); }},
      {"{\"sfxVolume\":7}", [](const Settings& s) { EXPECT_EQ(s.sfxVolume, 1.0); }},
      {"{\"difficulty\":\"hard\"}", [](const Settings& s) { EXPECT_EQ(s.difficulty, 2); }},
      {"{\"difficulty\":\"easy\"}", [](const Settings& s) { EXPECT_EQ(s.difficulty, 0); }},
      {"{\"difficulty\":\"grandmaster\"}", [](const Settings& s) { EXPECT_EQ(s.difficulty, 5); }},
      {"{\"difficulty\":\"HARD\"}", [](const Settings& s) { EXPECT_EQ(s.difficulty, 1); }},
      {"{\"difficulty\":3}", [](const Settings& s) { EXPECT_EQ(s.difficulty, 1); }},
      {"{\"boardLayout\":\"Tray\"}",
       [](const Settings& s) { EXPECT_EQ(s.boardLayout, store::BoardLayout::ScrollTray); }},
      {"{\"boardLayout\":\"tray\"}",
       [](const Settings& s) { EXPECT_EQ(s.boardLayout, store::BoardLayout::Tray); }},
      {"{\"boardLayout\":\"scatter\"}",
       [](const Settings& s) { EXPECT_EQ(s.boardLayout, store::BoardLayout::Scatter); }},
      {"{\"boardZoomMode\":\"wheel\"}",
       [](const Settings& s) { EXPECT_EQ(s.boardZoomMode, store::BoardZoomMode::Off); }},
      {"{\"boardZoomMode\":\"pinch\"}",
       [](const Settings& s) { EXPECT_EQ(s.boardZoomMode, store::BoardZoomMode::Pinch); }},
      {"{\"boardZoomMode\":1}",
       [](const Settings& s) { EXPECT_EQ(s.boardZoomMode, store::BoardZoomMode::AutoOnPickup); }},
      {"{\"rotationMode\":90}",
       [](const Settings& s) { EXPECT_EQ(s.rotationMode, store::RotationMode::Off); }},
      {"{\"rotationMode\":\"90\"}",
       [](const Settings& s) { EXPECT_EQ(s.rotationMode, store::RotationMode::Deg90); }},
      {"{\"rotationMode\":\"180\"}",
       [](const Settings& s) { EXPECT_EQ(s.rotationMode, store::RotationMode::Deg180); }},
      {"{\"bgColor\":\"#1A1A2E\"}",
       [](const Settings& s) {
         // Hex digits are read in either case, as the next case shows with the same colour in
         // lower case, although writing gives lower case only.
         EXPECT_TRUE(same(s.bgColor, {true, 0x1A1A2E}));
       }},
      {"{\"bgColor\":\"#1a1a2e\"}",
       [](const Settings& s) {
         EXPECT_TRUE(same(s.bgColor, {true, 0x1A1A2E}));
       }},
      {"{\"gridColor\":\"#ffffff\"}",
       [](const Settings& s) {
         EXPECT_TRUE(same(s.gridColor, {true, 0xFFFFFF}));
       }},
      {"{\"windowW\":1000.5}", [](const Settings& s) { EXPECT_EQ(s.windowW, 1001); }},
      {"{\"windowX\":-1}", [](const Settings& s) { EXPECT_EQ(s.windowX, -1); }},
      {"{\"windowX\":-5000}", [](const Settings& s) { EXPECT_EQ(s.windowX, -5000); }},
      {"{\"windowY\":1e10}", [](const Settings& s) { EXPECT_EQ(s.windowY, INT_MIN); }},
      {"{\"windowH\":10000000000}", [](const Settings& s) { EXPECT_EQ(s.windowH, 480); }},
      {"{\"windowH\":Infinity}", [](const Settings& s) { EXPECT_EQ(s.windowH, 480); }},
      {"{\"windowH\":\"900\"}", [](const Settings& s) { EXPECT_EQ(s.windowH, 800); }},
      {"{\"language\":\"ja\"}", [](const Settings& s) { EXPECT_EQ(s.language, "ja"); }},
      {"{\"language\":null}", [](const Settings& s) { EXPECT_EQ(s.language, ""); }},
      {"{\"soundOn\":0}", [](const Settings& s) { EXPECT_TRUE(s.soundOn); }},
      {"{\"soundOn\":false,\"fullscreen\":true,\"maximized\":true}",
       [](const Settings& s) {
         EXPECT_FALSE(s.soundOn);
         EXPECT_TRUE(s.fullscreen);
         EXPECT_TRUE(s.maximized);
       }},
      {"{\"showSecondRow\":false,\"hideConnectedBorder\":true}",
       [](const Settings& s) {
         // Both values are the opposite of their defaults, so each key must really have been read.
         EXPECT_FALSE(s.showSecondRow);
         EXPECT_TRUE(s.hideConnectedBorder);
       }},
      // A file of a newer build: unknown keys are ignored.
      {"{\"version\":9,\"futureKey\":[1,2],\"windowW\":1500}",
       [](const Settings& s) { EXPECT_EQ(s.windowW, 1500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Each case gets a fresh record from loaded(), so no case depends on the one before it.
    c.check(loaded(c.json));
  }
}

TEST(SettingsDocument, ColoursAreAlwaysAssignedAndOnlyExactTextsCount) {
  // Several of these have the right length of seven characters. "#-12345", "#+12345" and "#0x1234"
  // would get past a parser that allows a sign or a 0x prefix, so each of the six places has to be
  // checked as a hex digit. 1710638 is 0x1A1A2E as a plain number, which does not count either: a
  // colour must be text.
  const char* unset[] = {"\"#1a1a2\"",   "\"1a1a2e0\"", "\"#1a1a2g\"", "null",
                         "\"#1a1a2e \"", "\" #1a1a2\"", "\"#-12345\"", "\"#0x1234\"",
                         "\"#+12345\"",  "1710638",     "true",        "\"\""};
  for (const char* v : unset) {
    SCOPED_TRACE(v);
    Settings s = allChanged();  // every colour set before the load
    store::detail::settingsFromJson(js::parse(std::string("{\"bgColor\":") + v + "}"), &s);
    // A text that is refused clears the colour instead of leaving the earlier one in place.
    EXPECT_TRUE(same(s.bgColor, {false, 0}));
    // Colours whose key is missing are reset too.
    EXPECT_TRUE(same(s.boardColor, {false, 0}));
    EXPECT_TRUE(same(s.gridColor, {false, 0}));
  }
  EXPECT_EQ(store::detail::colorToJson({true, 0x1A1A2E}).dump(), "\"#1a1a2e\"");
  EXPECT_EQ(store::detail::colorToJson({true, 0xFF000001}).dump(),
            "\"#000001\"");  // upper byte cleared
  // The flag alone decides: the rgb value left in an unset colour is not written.
  EXPECT_EQ(store::detail::colorToJson({false, 0x123456}).dump(), "null");
}

TEST(SettingsDocument, AnythingButAnObjectChangesNothing) {
  // The last two are not complete JSON. Since the colours stay set as well, the reset of missing
  // colours may only happen once the value is known to be an object.
  for (const char* text : {"[]", "null", "5", "\"x\"", "", "{"}) {
    SCOPED_TRACE(text);
    Settings s = allChanged();
    store::detail::settingsFromJson(js::parse(text), &s);
    expectSame(s, allChanged());
  }
}

TEST(SettingsDocument, ValuesOutsideTheTablesAreWrittenAsTheirFallbacks) {
  Settings s;
  // 3 is outside all three tables. The fallbacks differ, so each enumeration is checked by itself:
  // scrollTray for the layout, off for the other two.
  s.boardLayout = static_cast<store::BoardLayout>(3);
  s.boardZoomMode = static_cast<store::BoardZoomMode>(3);
  s.rotationMode = static_cast<store::RotationMode>(3);
  const js::Value v = store::detail::settingsToJson(s);
  EXPECT_EQ(v["boardLayout"].string, "scrollTray");
  EXPECT_EQ(v["boardZoomMode"].string, "off");
  EXPECT_EQ(v["rotationMode"].string, "off");
  // One key for each member, none left out because of a bad value. A setting added to the document
  // changes this number.
  EXPECT_EQ(v.object.size(), 21u);
}

using SettingsFile = StoreFiles;

TEST_F(SettingsFile, NoFileGivesTheDefaultsAndCreatesNothing) {
  store::init();
  expectSame(store::settings(), Settings{});
  // Reading must not write: the file first appears with the saveSettings() call below.
  EXPECT_FALSE(exists("settings.dat"));
  store::saveSettings();
  EXPECT_EQ(opened("settings.dat"), kDefaultText);
  EXPECT_FALSE(exists("settings.dat.neu"));
}

TEST_F(SettingsFile, EveryMemberSurvivesARestart) {
  store::init();
  // settings() gives a reference to the live record, so this assignment changes memory only and is
  // lost on restart without the save after it.
  store::settings() = allChanged();
  store::saveSettings();
  restart();
  expectSame(store::settings(), allChanged());
}

TEST_F(SettingsFile, InitReadsTheFilesOnce) {
  putSealed("settings.dat", "{\"windowW\":1500}");
  store::init();
  EXPECT_EQ(store::settings().windowW, 1500);
  putSealed("settings.dat", "{\"windowW\":1700}");
  // Changed in memory and not saved, so a second reading of the file would show here as well as in
  // the width.
  store::settings().windowH = 999;
  // This call has to do nothing. Reading again would bring in 1700 from the file and overwrite the
  // unsaved height.
  store::init();
  EXPECT_EQ(store::settings().windowW, 1500);
  EXPECT_EQ(store::settings().windowH, 999);
}

TEST_F(SettingsFile, SealedTextsThatAreNoObjectLeaveTheDefaultsQuietly) {
  for (const char* text : {"[]", "null", "", "{\"windowW\":"}) {
    SCOPED_TRACE(text);
    // Without the reset, init() would do nothing from the second pass on, and the later texts
    // would never be read.
    store::resetForTesting();
    putSealed("settings.dat", text);
    // Keeps the sealed bytes as they are on disk, to show below that init() does not rewrite a
    // file whose content it could not use.
    const std::string before = get("settings.dat");
    testing::internal::CaptureStderr();
    store::init();
    // The seal is in order and only the text inside is no settings object, which is treated like
    // having no settings: no message, the defaults in force and the file left as it was.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    expectSame(store::settings(), Settings{});
    EXPECT_EQ(get("settings.dat"), before);
    EXPECT_FALSE(exists("settings.dat.manipuliert"));
  }
}

}  // namespace
