// The tick timer driven from given counter readings: whole ticks, any polling rate, no overflow.
#include <gtest/gtest.h>

#include <cstdint>

#include "system/environment.h"
#include "system/timer.h"

namespace {

TEST(Timer, AdvancesByWholeTicksWhateverThePollingRate) {
    const uint64_t frequency = 1000000000;  // a nanosecond counter, as Linux gives
    const uint64_t start = 123456789012345;
    // One tick at 140 a second lasts 7142857.14 ns. The steps are far below a tick, just short of
    // one, just past one, several ticks, and 35 ticks at once.
    const uint64_t steps[] = {999, 7142857, 7142858, 33333333, 250000000};
    for (uint64_t step : steps) {
        tickcount = 0;
        timerrunning = false;
        ASSERT_EQ(starttimerfrom(140, frequency, start), 0);
        int32_t previous = 0;
        uint64_t counter = start;
        // The step rarely divides a second evenly, so the loop stops at the last reading that fits
        // and the call after it goes to exactly one second. With a step of 7142857 no single poll
        // spans a whole tick, so the remainder must carry over from poll to poll to reach 140.
        for (; counter + step <= start + frequency; counter += step) {
            advancetickstocounter(counter + step);
            EXPECT_GE(tickcount, previous);
            previous = tickcount;
        }
        advancetickstocounter(start + frequency);
        EXPECT_EQ(tickcount, 140) << "step " << step;
    }
    stoptimer();
    advancetickstocounter(start + 10 * frequency);
    EXPECT_EQ(tickcount, 140) << "a stopped timer stays";
}

TEST(Timer, CounterScalingDoesNotOverflow) {
    // Near the top of a 64-bit counter the plain product counter * rate would overflow.
    const uint64_t frequency = 1000000000;
    const uint64_t counter = UINT64_C(9000000000000000000);
    // The plain product would be 1.26e21, while 64 bits end near 1.8e19. Taken as whole seconds,
    // it is 9000000000 * 140.
    EXPECT_EQ(scalecounter(counter, 140, frequency), INT64_C(1260000000000));
    // The half second must survive as well: at a rate of 1000 it adds 500.
    EXPECT_EQ(scalecounter(counter + frequency / 2, 1000, frequency), INT64_C(9000000000500));
    // 2999 * 140 / 3000 is 139.95.
    EXPECT_EQ(scalecounter(2999, 140, 3000), 139) << "truncates";

    tickcount = 0;
    timerrunning = false;
    ASSERT_EQ(starttimerfrom(140, frequency, counter), 0);
    advancetickstocounter(counter + frequency * 2);
    EXPECT_EQ(tickcount, 280);
    // The readings are unsigned, so a plain difference would wrap to a huge number of elapsed
    // ticks here.
    advancetickstocounter(counter);
    EXPECT_EQ(tickcount, 280) << "a counter behind the last tick changes nothing";
    stoptimer();
    EXPECT_EQ(starttimerfrom(140, 0, 0), -1) << "no frequency";
}

TEST(Environment, IntegersReadLikeTheCRuntime) {
    // Leading spaces and a sign are accepted and reading stops at the first other character. Text
    // without digits gives 0, and a value too large is held at INT32_MAX.
    const std::pair<const char*, int32_t> cases[] = {
        {"1", 1}, {"  42x", 42}, {"-7", -7}, {"+3", 3}, {"", 0}, {"yes", 0}, {"99999999999", INT32_MAX}};
    for (const auto& [text, value] : cases) EXPECT_EQ(environmentinteger(text), value) << text;
}

}  // namespace
