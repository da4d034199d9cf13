// Writes the seed corpus of the cel fuzzer.
#include <string>

#include "fuzz/support/seedfile.h"
#include "fuzz/support/seedpictures.h"
#include "tools/builder/celwriter.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "small.cel", encodecel(seedpicture(11, 7, 30)));
    return 0;
}
