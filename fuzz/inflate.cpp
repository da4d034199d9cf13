// Fuzzes inflate: any bytes as a raw DEFLATE stream, whole and in pieces with output limits.
#include <cstdint>
#include <cstring>
#include <vector>

#include "pictures/inflate.h"

namespace {

struct Pieces {
    const uint8_t *data;
    size_t size;
    size_t next;
};

bool nextpiece(InflateRec &state) {
    auto &pieces = *static_cast<Pieces *>(state.refillcontext);
    if (pieces.next >= pieces.size) return false;
    const size_t count = pieces.size - pieces.next < 5 ? pieces.size - pieces.next : 5;
    state.input = pieces.data + pieces.next;
    state.inputsize = count;
    state.inputposition = 0;
    pieces.next += count;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static std::vector<uint8_t> whole(1 << 20), pieces(1 << 20);
    const int64_t total = inflatebuffer(data, size, whole.data(), whole.size());

    // The same stream five bytes at a time, taken out in steps of 1000 bytes, must agree.
    Pieces feed{data, size, 0};
    InflateRec state;
    inflatestart(state, nullptr, 0, pieces.data());
    state.refill = nextpiece;
    state.refillcontext = &feed;
    int result = 1;
    for (size_t limit = 1000; result == 1; limit = limit + 1000 < pieces.size() ? limit + 1000 : pieces.size()) {
        result = inflateoutput(state, limit);
        if (result == 1 && state.outputposition == pieces.size()) break;
    }
    if (total >= 0 && (result != 0 || static_cast<int64_t>(state.outputposition) != total ||
                       std::memcmp(whole.data(), pieces.data(), static_cast<size_t>(total)) != 0))
        __builtin_trap();
    return 0;
}
