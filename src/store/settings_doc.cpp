// The settings document: the 21 keys of "settings.dat", how each is written and which values
// loading accepts.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/difficulty.h"
#include "store/enum_names.h"
#include "store/json.h"
#include "store/storage.h"

namespace store::detail {
namespace {

js::Value text(const std::string& s) { return js::stringValue(s); }
js::Value flag(bool b) { return js::boolValue(b); }
js::Value number(double d) { return js::numberValue(d); }

// Turns a row index into the text key stored in the file, so the file does not depend on row
// numbers; settingsFromJson searches the same table to get back to a row.
const char* difficultyKey(int32_t row) {
  const auto& rows = core::difficulties();
  // The record should only ever hold a row index; a stray value is written as the default grid.
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) row = 1;
  return rows[static_cast<std::size_t>(row)].key;
}

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which colorFromJson takes
// as a reason to refuse the whole text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value of another type leaves *out untouched, so the setting keeps what the record held before
// loading.
void readBool(const js::Value& v, bool* out) {
  if (v.type == js::Value::Bool) *out = v.boolean;
}

// Any text is taken: one that is no stored name gives the enumeration's fallback.
template <typename E>
void readName(const js::Value& v, E* out) {
  if (v.type == js::Value::String) *out = fromStoredName<E>(v.string);
}

// Numbers outside 0..1 move to the nearer end: 1.7 loads as 1.0 and -0.2 as 0.0.
void readVolume(const js::Value& v, double* out) {
  // NaN would pass both clamps and reach the mixer; it is treated as no value.
  if (v.type != js::Value::Number || std::isnan(v.number)) return;
  *out = v.number < 0 ? 0.0 : v.number > 1 ? 1.0 : v.number;
}

// A number below minimum is raised to it, so a stored windowW of 300 loads as 640; a non-number
// changes nothing.
void readInt(const js::Value& v, int32_t* out, int32_t minimum) {
  if (v.type != js::Value::Number) return;
  const int n = v.asInt(0);
  *out = n < minimum ? minimum : n;
}

}  // namespace

OptColor colorFromJson(const js::Value& v) {
  // The length is tested before any character is read, which keeps string[0] and the loop's
  // indices 1 to 6 in bounds.
  if (v.type != js::Value::String || v.string.size() != 7 || v.string[0] != '#') return {};
  uint32_t rgb = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const int d = hexValue(v.string[i]);
    if (d < 0) return {};
    // Each digit pushes the earlier ones up four bits: "#ff8000" grows through 0xf, 0xff and 0xff8
    // to 0xff8000.
    rgb = (rgb << 4) | static_cast<uint32_t>(d);
  }
  return {true, rgb};
}

js::Value colorToJson(const OptColor& c) {
  if (!c.set) return {};
  char buf[16];
  // The mask limits the output to six digits, since colorFromJson refuses any text that is not
  // exactly seven characters long.
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(c.rgb & 0xFFFFFFu));
  return text(buf);
}

js::Value settingsToJson(const Settings& s) {
  js::Value root;
  root.type = js::Value::Object;
  auto& o = root.object;
  o["language"] = text(s.language);
  o["soundOn"] = flag(s.soundOn);
  o["difficulty"] = text(difficultyKey(s.difficulty));
  o["musicVolume"] = number(s.musicVolume);
  o["sfxVolume"] = number(s.sfxVolume);
  o["boardLayout"] = text(storedName(s.boardLayout));
  o["boardZoomMode"] = text(storedName(s.boardZoomMode));
  o["rotationMode"] = text(storedName(s.rotationMode));
  o["showSecondRow"] = flag(s.showSecondRow);
  o["bgColor"] = colorToJson(s.bgColor);
  o["boardColor"] = colorToJson(s.boardColor);
  o["trayBgColor"] = colorToJson(s.trayBgColor);
  o["trayBorderColor"] = colorToJson(s.trayBorderColor);
  o["gridColor"] = colorToJson(s.gridColor);
  o["hideConnectedBorder"] = flag(s.hideConnectedBorder);
  o["windowW"] = number(s.windowW);
  o["windowH"] = number(s.windowH);
  o["windowX"] = number(s.windowX);
  o["windowY"] = number(s.windowY);
  o["maximized"] = flag(s.maximized);
  o["fullscreen"] = flag(s.fullscreen);
  return root;
}

// Works on top of the record as it stands, so a file lacking some keys still loads. A root that is
// no object leaves even the colours alone.
void settingsFromJson(const js::Value& root, Settings* s) {
  if (root.type != js::Value::Object) return;
  if (const js::Value& v = root["language"]; v.type == js::Value::String) s->language = v.string;
  readBool(root["soundOn"], &s->soundOn);
  if (const js::Value& v = root["difficulty"]; v.type == js::Value::String) {
    // Text matching no key ends up as row 1, while a non-text value keeps the current row.
    s->difficulty = 1;
    for (const core::DifficultyDef& d : core::difficulties()) {
      if (v.string == d.key) {
        // difficultyKey uses this number as an index when saving, so each id in the table must
        // equal its row.
        s->difficulty = d.id;
        break;
      }
    }
  }
  readVolume(root["musicVolume"], &s->musicVolume);
  readVolume(root["sfxVolume"], &s->sfxVolume);
  readName(root["boardLayout"], &s->boardLayout);
  readName(root["boardZoomMode"], &s->boardZoomMode);
  readName(root["rotationMode"], &s->rotationMode);
  readBool(root["showSecondRow"], &s->showSecondRow);
  // Colours are always assigned: anything but a valid colour text means the built-in colour.
  s->bgColor = colorFromJson(root["bgColor"]);
  s->boardColor = colorFromJson(root["boardColor"]);
  s->trayBgColor = colorFromJson(root["trayBgColor"]);
  s->trayBorderColor = colorFromJson(root["trayBorderColor"]);
  s->gridColor = colorFromJson(root["gridColor"]);
  readBool(root["hideConnectedBorder"], &s->hideConnectedBorder);
  readInt(root["windowW"], &s->windowW, 640);
  readInt(root["windowH"], &s->windowH, 480);
  // INT32_MIN as the minimum raises nothing: negative positions stay as stored, including the -1
  // that stands for no position.
  readInt(root["windowX"], &s->windowX, INT32_MIN);
  readInt(root["windowY"], &s->windowY, INT32_MIN);
  readBool(root["maximized"], &s->maximized);
  readBool(root["fullscreen"], &s->fullscreen);
}

}  // namespace store::detail
