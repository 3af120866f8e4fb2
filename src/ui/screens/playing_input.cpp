// Board input of the playing screen: zoom and pan of the board view, the keys, right-click
// rotation, and picking, dragging and dropping a piece with its sounds. Runs before anything
// is drawn, so a dragged piece is drawn where the pointer is in this very frame.
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "ui/fling.h"
#include "ui/screens/playing_screen.h"

namespace ui::playing {
void PlayingScreen::setZoom(Ctx& ctx, double z) {
  const double next = std::clamp(z, kMinZoom, kMaxZoom);
  const bool changed = std::fabs(next - view.zoom) >= 1e-6;
  view.zoom = next;
  if (!changed) return;
  if (next <= kZoomedAbove) {
    view.panX = view.panY = 0;
    return;
  }
  view.panX = ctx.w / 2 - (puzzle.boardX + puzzle.boardW / 2) * next;
  view.panY = ctx.h / 2 - (puzzle.boardY + puzzle.boardH / 2) * next;
}

void PlayingScreen::resetView() { view = View{}; }

void PlayingScreen::clampPan(Ctx& ctx) {
  // At least 80 px of the board stay inside the window on every side; where the two limits
  // cross, the lower one wins.
  auto clampAxis = [](double pan, double lo, double hi) {
    if (pan < lo) return lo;
    if (pan > hi) return hi;
    return pan;
  };
  const double x = clampAxis(view.panX, kPanKeep - (puzzle.boardX + puzzle.boardW) * view.zoom,
                             ctx.w - kPanKeep - puzzle.boardX * view.zoom);
  const double y = clampAxis(view.panY, kPanKeep - (puzzle.boardY + puzzle.boardH) * view.zoom,
                             ctx.h - kPanKeep - puzzle.boardY * view.zoom);
  Fling::stopAtClamp(view.panX, x, &view.velX);
  Fling::stopAtClamp(view.panY, y, &view.velY);
  view.panX = x;
  view.panY = y;
}

void PlayingScreen::startDrag(core::Piece& p, double grabX, double grabY) {
  drag.held = &p;
  drag.dragging = true;
  drag.grabX = grabX;
  drag.grabY = grabY;
}

void PlayingScreen::letGo() {
  drag.held = nullptr;
  drag.dragging = false;
}

void PlayingScreen::handleInput(Ctx& ctx, store::Settings& s) {
  Input& in = ctx.in;
  const double mx = in.mouseX, my = in.mouseY;
  const double hH = headerHeight(s.showSecondRow);
  const bool zoomOn = s.boardZoomMode != store::BoardZoomMode::Off;

  // A collapse handle takes the press before anything else sees it.
  if (s.boardLayout == store::BoardLayout::ScrollTray && pressHandle(ctx, s)) return;
  const bool trayUnder = overTray(mx, my);
  // Space pans while it is held, whether or not this frame brought a key event.
  drag.spaceKey = in.spaceHeld;

  // Wheel zoom about the pointer, double click to zoom in or out.
  if (zoomOn && !trayUnder) {
    if (in.wheel != 0) {
      const double factor = in.wheel > 0 ? kWheelZoom : 1 / kWheelZoom;
      const double next = std::clamp(view.zoom * factor, kMinZoom, kMaxZoom);
      view.panX = mx - (mx - view.panX) * next / view.zoom;
      view.panY = my - (my - view.panY) * next / view.zoom;
      view.zoom = next;
    }
    if (in.doubleClicked && my > hH && !puzzle.hitTest(boardX(mx), boardY(my))) {
      if (view.zoom > kZoomedAbove) {
        view.zoom = 1;
        view.panX = view.panY = 0;
      } else {
        view.zoom = 2;
        view.panX = -mx;
        view.panY = -my;
      }
      letGo();
    }
  }

  // Pan of the zoomed board, with inertia and the clamp.
  if (zoomOn && view.zoom > kZoomedAbove) {
    const core::Piece* hit = puzzle.hitTest(boardX(mx), boardY(my));
    if (in.pressed && !trayUnder && !hit && !in.middleDown && !drag.spaceKey) drag.panning = true;
    const bool step = (in.mouseDown && (drag.panning || in.middleDown || drag.spaceKey)) ||
                      (!in.mouseDown && in.middleDown);
    if (step) {
      view.panX += in.dx;
      view.panY += in.dy;
      if (ctx.dt > 0) {
        view.velX = Fling::follow(view.velX, in.dx, ctx.dt);
        view.velY = Fling::follow(view.velY, in.dy, ctx.dt);
      }
    }
    if (!in.mouseDown) drag.panning = false;
    // The two axes coast together while either is still moving.
    if (!step && (Fling::moving(view.velX) || Fling::moving(view.velY))) {
      Fling::coast(&view.panX, &view.velX, ctx.dt);
      Fling::coast(&view.panY, &view.velY, ctx.dt);
    }
    if (in.pressed) view.velX = view.velY = 0;
    clampPan(ctx);
    if (Fling::moving(view.velX) || Fling::moving(view.velY)) ctx.requestFrame();  // still coasting
  } else {
    drag.panning = false;
    view.velX = view.velY = 0;
    if (view.zoom <= kZoomedAbove)
      view.panX = view.panY = 0;
    else
      clampPan(ctx);  // zoomed by keys with the zoom mode off
  }

  // Keys, in the order they came.
  for (int key : in.keys) {
    if (key == kKeySpace) {
      drag.spaceKey = true;
    } else if (key == kKeyEscape) {
      leaveToMenu(ctx);
      return;
    } else if (key == kKeyZ && in.ctrl) {
      if (puzzle.undo()) {
        audio::play(audio::Sfx::Click);
        dirty = true;
      }
    } else if (key == kKeyPlus || key == kKeyEquals) {
      setZoom(ctx, view.zoom + kZoomStep);
    } else if (key == kKeyMinus) {
      setZoom(ctx, view.zoom - kZoomStep);
    } else if (key == kKeyZero) {
      // Unlike the header's reset, the key leaves the coasting speed as it is: the pan step
      // of the next frame clears it, unless a wheel step zooms in first.
      view.zoom = 1;
      view.panX = view.panY = 0;
    }
  }

  // Right click turns the loose piece under the pointer (the strips turn their own).
  if (in.rightClicked && s.rotationMode != store::RotationMode::Off && !trayUnder) {
    core::Piece* p = puzzle.hitTest(boardX(mx), boardY(my));
    if (p && !p->placed) {
      puzzle.rotate(*p, s.rotationMode);
      audio::play(audio::Sfx::Click);
      dirty = true;
    }
  }

  // A press recorded on a strip in an earlier frame.
  trayGesture(ctx, s);

  // Pick: any board piece, placed or not; it stays in place until the drag starts.
  if (in.pressed && !trayUnder && !in.middleDown && !drag.spaceKey && !drag.panning) {
    if (core::Piece* p = puzzle.hitTest(boardX(mx), boardY(my))) {
      drag.held = p;
      drag.dragging = false;
      drag.grabX = boardX(mx) - p->x;
      drag.grabY = boardY(my) - p->y;
    }
  }

  // The held piece follows the pointer, starts its drag past 4 screen pixels, and drops.
  if (!drag.held) return;
  core::Piece& p = *drag.held;
  const double bx = boardX(mx), by = boardY(my);
  if (in.mouseDown) {
    if (!drag.dragging && std::fabs(in.dx) + std::fabs(in.dy) > 0 &&
        std::hypot(bx - (p.x + drag.grabX), by - (p.y + drag.grabY)) > kDragStartPx / view.zoom) {
      drag.dragging = true;
      audio::play(audio::Sfx::Pickup);
      p.placed = false;
      puzzle.bringToFront(p);
    }
    if (drag.dragging) {
      p.inTray = false;
      p.x = bx - drag.grabX;
      p.y = by - drag.grabY;
    }
    return;
  }
  if (drag.dragging) {
    // The piece goes where the button came up: the release may come with the last motion, in
    // which case the previous frame left the piece short of it, or be followed by more motion
    // within this frame, in which case the polled pointer lies beyond it.
    p.x = (in.clicked ? boardX(in.releaseX) : bx) - drag.grabX;
    p.y = (in.clicked ? boardY(in.releaseY) : by) - drag.grabY;
    audio::play(puzzle.drop(p, s.boardLayout) ? audio::Sfx::Snap : audio::Sfx::Drop);
    dirty = true;
    // The release ends the drag; it is no click for whatever button lies under the drop.
    ctx.clickTaken = true;
  }
  letGo();
}

}  // namespace ui::playing
