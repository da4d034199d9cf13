// Picture files as OpenGL texels: read through the resource files, decoded into a zero-filled
// power-of-two buffer, with the brightness curve applied; the upload formats they go up in.
#pragma once

#include <cstdint>
#include <vector>

enum class PictureLoad { loaded, missing, refused };

struct PictureTexels {
    int32_t width, height;                // of the picture
    int32_t texturewidth, textureheight;  // the powers of two at or above them
};

// Reads and decodes `name` into `texels` (texturewidth × textureheight × blue, green, red, alpha),
// each colour byte through the current brightness curve. Missing when the file cannot be opened
// or read, refused when it is no picture we decode or larger than the largest texture.
PictureLoad loadpicturetexels(const char* name, std::vector<uint8_t>& texels, PictureTexels& size);

// Exchanges blue and red in place when the implementation takes no BGRA; the pixel format of
// the upload either way.
uint32_t uploadpixelformat(std::vector<uint8_t>& texels);

// Compressed RGBA when offered and "glusetexcompr" is on, else 8-bit RGBA.
uint32_t pictureinternalformat();
