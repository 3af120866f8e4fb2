// The common screen header with its back button, the footer of the splash and menu screens, and
// the wavy product title.
#include <cmath>
#include <cstdio>
#include <vector>

#include "i18n/i18n.h"
#include "platform/version.h"
#include "ui/widgets.h"
#include "ui/widgets_internal.h"

namespace ui {

namespace {

constexpr const char* kRightsNotice = "\u00A9 2026 Quorvel's Puzzle team";

// Cuts UTF-8 text into code points by their lead bytes; a sequence cut short by the end of the
// text keeps what is left.
std::vector<std::string> splitCodePoints(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t n = lead > 0xEF ? 4 : lead > 0xDF ? 3 : lead > 0xBF ? 2 : 1;
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

bool backButton(Ctx& ctx) {
  const Rect r = backButtonRect(ctx);
  TextStyle s = textStyle(16, false, kAccent, Align::Left);
  s.alpha = ctx.hover(r) ? 1.0 : 0.9;
  drawText(ctx.cr, r.x, r.y + 6, "\u2039 " + i18n::tr("common.back"), s);
  return reportClick(ctx, r);
}

double screenHeader(Ctx& ctx, const std::string& title, bool* backClicked) {
  const bool compact = isCompact(ctx.w, ctx.h);
  const double height = compact ? 52 : 60;
  const bool back = backButton(ctx);
  if (backClicked) *backClicked = back;
  drawTextCentered(ctx.cr, ctx.w / 2, height / 2, title,
                   textStyle(compact ? 18 : 20, true, kLight));
  return height;
}

void footer(Ctx& ctx, double y) {
  const TextStyle s = textStyle(12, false, kMuted);
  drawTextCentered(ctx.cr, ctx.w / 2, y - 26, kRightsNotice, s);
  drawTextCentered(ctx.cr, ctx.w / 2, y - 10, versionLabel(), s);
}

std::string versionLabel() {
  char version[96];
  std::snprintf(version, sizeof version, "v%s Build %d", platform::kVersion, platform::kBuild);
  return version;
}

double wavyTitle(Ctx& ctx, double cx, double cy, const std::string& text, double size) {
  if (text.empty()) return 0;
  const TextStyle s = textStyle(size, true, kAccent);
  const std::vector<std::string> glyphs = splitCodePoints(text);
  std::vector<double> widths(glyphs.size());
  double total = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // A lone space measures as nothing in a layout of its own; a no-break space keeps its width.
    const std::string& measured = glyphs[i] == " " ? std::string("\u00A0") : glyphs[i];
    double w = 0, h = 0;
    measureText(ctx.cr, measured, s, &w, &h);
    widths[i] = w;
    total += w + 2;
  }
  const double phase = 2 * M_PI * ctx.time;
  ctx.requestFrame();  // it never stands still
  double x = cx - total / 2;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i] != " ") {
      const double k = 0.45 * static_cast<double>(i);
      const double dy = 0.2 * size * std::sin(phase / 2.8 + k);
      const double angle = 6.0 * std::sin(0.25 * phase + k) * M_PI / 180.0;
      cairo_save(ctx.cr);
      cairo_translate(ctx.cr, x + widths[i] / 2, cy + dy);
      cairo_rotate(ctx.cr, angle);
      drawTextCentered(ctx.cr, 0, 0, glyphs[i], s);
      cairo_restore(ctx.cr);
    }
    x += widths[i] + 2;
  }
  return total;
}

}  // namespace ui
