// Writes the seed corpus of the TGA fuzzer: all six image types.
#include <string>

#include "fuzz/support/seedfile.h"
#include "fuzz/support/seedpictures.h"
#include "tools/builder/tgawriter.h"

// Encodes two 11 by 7 pictures so that each image type gets a seed; types 9, 10 and 11 are the
// run-length forms of 1, 2 and 3.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    // The second picture has just nine colours, few enough for an 8-bit colour map.
    const PictureSource truecolour = seedpicture(11, 7, 0, true), few = seedpicture(11, 7, 9);
    writeseed(directory, "mapped.tga", encodetga(few, {1, 8, false}));
    writeseed(directory, "rgb.tga", encodetga(truecolour, {2, 16, true}));
    writeseed(directory, "grey.tga", encodetga(few, {3, 8, false}));
    writeseed(directory, "mapped-rle.tga", encodetga(few, {9, 8, true}));
    writeseed(directory, "rgba-rle.tga", encodetga(truecolour, {10, 32, false}));
    writeseed(directory, "grey-rle.tga", encodetga(few, {11, 8, false}));
    return 0;
}
