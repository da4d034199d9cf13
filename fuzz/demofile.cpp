// Fuzzes the recorded-game reader: any bytes as a file given to "-playdemo" or "-timedemo".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/demo/demofile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    DemoHeader header{};
    std::vector<MoveRec> moves;
    std::string error;
    if (decodedemo(data, size, header, moves, error)) {
        // What was accepted must encode back to the same bytes.
        const std::vector<uint8_t> again = encodedemo(header, moves);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    }
    return 0;
}
