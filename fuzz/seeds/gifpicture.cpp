// Writes the seed corpus of the GIF fuzzer: global and local tables, transparency, a smaller
// image on its screen, interlacing.
#include <string>

#include "fuzz/support/seedfile.h"
#include "fuzz/support/seedpictures.h"
#include "tools/builder/gifwriter.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    IndexedPicture image;
    if (!palettise(seedpicture(19, 11, 12), 256, image)) return 1;
    writeseed(directory, "global.gif", encodegif(image, {}));
    writeseed(directory, "local.gif", encodegif(image, {0, 0, 0, 0, true, -1, 0, false}));
    writeseed(directory, "transparent.gif", encodegif(image, {30, 20, 4, 3, false, 2, 1, false}));
    writeseed(directory, "interlaced.gif", encodegif(image, {0, 0, 0, 0, false, -1, 0, true}));
    return 0;
}
