#pragma once
// Picture decoding: a JPEG or PNG file becomes a cairo RGB24 image surface, shrunk on the way
// (box filter) to fit a bound the caller gives, so small textures never come from full photos.
// Never enlarges. Alpha is dropped. The caller owns the surface (cairo_surface_destroy).
// A file that cannot be read or decoded gives null and one "[image] ..." line on stderr;
// a surface that cairo cannot create gives null silently. Keeps no state between calls apart
// from a count of them, for diagnostics.
#include <cairo.h>

#include <string>

namespace platform {

// Decodes `path`, shrunk to fit maxW x maxH; a bound below 1 in either direction means none.
cairo_surface_t* loadImage(const std::string& path, int maxW, int maxH);
// Reads only the header; true and the size when understood. Prints nothing.
bool imageSize(const std::string& path, int* w, int* h);

// Read-only diagnostics, for tests.
int imageDecodes();  // loadImage calls so far, failed ones included

}  // namespace platform
