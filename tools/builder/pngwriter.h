// PNG output for review pictures (contact sheets, level plans): 8-bit RGB or palettised images.
#pragma once

#include <string>

#include "tools/builder/bytewriter.h"

// Encodes a row-major picture of width × height RGB triples (8 bits per component).
ByteBuffer encodepngrgb(int width, int height, const uint8_t* rgb);

// Encodes a row-major picture of palette indices under a 256-colour palette of 6-bit components
// (the engine's palette layout), written as an indexed-colour PNG.
ByteBuffer encodepngpalette(int width, int height, const uint8_t* indices, const uint8_t* palette6);

bool writepngrgb(const std::string& path, int width, int height, const uint8_t* rgb);
bool writepngpalette(const std::string& path, int width, int height, const uint8_t* indices,
                     const uint8_t* palette6);
