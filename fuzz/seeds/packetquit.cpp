// Writes the seed corpus of the fuzzer of the quit packet.
#include "fuzz/support/gamepacketseeds.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    writepacketseeds(argv[1], "a", std::vector<uint8_t>{1});
    writepacketseeds(argv[1], "b", std::vector<uint8_t>{});
    return 0;
}
