// Writes the seed corpus of the fuzzer of a chat line.
#include "fuzz/support/gamepacketseeds.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    writepacketseeds(argv[1], "a", std::vector<uint8_t>{'h','e','l','l','o'});
    writepacketseeds(argv[1], "b", std::vector<uint8_t>{});
    return 0;
}
