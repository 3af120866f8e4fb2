#pragma once
// Level pictures: the decoded picture of the level in play (a cache of exactly one, so the file
// is decoded only when the level or the requested bound changes) and GPU textures of level
// thumbnails, sharp or pre-blurred, cropped to fill their box.
//
// Failures come back as null. A picture file that fails to decode is remembered for the rest of
// the run and never read again: the playing screen asks every frame, and one "[image]" line
// and one attempt per file are enough.
#include <SDL.h>
#include <cairo.h>

#include <string>

namespace ui {

// The level's picture shrunk to fit within w x h pixels (never enlarged), or null for an
// unknown level or an unreadable picture (the cache then stays as it was). Borrowed: valid
// until a call that loads another picture, or imagesShutdown.
cairo_surface_t* boardImage(const std::string& levelId, int w, int h);
// True when boardImage(levelId, w, h) would return the cached picture without decoding.
bool boardImageHeld(const std::string& levelId, int w, int h);

// A w x h pixel texture of the level's picture (or its blurred twin), cropped to fill it;
// borrowed from the GPU cache under "thumb_<id>_s_<w>x<h>" or "thumb_<id>_b_<w>x<h>".
// Null for an unknown level or a size below 1. An unreadable picture gives a black texture.
// Painting one decodes a whole picture, so at most one is painted per GPU frame: any further
// one that is not cached yet comes back null and is put off to a later frame.
SDL_Texture* levelThumb(const std::string& levelId, bool blurred, int w, int h);
// A thumbnail asked for in this GPU frame was put off: the screen needs another frame.
bool levelThumbsPending();

// Releases the cached board picture; called once at exit, before the GPU layer shuts down.
void imagesShutdown();

}  // namespace ui
