// The licences screen: a scrolling list that credits the libraries, fonts, music and sound
// effects the game uses, each with its licence. The rows are fixed texts in every language; the
// addresses only look like links: a click on one is taken and nothing is opened.
#include <SDL.h>
#include <SDL_mixer.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pango.h>
#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "i18n/i18n.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/palette.h"
#include "ui/screens/pages.h"
#include "ui/widgets.h"

namespace ui {
namespace pages {

namespace {

// The rows without their versions; a row that shows one gets it from kVersionSources.
constexpr LicenseRow kLicenses[kLicenseRowCount] = {
    {"SDL2", "", "Zlib", "Sam Lantinga and the SDL contributors", "https://www.libsdl.org"},
    {"SDL2_mixer", "", "Zlib", "Sam Lantinga and the SDL contributors",
     "https://github.com/libsdl-org/SDL_mixer"},
    {"cairo", "", "LGPL-2.1 / MPL-1.1",
     "Keith Packard, Carl Worth, Red Hat, Inc. and the cairo authors",
     "https://www.cairographics.org"},
    {"Pixman", "", "MIT", "Keith Packard, Red Hat, Inc. and the pixman authors",
     "https://www.pixman.org"},
    {"Pango", "", "LGPL-2.1", "Owen Taylor, Red Hat, Inc. and the Pango authors",
     "https://gitlab.gnome.org/GNOME/pango"},
    {"GLib / GObject / GIO", "", "LGPL-2.1", "The GNOME Project and the GLib authors",
     "https://gitlab.gnome.org/GNOME/glib"},
    {"HarfBuzz", "", "MIT", "Behdad Esfahbod, Adobe, Inc. and the HarfBuzz authors",
     "https://harfbuzz.github.io"},
    {"FreeType", "", "FTL / GPL-2", "David Turner, Robert Wilhelm and Werner Lemberg",
     "https://freetype.org"},
    {"fontconfig", "", "MIT", "Keith Packard and the fontconfig authors",
     "https://www.freedesktop.org/wiki/Software/fontconfig/"},
    {"FriBidi", "", "LGPL-2.1", "Behdad Esfahbod, Dov Grobgeld and the FriBidi authors",
     "https://github.com/fribidi/fribidi"},
    {"libpng / zlib", "", "libpng / Zlib",
     "The PNG Reference Library Authors; Jean-loup Gailly and Mark Adler",
     "http://www.libpng.org \u00B7 https://zlib.net"},
    {"libogg / libvorbis", "", "BSD-3-Clause", "Xiph.Org Foundation", "https://xiph.org"},
    {"Opus / opusfile / FLAC", "", "BSD-3-Clause",
     "Xiph.Org Foundation, Josh Coalson and the Opus authors",
     "https://opus-codec.org \u00B7 https://xiph.org/flac/"},
    {"mpg123 / LAME", "", "LGPL-2.1 / LGPL-2.0",
     "The mpg123 project; Mark Taylor and the LAME developers",
     "https://www.mpg123.de \u00B7 https://lame.sourceforge.io"},
    {"libsndfile / libsamplerate", "", "LGPL-2.1 / BSD-2-Clause",
     "Erik de Castro Lopo and contributors",
     "https://libsndfile.github.io/libsndfile/ \u00B7 https://libsndfile.github.io/libsamplerate/"},
    {"FluidSynth / libmodplug", "", "LGPL-2.1 / Public Domain",
     "Peter Hanappe and the FluidSynth authors; Olivier Lapicque and Konstanty Bialkowski",
     "https://www.fluidsynth.org \u00B7 https://modplug-xmms.sourceforge.net"},
    // The sealed data files use libsodium's XChaCha20-Poly1305 and BLAKE2b.
    {"libsodium", "", "ISC", "Frank Denis", "https://github.com/jedisct1/libsodium"},
    {"stb_image", "", "MIT / Public Domain", "Sean Barrett and the stb contributors",
     "https://github.com/nothings/stb"},
    {"DejaVu Sans", "", "Bitstream Vera",
     "Bitstream, Inc.; DejaVu changes are in the public domain", "https://dejavu-fonts.github.io"},
    {"Quorvel Puzzle CJK (aus Noto Sans CJK)", "", "SIL OFL 1.1",
     "Adobe; Noto is a trademark of Google Inc.", "https://github.com/notofonts/noto-cjk"},
    {"Musik: Quiet Tiles", "", "CC BY 4.0", "Quorvel's Puzzle team",
     "https://creativecommons.org/licenses/by/4.0/"},
    {"Klangeffekte", "", "CC0 1.0", "Quorvel's Puzzle team",
     "https://creativecommons.org/publicdomain/zero/1.0/"},
};
// A row left out of the initialiser above would be all null pointers.
static_assert(kLicenses[kLicenseRowCount - 1].name != nullptr,
              "kLicenses holds kLicenseRowCount rows");

std::string dotted(int major, int minor, int patch) {
  char text[48];
  std::snprintf(text, sizeof text, "%d.%d.%d", major, minor, patch);
  return text;
}

std::string sdlVersion() {
  SDL_version v;
  SDL_GetVersion(&v);
  return dotted(v.major, v.minor, v.patch);
}
std::string mixerVersion() {
  const SDL_version* v = Mix_Linked_Version();
  return dotted(v->major, v->minor, v->patch);
}
std::string cairoVersion() { return cairo_version_string(); }
std::string pangoVersion() { return pango_version_string(); }
// FcGetVersion gives major * 10000 + minor * 100 + revision.
std::string fontconfigVersion() {
  const int v = FcGetVersion();
  return dotted(v / 10000, v / 100 % 100, v % 100);
}
std::string sodiumVersion() { return sodium_version_string(); }
// stb_image is compiled in from its header, which names its version only in its first line;
// the build reads it from there.
std::string stbImageVersion() { return MERVATIL_STB_IMAGE_VERSION; }

// The rows that show a version, and where it comes from: each linked library is asked at run
// time, so that the page names what really runs, never a number typed in here.
struct VersionSource {
  const char* name;  // the row's name
  std::string (*version)();
};
constexpr VersionSource kVersionSources[] = {
    {"SDL2", sdlVersion},           {"SDL2_mixer", mixerVersion},      {"cairo", cairoVersion},
    {"Pango", pangoVersion},        {"fontconfig", fontconfigVersion}, {"libsodium", sodiumVersion},
    {"stb_image", stbImageVersion},
};

// The table as shown: kLicenses with the versions filled in, made at first use. Built in place
// (never copied), since the rows point into the version strings beside them.
struct Table {
  Table() {
    for (size_t i = 0; i < kLicenseRowCount; ++i) {
      rows[i] = kLicenses[i];
      for (const VersionSource& source : kVersionSources) {
        if (std::strcmp(source.name, rows[i].name) != 0) continue;
        versions[i] = source.version();
        rows[i].version = versions[i].c_str();
      }
    }
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  std::string versions[kLicenseRowCount];
  LicenseRow rows[kLicenseRowCount];
};

const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

const LicenseRow* licenseRows() { return table().rows; }

std::string licenseLine(const LicenseRow& row) {
  if (!row.version || !*row.version) return row.license;
  return std::string("v") + row.version + "  \u00B7  " + row.license;
}

void LicensesScreen::update(Ctx& ctx) {
  ctx.allowRest();  // nothing here moves but with input and a fling (applyScroll asks)
  bool back = false;
  const double y0 = screenHeader(ctx, i18n::tr("licenses.title"), &back);
  if (back || ctx.in.hasKey(kKeyEscape)) {
    Game::instance().pop();
    return;
  }
  const double W = ctx.w, H = ctx.h, mid = W / 2;
  const Rect view{0, y0, W, H - y0};
  applyScroll(ctx, view, kLicensesContentH, &scroll);
  beginScrollView(ctx, view);
  cairo_t* cr = ctx.cr;
  drawTextCentered(cr, mid, y0 + 22 - scroll, i18n::tr("licenses.intro"),
                   textStyle(13, false, kMuted, Align::Centre, W - 48));
  const LicenseRow* rows = licenseRows();
  for (size_t i = 0; i < kLicenseRowCount; ++i) {
    const LicenseRow& row = rows[i];
    const double t = y0 + kLicenseListTop + kLicenseRowPitch * static_cast<double>(i) - scroll;
    if (t + kLicenseRowPitch < y0 || t > H) continue;  // wholly outside the view
    drawTextCentered(cr, mid, t + 14, row.name, textStyle(16, true, kLight));
    drawTextCentered(cr, mid, t + 36, licenseLine(row), textStyle(12, false, kAccent));
    TextStyle authors = textStyle(12, false, kMuted);
    authors.italic = true;
    drawTextCentered(cr, mid, t + 55, row.authors, authors);
    if (row.url && *row.url) {
      const TextStyle s = textStyle(11, false, kAccent);
      double tw = 0, th = 0;
      measureText(cr, row.url, s, &tw, &th);
      drawTextCentered(cr, mid, t + 72, row.url, s);
      ctx.takeClick(Rect{mid - tw / 2, t + 66, tw, th});  // taken, and nothing is opened
    }
    if (i + 1 < kLicenseRowCount)
      drawLine(cr, mid - 120, t + 86, mid + 120, t + 86, 1, kBorder, 0.4);
  }
  endScrollView(ctx);
  scrollbar(ctx, view, kLicensesContentH, scroll);
}

}  // namespace pages

std::unique_ptr<Screen> makeLicensesScreen() { return std::make_unique<pages::LicensesScreen>(); }

}  // namespace ui
