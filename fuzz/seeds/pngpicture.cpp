// Writes the seed corpus of the PNG fuzzer: true-colour and palette pictures.
#include <string>

#include "fuzz/support/seedfile.h"
#include "fuzz/support/seedpictures.h"
#include "tools/builder/pngwriter.h"

// Makes both PNG seeds from one 13 by 9 picture: each pixel is split into red, green and blue
// bytes for one file and reduced to a palette index for the other.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    const PictureSource picture = seedpicture(13, 9, 0);
    std::vector<uint8_t> rgb, indices, palette(768);
    for (uint32_t argb : picture.argb) {
        rgb.push_back(static_cast<uint8_t>(argb >> 16));
        rgb.push_back(static_cast<uint8_t>(argb >> 8));
        rgb.push_back(static_cast<uint8_t>(argb));
        // The remainder keeps indices within 0 to 6, inside the 256 palette entries.
        indices.push_back(static_cast<uint8_t>(argb % 7));
    }
    for (int i = 0; i < 768; i++) palette[i] = static_cast<uint8_t>(i % 64);
    writeseed(directory, "rgb.png", encodepngrgb(13, 9, rgb.data()));
    writeseed(directory, "palette.png", encodepngpalette(13, 9, indices.data(), palette.data()));
    return 0;
}
