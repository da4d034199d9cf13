// Writes the seed corpus of the fuzzer of the sound packet.
#include "fuzz/support/gamepacketseeds.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    writepacketseeds(argv[1], "a", std::vector<uint8_t>{});
    writepacketseeds(argv[1], "b", std::vector<uint8_t>{0});
    return 0;
}
