// Board input of the playing screen, driven frame by frame: drags that snap and that do not,
// the 4-pixel drag start, rotation, undo, the stacking order shared by drawing and picking,
// zoom by keys and wheel, the pan with Space held, and releases that are no clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio.h"
#include "playing_support.h"

namespace {

using ptest::boxH;
using ptest::boxW;
using ptest::sounds;
using ui::playing::PlayingScreen;

class BoardInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ptest::resetSounds();
    store::Settings& s = store::settings();
    s.boardLayout = store::BoardLayout::Scatter;
    s.rotationMode = store::RotationMode::Off;
    s.boardZoomMode = store::BoardZoomMode::AutoOnPickup;
  }
  PlayingScreen& start(int rows = 5, int cols = 6) {
    PlayingScreen& s = rig.open("level1", rows, cols);
    rig.frame();
    return s;
  }
  // Presses on the piece's centre and drags it so that its box lands at (bx, by) on the board.
  void dragPieceTo(core::Piece& p, double bx, double by) {
    rig.press(rig.centreX(p), rig.centreY(p));
    rig.dragTo(rig.sx(bx + boxW(rig.puzzle()) / 2), rig.sy(by + boxH(rig.puzzle()) / 2), 8);
    rig.release();
  }
  // Piece 0 put loose over the board's middle, above every other piece.
  core::Piece& pieceInTheMiddle() {
    core::Puzzle& pz = rig.puzzle();
    core::Piece& p = pz.pieces[0];
    p.x = pz.boardX + pz.boardW / 2 - boxW(pz) / 2;
    p.y = pz.boardY + pz.boardH / 2 - boxH(pz) / 2;
    pz.bringToFront(p);
    return p;
  }
  ptest::Rig rig;
};

TEST_F(BoardInput, DragOntoItsCellSnapsWithTheSnapSound) {
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  double tx = 0, ty = 0;
  rig.puzzle().targetOf(*p, &tx, &ty);

  rig.press(rig.centreX(*p), rig.centreY(*p));
  EXPECT_EQ(s.drag.held, p);
  EXPECT_FALSE(s.drag.dragging);
  // The piece follows the pointer in the very frame the pointer moves.
  const double x0 = rig.in().mouseX, y0 = rig.in().mouseY;
  const double x1 = rig.sx(tx + boxW(rig.puzzle()) / 2), y1 = rig.sy(ty + boxH(rig.puzzle()) / 2);
  rig.in().mouseDown = true;
  for (int i = 1; i <= 10; ++i) {
    rig.in().mouseX = x0 + (x1 - x0) * i / 10;
    rig.in().mouseY = y0 + (y1 - y0) * i / 10;
    rig.frame();
    EXPECT_NEAR(rig.centreX(*p), rig.in().mouseX, 1e-9) << "frame " << i;
    EXPECT_NEAR(rig.centreY(*p), rig.in().mouseY, 1e-9) << "frame " << i;
  }
  EXPECT_EQ(sounds(audio::Pickup), 1);
  rig.release();
  EXPECT_TRUE(p->placed);
  EXPECT_DOUBLE_EQ(p->x, tx);
  EXPECT_DOUBLE_EQ(p->y, ty);
  EXPECT_EQ(sounds(audio::Snap), 1);
  EXPECT_EQ(sounds(audio::Drop), 0);
  EXPECT_EQ(s.drag.held, nullptr);
  EXPECT_EQ(rig.puzzle().placedCount(), 1);
}

TEST_F(BoardInput, DropAtHalfTheCellSideDoesNotSnap) {
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  double tx = 0, ty = 0;
  rig.puzzle().targetOf(*p, &tx, &ty);
  const double threshold = 0.5 * std::min(rig.puzzle().cellW, rig.puzzle().cellH);
  dragPieceTo(*p, tx + threshold, ty);  // exactly the snap distance: too far
  EXPECT_FALSE(p->placed);
  EXPECT_NEAR(p->x, tx + threshold, 1e-9);
  EXPECT_NEAR(p->y, ty, 1e-9);
  EXPECT_EQ(sounds(audio::Drop), 1);
  EXPECT_EQ(sounds(audio::Snap), 0);
  EXPECT_TRUE(s.dirty || store::currentPuzzle().valid);  // a move: saved or about to be
}

// The fault this guards: the release frame dropped the piece where the frame before had left
// it, so a release that came with the last motion landed a motion step short and missed the
// snap it was aimed at. The piece goes where the button came up, also when the pointer moved
// on within the same frame.
TEST_F(BoardInput, AReleaseWithTheLastMotionDropsWhereThePointerLetGo) {
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  core::Puzzle& pz = rig.puzzle();
  double tx = 0, ty = 0;
  pz.targetOf(*p, &tx, &ty);
  const double step = 2 * pz.snapThreshold();  // the last motion: twice the snap distance
  rig.press(rig.centreX(*p), rig.centreY(*p));
  rig.dragTo(rig.sx(tx + boxW(pz) / 2 - step), rig.sy(ty + boxH(pz) / 2), 8);
  ASSERT_TRUE(s.drag.dragging);
  // One frame: the pointer reaches the cell and the button comes up.
  rig.in().mouseX = rig.sx(tx + boxW(pz) / 2);
  rig.release();
  EXPECT_TRUE(p->placed);
  EXPECT_EQ(sounds(audio::Snap), 1);
  // Off the cell the same: the piece lies where the pointer let go (on the board, a cell away
  // from its own, so that it neither snaps nor is pushed back into the loose bounds).
  core::Piece* q = rig.topmostLoosePiece();
  ASSERT_NE(q, nullptr);
  pz.targetOf(*q, &tx, &ty);
  const double midX = pz.boardX + pz.boardW / 2, midY = pz.boardY + pz.boardH / 2;
  const double aimX = midX + (tx < midX ? pz.cellW : -pz.cellW) - boxW(pz) / 2,
               aimY = midY - boxH(pz) / 2;
  rig.press(rig.centreX(*q), rig.centreY(*q));
  const double gx = rig.in().mouseX - rig.sx(q->x), gy = rig.in().mouseY - rig.sy(q->y);
  rig.dragTo(rig.sx(aimX) + gx, rig.sy(aimY) + gy, 4);
  rig.in().mouseX += 25;
  rig.in().mouseY -= 15;
  rig.release();
  EXPECT_NEAR(rig.sx(q->x), rig.in().mouseX - gx, 1e-9);
  EXPECT_NEAR(rig.sy(q->y), rig.in().mouseY - gy, 1e-9);
  EXPECT_EQ(sounds(audio::Drop), 1);
  // Released over its cell, the pointer already on its way elsewhere when the frame polls it:
  // the piece snaps.
  core::Piece* r = rig.topmostLoosePiece();
  ASSERT_NE(r, nullptr);
  pz.targetOf(*r, &tx, &ty);
  rig.press(rig.centreX(*r), rig.centreY(*r));
  rig.dragTo(rig.sx(tx + boxW(pz) / 2), rig.sy(ty + boxH(pz) / 2), 4);
  rig.in().mouseDown = false;
  rig.in().clicked = true;
  rig.in().releaseX = rig.in().mouseX;
  rig.in().releaseY = rig.in().mouseY;
  rig.in().mouseX += 3 * pz.cellW;
  rig.frame();
  EXPECT_TRUE(r->placed);
  EXPECT_EQ(sounds(audio::Snap), 2);
}

TEST_F(BoardInput, ThePressOnlyBecomesADragPastFourScreenPixels) {
  struct Case {
    double zoom;
    double move;  // screen pixels
    bool drags;
  } cases[] = {{1, 3.9, false}, {1, 4.1, true}, {2, 3.9, false}, {2, 4.1, true}};
  for (const Case& c : cases) {
    ptest::resetSounds();
    PlayingScreen& s = start();
    core::Piece* p = &pieceInTheMiddle();
    while (s.view.zoom < c.zoom) rig.key(ui::kKeyPlus);  // zoomed about the board's middle
    const double x = p->x, y = p->y;
    rig.press(rig.centreX(*p), rig.centreY(*p));
    ASSERT_EQ(s.drag.held, p) << c.zoom;
    rig.dragTo(rig.in().mouseX + c.move, rig.in().mouseY, 1);
    EXPECT_EQ(s.drag.dragging, c.drags) << c.zoom << " " << c.move;
    rig.release();
    EXPECT_EQ(sounds(audio::Pickup), c.drags ? 1 : 0) << c.zoom << " " << c.move;
    EXPECT_EQ(sounds(audio::Drop), c.drags ? 1 : 0) << c.zoom << " " << c.move;
    if (!c.drags) {
      EXPECT_EQ(p->x, x);
      EXPECT_EQ(p->y, y);
      EXPECT_FALSE(s.dirty);
    }
  }
}

TEST_F(BoardInput, APlacedPieceComesLooseOnlyWhenItsDragStarts) {
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  double tx = 0, ty = 0;
  rig.puzzle().targetOf(*p, &tx, &ty);
  dragPieceTo(*p, tx, ty);
  ASSERT_TRUE(p->placed);
  rig.press(rig.centreX(*p), rig.centreY(*p));
  EXPECT_EQ(s.drag.held, p);
  EXPECT_TRUE(p->placed);
  rig.dragTo(rig.in().mouseX + 30, rig.in().mouseY + 30, 3);
  EXPECT_FALSE(p->placed);
  EXPECT_EQ(sounds(audio::Pickup), 2);
}

TEST_F(BoardInput, RightClickTurnsAndATurnedPieceNeverSnaps) {
  store::settings().rotationMode = store::RotationMode::Deg90;
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece(0);
  ASSERT_NE(p, nullptr);
  double tx = 0, ty = 0;
  rig.puzzle().targetOf(*p, &tx, &ty);

  rig.rightClick(rig.centreX(*p), rig.centreY(*p));
  EXPECT_EQ(p->rotation, 90);
  EXPECT_EQ(sounds(audio::Click), 1);
  EXPECT_TRUE(s.dirty || store::currentPuzzle().valid);

  dragPieceTo(*p, tx, ty);
  EXPECT_FALSE(p->placed);
  EXPECT_EQ(sounds(audio::Drop), 1);

  for (int i = 0; i < 3; ++i) rig.rightClick(rig.centreX(*p), rig.centreY(*p));
  EXPECT_EQ(p->rotation, 0);
  EXPECT_EQ(sounds(audio::Click), 4);
  // Away and back onto the cell, now unturned.
  rig.press(rig.centreX(*p), rig.centreY(*p));
  rig.dragTo(rig.in().mouseX + 40, rig.in().mouseY, 2);
  rig.dragTo(rig.sx(tx + boxW(rig.puzzle()) / 2), rig.sy(ty + boxH(rig.puzzle()) / 2), 2);
  rig.release();
  EXPECT_TRUE(p->placed);
  EXPECT_EQ(sounds(audio::Snap), 1);
  // A placed piece does not turn.
  rig.rightClick(rig.centreX(*p), rig.centreY(*p));
  EXPECT_EQ(p->rotation, 0);
  EXPECT_EQ(sounds(audio::Click), 4);
}

TEST_F(BoardInput, RotationOffIgnoresTheRightButton) {
  start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  rig.rightClick(rig.centreX(*p), rig.centreY(*p));
  EXPECT_EQ(p->rotation, 0);
  EXPECT_EQ(sounds(audio::Click), 0);
}

TEST_F(BoardInput, CtrlZUndoesTheLastSnapOnlyOnce) {
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  double tx = 0, ty = 0;
  rig.puzzle().targetOf(*p, &tx, &ty);
  dragPieceTo(*p, tx, ty);
  ASSERT_TRUE(p->placed);
  rig.frames(30);  // the snap is saved
  ASSERT_FALSE(s.dirty);

  rig.key(ui::kKeyZ);  // without Ctrl: nothing
  EXPECT_TRUE(p->placed);
  rig.key(ui::kKeyZ, true);
  EXPECT_FALSE(p->placed);
  EXPECT_DOUBLE_EQ(p->x, tx);  // it stays over its cell
  EXPECT_EQ(sounds(audio::Click), 1);
  EXPECT_TRUE(s.dirty || !store::currentPuzzle().pieces.empty());
  rig.key(ui::kKeyZ, true);  // nothing left to undo: silent
  EXPECT_EQ(sounds(audio::Click), 1);
}

// Pixel colour of the renderer's output.
uint32_t pixel(SDL_Surface* s, int x, int y) {
  return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
}

int distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d = std::max(
        d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

// Two pieces on the same spot: the one drawn on top is the one a press takes, before and after
// the other is brought to the front.
TEST_F(BoardInput, APressTakesThePieceDrawnOnTop) {
  PlayingScreen& s = start();
  core::Puzzle& pz = rig.puzzle();
  core::Piece& a = pz.pieces[0];
  core::Piece& b = pz.pieces[14];
  const double spotX = pz.boardX + 10, spotY = pz.boardY + 10;
  auto park = [&](core::Piece& q, double x, double y) {
    q.x = x;
    q.y = y;
  };
  const int px = static_cast<int>(rig.sx(spotX + boxW(pz) / 2)),
            py = static_cast<int>(rig.sy(spotY + boxH(pz) / 2));

  // Every other piece out of the way; then each of the two alone on the spot.
  for (core::Piece& q : pz.pieces)
    if (&q != &a && &q != &b) park(q, pz.looseMaxX, pz.looseMaxY);
  park(a, spotX, spotY);
  park(b, pz.looseMinX, pz.looseMaxY);
  rig.frame();
  const uint32_t alone_a = pixel(rig.pixels(), px, py);
  park(a, pz.looseMinX, pz.looseMaxY);
  park(b, spotX, spotY);
  rig.frame();
  const uint32_t alone_b = pixel(rig.pixels(), px, py);
  ASSERT_GT(distance(alone_a, alone_b), 30) << "pick two pieces that look different";

  park(a, spotX, spotY);
  for (core::Piece* top : {&a, &b}) {
    pz.bringToFront(*top);
    rig.frame();
    EXPECT_LE(distance(pixel(rig.pixels(), px, py), top == &a ? alone_a : alone_b), 2);
    rig.press(px, py);
    EXPECT_EQ(s.drag.held, top);
    rig.release();
  }
}

// The fault this guards: a press took the upper piece wherever its box lay, so its transparent
// corner took the press from the piece drawn there. For each turn of the upper piece: at its
// box corner the lower piece shows and is taken; on its tab (wherever the turn put it) the
// upper piece shows and is taken.
TEST_F(BoardInput, APressTakesThePieceDrawnUnderThePointerInEveryTurn) {
  PlayingScreen& s = start();
  core::Puzzle& pz = rig.puzzle();
  const double bw = boxW(pz), bh = boxH(pz);
  // Every piece is parked in the bottom right corner of the loose area unless in use.
  auto park = [&](core::Piece& q) { q.x = pz.looseMaxX, q.y = pz.looseMaxY; };
  for (core::Piece& q : pz.pieces) park(q);
  // The upper piece in the middle of the largest free zone, over the plain window background.
  ASSERT_FALSE(pz.zones.empty());
  const core::Zone* zone = &pz.zones[0];
  for (const core::Zone& z : pz.zones)
    if (z.w * z.h > zone->w * zone->h) zone = &z;
  const double upperX = zone->x + zone->w / 2 - bw / 2, upperY = zone->y + zone->h / 2 - bh / 2;
  // The colour drawn at a board point with the pieces where they are now.
  auto colourAt = [&](double bx, double by) {
    rig.frame();
    return pixel(rig.pixels(), static_cast<int>(rig.sx(bx)), static_cast<int>(rig.sy(by)));
  };
  const uint32_t background = colourAt(upperX + bw / 2, upperY + bh / 2);
  // A piece alone at the upper piece's place, unturned: the colour at a point of its box.
  auto aloneAt = [&](core::Piece& q, double lx, double ly) {
    q.x = upperX, q.y = upperY;
    const uint32_t c = colourAt(upperX + lx, upperY + ly);
    park(q);
    return c;
  };
  // The upper piece: a tab on top and none at the bottom (so that a quarter turn the wrong way
  // would miss it), its tab plainly visible; the lower one: plainly visible at its centre.
  const double tabX = pz.pad + pz.cellW / 2, tabY = pz.pad * 0.4;
  core::Piece* upper = nullptr;
  core::Piece* lower = nullptr;
  for (core::Piece& q : pz.pieces) {
    if (!upper && q.edges.top == 1 && q.edges.bottom != 1 &&
        distance(aloneAt(q, tabX, tabY), background) > 40)
      upper = &q;
    else if (!lower && distance(aloneAt(q, bw / 2, bh / 2), background) > 40)
      lower = &q;
  }
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  // The board point where a point (lx, ly) of the upper piece's unturned box is drawn when the
  // piece is turned clockwise by r about its box centre (y downwards).
  auto at = [&](double lx, double ly, int r, double* x, double* y) {
    const double ux = lx - bw / 2, uy = ly - bh / 2;
    double tx = ux, ty = uy;
    if (r == 90) tx = -uy, ty = ux;
    if (r == 180) tx = -ux, ty = -uy;
    if (r == 270) tx = uy, ty = -ux;
    *x = upperX + bw / 2 + tx;
    *y = upperY + bh / 2 + ty;
  };
  for (int r : {0, 90, 180, 270}) {
    double cx = 0, cy = 0, tx = 0, ty = 0;
    at(pz.pad / 2, pz.pad / 2, r, &cx, &cy);  // the box corner, beside the outline
    at(tabX, tabY, r, &tx, &ty);              // inside the tab on the top side
    upper->rotation = r;
    upper->x = upperX, upper->y = upperY;
    ASSERT_LE(distance(colourAt(cx, cy), background), 2) << r << ": the box corner is transparent";
    const uint32_t upperOnTab = colourAt(tx, ty);
    ASSERT_GT(distance(upperOnTab, background), 20) << r << ": the tab shows";
    // The lower piece, unturned and centred on the corner point, beneath the upper one.
    park(*upper);
    lower->x = cx - bw / 2, lower->y = cy - bh / 2;
    const uint32_t lowerAtCorner = colourAt(cx, cy);
    upper->x = upperX, upper->y = upperY;
    pz.bringToFront(*lower);
    pz.bringToFront(*upper);

    EXPECT_LE(distance(colourAt(cx, cy), lowerAtCorner), 2) << r;
    EXPECT_LE(distance(colourAt(tx, ty), upperOnTab), 2) << r;
    rig.press(rig.sx(cx), rig.sy(cy));
    EXPECT_EQ(s.drag.held, lower) << "turn " << r << ", box corner";
    rig.release();
    rig.press(rig.sx(tx), rig.sy(ty));
    EXPECT_EQ(s.drag.held, upper) << "turn " << r << ", tab";
    rig.release();
    park(*lower);
  }
}

TEST_F(BoardInput, ZoomKeysStepClampAndRecentre) {
  PlayingScreen& s = start();
  const core::Puzzle& pz = rig.puzzle();
  rig.key(ui::kKeyPlus);
  EXPECT_DOUBLE_EQ(s.view.zoom, 1.25);
  EXPECT_NEAR(s.view.panX, 1280 / 2.0 - (pz.boardX + pz.boardW / 2) * 1.25, 1e-9);
  EXPECT_NEAR(s.view.panY, 800 / 2.0 - (pz.boardY + pz.boardH / 2) * 1.25, 1e-9);
  rig.key(ui::kKeyEquals);
  EXPECT_DOUBLE_EQ(s.view.zoom, 1.5);
  for (int i = 0; i < 20; ++i) rig.key(ui::kKeyPlus);
  EXPECT_DOUBLE_EQ(s.view.zoom, 4);
  rig.key(ui::kKeyZero);
  EXPECT_DOUBLE_EQ(s.view.zoom, 1);
  EXPECT_EQ(s.view.panX, 0);
  EXPECT_EQ(s.view.panY, 0);
  rig.key(ui::kKeyMinus);  // at 1 nothing changes
  EXPECT_DOUBLE_EQ(s.view.zoom, 1);
  EXPECT_EQ(s.view.panX, 0);
  // The keys zoom also with the zoom mode off.
  store::settings().boardZoomMode = store::BoardZoomMode::Off;
  rig.key(ui::kKeyPlus);
  EXPECT_DOUBLE_EQ(s.view.zoom, 1.25);
}

// Zooming must not stall the frame: the picture is decoded once for the board, not again for
// every zoom step.
TEST_F(BoardInput, ZoomingDecodesThePictureNoMore) {
  PlayingScreen& s = start();
  rig.frames(3);
  const int decodes = ptest::pictureDecodes();
  EXPECT_GE(decodes, 1);
  rig.in().mouseX = 600;
  rig.in().mouseY = 420;
  for (int i = 0; i < 12; ++i) {
    rig.in().wheel = 1;
    rig.frame();
  }
  EXPECT_GT(s.view.zoom, 4 - 1e-9);
  for (int i = 0; i < 12; ++i) {
    rig.in().wheel = -1;
    rig.frame();
  }
  EXPECT_EQ(ptest::pictureDecodes(), decodes);
}

TEST_F(BoardInput, WheelZoomKeepsTheBoardPointUnderThePointer) {
  PlayingScreen& s = start();
  const double mx = 600, my = 420;
  const double bx = (mx - s.view.panX) / s.view.zoom, by = (my - s.view.panY) / s.view.zoom;
  rig.in().mouseX = mx;
  rig.in().mouseY = my;
  rig.in().wheel = 3;  // one step whatever the sum
  rig.frame();
  EXPECT_NEAR(s.view.zoom, 1.15, 1e-12);
  EXPECT_NEAR(bx * s.view.zoom + s.view.panX, mx, 1e-9);
  EXPECT_NEAR(by * s.view.zoom + s.view.panY, my, 1e-9);
  rig.in().wheel = -1;
  rig.frame();
  EXPECT_NEAR(s.view.zoom, 1, 1e-12);
  EXPECT_EQ(s.view.panX, 0);  // back at 1: no pan
  store::settings().boardZoomMode = store::BoardZoomMode::Off;
  rig.in().wheel = 1;
  rig.frame();
  EXPECT_EQ(s.view.zoom, 1);
}

// Space held pans the zoomed board in every frame, not only in the frames that happen to carry
// a key event (auto-repeat); a press meanwhile picks no piece.
TEST_F(BoardInput, SpaceHeldPansWithoutKeyEvents) {
  PlayingScreen& s = start();
  core::Piece* p = &pieceInTheMiddle();
  rig.key(ui::kKeyPlus);
  rig.key(ui::kKeyPlus);  // zoom 1.5, recentred
  const double px = p->x, py = p->y;
  rig.in().spaceHeld = true;  // held; no key event in any of the frames below
  rig.move(rig.centreX(*p), rig.centreY(*p));
  const double pan0 = s.view.panX;
  rig.press(rig.centreX(*p), rig.centreY(*p));
  EXPECT_EQ(s.drag.held, nullptr);
  rig.dragTo(rig.in().mouseX + 10, rig.in().mouseY, 5);
  EXPECT_NEAR(s.view.panX, pan0 + 10, 1e-9);
  rig.release();
  rig.in().spaceHeld = false;
  EXPECT_EQ(p->x, px);
  EXPECT_EQ(p->y, py);
  EXPECT_EQ(sounds(audio::Pickup), 0);
}

// A drag on empty board pans the zoomed board; after the release it coasts on, slowing by
// exp(-6 dt) a frame, and stops once its speed falls under 20 px/s. Six frames of 10 px at
// 60 Hz leave velX = 0.7 velX + 0.3 * 600 = 529.4106 px/s; each row is a frame after the last
// drag frame, with the pan moved since then and the speed, from those rules evaluated by hand
// (velX / 60 added, then velX * exp(-0.1), 0 below 20).
TEST_F(BoardInput, PanCoastsAfterAReleasedDragAndStops) {
  PlayingScreen& s = start();
  rig.key(ui::kKeyPlus);
  rig.key(ui::kKeyPlus);  // 1.5, the board's middle at the window's middle
  ASSERT_EQ(
      rig.puzzle().hitTest((640 - s.view.panX) / s.view.zoom, (400 - s.view.panY) / s.view.zoom),
      nullptr);
  rig.move(640, 400);
  rig.press(640, 400);
  EXPECT_TRUE(s.drag.panning);
  rig.dragTo(700, 400, 6);
  EXPECT_NEAR(s.view.velX, 529.4106, 1e-9);
  const double pan0 = s.view.panX, panY0 = s.view.panY;
  rig.release();
  struct Row {
    int frame;
    double moved, speed;
  } rows[] = {{1, 8.823510, 479.030520},   {2, 16.807352, 433.444739}, {6, 41.834353, 290.546698},
              {15, 72.031661, 118.127472}, {30, 88.104096, 26.357802}, {32, 88.940885, 21.579943},
              {33, 89.300551, 0},          {34, 89.300551, 0},         {60, 89.300551, 0}};
  int frame = 1;
  for (const Row& r : rows) {
    while (frame < r.frame) {
      rig.frame();
      ++frame;
    }
    EXPECT_NEAR(s.view.panX - pan0, r.moved, 1e-5) << "frame " << r.frame;
    EXPECT_NEAR(s.view.velX, r.speed, 1e-5) << "frame " << r.frame;
    EXPECT_EQ(s.view.panY, panY0) << "frame " << r.frame;
  }
  EXPECT_FALSE(s.drag.panning);
}

// Coasting into the pan clamp stops that axis at the limit at once (80 px of the board stay
// in the window: panX at most 1280 - 80 - boardX * zoom). Released 30 px short of it, the
// coast of the rows above passes it in its fourth frame (24.031 after the third, 30.568 after
// the fourth).
TEST_F(BoardInput, PanCoastStopsAtTheClamp) {
  PlayingScreen& s = start();
  const core::Puzzle& pz = rig.puzzle();
  rig.key(ui::kKeyPlus);
  rig.key(ui::kKeyPlus);
  const double limit = 1280 - 80 - pz.boardX * 1.5;
  s.view.panX = limit - 90;
  rig.frame();
  ASSERT_DOUBLE_EQ(s.view.panX, limit - 90);
  const double x = pz.boardX * 1.5 + s.view.panX + 40;  // 40 px into the board's left column
  ASSERT_EQ(
      rig.puzzle().hitTest((x - s.view.panX) / s.view.zoom, (400 - s.view.panY) / s.view.zoom),
      nullptr);
  rig.move(x, 400);
  rig.press(x, 400);
  rig.dragTo(x + 60, 400, 6);
  rig.release();
  EXPECT_NEAR(s.view.panX, limit - 30 + 8.823510, 1e-5);
  rig.frames(2);
  EXPECT_NEAR(s.view.panX, limit - 30 + 24.031431, 1e-5);
  EXPECT_GT(s.view.velX, 20);
  rig.frame();
  EXPECT_DOUBLE_EQ(s.view.panX, limit);
  EXPECT_EQ(s.view.velX, 0);
  rig.frames(10);
  EXPECT_DOUBLE_EQ(s.view.panX, limit);
}

// The middle button pans the zoomed board while held, over pieces too, picks nothing, and the
// pan coasts on after it; at zoom 1 it does nothing. Five frames of (7, -3) px at 60 Hz leave
// velX = 349.4106 and velY = -149.7474 px/s, a sixtieth of which the first frame after adds.
TEST_F(BoardInput, TheMiddleButtonPansTheZoomedBoard) {
  for (int plusKeys : {0, 2}) {
    SCOPED_TRACE(plusKeys);
    PlayingScreen& s = start();
    core::Piece& p = pieceInTheMiddle();
    for (int i = 0; i < plusKeys; ++i) rig.key(ui::kKeyPlus);
    const bool zoomed = plusKeys > 0;
    const double x0 = p.x, y0 = p.y, pan0 = s.view.panX, panY0 = s.view.panY;
    rig.move(rig.centreX(p), rig.centreY(p));
    rig.in().middleDown = true;
    for (int i = 0; i < 5; ++i) rig.move(rig.in().mouseX + 7, rig.in().mouseY - 3);
    EXPECT_NEAR(s.view.panX - pan0, zoomed ? 35 : 0, 1e-9);
    EXPECT_NEAR(s.view.panY - panY0, zoomed ? -15 : 0, 1e-9);
    // A left press meanwhile picks no piece.
    rig.press(rig.in().mouseX, rig.in().mouseY);
    EXPECT_EQ(s.drag.held, nullptr);
    EXPECT_FALSE(s.drag.panning);
    rig.in().mouseDown = false;
    rig.in().middleDown = false;
    rig.frame();  // the press stopped the coast
    EXPECT_NEAR(s.view.panX - pan0, zoomed ? 35 : 0, 1e-9);
    for (int i = 0; i < 5; ++i) rig.move(rig.in().mouseX, rig.in().mouseY);
    rig.in().middleDown = true;
    for (int i = 0; i < 5; ++i) rig.move(rig.in().mouseX + 7, rig.in().mouseY - 3);
    rig.in().middleDown = false;
    const double panX1 = s.view.panX, panY1 = s.view.panY;
    rig.frame();
    EXPECT_NEAR(s.view.panX - panX1, zoomed ? 349.4106 / 60 : 0, 1e-9);
    EXPECT_NEAR(s.view.panY - panY1, zoomed ? -149.7474 / 60 : 0, 1e-9);
    EXPECT_EQ(p.x, x0);
    EXPECT_EQ(p.y, y0);
    EXPECT_EQ(sounds(audio::Pickup), 0);
    rig.close();
  }
}

// A double click on a piece neither zooms in nor out (on empty board it does; see below).
TEST_F(BoardInput, ADoubleClickOnAPieceDoesNotZoom) {
  for (int plusKeys : {0, 4}) {
    SCOPED_TRACE(plusKeys);
    PlayingScreen& s = start();
    core::Piece& p = pieceInTheMiddle();
    for (int i = 0; i < plusKeys; ++i) rig.key(ui::kKeyPlus);
    const double zoom = s.view.zoom, panX = s.view.panX, panY = s.view.panY, x = p.x, y = p.y;
    ASSERT_EQ(zoom, 1 + 0.25 * plusKeys);
    rig.move(rig.centreX(p), rig.centreY(p));
    rig.press(rig.in().mouseX, rig.in().mouseY);
    rig.release();
    rig.press(rig.in().mouseX, rig.in().mouseY);
    rig.in().doubleClicked = true;  // the second release within 0.3 s
    rig.release();
    EXPECT_EQ(s.view.zoom, zoom);
    EXPECT_EQ(s.view.panX, panX);
    EXPECT_EQ(s.view.panY, panY);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    rig.close();
  }
}

TEST_F(BoardInput, PanIsClampedAndZeroAtZoomOne) {
  PlayingScreen& s = start();
  const core::Puzzle& pz = rig.puzzle();
  // At zoom 1 a drag on empty board does not pan.
  rig.press(640, 790);
  rig.dragTo(300, 700, 4);
  rig.release();
  EXPECT_EQ(s.view.panX, 0);
  EXPECT_EQ(s.view.panY, 0);
  rig.key(ui::kKeyPlus);
  rig.key(ui::kKeyPlus);  // 1.5
  s.view.panX = 1e6;
  s.view.panY = -1e6;
  rig.frame();
  EXPECT_NEAR(s.view.panX, 1280 - 80 - pz.boardX * 1.5, 1e-9);
  EXPECT_NEAR(s.view.panY, 80 - (pz.boardY + pz.boardH) * 1.5, 1e-9);
}

TEST_F(BoardInput, DoubleClickZoomsInAndOutOnEmptyBoardOnly) {
  PlayingScreen& s = start();
  const core::Puzzle& pz = rig.puzzle();
  // An empty point of the board: its middle bottom row cell with every piece parked away.
  for (core::Piece& q : rig.puzzle().pieces) q.x = pz.looseMinX, q.y = pz.looseMinY;
  const double mx = pz.boardX + pz.boardW / 2, my = pz.boardY + pz.boardH / 2;
  rig.in().mouseX = mx;
  rig.in().mouseY = my;
  rig.in().doubleClicked = true;
  rig.frame();
  EXPECT_EQ(s.view.zoom, 2);
  EXPECT_NEAR(s.view.panX, -mx, 1e-9);  // the clicked point stays under the pointer
  EXPECT_NEAR(s.view.panY, -my, 1e-9);
  rig.in().doubleClicked = true;
  rig.frame();
  EXPECT_EQ(s.view.zoom, 1);
  // In the header nothing happens.
  rig.in().mouseX = 640;
  rig.in().mouseY = 40;
  rig.in().doubleClicked = true;
  rig.frame();
  EXPECT_EQ(s.view.zoom, 1);
}

// A drag released over a header button drops the piece; the release opens no dialog.
TEST_F(BoardInput, ADropOverAHeaderButtonIsNoClick) {
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  rig.press(rig.centreX(*p), rig.centreY(*p));
  const double restartX = (1280 - 132) / 2.0 + 92 + 20, restartY = 56 + 17;
  rig.dragTo(restartX, restartY, 6);
  rig.release();
  EXPECT_EQ(sounds(audio::Drop), 1);
  EXPECT_EQ(s.dialog, ui::playing::kNoDialog);
  EXPECT_EQ(sounds(audio::Click), 0);
  // A plain click there does open it.
  rig.press(restartX, restartY);
  rig.release();
  EXPECT_EQ(s.dialog, ui::playing::kRestart);
}

TEST_F(BoardInput, EscapeSavesUnsavedMovesAndLeavesForTheMenu) {
  PlayingScreen& s = start();
  core::Piece* p = rig.topmostLoosePiece();
  ASSERT_NE(p, nullptr);
  rig.frames(30);
  rig.press(rig.centreX(*p), rig.centreY(*p));
  rig.dragTo(rig.in().mouseX + 50, rig.in().mouseY + 20, 3);
  rig.release();  // saved at once (the first change)
  const double x = p->x;
  rig.press(rig.centreX(*p), rig.centreY(*p));
  rig.dragTo(rig.in().mouseX - 30, rig.in().mouseY, 3);
  rig.release();  // within 0.4 s: not yet saved
  ASSERT_TRUE(s.dirty);
  ASSERT_NE(p->x, x);
  rig.key(ui::kKeyEscape);
  EXPECT_FALSE(s.dirty);
  EXPECT_EQ(ui::Game::instance().top().screen, ui::Menu);
  const store::SavedPuzzle slot = ptest::reloadedSlot();
  ASSERT_TRUE(slot.valid);
  bool found = false;
  for (const store::SavedPiece& sp : slot.pieces)
    if (sp.id == p->id) {
      found = true;
      EXPECT_DOUBLE_EQ(sp.x, p->x);
    }
  EXPECT_TRUE(found);
}

}  // namespace
