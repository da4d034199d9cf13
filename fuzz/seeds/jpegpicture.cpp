// Writes the seed corpus of the JPEG fuzzer: grey and colour pictures, one with restart markers.
#include <string>

#include "fuzz/support/seedfile.h"
#include "fuzz/support/seedpictures.h"
#include "tools/builder/jpegwriter.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    const PictureSource picture = seedpicture(20, 17, 0);
    writeseed(directory, "grey.jpg", encodejpegflat(picture, false));
    writeseed(directory, "colour.jpg", encodejpegflat(picture, true));
    writeseed(directory, "restart.jpg", encodejpegflat(picture, true, 3));
    return 0;
}
