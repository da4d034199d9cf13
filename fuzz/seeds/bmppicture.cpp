// Writes the seed corpus of the BMP fuzzer: every depth, both header kinds and row orders, bit fields.
#include <string>

#include "fuzz/support/seedfile.h"
#include "fuzz/support/seedpictures.h"
#include "tools/builder/bmpwriter.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    const PictureSource truecolour = seedpicture(11, 7, 0), two = seedpicture(11, 7, 2), sixteen = seedpicture(11, 7, 16);
    writeseed(directory, "1.bmp", encodebmp(two, {1, false, false, false}));
    writeseed(directory, "4.bmp", encodebmp(sixteen, {4, true, false, false}));
    writeseed(directory, "8-os2.bmp", encodebmp(sixteen, {8, false, true, false}));
    writeseed(directory, "16-565.bmp", encodebmp(truecolour, {16, false, false, true}));
    writeseed(directory, "24.bmp", encodebmp(truecolour, {24, true, false, false}));
    writeseed(directory, "32.bmp", encodebmp(truecolour, {32, false, false, true}));
    return 0;
}
