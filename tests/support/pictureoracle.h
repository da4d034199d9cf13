// Pictures read back by Pillow (Debian's python3-pil), an outside oracle for our picture writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What Pillow makes of a picture file.
struct OraclePicture {
    bool read = false;        // Pillow opened and decoded it
    std::string format, mode;  // Pillow's names: "PNG", "P", "RGB", ...
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // the pixels as RGB triples, top row first
    std::vector<uint8_t> indices;  // palette pictures: the colour indices, top row first
    std::string error;         // Pillow's message when it could not read the file
};

// Whether /usr/bin/python3 with Pillow is there.
bool pictureoracleinstalled();
// Decodes the file with Pillow.
OraclePicture readwithpillow(const std::string& path);
