// Writes the seed corpus of the configuration file fuzzer: typical, odd and damaged files.
#include <cstdio>
#include <string>

#include "fuzz/support/seedfile.h"

// Writes hand-made configuration texts to the directory in argv[1], from plain settings to lines
// with missing keys, missing values or raw bytes.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "typical",
              "; Halvoric settings\nfullscreen = 0\nresolution = 8\nsamplerate = 4\nmusic = 1\nmouse = 1\n"
              "bpp = 8\nrenderer = 0\nbrightness = 3\nkeyforward = C8\nkeyfire = 0x1D\n"
              "mousesensitivity = 1.5\n");
    writeseed(directory, "odd", " ReSoLuTiOn\t=\t 12 \r\n;bpp=32\n ;mouse=1\nkeychat = 11D\nbrightness=-40\n");
    // Both key and value exceed a thousand characters, and the last line has no newline.
    writeseed(directory, "long-line", std::string(1500, 'k') + "=" + std::string(1200, '9') + "\nbpp = 16");
    writeseed(directory, "no-values", "fullscreen\nresolution =\n=\n==\nkeyuse = zz\n");
    // The explicit length 12 keeps the bytes after the embedded zero, where the literal would
    // otherwise end at "bpp".
    writeseed(directory, "binary", std::string("bpp\0=\xff\x80\n\n\r=1", 12));
    return 0;
}
