// The stretch of a linear walk inside a range against stepping the walk one step at a time.
#include <gtest/gtest.h>

#include <random>

#include "render/classic/stepranges.h"

namespace {

TEST(StepRanges, TheStretchIsWhereTheWalkIsInside) {
    std::mt19937 random(31);
    auto between = [&](int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random); };
    for (int trial = 0; trial < 20000; trial++) {
        // Steps of every sign and size, walks starting inside, before and past the range, and
        // ranges met exactly on their bounds.
        const int64_t scale = int64_t{1} << between(0, 40);
        const int64_t low = between(-1000, 1000) * (trial % 2 == 0 ? 1 : scale);
        const int64_t high = low + between(0, 2000) * (trial % 3 == 0 ? 1 : scale);
        const int64_t step = trial % 7 == 0 ? 0 : between(-50, 50) * (trial % 5 == 0 ? 1 : scale);
        const int64_t start = trial % 11 == 0 ? low - step * between(0, 10) : between(low - 3000 * scale, high + 3000 * scale);
        const auto count = static_cast<int32_t>(between(0, 200));
        int32_t first = 0, last = 0;
        stepsinside(start, step, low, high, count, first, last);
        for (int32_t i = 0; i < count; i++) {
            const int64_t at = start + i * step;
            ASSERT_EQ(at >= low && at < high, i >= first && i < last)
                << "start " << start << " step " << step << " range " << low << ".." << high << " step " << i;
        }
    }
}

}  // namespace
