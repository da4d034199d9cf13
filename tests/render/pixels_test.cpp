// The column and span routines against plain loops written from their contracts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "render/classic/columns.h"
#include "render/classic/cpuvariants.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/reciprocal.h"
#include "render/classic/slopedspan.h"
#include "render/classic/spans.h"
#include "render/classic/tilerows.h"
#include "render/classic/voxelslab.h"
#include "world/engine.h"
#include "world/tables.h"

namespace {

constexpr int PITCH = 37;  // not a multiple of 4, so row steps are really taken from the pitch
constexpr int ROWS = 64;

// The routine under test draws into frame and a plain loop into expected. The two start equal and
// are not reset between trials, so each trial draws over what the earlier ones left, and the
// ASSERT checks stop at the first difference before it can spread. The fixed seed repeats the same
// trials on each run.
struct PixelFixture : ::testing::Test {
    std::mt19937 random{12345};
    std::vector<uint8_t> texels, shades, blend;
    std::vector<uint8_t> frame, expected;

    void SetUp() override {
        texels = bytes(65536 + 32768);  // columns start up to 32768 in and address up to 65536 rows
        for (size_t i = 0; i < texels.size(); i += 7) texels[i] = 255;  // some transparent texels
        shades = bytes(256 * 4);
        blend = bytes(65536);
        frame = bytes(PITCH * ROWS);
        expected = frame;
        setframepitch(PITCH);
        settranslucencytable(blend.data());
        // The operand order is a global setting, so a test that ended in reverse order would
        // otherwise affect the next.
        settransnormal();
    }
    std::vector<uint8_t> bytes(size_t count) {
        std::vector<uint8_t> out(count);
        for (uint8_t& b : out) b = static_cast<uint8_t>(random());
        return out;
    }
    uint32_t any() { return static_cast<uint32_t>(random()); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // The table has a row of 256 for its first operand. With old 2 and fresh 5 the normal order
    // reads entry 2 * 256 + 5 = 517, the reverse order 5 * 256 + 2 = 1282.
    uint8_t blended(uint8_t old, uint8_t fresh, bool reverse) {
        return reverse ? blend[fresh * 256 + old] : blend[old * 256 + fresh];
    }
};

// Reference for the three single-column routines: mode 0 opaque, 1 masked, 2 translucent.
uint32_t referencecolumn(std::vector<uint8_t>& out, int mode, bool reverse, const uint8_t* blend,
                         int shift, uint32_t step, const uint8_t* shade, int count,
                         uint32_t position, const uint8_t* texels, int start) {
    // The bits above the shift are the texel row: a shift of 24 gives rows 0 to 255, and 16, the
    // smallest used, gives up to 65535. Position wraps at 32 bits and moves on for transparent
    // texels too, so the value returned is the start plus count * step whatever was drawn.
    for (int row = 0; row < count; row++) {
        const uint8_t texel = texels[position >> shift];
        uint8_t& pixel = out[start + row * PITCH];
        if (mode == 0) {
            pixel = shade[texel];
        } else if (texel != 255) {
            // Transparency is decided on the raw texel, before shading; a shaded result of 255 is
            // still drawn.
            pixel = mode == 1 ? shade[texel]
                              : (reverse ? blend[shade[texel] * 256 + pixel] : blend[pixel * 256 + shade[texel]]);
        }
        position += step;
    }
    return position;
}

TEST_F(PixelFixture, SingleColumnsMatchTheirContracts) {
    for (int trial = 0; trial < 300; trial++) {
        const int mode = trial % 3;
        const bool reverse = (trial / 3) % 2 == 1;
        const int shift = between(16, 31);
        // Any 32-bit step is valid; one with the top bit set walks the column backwards through
        // wrap-around.
        const uint32_t step = any(), position = any();
        const int count = between(1, ROWS);
        // The furthest pixel is column 36 in row 63, at 63 * 37 + 36 = 2367, the last byte of the
        // frame.
        const int column = between(0, PITCH - 1);
        const uint8_t* shade = &shades[between(0, 3) * 256];
        reverse ? settransreverse() : settransnormal();
        setcolumnshift(shift);
        setmaskedcolumnshift(shift);
        settranscolumnshift(shift);
        const uint32_t want = referencecolumn(expected, mode, reverse, blend.data(), shift, step,
                                              shade, count, position, texels.data(), column);
        uint8_t* dest = &frame[column];
        // These three routines take the number of rows less one, while the reference takes the
        // number itself.
        const uint32_t got =
            mode == 0   ? drawcolumn(step, shade, count - 1, position, texels.data(), dest)
            : mode == 1 ? drawmaskedcolumn(step, shade, count - 1, position, texels.data(), dest)
                        : drawtranscolumn(step, shade, count - 1, position, texels.data(), dest);
        ASSERT_EQ(got, want) << "trial " << trial;
        ASSERT_EQ(frame, expected) << "trial " << trial;
    }
}

TEST_F(PixelFixture, ColumnEdgeCases) {
    setcolumnshift(24);
    setmaskedcolumnshift(24);
    // count - 1 = 0 draws exactly one pixel and returns position + step.
    EXPECT_EQ(drawcolumn(1000, shades.data(), 0, 5 << 24, texels.data(), &frame[3]), (5u << 24) + 1000);
    expected[3] = shades[texels[5]];
    EXPECT_EQ(frame, expected);
    // A masked column of transparent texels leaves the frame alone but still advances.
    std::vector<uint8_t> clear(256, 255);
    // The argument 9 means ten rows, and each step is one whole texel at this shift, so the
    // position ends at 10 << 24.
    EXPECT_EQ(drawmaskedcolumn(1 << 24, shades.data(), 9, 0, clear.data(), &frame[4]), 10u << 24);
    EXPECT_EQ(frame, expected);
    // The reverse order swaps the table's operands.
    settranscolumnshift(24);
    std::vector<uint8_t> one(256, 9);
    const uint8_t old = frame[5];
    settransreverse();
    drawtranscolumn(0, shades.data(), 0, 0, one.data(), &frame[5]);
    EXPECT_EQ(frame[5], blend[shades[9] * 256 + old]);
    settransnormal();
    // The first draw replaced this pixel; putting the old value back makes both orders blend the
    // same pair.
    frame[5] = old;
    drawtranscolumn(0, shades.data(), 0, 0, one.data(), &frame[5]);
    EXPECT_EQ(frame[5], blend[old * 256 + shades[9]]);
}

// Whether the processor runs the wide variants, which the tests then check besides the others.
bool widevariantsrun() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

TEST_F(PixelFixture, FourAndTwoColumnsMatchSingleColumns) {
    const bool wide = widevariantsrun();
    for (int trial = 0; trial < 200; trial++) {
        const int shift = between(16, 31);
        const int count = between(1, ROWS);
        const int column = between(0, PITCH - 4);
        const bool masked = trial % 2 == 1;
        // Cycles of four trials: opaque and masked with the wide variants off, then both again
        // with them on where the processor has them.
        widevariants = wide && trial % 4 >= 2;
        setcolumnshift(shift);
        setmaskedcolumnshift(shift);
        uint32_t want[4];
        for (int c = 0; c < 4; c++) {
            columntexels[c] = &texels[between(0, 1024)];
            columnshades[c] = &shades[between(0, 3) * 256];
            columnsteps[c] = any();
            columnpositions[c] = any();
            // The reference must run first, because drawing overwrites columnpositions with the
            // end positions that are compared with want below.
            want[c] = referencecolumn(expected, masked ? 1 : 0, false, blend.data(), shift,
                                      columnsteps[c], columnshades[c], count, columnpositions[c],
                                      columntexels[c], column + c);
        }
        // Unlike the single-column routines, these take the full number of rows.
        masked ? drawmaskedcolumns4(count, &frame[column]) : drawcolumns4(count, &frame[column]);
        ASSERT_EQ(frame, expected) << "trial " << trial;
        for (int c = 0; c < 4; c++) ASSERT_EQ(columnpositions[c], want[c]) << "trial " << trial;
    }
    widevariants = false;
    for (int trial = 0; trial < 100; trial++) {
        const bool reverse = trial % 2 == 1;
        reverse ? settransreverse() : settransnormal();
        const int shift = between(16, 31);
        settranscolumnshift(shift);
        const int count = between(1, ROWS), column = between(0, PITCH - 2);
        const uint32_t p0 = any(), p1 = any(), s0 = any(), s1 = any();
        const uint8_t *t0 = &texels[between(0, 1024)], *t1 = &texels[between(0, 1024)];
        // The two columns use different shade tables, so mixing up left and right would show in
        // the pixels.
        const uint8_t *h0 = &shades[0], *h1 = &shades[512];
        const uint32_t w0 = referencecolumn(expected, 2, reverse, blend.data(), shift, s0, h0, count, p0, t0, column);
        const uint32_t w1 = referencecolumn(expected, 2, reverse, blend.data(), shift, s1, h1, count, p1, t1, column + 1);
        drawtranscolumns2(p0, p1, s0, s1, t0, t1, h0, h1, count, &frame[column]);
        ASSERT_EQ(frame, expected);
        ASSERT_EQ(transpositionleft, w0);
        ASSERT_EQ(transpositionright, w1);
    }
}

TEST_F(PixelFixture, SpansMatchTheirContracts) {
    const bool wide = widevariantsrun();
    // Textures of up to 2^20 texels, so that flat spans also read indices too wide for 16 bits.
    const std::vector<uint8_t> large = bytes((1 << 20) + 1024);
    for (int trial = 0; trial < 600; trial++) {
        const int kind = trial % 4;  // flat, masked, translucent, reverse translucent
        // One trial in eight is large, and its two sizes always add up to 17 to 20 bits: 7 bits of
        // u require 10 of v. The other trials stay within 16 bits, so that their indices fit in
        // the texels of the fixture.
        const bool largetexture = kind == 0 && trial % 8 == 4;
        const int xbits = largetexture ? between(7, 10) : between(1, 8);
        const int ybits = largetexture ? between(17 - xbits, 10) : between(1, 8);
        // With a cycle of 16, large textures are met both with the wide variants off (trial 4) and
        // on (trial 12).
        widevariants = wide && trial % 16 >= 8;
        const int count = between(1, PITCH);
        const int row = between(0, ROWS - 1);
        uint32_t u = any(), v = any();
        spanstepu = any();
        spanstepv = any();
        const uint8_t* texture = largetexture ? &large[between(0, 1024)] : &texels[between(0, 1024)];
        auto texel = [&](uint32_t uu, uint32_t vv) {
            // The top bits of u choose a column of 1 << ybits texels and the top bits of v the
            // texel in it. With xbits 2 and ybits 3, u = 0xC0000000 gives 3 << 3 = 24 and v =
            // 0x20000000 gives 1, so index 25.
            return texture[((uu >> (32 - xbits)) << ybits) + (vv >> (32 - ybits))];
        };
        if (kind == 0) {
            setflatspan(xbits, ybits, texture);
            setflatspanshade(shades.data());
            const int offset = between(0, 3) * 256;
            // Flat spans run from right to left and subtract their steps, so the starting pixel
            // needs count - 1 pixels to its left in the row. The other kinds run from left to
            // right and add.
            const int right = row * PITCH + between(count - 1, PITCH - 1);
            uint32_t uu = u, vv = v;
            for (int i = 0; i < count; i++) {
                expected[right - i] = shades[offset + texel(uu, vv)];
                uu -= spanstepu;
                vv -= spanstepv;
            }
            drawflatspan(count - 1, 0, offset, v, u, &frame[right]);
        } else {
            spanshade = &shades[256];
            const bool reverse = kind == 3;
            reverse ? settransreverse() : settransnormal();
            const int left = row * PITCH + between(0, PITCH - count);
            uint32_t uu = u, vv = v;
            for (int i = 0; i < count; i++) {
                const uint8_t t = texel(uu, vv);
                if (t != 255) expected[left + i] = kind == 1 ? spanshade[t] : blended(expected[left + i], spanshade[t], reverse);
                uu += spanstepu;
                vv += spanstepv;
            }
            if (kind == 1) {
                setmaskedspanbits(xbits, ybits);
                // The masked and translucent routines take the count in the upper 16 bits.
                drawmaskedspan(texture, u, count << 16, 0, v, &frame[left]);
            } else {
                settransspanbits(xbits, ybits);
                drawtransspan(texture, u, count << 16, 0, v, &frame[left]);
            }
        }
        ASSERT_EQ(frame, expected) << "trial " << trial << " kind " << kind;
    }
    widevariants = false;
}

TEST(FastReciprocal, ApproximatesTheQuotientAndInvertsNegatives) {
    buildreciprocaltable();
    struct Case {
        int32_t x;
        int32_t exact;
    };
    // The result is scaled by 1 << 30, so powers of two come out exact: for 4096, which is 1 <<
    // 12, it is 1 << 18.
    const Case exact[] = {{1, 1 << 30}, {2, 1 << 29}, {4096, 1 << 18}, {1 << 30, 1}};
    for (const Case& c : exact) EXPECT_EQ(fastreciprocal(c.x), c.exact) << c.x;
    // A negative input gives the complement, not the negation: -262145 here, one less than -(1 <<
    // 18).
    EXPECT_EQ(fastreciprocal(-4096), ~(1 << 18));
    for (int32_t x : {3, 1000, 65535, 123456789, 7777}) {
        const double want = 1073741824.0 / x;
        EXPECT_NEAR(fastreciprocal(x), want, want / 1000 + 1) << x;
    }
    // The sloped strips take the same value from a float with the shift reduced by 3.
    EXPECT_EQ(floatreciprocal(4096.0f, 3), 1 << 21);
}

TEST_F(PixelFixture, SlopedStripFollowsTheReciprocalEveryEightRows) {
    buildreciprocaltable();
    std::vector<uint8_t> texture = bytes(1 << 12);
    std::vector<const uint8_t*> rows(ROWS);
    for (int i = 0; i < ROWS; i++) rows[i] = &shades[(i % 4) * 256];
    for (int trial = 0; trial < 50; trial++) {
        const int xbits = between(1, 6), ybits = between(1, 6);
        const int count = between(1, ROWS - 1);
        slopeufactor = static_cast<int32_t>(any()) >> 8;
        slopevfactor = static_cast<int32_t>(any()) >> 8;
        slopedepth = between(1 << 12, 1 << 24);
        slopedepthstep = between(-(1 << 14), 1 << 14);
        const uint32_t u0 = any(), v0 = any();
        // Dividing the depth by 8 makes the reciprocal eight times larger, the same scale that
        // floatreciprocal gives with a shift of 3, so the two can be subtracted below.
        const int32_t r = fastreciprocal(slopedepth >> 3);
        const int bottom = (ROWS - 1) * PITCH + between(0, PITCH - 1);
        // The strip climbs from the last row, so the shade pointers are read backwards from the
        // last entry; count is at most 63, which keeps -j inside rows.
        const uint8_t* const* shadebase = &rows[ROWS - 1];
        // Plain loop: the exact position every 8 rows, linear in between.
        uint32_t u = u0 + static_cast<uint32_t>(slopeufactor) * 8u * static_cast<uint32_t>(r);
        uint32_t v = v0 + static_cast<uint32_t>(slopevfactor) * 8u * static_cast<uint32_t>(r);
        int32_t previous = r;
        // Already one step ahead: the first pass needs the reciprocal at the end of its eight
        // rows, not at their start.
        float depth = static_cast<float>(slopedepth) + static_cast<float>(slopedepthstep);
        for (int j = 0; j < count; j++) {
            if (j % 8 == 0) {
                const int32_t next = floatreciprocal(depth, 3);
                depth += static_cast<float>(slopedepthstep);
                // The start includes factor * 8 * r. Adding factor * d on each of eight rows adds
                // factor * 8 * d, which lands exactly on the position for next, so the error of
                // the straight line does not build up from one group of rows to the next.
                const uint32_t d = static_cast<uint32_t>(next - previous);
                previous = next;
                spanstepu = static_cast<uint32_t>(slopeufactor) * d;
                spanstepv = static_cast<uint32_t>(slopevfactor) * d;
            }
            // A single shift brings the top bits of u just above the place of v, and the mask
            // clears what remains below them. With xbits 2 and ybits 3, u = 0xC0000000 shifted by
            // 27 gives 24, as in the spans.
            const uint32_t index = ((u >> (32 - xbits - ybits)) & (((1u << xbits) - 1) << ybits)) + (v >> (32 - ybits));
            expected[bottom - j * PITCH] = shadebase[-j][texture[index]];
            u += spanstepu;
            v += spanstepv;
        }
        // Both sizes travel in one number, so xbits 3 and ybits 5 make 1283. The pitch is negative
        // because the strip goes up.
        setslopedspan(xbits + 256 * ybits, texture.data(), -PITCH);
        drawslopedspan(&frame[bottom], r, shadebase, count, u0, v0);
        ASSERT_EQ(frame, expected) << "trial " << trial;
    }
}

TEST_F(PixelFixture, TileRowsStepByBorrows) {
    const int32_t columnstep = 32;
    for (int trial = 0; trial < 200; trial++) {
        const int kind = trial % 5;  // opaque, masked, scaled, translucent, reverse translucent
        const uint32_t step1 = any(), step2 = any();
        const int32_t addressstep = between(-2, 2) * columnstep;
        const uint32_t a1 = any(), a2 = any();
        const int count = between(1, 20);
        // The address can move either way, by at most 97 texels a pixel, so the start lies well
        // inside the array.
        const uint8_t* start = &texels[30000];
        const uint8_t* shade = &shades[256];
        const bool reverse = kind == 4;
        // Plain loop: a pixel, then the address moves by the step and the borrows.
        const uint8_t* t = start;
        uint32_t r1 = a1, r2 = a2;
        // The row kinds fill the count pixels before end, going left, so end is at least count
        // into its row. The translucent kinds go down from end itself; starting no lower than row
        // 44 leaves room for 20 rows.
        const int end = between(0, ROWS - 21) * PITCH + between(count, PITCH);
        for (int i = 1; i <= count; i++) {
            const uint8_t texel = *t;
            if (kind <= 2) {
                if (kind != 1 || texel != 255) expected[end - i] = shade[texel];
            } else if (texel != 255) {
                uint8_t& pixel = expected[end + (i - 1) * PITCH];
                pixel = blended(pixel, shade[texel], reverse);
            }
            // A borrow is a subtraction that wraps below zero, so it is tested before the
            // subtraction: 5 less 7 borrows and leaves 0xFFFFFFFE.
            const bool b1 = r1 < step1, b2 = r2 < step2;
            r1 -= step1;
            r2 -= step2;
            // The first borrow moves one texel and the second a whole column: with an addressstep
            // of 32 and both borrows the address moves 32 + 1 + 32 = 65. Scaled rows have only the
            // first remainder, and its borrow moves a column.
            t += kind == 2 ? addressstep + (b1 ? columnstep : 0)
                           : addressstep + (b1 ? 1 : 0) + (b2 ? columnstep : 0);
        }
        switch (kind) {
            case 0:
                settilerow(step1, step2, addressstep, shade, columnstep);
                drawtilerow(count, start, 0, a1, a2, &frame[end]);
                break;
            case 1:
                setmaskedtilerow(step1, step2, addressstep, shade, columnstep);
                drawmaskedtilerow(count, start, 0, a1, a2, &frame[end]);
                break;
            case 2:
                setscaledtilerow(step1, addressstep, shade, columnstep);
                drawscaledtilerow(count, start, a1, &frame[end]);
                break;
            default:
                reverse ? settransreverse() : settransnormal();
                settranstilecolumn(shade, step1, step2, addressstep, columnstep);
                drawtranstilecolumn(count, a1, a2, start, &frame[end]);
                break;
        }
        ASSERT_EQ(frame, expected) << "trial " << trial << " kind " << kind;
    }
    widevariants = false;
}

TEST_F(PixelFixture, VoxelSlabsFillEveryColumnOfARow) {
    const std::vector<uint8_t> run = bytes(64);
    setvoxelslab(PITCH, shades.data());
    for (int width = 1; width <= 9; width++) {
        for (int offset = 0; offset < 4; offset++) {
            // The masks keep reads inside the run of 64: the largest position plus nine of the
            // largest steps, 1048575 + 9 * 262143, is still texel 51 after the shift.
            const uint32_t position = any() & 0xFFFFF, step = any() & 0x3FFFF;
            const int count = between(1, 10);
            const int start = between(0, ROWS - count) * PITCH + offset;
            for (int r = 0; r < count; r++) {
                // Each row takes a single texel, shaded once, and repeats it over the whole width.
                const uint8_t colour = shades[run[(position + r * step) >> 16]];
                for (int c = 0; c < width; c++) expected[start + r * PITCH + c] = colour;
            }
            drawvoxelslab(width, position, count, step, run.data(), &frame[start]);
            ASSERT_EQ(frame, expected) << "width " << width << " offset " << offset;
        }
    }
}

TEST(CpuVariants, TurnedOffByTheStartUpSetting) {
    optimisedroutines = false;
    selectcpuvariants();
    EXPECT_FALSE(p6variants);
    EXPECT_FALSE(widevariants);
    optimisedroutines = true;
    selectcpuvariants();
    // With the setting on, the choice must agree with what the processor reports, so the expected
    // value differs between machines.
    EXPECT_EQ(widevariants, widevariantsrun());
    widevariants = false;
}

}  // namespace
