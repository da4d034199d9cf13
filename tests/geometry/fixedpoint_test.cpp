// The fixed-point helpers keep 64-bit intermediates and shift arithmetically.
#include "geometry/fixedpoint.h"

#include <gtest/gtest.h>

TEST(FixedPoint, ProductsKeepTheirHighBits) {
    EXPECT_EQ(mulscale16(0x40000000, 0x40000), 0x40000000 >> 16 << 18);
    EXPECT_EQ(mulscale1(-3, 1), -2);
    EXPECT_EQ(dmulscale16(65536, 3, 65536, -5), -2);
    EXPECT_EQ(divscale16(-1, 2), -32768);
    EXPECT_EQ(scale(0x7FFFFFFF, 4, 8), 0x3FFFFFFF);
}
