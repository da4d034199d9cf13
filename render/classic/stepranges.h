// The stretch of a linear walk that stays inside a range, so that loops over it need no test.
#pragma once

#include <algorithm>
#include <cstdint>

// The steps i of 0 .. count - 1 in [first, last) at which low <= start + i * step < high; the
// stretch is empty when last <= first.
inline void stepsinside(int64_t start, int64_t step, int64_t low, int64_t high, int32_t count, int32_t& first,
                        int32_t& last) {
    if (step < 0) {
        // Walked backward: low <= s + i d < high is 1 - high <= -s + i (-d) < 1 - low.
        stepsinside(-start, -step, 1 - high, 1 - low, count, first, last);
        return;
    }
    if (step == 0) {
        first = 0;
        last = start >= low && start < high ? count : 0;
        return;
    }
    auto ceildiv = [step](int64_t a) { return a / step + (a % step > 0 ? 1 : 0); };
    first = static_cast<int32_t>(std::clamp<int64_t>(ceildiv(low - start), 0, count));
    last = static_cast<int32_t>(std::clamp<int64_t>(ceildiv(high - start), 0, count));
}
