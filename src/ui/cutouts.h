#pragma once
// Piece and board textures: each piece cut out of the board picture along its jigsaw outline
// with a faint white edge, the fitted piece thumbnails of the tray, and the key of the board
// frame texture that the playing screen paints itself.
//
// Textures live in the GPU cache and are borrowed: draw them at once. A key spells out what
// the picture depends on, so the cache never shows a stale texture; piece keys hold the
// logical piece box (a change of UI scale repaints in place), the board key the pixel size.
// Without a board picture, pieces are painted as translucent orange shapes under the same keys.
// A null texture (no renderer, size below 1) is passed on for the caller to skip.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <string>

#include "core/puzzle.h"

namespace ui {

// The piece's texture: (cellW + 2 pad) x (cellH + 2 pad) logical units at the UI scale.
// prefix is the level id; image the board picture or null; noOutline leaves out the white edge.
SDL_Texture* pieceTexture(const std::string& prefix, const core::Puzzle& puzzle,
                          const core::Piece& piece, cairo_surface_t* image, bool noOutline);
// "pc_<prefix>_<id>_<rows>x<cols>_<W>x<H>_b" (or "_n" without the edge), W x H rounded.
std::string pieceTextureKey(const std::string& prefix, const core::Puzzle& puzzle,
                            const core::Piece& piece, bool noOutline);

// The piece scaled to fit a size x size logical box, always with the edge; square: the texture
// is that square with the piece centred, else the piece's own fitted box. Writes the texture's
// logical size to *outW, *outH where given (even when the request then fails). size < 1: null,
// nothing written.
SDL_Texture* pieceThumbTexture(const std::string& prefix, const core::Puzzle& puzzle,
                               const core::Piece& piece, cairo_surface_t* image, int size,
                               bool square, double* outW, double* outH);

// Key of the board frame texture of w x h pixels: frame colour colorA, grid colour colorB drawn
// at gridAlpha, grid shown or not, and the board's logical size from the puzzle.
// "board_<w>x<h>_<rows>x<cols>_<colorA>_<colorB><g|n>_a<gridAlpha>_<boardW>x<boardH>".
std::string boardTextureKey(const core::Puzzle& puzzle, uint32_t colorA, uint32_t colorB, bool grid,
                            int w, int h, double gridAlpha);

}  // namespace ui
