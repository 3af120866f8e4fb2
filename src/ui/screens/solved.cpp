// The solved screen: the finished picture of one solve, which the player may zoom with the
// wheel or a double click and pan with the held button (with some inertia), the solve time in
// the header, and Continue. It records nothing; back, Escape and Continue return to whatever
// lies below it on the stack.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/levels.h"
#include "i18n/i18n.h"
#include "platform/image.h"
#include "ui/app.h"
#include "ui/draw.h"
#include "ui/fling.h"
#include "ui/gpu.h"
#include "ui/screens/menus_common.h"
#include "ui/widgets.h"

namespace ui {

namespace menus {

Rect solvedViewRect(double w, double h, double hH) {
  return Rect{0, hH, w, h - hH - kSolvedButtonStrip};
}

void fitPicture(double aspect, const Rect& view, double* dispW, double* dispH) {
  const double boxW = 0.96 * view.w, boxH = 0.96 * view.h;
  if (boxW / aspect > boxH) {
    *dispH = boxH;
    *dispW = boxH * aspect;
  } else {
    *dispW = boxW;
    *dispH = boxW / aspect;
  }
}

long solvedTextureWidth(int pictureW, double scale, double dispW) {
  return std::lround(std::min(static_cast<double>(pictureW), scale * 2 * dispW));
}

void zoomAbout(double factor, double mx, double my, double cx, double cy, double* zoom,
               double* panX, double* panY) {
  const double z = std::clamp(*zoom * factor, kZoomMin, kZoomMax);
  *panX = (mx - cx) - ((mx - cx) - *panX) * z / *zoom;
  *panY = (my - cy) - ((my - cy) - *panY) * z / *zoom;
  *zoom = z;
}

double panLimit(double disp, double zoom, double view) {
  return std::max((disp * zoom - view) / 2 + view / 4, 0.0);
}

double clampPan(double pan, double lim) {
  if (pan < -lim) return -lim;
  if (pan > lim) return lim;
  return pan;
}

Rect solvedContinueRect(double w, double h) {
  const double bw = std::min(240.0, w - 64);
  return Rect{w / 2 - bw / 2, h - kSolvedButtonStrip + 16, bw, 52};
}

}  // namespace menus

namespace {

using namespace menus;

constexpr double kWheelFactor = 1.15;
constexpr double kZoomedIn = 1.001;  // below this the picture counts as unzoomed

// What paintSolved needs for the one texture request it serves.
struct SolvedPaintJob {
  std::string path;
  int w = 0, h = 0;  // the texture's pixel size
};

// Paints the finished picture so that it covers the whole texture.
void paintSolved(cairo_t* cr, void* user) {
  const SolvedPaintJob& job = *static_cast<const SolvedPaintJob*>(user);
  cairo_surface_t* picture = platform::loadImage(job.path, job.w, job.h);
  if (!picture) return;
  const int iw = cairo_image_surface_get_width(picture),
            ih = cairo_image_surface_get_height(picture);
  if (iw >= 1 && ih >= 1) {
    const double s = gpuScale();
    const double k = std::max(job.w / s / iw, job.h / s / ih);
    cairo_save(cr);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_surface_destroy(picture);
}

// Leaves the screen. Started on its own (the playing screen as the only entry was replaced by
// it), there is nothing below to return to, so the way back leads to the menu instead.
void leave() {
  Game& game = Game::instance();
  if (game.entries().size() > 1) {
    game.pop();
    return;
  }
  GameState menu;
  menu.screen = Menu;
  game.resetTo(menu);
}

class SolvedScreen : public Screen {
 public:
  SolvedScreen(const std::string& id, int r, int c, long long ms)
      : imageId(id), rows(r), cols(c), elapsedMs(ms) {}

  void update(Ctx& ctx) override {
    ctx.allowRest();  // it changes with input and while the picture coasts (handleView asks)
    const core::Level* level = core::levelById(imageId);
    const std::string title = puzzleTitle(level, imageId, rows, cols);
    bool back = false;
    const double hH = screenHeader(ctx, title, &back);
    drawText(ctx.cr, ctx.w - 20, hH / 2 - 10, formatTime(elapsedMs),
             textStyle(16, true, kAccent, Align::Right));
    if (back || ctx.in.hasKey(kKeyEscape)) {
      leave();
      return;
    }
    if (!level) return;

    const Rect V = solvedViewRect(ctx.w, ctx.h, hH);
    const double cx = ctx.w / 2, cy = hH + V.h / 2;
    handleView(ctx, V, cx, cy);

    const double aspect = static_cast<double>(level->width) / level->height;
    double dispW = 0, dispH = 0;
    fitPicture(aspect, V, &dispW, &dispH);
    const long pxW = solvedTextureWidth(level->width, gpuScale(), dispW);
    const long pxH = std::lround(pxW / aspect);
    SolvedPaintJob job{core::levelImagePath(*level), static_cast<int>(pxW), static_cast<int>(pxH)};
    SDL_Texture* tex = gpuTexture("solved_" + imageId + "_" + std::to_string(pxW), job.w, job.h,
                                  paintSolved, &job);
    if (tex) {
      const double nx = clampPan(panX, panLimit(dispW, zoom, V.w));
      const double ny = clampPan(panY, panLimit(dispH, zoom, V.h));
      Fling::stopAtClamp(panX, nx, &velX);
      Fling::stopAtClamp(panY, ny, &velY);
      panX = nx;
      panY = ny;
      // A zoomed picture stays inside its view: the header and the button strip keep their
      // plain background.
      gpuSetClip(V.x, V.y, V.w, V.h);
      gpuBlit(tex, cx - dispW * zoom / 2 + panX, cy - dispH * zoom / 2 + panY, dispW * zoom,
              dispH * zoom, 1.0);
      gpuClearClip();
    }

    if (menuButton(ctx, solvedContinueRect(ctx.w, ctx.h), i18n::tr("common.continue") + " \u203A",
                   true))
      leave();
  }

 private:
  // Wheel zoom about the pointer, drag pan with inertia, double click to zoom in or out.
  void handleView(Ctx& ctx, const Rect& V, double cx, double cy) {
    const Input& in = ctx.in;
    const bool over = V.contains(in.mouseX, in.mouseY);
    if (in.wheel != 0 && over)
      zoomAbout(in.wheel > 0 ? kWheelFactor : 1 / kWheelFactor, in.mouseX, in.mouseY, cx, cy, &zoom,
                &panX, &panY);
    if (in.mouseDown && over && zoom > kZoomedIn) {
      panX += in.dx;
      panY += in.dy;
      if (ctx.dt > 0) {
        velX = Fling::follow(velX, in.dx, ctx.dt);
        velY = Fling::follow(velY, in.dy, ctx.dt);
      }
    } else if (zoom > kZoomedIn && (Fling::moving(velX) || Fling::moving(velY))) {
      // The two axes coast together while either is still moving.
      Fling::coast(&panX, &velX, ctx.dt);
      Fling::coast(&panY, &velY, ctx.dt);
    }
    if (in.pressed) velX = velY = 0;
    if (in.doubleClicked && over) {
      zoom = zoom > kZoomedIn ? 1 : 2;  // zooming in aims at the centre
      panX = panY = 0;
    }
    if (zoom <= kZoomedIn) panX = panY = velX = velY = 0;
    if (Fling::moving(velX) || Fling::moving(velY)) ctx.requestFrame();  // still coasting
  }

  std::string imageId;
  int rows, cols;
  long long elapsedMs;
  double zoom = 1;
  double panX = 0, panY = 0;
  double velX = 0, velY = 0;
};

}  // namespace

std::unique_ptr<Screen> makeSolvedScreen(const std::string& imageId, int rows, int cols,
                                         long long elapsedMs) {
  return std::make_unique<SolvedScreen>(imageId, rows, cols, elapsedMs);
}

}  // namespace ui
