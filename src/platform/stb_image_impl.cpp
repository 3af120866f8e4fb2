// The one translation unit that holds stb_image's code. Only the JPEG and PNG decoders are
// built: nothing else is a picture for this program, and every decoder left out is input
// handling that cannot go wrong.
//
// The side limit keeps a damaged or hostile header from making the decoder allocate and
// fill gigabytes (a declared 20000 x 20000 JPEG would otherwise be decoded in full, padded
// with grey); the level photos are far below it. Such a file is refused as "too large".
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192
// The decoder's own asserts stay off in every build, as in the shipped one: the builds that
// keep the program's asserts live (sanitizers, fuzzers) then test the decoder that ships.
#define STBI_ASSERT(x) ((void)0)
#include <stb_image.h>
