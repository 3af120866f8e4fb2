// Shapes, bundled fonts and text of the vector overlay. Text shares one Pango layout and one
// font description: text is drawn every frame by every screen, so setting the string is the
// only per-call work unless the cairo context, its scale, the family, the size or the flags
// change.
#include "ui/draw.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/paths.h"
#include "ui/palette.h"

namespace ui {
namespace {

struct TextCache {
  PangoLayout* layout = nullptr;          // owned; never released (lives until exit)
  cairo_t* cr = nullptr;                  // context the layout was made for, compared only
  double xx = 0, yx = 0, xy = 0, yy = 0;  // that context's scale (and turn) at the time
  PangoFontDescription* font = nullptr;   // owned
  std::string family;
  double px = -1;  // size x fit the description was built for; -1 none
  bool bold = false;
  bool italic = false;
};

TextCache& cache() {
  static TextCache c;
  return c;
}

PangoLayout* layoutFor(cairo_t* cr, const std::string& text, const TextStyle& style, double fit) {
  TextCache& c = cache();
  // Pango hints the glyphs, and so measures the text, at the scale the context had when the
  // layout was made. A context of the same address is no proof of the same scale: cairo hands
  // out a destroyed context again, so the next frame's overlay after a move to a display of
  // another UI scale looks like the old one.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const bool sameScale = m.xx == c.xx && m.yx == c.yx && m.xy == c.xy && m.yy == c.yy;
  if (!c.layout || c.cr != cr || !sameScale) {
    if (c.layout) g_object_unref(c.layout);
    c.layout = pango_cairo_create_layout(cr);
    c.cr = cr;
    c.xx = m.xx;
    c.yx = m.yx;
    c.xy = m.xy;
    c.yy = m.yy;
    c.px = -1;  // a new layout has no font yet
  }
  const double px = fit * style.size;
  const char* family = style.family ? style.family : "";
  const bool same = c.font && c.family == family && c.px == px && c.bold == style.bold &&
                    c.italic == style.italic;
  if (!same) {
    if (c.font) pango_font_description_free(c.font);
    c.font = pango_font_description_new();
    pango_font_description_set_family(c.font, family);
    pango_font_description_set_absolute_size(c.font, px * PANGO_SCALE);
    pango_font_description_set_weight(c.font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(c.font,
                                     style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    c.family = family;
    c.px = px;
    c.bold = style.bold;
    c.italic = style.italic;
    pango_layout_set_font_description(c.layout, c.font);
  }
  pango_layout_set_text(c.layout, text.c_str(), -1);
  return c.layout;
}

// The layout at its fitted size, and that size in whole logical pixels. A text too wide for
// maxWidth is drawn smaller, but never below minScale: then it stays wider than maxWidth.
PangoLayout* fittedLayout(cairo_t* cr, const std::string& text, const TextStyle& style, int* w,
                          int* h) {
  double fit = 1;
  if (style.maxWidth > 0) {
    int w1 = 0, h1 = 0;
    pango_layout_get_pixel_size(layoutFor(cr, text, style, 1), &w1, &h1);
    if (w1 > style.maxWidth && w1 > 0) fit = std::max(style.maxWidth / w1, style.minScale);
  }
  PangoLayout* layout = layoutFor(cr, text, style, fit);
  pango_layout_get_pixel_size(layout, w, h);
  return layout;
}

void showAt(cairo_t* cr, PangoLayout* layout, double x, double y, const TextStyle& style) {
  setColor(cr, style.color, style.alpha);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace

// ---- Shapes ---------------------------------------------------------------------------------

void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, redOf(rgb) / 255.0, greenOf(rgb) / 255.0, blueOf(rgb) / 255.0, alpha);
}

void fillRect(cairo_t* cr, const Rect& r, uint32_t rgb, double alpha) {
  setColor(cr, rgb, alpha);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_fill(cr);
}

void roundedRectPath(cairo_t* cr, const Rect& r, double radius) {
  const double rho = std::min(std::min(r.w, r.h) * 0.5, radius);
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.x + r.w - rho, r.y + rho, rho, -M_PI / 2, 0);
  cairo_arc(cr, r.x + r.w - rho, r.y + r.h - rho, rho, 0, M_PI / 2);
  cairo_arc(cr, r.x + rho, r.y + r.h - rho, rho, M_PI / 2, M_PI);
  cairo_arc(cr, r.x + rho, r.y + rho, rho, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillRoundedRect(cairo_t* cr, const Rect& r, double radius, uint32_t rgb, double alpha) {
  roundedRectPath(cr, r, radius);
  setColor(cr, rgb, alpha);
  cairo_fill(cr);
}

void strokeRoundedRect(cairo_t* cr, const Rect& r, double radius, double lineWidth, uint32_t rgb,
                       double alpha) {
  roundedRectPath(cr, r, radius);
  setColor(cr, rgb, alpha);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha) {
  setColor(cr, rgb, alpha);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

void strokeCircle(cairo_t* cr, double cx, double cy, double r, double lineWidth, uint32_t rgb,
                  double alpha) {
  setColor(cr, rgb, alpha);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void drawLine(cairo_t* cr, double x0, double y0, double x1, double y1, double lineWidth,
              uint32_t rgb, double alpha) {
  setColor(cr, rgb, alpha);
  cairo_set_line_width(cr, lineWidth);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void softShadowFromPath(cairo_t* cr, double dx, double dy, double blur, uint32_t rgb,
                        double alpha) {
  cairo_path_t* path = cairo_copy_path(cr);
  const int n = std::max(2, static_cast<int>(blur));
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  // Concentric layers, widest first: the inside gets every layer, the band around it fewer
  // and fewer towards the outside.
  for (int i = n; i >= 1; --i) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    setColor(cr, rgb, alpha / n);
    cairo_set_line_width(cr, i * 2.0 * blur / n);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

// ---- Fonts ----------------------------------------------------------------------------------

bool registerBundledFonts() {
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return false;
  static const char* const kFiles[] = {"assets/fonts/DejaVuSans.ttf",
                                       "assets/fonts/DejaVuSans-Bold.ttf",
                                       "assets/fonts/QuorvelPuzzleCJK.ttf"};
  bool all = true;
  for (const char* rel : kFiles) {
    const std::string path = paths::asset(rel);
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
      std::fprintf(stderr, "[fonts] konnte %s nicht anmelden\n", path.c_str());
      all = false;
    }
  }
  return all;
}

// ---- Text -----------------------------------------------------------------------------------

void drawText(cairo_t* cr, double x, double y, const std::string& text, const TextStyle& style) {
  if (text.empty()) return;
  int w = 0, h = 0;
  PangoLayout* layout = fittedLayout(cr, text, style, &w, &h);
  if (style.align == 1) x -= w * 0.5;
  if (style.align == 2) x -= w;
  showAt(cr, layout, x, y, style);
}

void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double* outW,
                 double* outH) {
  int w = 0, h = 0;
  fittedLayout(cr, text, style, &w, &h);
  *outW = w;
  *outH = h;
}

void drawTextCentered(cairo_t* cr, double cx, double cy, const std::string& text,
                      const TextStyle& style) {
  if (text.empty()) return;
  int w = 0, h = 0;
  PangoLayout* layout = fittedLayout(cr, text, style, &w, &h);
  showAt(cr, layout, cx - w * 0.5, cy - h * 0.5, style);
}

TextStyle textStyle(double size, bool bold, uint32_t color, Align align, double maxWidth) {
  TextStyle s;
  s.family = kUiFamily;
  s.size = size;
  s.bold = bold;
  s.color = color;
  s.align = static_cast<int>(align);
  s.maxWidth = maxWidth;
  s.minScale = 0.6;
  return s;
}

}  // namespace ui
