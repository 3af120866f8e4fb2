// The one cached board picture and the level thumbnails. Pictures that failed to decode are
// remembered by path, so a broken file costs one attempt and one "[image]" line per run
// instead of one per frame.
#include "ui/images.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "core/levels.h"
#include "platform/image.h"
#include "ui/gpu.h"

namespace ui {
namespace {

struct BoardCache {
  std::string levelId;  // level of the cached picture
  int32_t w = 0;        // the bound it was loaded with (pixels)
  int32_t h = 0;
  cairo_surface_t* surface = nullptr;  // owned; released by imagesShutdown, not at exit
  std::set<std::string> unreadable;    // picture files that failed once: never tried again
};

BoardCache& boardCache() {
  static BoardCache c;
  return c;
}

// Which GPU frames painted a thumbnail and put one off (none at start).
struct ThumbTurns {
  uint64_t painted = ~uint64_t{0};
  uint64_t deferred = ~uint64_t{0};
};

ThumbTurns& thumbTurns() {
  static ThumbTurns t;
  return t;
}

// platform::loadImage, but a file that failed once stays failed for the rest of the run.
cairo_surface_t* loadPicture(const std::string& path, int maxW, int maxH) {
  BoardCache& c = boardCache();
  if (c.unreadable.count(path)) return nullptr;
  cairo_surface_t* picture = platform::loadImage(path, maxW, maxH);
  if (!picture) c.unreadable.insert(path);
  return picture;
}

struct ThumbJob {
  std::string path;  // the picture file
  int32_t w = 0;     // texture size in device pixels
  int32_t h = 0;
};

void paintThumb(cairo_t* cr, void* user) {
  const ThumbJob& job = *static_cast<const ThumbJob*>(user);
  const double s = gpuScale();
  const double bw = job.w / s;
  const double bh = job.h / s;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, 0, 0, bw, bh);
  cairo_fill(cr);

  // Twice the texture's pixel size is enough for a clean downscale by cairo.
  cairo_surface_t* picture = loadPicture(job.path, 2 * job.w, 2 * job.h);
  if (!picture) return;  // the thumbnail stays black
  const int iw = std::max(1, cairo_image_surface_get_width(picture));
  const int ih = std::max(1, cairo_image_surface_get_height(picture));
  // Cover the whole box; the excess is cut off equally on both sides.
  const double k = std::max(bw / iw, bh / ih);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, bw, bh);
  cairo_clip(cr);
  cairo_translate(cr, (bw - iw * k) / 2, (bh - ih * k) / 2);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}

}  // namespace

bool boardImageHeld(const std::string& levelId, int w, int h) {
  const BoardCache& c = boardCache();
  return c.surface && c.levelId == levelId && c.w == w && c.h == h;
}

cairo_surface_t* boardImage(const std::string& levelId, int w, int h) {
  BoardCache& c = boardCache();
  if (boardImageHeld(levelId, w, h)) return c.surface;
  const core::Level* level = core::levelById(levelId);
  if (!level) return nullptr;
  cairo_surface_t* picture = loadPicture(core::levelImagePath(*level), w, h);
  if (!picture) return nullptr;  // the cache stays as it was
  if (c.surface) cairo_surface_destroy(c.surface);
  c.surface = picture;
  c.levelId = levelId;
  c.w = w;
  c.h = h;
  return picture;
}

SDL_Texture* levelThumb(const std::string& levelId, bool blurred, int w, int h) {
  const core::Level* level = core::levelById(levelId);
  if (!level || w < 1 || h < 1) return nullptr;
  ThumbJob job;
  job.path = blurred ? core::levelBlurPath(*level) : core::levelImagePath(*level);
  job.w = w;
  job.h = h;
  const std::string key =
      "thumb_" + levelId + (blurred ? "_b_" : "_s_") + std::to_string(w) + "x" + std::to_string(h);
  // Painting a thumbnail decodes a whole level picture (about 0.1 s), so a page of cards is
  // filled in one thumbnail a frame: the page appears at once and stays responsive, and a
  // card waits a few frames for its picture instead of the page freezing for a second.
  if (!gpuHasTexture(key, w, h)) {
    ThumbTurns& turns = thumbTurns();
    if (turns.painted == gpuFrame()) {
      turns.deferred = gpuFrame();
      return nullptr;
    }
    turns.painted = gpuFrame();
  }
  return gpuTexture(key, w, h, paintThumb, &job);
}

bool levelThumbsPending() { return thumbTurns().deferred == gpuFrame(); }

void imagesShutdown() {
  BoardCache& c = boardCache();
  if (c.surface) cairo_surface_destroy(c.surface);
  c.surface = nullptr;
  c.levelId.clear();
}

}  // namespace ui
