// Writes the seed corpus of the PCX fuzzer: one plane with a palette, three planes.
#include <string>

#include "fuzz/support/seedfile.h"
#include "fuzz/support/seedpictures.h"
#include "tools/builder/pcxwriter.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "1plane.pcx", encodepcx(seedpicture(11, 7, 20), 1));
    writeseed(directory, "3planes.pcx", encodepcx(seedpicture(11, 7, 0), 3));
    return 0;
}
