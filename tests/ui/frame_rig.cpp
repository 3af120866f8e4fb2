/*
 * Runs UI code one frame at a time on in-memory surfaces, with scripted input and a clock the
 * caller moves, and reads the resulting pixels back. Script calls set pointer state and queue SDL
 * events, then step the clock through frame() into frameAt(), which replays the queue, prepares
 * the cairo overlay and the optional SDL target, updates the chosen subject and clears the
 * one-frame input. One context and its input live as long as the rig, so held state carries over
 * from frame to frame. The pixel readers and PNG writers then combine overlay and target into the
 * picture the window would show.
 */
#include "frame_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio.h"
#include "ui/draw.h"
#include "ui/gpu.h"
#include "ui/images.h"

namespace uitest {
namespace {

constexpr double kMaxStepS = 0.1;  // the frame loop's cap on ctx.dt

// The audio counters are never set back; resetSounds() moves this baseline and sounds() subtracts
// it. With 7 requests at the reset and 9 now, sounds() gives 2.
int g_soundsBefore[audio::kAllSfx.size()] = {};  // requests per effect at the last reset

void setSource(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

}  // namespace

void useSourceAssets() {
  setenv("MERVATIL_ASSET_DIR", MERVATIL_SOURCE_DIR, 1);
  // A function-local static, so repeated calls register the fonts once per process.
  static const bool fonts = ui::registerBundledFonts();
  (void)fonts;
}

int sounds(int effect) {
  if (effect < 0 || effect >= static_cast<int>(audio::kAllSfx.size())) return 0;
  return audio::playRequests(static_cast<audio::Sfx>(effect)) - g_soundsBefore[effect];
}

void resetSounds() {
  for (audio::Sfx e : audio::kAllSfx) g_soundsBefore[e] = audio::playRequests(e);
}

std::string pngFolder() {
  // One switch for every UI test; the names each family had before still work.
  for (const char* name : {"MERVATIL_TEST_PNG", "MERVATIL_MENUS_PNG", "MERVATIL_PAGES_PNG",
                           "MERVATIL_PLAYING_PNG", "MERVATIL_WIDGETS_PNG"}) {
    const char* dir = std::getenv(name);
    // The first name in the list with a non-empty value wins. A variable set to an empty string
    // counts as unset and the search goes on.
    if (dir && *dir) return dir;
  }
  return "";
}

std::string pngPath(const std::string& name) {
  const std::string folder = pngFolder();
  if (!folder.empty()) return folder + "/" + name;
  const char* tmp = std::getenv("MERVATIL_TEST_TMP");
  return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

// ---- Canvas
// --------------------------------------------------------------------------------------

Canvas::Canvas(int w, int h, uint32_t background) : Canvas(w, h, kTransparent) { fill(background); }

// surface_ is declared before cr_ in the class, so it is initialised first; the context needs it.
// A new ARGB32 surface starts zeroed, which is fully transparent.
Canvas::Canvas(int w, int h, Transparent)
    : w_(w),
      h_(h),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

cairo_surface_t* Canvas::surface() const {
  cairo_surface_flush(surface_);
  return surface_;
}

// Works whatever state the caller left on the shared context: the clip is lifted, SOURCE replaces
// pixels instead of blending, and the restore brings the caller's clip, operator and source back.
void Canvas::fill(uint32_t rgb) {
  cairo_save(cr_);
  cairo_reset_clip(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  setSource(cr_, rgb);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

uint32_t Canvas::argb(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // Rows are stride bytes apart and a pixel takes 4 bytes: with a stride of 40, pixel (3, 2)
  // starts at byte 2 * 40 + 4 * 3 = 92.
  return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface_) +
                                            4 * x);
}

uint32_t Canvas::rgb(int x, int y) const {
  // Tested here although argb() tests too: its 0 for a position outside would come out as black.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return kNoPixel;
  return argb(x, y) & 0xFFFFFF;
}

int Canvas::alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
  return static_cast<int>(argb(x, y) >> 24);
}

bool Canvas::writePng(const std::string& path) const {
  return cairo_surface_write_to_png(surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The context borrows the canvas's cairo context, so the canvas must outlive it. Members not set
// below are value-initialised.
ui::Ctx handBuiltCtx(Canvas& canvas, double w, double h, double mx, double my) {
  ui::Ctx ctx{};
  ctx.cr = canvas.cr();
  ctx.w = w;
  ctx.h = h;
  ctx.time = 0;
  ctx.dt = kFrameS;
  ctx.in.mouseX = mx;
  ctx.in.mouseY = my;
  return ctx;
}

// ---- Colours -------------------------------------------------------------------------------

uint32_t over(uint32_t bg, uint32_t c, double a) {
  // Each channel is mixed by itself: white over black at 0.5 gives 127.5, rounded to 128, so
  // 0x808080. Keep a within 0..1, or a channel can leave its 8 bits and spill into its neighbour.
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double b = (bg >> shift) & 0xFF, f = (c >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(b * (1 - a) + f * a)) << shift;
  }
  return out;
}

// The top byte is ignored. For 0x102030 and 0x10282F the channels differ by 0, 8 and 1, so the
// result is 8.
int colorDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d = std::max(
        d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

// The area should lie on the canvas: a position outside reads as kNoPixel, which compares as
// white. Ink at (3, 4) and (7, 5) alone gives the box {3, 4, 7, 5}.
Box inkBox(const Canvas& c, int ax, int ay, int aw, int ah, uint32_t ground, int tol) {
  // Starts inside out, past the far edges and before the near ones, so the first ink pixel sets
  // all four sides.
  Box b{ax + aw, ay + ah, -1, -1};
  bool any = false;
  for (int y = ay; y < ay + ah; ++y) {
    for (int x = ax; x < ax + aw; ++x) {
      if (colorDistance(c.rgb(x, y), ground) <= tol) continue;
      any = true;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  return any ? b : Box{};
}

// ---- Software target -------------------------------------------------------------------------

SoftwareTarget::SoftwareTarget(int w, int h) : w_(w), h_(h) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // If either creation fails, renderer_ stays null and ok() is false.
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
}

SoftwareTarget::~SoftwareTarget() {
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareTarget::clear(uint32_t rgb) {
  if (!renderer_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
  SDL_RenderClear(renderer_);
}

uint32_t SoftwareTarget::rgb(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= w_ || y >= h_) return kNoPixel;
  if (renderer_) SDL_RenderFlush(renderer_);  // drawing may still wait in the renderer's queue
  // The pitch counts bytes, so the row is found through a byte pointer before the cast to whole
  // pixels.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

uint32_t SoftwareTarget::texel(SDL_Texture* tex, int u, int v) {
  if (!renderer_ || !tex) return kNoPixel;
  // Copy one texel into the corner without blending, read it, and put the picture back.
  const auto* first = static_cast<const uint8_t*>(surface_->pixels);
  const std::vector<uint8_t> picture(first, first + surface_->pitch * h_);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  Uint8 alpha = 255;
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_GetTextureAlphaMod(tex, &alpha);
  // With no blending and full alpha the texel arrives unmixed with the corner pixel; the clip is
  // lifted because it could shut that corner out.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect src{u, v, 1, 1}, dst{0, 0, 1, 1};
  SDL_RenderCopy(renderer_, tex, &src, &dst);
  uint32_t out = 0;
  SDL_RenderReadPixels(renderer_, &dst, SDL_PIXELFORMAT_ARGB8888, &out, 4);
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetTextureAlphaMod(tex, alpha);
  // Reading the pixel back has already carried out the queued copy, so nothing pending can draw
  // over the restored picture.
  std::copy(picture.begin(), picture.end(), static_cast<uint8_t*>(surface_->pixels));
  return out & 0xFFFFFF;
}

// The texture is copied at its own size to the top left corner and read back from there, so the
// target must be at least as large as the texture. w and h must not be null, as they are read
// again below.
std::vector<uint32_t> SoftwareTarget::texels(SDL_Texture* tex, int* w, int* h) {
  SDL_QueryTexture(tex, nullptr, nullptr, w, h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_Rect rect{0, 0, *w, *h};
  SDL_RenderCopy(renderer_, tex, nullptr, &rect);
  std::vector<uint32_t> out(size_t(*w) * *h);
  SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, out.data(), *w * 4);
  // The texture gets the GPU layer's own blend mode, not the one it had before, and its alpha and
  // colour modulation stay at 255: this is meant for textures of that layer.
  SDL_SetTextureBlendMode(tex, ui::gpuBlendMode());
  if (ui::gpuPremultiplied()) ui::unpremultiply(out.data(), out.data(), out.size());
  return out;
}

// ---- Frame rig --------------------------------------------------------------------------------

FrameRig::FrameRig(int w, int h, Gpu gpu) : w_(w), h_(h), gpu_(gpu) {
  makeSurfaces();
  // The same place as the initial prevX_ and prevY_, so a first frame without a pointer move has
  // dx and dy of 0.
  ctx_.in.mouseX = ctx_.in.mouseY = -100;
}

FrameRig::~FrameRig() {
  // This body runs before the members are destroyed, so the renderer is still alive while the
  // screen, the images and the GPU layer let go of what they hold.
  ui::Game::instance().clear();
  if (gpu_ == Gpu::Software) {
    ui::imagesShutdown();
    ui::gpuShutdown();
  }
}

void FrameRig::makeSurfaces() {
  if (gpu_ == Gpu::Software) {
    ui::gpuShutdown();  // the cache belongs to the old renderer
    target_.reset();
    target_ = std::make_unique<SoftwareTarget>(w_, h_);
    ui::gpuInit(target_->renderer());
    ui::gpuSetScale(1.0);
  }
  // A new object each time: references from canvas() and pointers from overlay() taken before a
  // resize no longer hold.
  canvas_ = std::make_unique<Canvas>(w_, h_, kTransparent);
  ctx_.w = w_;
  ctx_.h = h_;
}

// Runs no frame. The clock, the input state and queued events carry over to the new size.
void FrameRig::resize(int w, int h) {
  w_ = w;
  h_ = h;
  makeSurfaces();
}

void FrameRig::driveStack() { subject_ = Subject::Stack; }

// The rig keeps the bare pointer and never deletes it, so the screen must live as long as frames
// drive it.
void FrameRig::driveScreen(ui::Screen* screen) {
  subject_ = Subject::Screen;
  screen_ = screen;
}

// The function is kept and called in every later frame, so whatever it captures by reference must
// live that long.
void FrameRig::driveWidgets(std::function<void(ui::Ctx&)> draw) {
  subject_ = Subject::Widgets;
  draw_ = std::move(draw);
}

void FrameRig::frame(double dt) { frameAt(time_ + dt); }

void FrameRig::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

// The order matters: input is settled first, then both layers are cleared, then the subject
// updates, and one-frame input is wiped last.
void FrameRig::frameAt(double t) {
  const double dt = t - time_;
  time_ = t;
  ctx_.time = t;
  // A jump from 1.0 to 1.5 s gives ctx.dt 0.1 while ctx.time is 1.5. A step backwards gives 0.
  ctx_.dt = std::min(std::max(dt, 0.0), kMaxStepS);
  ctx_.beginFrame();
  ui::Input& in = ctx_.in;
  for (const Queued& q : queued_) {
    ui::handleEvent(q.ev, t, events_, in);
    if (q.ev.type == SDL_MOUSEBUTTONUP && q.ev.button.button == SDL_BUTTON_LEFT) {
      // Set after handleEvent so that the exact queued position stands: a release at 10.5 travels
      // in the event as 10.
      in.releaseX = q.x;
      in.releaseY = q.y;
    }
  }
  queued_.clear();
  // Measured from the pointer at the end of the previous frame, so moves made between two frames
  // add up to one.
  in.dx = in.mouseX - prevX_;
  in.dy = in.mouseY - prevY_;

  // A fresh overlay and a cleared renderer, as the frame loop gives every frame.
  cairo_t* cr = cairo_create(canvas_->surface());
  // Without a GPU layer the canvas is the whole window and needs an opaque ground. With one it
  // must start transparent, or it would hide the target below.
  if (gpu_ == Gpu::Off) {
    setSource(cr, kWindowBg);
  } else {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  }
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  ctx_.cr = cr;
  if (target_) {
    ui::gpuBeginFrame();
    target_->clear(kWindowBg);
  }
  // Both hooks run while ctx_.cr is valid and before the target is presented, so what they draw
  // belongs to this frame.
  beforeUpdate();
  switch (subject_) {
    case Subject::Stack:
      ui::Game::instance().update(ctx_);
      break;
    case Subject::Screen:
      if (screen_) screen_->update(ctx_);
      break;
    case Subject::Widgets:
      if (draw_) draw_(ctx_);
      break;
  }
  afterUpdate();
  if (target_ && target_->ok()) {
    ui::gpuClearClip();
    SDL_RenderPresent(target_->renderer());
  }
  cairo_destroy(cr);
  ctx_.cr = nullptr;
  cairo_surface_flush(canvas_->surface());

  prevX_ = in.mouseX;
  prevY_ = in.mouseY;
  // Positions, mouseDown and ctrl are left alone: they are state and last into the next frame.
  in.pressed = in.clicked = in.doubleClicked = in.rightClicked = false;
  in.releaseX = in.releaseY = 0;
  in.wheel = 0;
  in.keys.clear();
}

void FrameRig::queue(const SDL_Event& ev) {
  // The pointer is stored with the event, so callers set it first; moving it later does not shift
  // an event already queued.
  queued_.push_back(Queued{ev, ctx_.in.mouseX, ctx_.in.mouseY});
}

namespace {
SDL_Event buttonEvent(Uint32 type, Uint8 button, double x, double y) {
  SDL_Event ev{};
  ev.type = type;
  ev.button.button = button;
  ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  // The cast drops the fraction; the exact position travels in Queued instead.
  ev.button.x = static_cast<Sint32>(x);
  ev.button.y = static_cast<Sint32>(y);
  return ev;
}
}  // namespace

void FrameRig::pointAt(double x, double y) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
}

void FrameRig::move(double x, double y) {
  pointAt(x, y);
  frame();
}

void FrameRig::press(double x, double y) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  queue(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
  // The held button is state the rig sets itself, beside the queued event, and it stays set until
  // release().
  ctx_.in.mouseDown = true;
  frame();
}

void FrameRig::release() {
  queue(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ctx_.in.mouseX, ctx_.in.mouseY));
  ctx_.in.mouseDown = false;
  frame();
}

void FrameRig::click(double x, double y) {
  move(x, y);
  press(x, y);
  release();
}

void FrameRig::doubleClick(double x, double y) {
  click(x, y);
  // No second move is needed. The two releases lie two frames apart, 2/60 or about 0.033 s, well
  // within the double-click time.
  press(x, y);
  release();
}

void FrameRig::dragTo(double x, double y, int steps) {
  const double x0 = ctx_.in.mouseX, y0 = ctx_.in.mouseY;
  for (int i = 1; i <= steps; ++i) {
    // Interpolated from the fixed start rather than added up: 0 to 100 in 4 steps visits 25, 50,
    // 75 and 100. With 0 steps no frame runs and the pointer stays.
    ctx_.in.mouseX = x0 + (x - x0) * i / steps;
    ctx_.in.mouseY = y0 + (y - y0) * i / steps;
    frame();
  }
}

void FrameRig::drag(double x0, double y0, double x1, double y1, int steps) {
  // Arriving in its own frame leaves the press frame with no movement; the drag's motion starts
  // with dragTo().
  move(x0, y0);
  press(x0, y0);
  dragTo(x1, y1, steps);
  release();
}

void FrameRig::wheel(int steps) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEWHEEL;
  ev.wheel.y = steps;
  queue(ev);
  frame();
}

void FrameRig::wheel(double x, double y, int steps) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  wheel(steps);
}

void FrameRig::key(int code, bool ctrl) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.sym = code;
  ev.key.keysym.mod = ctrl ? KMOD_LCTRL : KMOD_NONE;
  queue(ev);
  // Ctrl is given both in the event's modifiers and as held state, for code that reads either. The
  // earlier state returns afterwards, so a Ctrl the test holds by hand survives.
  const bool held = ctx_.in.ctrl;
  ctx_.in.ctrl = ctrl;
  frame();
  ctx_.in.ctrl = held;
}

void FrameRig::rightClick(double x, double y) {
  ctx_.in.mouseX = x;
  ctx_.in.mouseY = y;
  // No release follows, and mouseDown, which tracks the left button, is not touched.
  queue(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, x, y));
  frame();
}

uint32_t FrameRig::gpuPixel(int x, int y) const { return target_ ? target_->rgb(x, y) : kNoPixel; }

uint32_t FrameRig::overlayPixel(int x, int y) const { return canvas_->argb(x, y); }

// The overlay's colours are already multiplied by alpha, so only the layer below is scaled.
// Overlay 0x80800000 on 0x0E1320: red 128 + 14 * 127/255 + 0.5 = 135.47, green 9.96, blue 16.44,
// cut to 0x870910.
uint32_t FrameRig::pixel(int x, int y) const {
  if (!target_) return canvas_->rgb(x, y);
  const uint32_t below = gpuPixel(x, y);
  if (below == kNoPixel) return below;
  const uint32_t o = overlayPixel(x, y);
  const double a = (o >> 24) / 255.0;
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double premul = (o >> shift) & 0xFF, b = (below >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::min(255.0, premul + b * (1 - a) + 0.5)) << shift;
  }
  return out;
}

uint32_t FrameRig::texel(SDL_Texture* tex, int u, int v) {
  return target_ ? target_->texel(tex, u, v) : kNoPixel;
}

bool FrameRig::writePng(const std::string& path) const {
  if (!target_) return canvas_->writePng(path);
  SDL_Surface* px = target_->surface();
  // RGB24 keeps its pixels in the same 32-bit words as the target's ARGB8888 and ignores the top
  // byte, so rows can be copied unchanged. Pitch and stride may differ, hence row by row.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_);
  cairo_surface_flush(out);
  unsigned char* dst = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h_; ++y)
    std::copy_n(static_cast<const unsigned char*>(px->pixels) + y * px->pitch, 4 * w_,
                dst + y * stride);
  // Cairo has to be told that the pixels were written behind its back before it draws the overlay
  // on them.
  cairo_surface_mark_dirty(out);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, canvas_->surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

bool FrameRig::shot(const std::string& name) const {
  const std::string folder = pngFolder();
  // With no folder set this succeeds without writing, so a test can assert on it either way; a
  // failed write gives false.
  return folder.empty() || writePng(folder + "/" + name + ".png");
}

int differingPixels(const FrameRig& rig, const Canvas& canvas, int x, int y, int w, int h,
                    int tol) {
  int n = 0;
  // Each comparison adds 0 or 1. A difference equal to tol does not count, and an empty rectangle
  // gives 0. A position outside both pictures reads as kNoPixel twice and counts as equal.
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += colorDistance(rig.pixel(i, j), canvas.rgb(i, j)) > tol;
  return n;
}

}  // namespace uitest
