// The licences screen: a scrolling list that credits the libraries, fonts, music and sound
// effects the game uses, each with its licence. The rows are fixed texts in every language; the
// addresses only look like links: a click on one is taken and nothing is opened.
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

constexpr double kRowPitch = 92;
constexpr double kListTop = 50;  // below the header, where the first row starts

// Versions are those of the libraries built into this program: the Debian 12 packages it is
// built and tested with, and the stb_image header compiled in.
constexpr LicenseRow kLicenses[kLicenseRowCount] = {
    {"SDL2", "2.26.5", "Zlib", "Sam Lantinga and the SDL contributors", "https://www.libsdl.org"},
    {"SDL2_mixer", "2.6.2", "Zlib", "Sam Lantinga and the SDL contributors", "https://github.com/libsdl-org/SDL_mixer"},
    {"cairo", "1.16.0", "LGPL-2.1 / MPL-1.1", "Keith Packard, Carl Worth, Red Hat, Inc. and the cairo authors",
     "https://www.cairographics.org"},
    {"Pixman", "", "MIT", "Keith Packard, Red Hat, Inc. and the pixman authors", "https://www.pixman.org"},
    {"Pango", "1.50.12", "LGPL-2.1", "Owen Taylor, Red Hat, Inc. and the Pango authors",
     "https://gitlab.gnome.org/GNOME/pango"},
    {"GLib / GObject / GIO", "", "LGPL-2.1", "The GNOME Project and the GLib authors",
     "https://gitlab.gnome.org/GNOME/glib"},
    {"HarfBuzz", "", "MIT", "Behdad Esfahbod, Adobe, Inc. and the HarfBuzz authors", "https://harfbuzz.github.io"},
    {"FreeType", "", "FTL / GPL-2", "David Turner, Robert Wilhelm and Werner Lemberg", "https://freetype.org"},
    {"fontconfig", "2.14.1", "MIT", "Keith Packard and the fontconfig authors",
     "https://www.freedesktop.org/wiki/Software/fontconfig/"},
    {"FriBidi", "", "LGPL-2.1", "Behdad Esfahbod, Dov Grobgeld and the FriBidi authors",
     "https://github.com/fribidi/fribidi"},
    {"libpng / zlib", "", "libpng / Zlib", "The PNG Reference Library Authors; Jean-loup Gailly and Mark Adler",
     "http://www.libpng.org \u00B7 https://zlib.net"},
    {"libogg / libvorbis", "", "BSD-3-Clause", "Xiph.Org Foundation", "https://xiph.org"},
    {"Opus / opusfile / FLAC", "", "BSD-3-Clause", "Xiph.Org Foundation, Josh Coalson and the Opus authors",
     "https://opus-codec.org \u00B7 https://xiph.org/flac/"},
    {"mpg123 / LAME", "", "LGPL-2.1 / LGPL-2.0", "The mpg123 project; Mark Taylor and the LAME developers",
     "https://www.mpg123.de \u00B7 https://lame.sourceforge.io"},
    {"libsndfile / libsamplerate", "", "LGPL-2.1 / BSD-2-Clause", "Erik de Castro Lopo and contributors",
     "https://libsndfile.github.io/libsndfile/ \u00B7 https://libsndfile.github.io/libsamplerate/"},
    {"FluidSynth / libmodplug", "", "LGPL-2.1 / Public Domain",
     "Peter Hanappe and the FluidSynth authors; Olivier Lapicque and Konstanty Bialkowski",
     "https://www.fluidsynth.org \u00B7 https://modplug-xmms.sourceforge.net"},
    // The sealed data files use libsodium's XChaCha20-Poly1305 and BLAKE2b.
    {"libsodium", "1.0.18", "ISC", "Frank Denis", "https://github.com/jedisct1/libsodium"},
    {"stb_image", "2.27", "MIT / Public Domain", "Sean Barrett and the stb contributors", "https://github.com/nothings/stb"},
    {"DejaVu Sans", "", "Bitstream Vera", "Bitstream, Inc.; DejaVu changes are in the public domain",
     "https://dejavu-fonts.github.io"},
    {"Quorvel Puzzle CJK (aus Noto Sans CJK)", "", "SIL OFL 1.1", "Adobe; Noto is a trademark of Google Inc.",
     "https://github.com/notofonts/noto-cjk"},
    {"Musik: Quiet Tiles", "", "CC BY 4.0", "Quorvel's Puzzle team", "https://creativecommons.org/licenses/by/4.0/"},
    {"Klangeffekte", "", "CC0 1.0", "Quorvel's Puzzle team", "https://creativecommons.org/publicdomain/zero/1.0/"},
};

TextStyle style(double size, bool bold, bool italic, uint32_t color, double maxWidth = 0) {
  TextStyle s = uiTextStyle(size, bold, color, 0, maxWidth);
  s.italic = italic;
  return s;
}

}  // namespace

const LicenseRow* licenseRows() { return kLicenses; }

std::string licenseLine(const LicenseRow& row) {
  if (!row.version || !*row.version) return row.license;
  return std::string("v") + row.version + "  \u00B7  " + row.license;
}

void LicensesScreen::update(Ctx& ctx) {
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
  drawTextCentered(cr, mid, y0 + 22 - scroll, i18n::tr("licenses.intro"), style(13, false, false, kMuted, W - 48));
  for (size_t i = 0; i < kLicenseRowCount; ++i) {
    const LicenseRow& row = kLicenses[i];
    const double t = y0 + kListTop + kRowPitch * static_cast<double>(i) - scroll;
    if (t + kRowPitch < y0 || t > H) continue;  // wholly outside the view
    drawTextCentered(cr, mid, t + 14, row.name, style(16, true, false, kLight));
    drawTextCentered(cr, mid, t + 36, licenseLine(row), style(12, false, false, kAccent));
    drawTextCentered(cr, mid, t + 55, row.authors, style(12, false, true, kMuted));
    if (row.url && *row.url) {
      const TextStyle s = style(11, false, false, kAccent);
      double tw = 0, th = 0;
      measureText(cr, row.url, s, &tw, &th);
      drawTextCentered(cr, mid, t + 72, row.url, s);
      ctx.takeClick(Rect{mid - tw / 2, t + 66, tw, th});  // taken, and nothing is opened
    }
    if (i + 1 < kLicenseRowCount) drawLine(cr, mid - 120, t + 86, mid + 120, t + 86, 1, kBorder, 0.4);
  }
  endScrollView(ctx);
  scrollbar(ctx, view, kLicensesContentH, scroll);
}

}  // namespace pages

std::unique_ptr<Screen> makeLicensesScreen() { return std::make_unique<pages::LicensesScreen>(); }

}  // namespace ui
