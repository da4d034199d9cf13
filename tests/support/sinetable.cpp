// The sine table filled for a suite, and put back after it.
#include "tests/support/sinetable.h"

#include <algorithm>
#include <cmath>

int16_t FilledSineTable::savedsines[SINEENTRIES];

void fillsineandsqrttables() {
    const double pi = std::acos(-1.0);
    for (int i = 0; i < SINEENTRIES; i++)
        sinetable[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * pi * i / 2048)));
    buildsqrttables();
}

void FilledSineTable::SetUpTestSuite() {
    std::copy(sinetable, sinetable + SINEENTRIES, savedsines);
    fillsineandsqrttables();
}

void FilledSineTable::TearDownTestSuite() { std::copy(savedsines, savedsines + SINEENTRIES, sinetable); }
