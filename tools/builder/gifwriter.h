// GIF output: one LZW-coded image on a logical screen, with a global or local colour table.
#pragma once

#include "tools/builder/bytewriter.h"
#include "tools/builder/picturesource.h"

struct GifOptions {
    int screenwidth = 0, screenheight = 0;  // 0: the image's own size
    int left = 0, top = 0;                  // the image's place on the screen
    bool localtable = false;                // the palette as the image's own table, no global one
    int transparent = -1;                   // palette index made transparent, or -1
    int background = 0;                     // palette index of the screen's background
    bool interlaced = false;
};

// The palette's alphas are not stored (transparency comes from `transparent`). Empty when the
// palette has more than 256 entries.
ByteBuffer encodegif(const IndexedPicture &image, const GifOptions &options);
