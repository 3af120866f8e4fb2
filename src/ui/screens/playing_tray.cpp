// The two tray strips of the ScrollTray layout: their geometry, thumbnails, scrolling by
// wheel, drag and inertia, the scroll bars, the collapse handles, and the gesture that takes a
// piece out of a strip (drag across the strip, or tap).
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "ui/cutouts.h"
#include "ui/draw.h"
#include "ui/fling.h"
#include "ui/gpu.h"
#include "ui/screens/playing_screen.h"
#include "ui/setting_colors.h"
#include "ui/widgets.h"

namespace ui::playing {
// Two strips lie along opposite window edges, top and bottom in portrait, left and right
// otherwise. placeStrips must run before overTray and drawStrips, since both work from the
// rectangles it stores, and a folded strip gets an empty one. drawStrips lays out the tray pieces,
// keeps the scroll offsets in range and records where a press began. trayGesture then reads that
// record and makes the press a scroll, a drag onto the board or a tap. Scroll offset, velocity and
// the current press live in the shared strips state.
Rect stripRect(int index, bool portrait, double w, double h, double headerH) {
  const double d = kTrayDepth, m = kStripMargin;
  if (portrait)
    return index == 0 ? Rect{m, headerH, w - 2 * m, d} : Rect{m, h - d - m, w - 2 * m, d};
  return index == 0 ? Rect{m, headerH, d, h - headerH - 2 * m}
                    : Rect{w - d - m, headerH, d, h - headerH - 2 * m};
}

// Worked out from the window and not from strips.rect, which is empty while the strip is folded.
// An open strip's handle lies inside the strip along its inner edge; a folded one moves to the
// window edge, where h - 28 leaves 8 below the 20 high handle.
Rect handleRect(int index, bool collapsed, bool portrait, double w, double h, double headerH) {
  if (portrait) {
    const double x = kStripMargin + (w - 2 * kStripMargin) / 2 - 23;
    double y;
    if (index == 0)
      y = collapsed ? headerH : headerH + kTrayDepth - 20;
    else
      y = collapsed ? h - 28 : h - kTrayDepth - kStripMargin;
    return Rect{x, y, 46, 20};
  }
  const double y = headerH + (h - headerH - 2 * kStripMargin) / 2 - 23;
  double x;
  if (index == 0)
    x = collapsed ? kStripMargin : kStripMargin + kTrayDepth - 20;
  else
    x = collapsed ? w - 28 : w - kTrayDepth - kStripMargin;
  return Rect{x, y, 20, 46};
}

Direction handleDirection(int index, bool collapsed, bool portrait) {
  // An open strip's handle points towards the window edge it folds into; a folded one back.
  if (portrait) return (index == 0) != collapsed ? kUp : kDown;
  // The != works as an exclusive or: strip 0 open gives left and folded gives right, while strip 1
  // open gives right and folded gives left.
  return (index == 0) != collapsed ? kLeft : kRight;
}

// A folded strip, or any layout other than ScrollTray, leaves an empty rectangle, which drawStrips
// takes as the sign to skip the strip.
void PlayingScreen::placeStrips(const Ctx& ctx, const store::Settings& s) {
  const bool portrait = core::isPortrait(ctx.w, ctx.h);
  // A turn of the window opens both strips again, now along the other edges.
  if (strips.lastPortrait && *strips.lastPortrait != portrait)
    strips.collapsed[0] = strips.collapsed[1] = false;
  // On the first call there is no earlier orientation to compare with, so the folded flags are
  // left as they are.
  strips.lastPortrait = portrait;
  const double hH = headerHeight(s.showSecondRow);
  const bool scrollTray = s.boardLayout == store::BoardLayout::ScrollTray;
  for (int i = 0; i < 2; ++i) {
    const bool shown = scrollTray && !strips.collapsed[i];
    strips.rect[i] = shown ? stripRect(i, portrait, ctx.w, ctx.h, hH) : Rect{};
  }
}

bool PlayingScreen::overTray(double x, double y) const {
  return strips.rect[0].contains(x, y) || strips.rect[1].contains(x, y);
}

// The velocity is deliberately not cleared, so a strip released during a scroll coasts on in
// drawStrips.
void PlayingScreen::endStripPress() {
  strips.pressPiece = nullptr;
  strips.pressIndex = Strips::kNoPress;
  strips.gesture = Strips::kUndecided;
}

bool PlayingScreen::pressHandle(Ctx& ctx, const store::Settings& s) {
  if (!ctx.in.pressed) return false;
  const bool portrait = core::isPortrait(ctx.w, ctx.h);
  const double hH = headerHeight(s.showSecondRow);
  for (int i = 0; i < 2; ++i) {
    if (!handleRect(i, strips.collapsed[i], portrait, ctx.w, ctx.h, hH)
             .contains(ctx.in.mouseX, ctx.in.mouseY))
      continue;
    strips.collapsed[i] = !strips.collapsed[i];
    audio::play(audio::Sfx::Click);
    ctx.in.pressed = false;  // nothing drawn later in this frame sees the press
    return true;
  }
  return false;
}

void PlayingScreen::drawHandles(Ctx& ctx, const store::Settings& s) {
  const bool portrait = core::isPortrait(ctx.w, ctx.h);
  const double hH = headerHeight(s.showSecondRow);
  for (int i = 0; i < 2; ++i) {
    const Rect r = handleRect(i, strips.collapsed[i], portrait, ctx.w, ctx.h, hH);
    const bool hover = ctx.hover(r);
    fillRoundedRect(ctx.cr, r, 6, kPanel, hover ? 1.0 : 0.92);
    strokeRoundedRect(ctx.cr, r, 6, 1, kBorder, 0.9);
    drawTriangleIcon(ctx.cr, r.x + r.w / 2, r.y + r.h / 2, 11,
                     handleDirection(i, strips.collapsed[i], portrait), hover ? kAccent : kMuted,
                     1.0);
  }
}

// For each strip the order matters: note the press, settle the scroll offset, then place the cells
// with that offset, so drawing and hit tests agree within the frame.
void PlayingScreen::drawStrips(Ctx& ctx, store::Settings& s, cairo_surface_t* picture) {
  const Input& in = ctx.in;
  const double mx = in.mouseX, my = in.mouseY;
  const bool portrait = core::isPortrait(ctx.w, ctx.h);
  const bool live =
      dialog == kNoDialog && !ctx.locked;  // under a confirmation the strips only coast
  const SettingColors colors = settingColors(s);
  const bool square = s.rotationMode != store::RotationMode::Off;

  const std::vector<core::Piece*> trays = puzzle.trayPieces();
  const int n = static_cast<int>(trays.size());
  // With an odd number the first strip takes the extra piece: 7 pieces split into 4 and 3. The
  // split is redone each frame, so pieces can change strips when one leaves the tray.
  const int split = (n + 1) / 2;

  for (int i = 0; i < 2; ++i) {
    const Rect rect = strips.rect[i];
    if (rect.w <= 0 || rect.h <= 0) continue;  // collapsed
    // A press on the strip first counts as a scroll; if it lies on a piece, the cell loop below
    // changes it to undecided and remembers the piece.
    if (live && in.pressed && !strips.pressPiece && rect.contains(mx, my)) {
      strips.gesture = Strips::kScrolling;
      strips.pressX = mx;
      strips.pressY = my;
      strips.pressIndex = i;
      strips.vel[i] = 0;
    }
    gpuFillRect(rect.x, rect.y, rect.w, rect.h, colors.trayFill, 0.88);
    gpuStrokeRect(rect.x, rect.y, rect.w, rect.h, colors.trayBorder, 1.0);

    const int first = i == 0 ? 0 : split;
    const int count = i == 0 ? split : n - split;
    // Leaves before the clip is set, so an empty strip shows its background and needs no
    // gpuClearClip.
    if (count < 1) continue;
    const double mainLen = portrait ? rect.w : rect.h, crossLen = portrait ? rect.h : rect.w;
    const double mainStart = portrait ? rect.x : rect.y, crossStart = portrait ? rect.y : rect.x;
    // At least 1, because the line count and the cell positions divide by it.
    const int across = std::max(1, static_cast<int>(crossLen / kTrayPitch));
    const int visible = std::max(1, static_cast<int>(mainLen / kTrayPitch));
    // Rounds up, so a part-filled line counts: 7 pieces at 2 across make 4 lines. With 3 visible,
    // maxScroll is then one pitch.
    const int lines = (count + across - 1) / across;
    const double maxScroll = std::max(0.0, (lines - visible) * kTrayPitch);
    double& scroll = strips.scroll[i];
    double& vel = strips.vel[i];

    if (live && in.wheel != 0 && rect.contains(mx, my)) {
      scroll = std::clamp(scroll - in.wheel * kTrayPitch, 0.0, maxScroll);
      vel = 0;
    }
    // While the pointer holds the strip, trayGesture moves it; coasting here as well would move it
    // twice.
    const bool dragScrolled =
        strips.pressIndex == i && strips.gesture == Strips::kScrolling && in.mouseDown;
    if (!dragScrolled && Fling::moving(vel)) {
      Fling::coast(&scroll, &vel, ctx.dt);
      if (scroll <= 0 || scroll >= maxScroll) vel = 0;  // an end was reached
    }
    // Needed even without a wheel or fling: trayGesture only guards the start of the range, and
    // maxScroll shrinks when pieces leave or the window grows.
    scroll = std::clamp(scroll, 0.0, maxScroll);
    if (Fling::moving(vel)) ctx.requestFrame();  // still coasting

    gpuSetClip(rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2);
    // The last cell has no gap after it, so the row is one gap shorter than its pitches. The rest
    // is shared between both sides, or is 0 when the row is wider than the strip.
    const double crossOffset =
        crossStart +
        std::max(0.0, (crossLen - (across * kTrayPitch - (kTrayPitch - kTrayCell))) / 2);
    for (int k = 0; k < count; ++k) {
      core::Piece& piece = *trays[first + k];
      const double cross = crossOffset + (k % across) * kTrayPitch;
      const double along = mainStart + kTrayInset + (k / across) * kTrayPitch - scroll;
      const double cx = portrait ? along : cross, cy = portrait ? cross : along;
      // Only cells that touch the strip are drawn.
      if (cx + kTrayCell < rect.x || cx > rect.x + rect.w || cy + kTrayCell < rect.y ||
          cy > rect.y + rect.h)
        continue;
      double outW = 0, outH = 0;
      SDL_Texture* tex = pieceThumbTexture(imageId, puzzle, piece, picture,
                                           static_cast<int>(kTrayCell), square, &outW, &outH);
      // Without a thumbnail the piece can't be hit either, so a press there stays a scroll.
      if (!tex) continue;
      const Rect box{cx + (kTrayCell - outW) / 2, cy + (kTrayCell - outH) / 2, outW, outH};
      if (piece.rotation == 0)
        gpuBlit(tex, box.x, box.y, box.w, box.h, 1.0);
      else
        gpuBlitRotated(tex, box.x + box.w / 2, box.y + box.h / 2, box.w, box.h, piece.rotation,
                       1.0);
      // Both tests are needed: a box can reach past the strip's edge, where the clip hides it but
      // the pointer could still meet it.
      if (!live || !box.contains(mx, my) || !rect.contains(mx, my)) continue;
      if (in.rightClicked && s.rotationMode != store::RotationMode::Off) {
        puzzle.rotate(piece, s.rotationMode);
        audio::play(audio::Sfx::Click);
        dirty = true;
      }
      if (in.pressed) {
        strips.gesture = Strips::kUndecided;
        strips.pressX = mx;
        strips.pressY = my;
        strips.pressPiece = &piece;
        strips.pressIndex = i;
        vel = 0;
      }
    }
    if (maxScroll > 0) {
      // The strip scrolls by whole lines, so its range is maxScroll, not content less view.
      const ScrollThumb t =
          scrollThumb(mainLen, std::max(lines * kTrayPitch, mainLen), scroll / maxScroll);
      // The bar keeps to the window side of its strip: 8 from the far edge is 4 of thickness and 4
      // of margin.
      Rect bar;
      if (portrait)
        bar = Rect{rect.x + 4 + t.pos, i == 0 ? rect.y + 4 : rect.y + rect.h - 8, t.length, 4};
      else
        bar = Rect{i == 0 ? rect.x + 4 : rect.x + rect.w - 8, rect.y + 4 + t.pos, 4, t.length};
      drawScrollThumb(ctx.cr, bar);
    }
    gpuClearClip();
  }
  // Drawn even when both strips are folded, since the handles are what opens them again.
  drawHandles(ctx, s);
}

// An undecided press becomes either a scroll or a take-out and never turns back; a release while
// still undecided is a tap.
void PlayingScreen::trayGesture(Ctx& ctx, store::Settings& s) {
  if (strips.pressIndex == Strips::kNoPress) return;
  const Input& in = ctx.in;
  const bool portrait = core::isPortrait(ctx.w, ctx.h);
  // The whole way since the press, which decides the gesture; scrollStep uses the movement of this
  // frame instead.
  const double ox = in.mouseX - strips.pressX, oy = in.mouseY - strips.pressY;
  const double along = portrait ? ox : oy, across = portrait ? oy : ox;

  auto scrollStep = [&] {
    const int i = strips.pressIndex;
    const double d = portrait ? in.dx : in.dy;
    // The content follows the pointer, so moving 10 towards the end lowers the offset by 10. The
    // velocity gets the same sign.
    strips.scroll[i] -= d;
    if (ctx.dt > 0) strips.vel[i] = Fling::follow(strips.vel[i], -d, ctx.dt);
    // Only the start is checked here; the far end depends on maxScroll, which drawStrips works out
    // and clamps to.
    if (strips.scroll[i] < 0) {
      strips.scroll[i] = 0;
      strips.vel[i] = 0;
    }
  };
  // The piece leaves the tray centred under the pointer and is dragged from there on.
  auto takeOut = [&] {
    core::Piece& p = *strips.pressPiece;
    // The piece's box is its cell plus the pad on both sides. Half of it is both the offset from
    // the pointer and the grab point given to startDrag, so the two must match.
    const double bw = puzzle.cellW + 2 * puzzle.pad, bh = puzzle.cellH + 2 * puzzle.pad;
    p.inTray = false;
    p.x = boardX(in.mouseX) - bw / 2;
    p.y = boardY(in.mouseY) - bh / 2;
    puzzle.bringToFront(p);
    startDrag(p, bw / 2, bh / 2);
    audio::play(audio::Sfx::Pickup);
    dirty = true;
    endStripPress();
  };

  if (in.mouseDown) {
    if (strips.gesture == Strips::kUndecided) {
      // The movement across must pass the threshold and also exceed the movement along. An exact
      // diagonal past the threshold therefore scrolls.
      if (std::fabs(across) > kTrayGesturePx && std::fabs(across) > std::fabs(along)) {
        // takeOut ends the strip press, so later frames return at the top of this method and the
        // drag begun by startDrag takes over.
        strips.gesture = Strips::kDraggingOut;
        if (strips.pressPiece) takeOut();
      } else if (std::fabs(along) > kTrayGesturePx) {
        strips.gesture = Strips::kScrolling;
        // Moves by this frame's step only, so the strip doesn't jump by the distance spent
        // reaching the threshold.
        scrollStep();
      }
    } else if (strips.gesture == Strips::kScrolling) {
      scrollStep();
    }
    return;
  }
  // Released: a tap takes the piece out and drops it at once (off the board it goes back).
  if (strips.gesture == Strips::kUndecided && strips.pressPiece) {
    // Copied first, because takeOut clears strips.pressPiece through endStripPress.
    core::Piece* p = strips.pressPiece;
    takeOut();
    if (puzzle.drop(*p, s.boardLayout)) audio::play(audio::Sfx::Snap);
    letGo();
  }
  endStripPress();
}

}  // namespace ui::playing
