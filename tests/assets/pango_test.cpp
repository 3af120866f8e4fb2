// Pango, as the UI uses it, draws CJK text with the bundled CJK font: with only the three
// bundled files registered for the family list "DejaVu Sans, Quorvel Puzzle CJK", every
// Han, kana and Hangul run is shaped with "Quorvel Puzzle CJK" and no glyph is missing.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "asset_dir.h"

namespace {

using asset_test::assetPath;

TEST(BundledFontsPango, CjkRunsUseTheBundledCjkFont) {
  // A configuration holding nothing but the bundled fonts, so a system CJK font cannot stand in.
  FcConfig* config = FcConfigCreate();
  ASSERT_NE(config, nullptr);
  for (const char* f : {"assets/fonts/DejaVuSans.ttf", "assets/fonts/DejaVuSans-Bold.ttf",
                        "assets/fonts/QuorvelPuzzleCJK.ttf"}) {
    ASSERT_TRUE(
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(assetPath(f).c_str())))
        << f;
  }
  ASSERT_TRUE(FcConfigSetCurrent(config));  // the current configuration now owns it

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 60);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc =
      pango_font_description_from_string("DejaVu Sans, Quorvel Puzzle CJK");
  pango_font_description_set_absolute_size(desc, 20 * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, "Level 日本語 中文 한국어", -1);
  pango_cairo_show_layout(cr, layout);

  EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
  int cjkRuns = 0;
  const char* text = pango_layout_get_text(layout);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    if (!run) continue;
    PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
    const std::string family = pango_font_description_get_family(used);
    const std::string piece(text + run->item->offset, size_t(run->item->length));
    const bool ascii =
        std::none_of(piece.begin(), piece.end(), [](char c) { return (c & 0x80) != 0; });
    if (ascii) {
      EXPECT_EQ(family, "DejaVu Sans") << "'" << piece << "'";
    } else {
      EXPECT_EQ(family, "Quorvel Puzzle CJK") << "'" << piece << "'";
      ++cjkRuns;
    }
    pango_font_description_free(used);
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  EXPECT_GE(cjkRuns, 1);

  pango_font_description_free(desc);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
