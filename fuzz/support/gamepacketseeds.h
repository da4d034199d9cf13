// Shared by the in-game packet seed writers: each seed is the choice byte, then the packet
// after its type byte.
#pragma once

#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"

// Writes `body` for every pairing of this machine and sender that matters: slave from master,
// master from slave, slave from slave.
inline void writepacketseeds(const std::string &directory, const char *name, const std::vector<uint8_t> &body) {
    const uint8_t choices[3] = {0x01, 0x04 | 0x00, 0x08 | 0x01};
    const char *labels[3] = {"-slave", "-master", "-fromslave"};
    for (int k = 0; k < 3; k++) {
        std::vector<uint8_t> seed = {choices[k]};
        seed.insert(seed.end(), body.begin(), body.end());
        writeseed(directory, (std::string(name) + labels[k]).c_str(), seed);
    }
}
