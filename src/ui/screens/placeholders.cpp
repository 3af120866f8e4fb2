// Stand-ins for the screens that are not written yet: each fills the window and shows its
// name, so the frame, the stack and navigation can run end to end. A screen's own source
// file replaces its factory here.
#include <cairo.h>

#include <memory>
#include <string>

#include "ui/app.h"

namespace ui {
namespace {

class PlaceholderScreen : public Screen {
 public:
  explicit PlaceholderScreen(std::string name) : name_(std::move(name)) {}

  void update(Ctx& ctx) override {
    cairo_t* cr = ctx.cr;
    if (!cr) return;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0x18 / 255.0, 0x20 / 255.0, 0x33 / 255.0);
    cairo_rectangle(cr, 0, 0, ctx.w, ctx.h);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 32);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, name_.c_str(), &ext);
    cairo_set_source_rgb(cr, 0xF5 / 255.0, 0xA6 / 255.0, 0x23 / 255.0);
    cairo_move_to(cr, (ctx.w - ext.width) / 2 - ext.x_bearing, (ctx.h - ext.height) / 2 - ext.y_bearing);
    cairo_show_text(cr, name_.c_str());
    cairo_restore(cr);
  }

 private:
  std::string name_;
};

std::unique_ptr<Screen> placeholder(const char* name) {
  return std::make_unique<PlaceholderScreen>(name);
}

}  // namespace

std::unique_ptr<Screen> makeSettingsScreen() { return placeholder("Settings"); }
std::unique_ptr<Screen> makeAboutScreen() { return placeholder("About"); }
std::unique_ptr<Screen> makeLicensesScreen() { return placeholder("Licenses"); }

}  // namespace ui
