// Writes the seed corpus of the definitions fuzzer: every statement, good and bad.
#include <string>

#include "fuzz/support/seedfile.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "all.def",
              std::string("define WALL 12\n#define PAL 0\ndefinetexture WALL PAL 0 0 64 64 \"wall.png\"\n"
                          "definetint 3 255 128 0 1\ndefinemodel ship.md2 1.5 0\ndefinemodelframe idle 20 10\n"
                          "definemodelanim idle walk 10 0\ndefinevoxel cube.dmq\ndefinevoxeltiles 1 5\n"
                          "include other.def\n#include main.def\n"));
    writeseed(directory, "bad.def",
              std::string("bogus definetexture NOPE 0 x 0 64 64 a.png\ndefinetint 300 1 green 3\n"
                          "definevoxeltiles 9000 9300\ndefine X\ninclude"));
    // The one file included under many names, each of which passes the check for a file being read.
    std::string aliases;
    for (int k = 1; k <= 8; k++) aliases += "include ." + std::string(k, '/') + "main.def\n";
    writeseed(directory, "aliases.def", aliases);
    return 0;
}
