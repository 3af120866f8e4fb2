#pragma once
// The menu backdrop: jigsaw pieces cut from the first level pictures drift across the window,
// spin, bounce off each other and come back in from the edges.
//
// All chance comes from the C library's rand(), which the program never seeds, so every run
// starts the same way. The state (pieces and the four pictures) lives for the whole run: leaving
// the menu freezes the pieces, returning continues them. A picture that cannot be decoded makes
// flat orange pieces; a texture the cache refuses leaves that piece undrawn for the frame.

namespace ui {

struct Ctx;

// Loads the pictures once, (re)makes the pieces for the window size, moves and draws them.
// The menu calls it first in every frame, so the pieces lie below everything else. The pieces
// never stand still, so it asks for every frame (Ctx::requestFrame).
void backgroundPiecesUpdate(Ctx& ctx);
// Decodes the next of the four pictures not yet decoded; false when none was left to do.
// Decoding all four takes about half a second, so the splash calls this once a frame to have
// them ready before the menu's first frame instead of freezing it.
bool backgroundPreloadStep();
// Forgets every piece (the pictures stay); the next update makes a new set.
void backgroundPiecesReset();

}  // namespace ui
