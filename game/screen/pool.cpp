// The pool surface: ripples spreading over tile 34 and a smoothing pass, with a random
// generator of their own so that drawing never disturbs the world's.
#include <cstring>

#include "game/screen/parts.h"
#include "game/screen/pool.h"
#include "geometry/squareroot.h"

namespace {

// Animates a 128 x 128 tile in place. buildgametables has to run first, as it fills the ring
// offsets and strengths that animatepool reads. Each animatepool call adds ripples, draws every
// ripple one ring wider than before, and smooths the result, which is the starting picture of the
// next call.
constexpr int POOLSIDE = 128;
constexpr int RIPPLELIMIT = 32;
constexpr int RIPPLESPERFRAME = 4;
constexpr int RIPPLERADIUSLIMIT = 10;
constexpr int RADIUSLIMIT = 32;        // offset lists for radii 0..31
constexpr int RADIUSPOINTLIMIT = 96;   // points per radius
constexpr int STRENGTHCOUNT = 16;
constexpr int BORDERED = POOLSIDE + 4;  // the smoothing buffer wraps two pixels round
constexpr uint8_t POOLFIRSTCOLOUR = 192;

// Coordinates up to 127 just fit a signed byte, so a larger POOLSIDE would need wider fields.
struct RippleRec {
    int8_t x, y;     // 0..127
    int8_t radius;   // 1..10
};

int8_t radiuspoints[RADIUSLIMIT][RADIUSPOINTLIMIT][2];  // (x, y) offsets at each distance
int32_t radiuspointcount[RADIUSLIMIT];
int32_t ripplestrength[STRENGTHCOUNT];  // 8 / (intsqrt(r) + 1)
RippleRec ripples[RIPPLELIMIT];
int32_t ripplecount;
int32_t poolframes;
uint32_t poolrandom = 1;
uint8_t bordered[BORDERED * BORDERED];

int32_t nextpoolrandom() {
    poolrandom = poolrandom * 1103515245u + 12345u;
    // The result comes from bits 16 to 30, because the low bits of such a generator repeat after
    // short cycles.
    return static_cast<int32_t>((poolrandom >> 16) & 0x7FFF);
}

}  // namespace

void buildgametables() {
    // Resetting the counts lets a repeated call rebuild the lists instead of appending to them.
    for (int d = 0; d < RADIUSLIMIT; d++) radiuspointcount[d] = 0;
    for (int x = -16; x <= 16; x++) {
        for (int y = -16; y <= 16; y++) {
            const int d = intsqrt(static_cast<uint32_t>(x * x + y * y));
            // Points are grouped by whole distance from the centre; those beyond a list's 96
            // places are dropped.
            if (d >= RADIUSLIMIT || radiuspointcount[d] >= RADIUSPOINTLIMIT) continue;
            radiuspoints[d][radiuspointcount[d]][0] = static_cast<int8_t>(x);
            radiuspoints[d][radiuspointcount[d]][1] = static_cast<int8_t>(y);
            radiuspointcount[d]++;
        }
    }
    for (int r = 0; r < STRENGTHCOUNT; r++) ripplestrength[r] = 8 / (intsqrt(static_cast<uint32_t>(r)) + 1);
    ripplecount = 0;
    poolframes = 0;
}

void animatepool(uint8_t* pixels) {
    if (pixels == nullptr) return;
    // Up to four ripples start per call while the list has room for them.
    for (int n = 0; n < RIPPLESPERFRAME && ripplecount < RIPPLELIMIT; n++) {
        RippleRec& ripple = ripples[ripplecount++];
        ripple.x = static_cast<int8_t>(nextpoolrandom() & (POOLSIDE - 1));
        ripple.y = static_cast<int8_t>(nextpoolrandom() & (POOLSIDE - 1));
        ripple.radius = 1;
    }
    // Going backwards makes removal simple: the last ripple, which fills the gap, has already been
    // drawn in this call.
    for (int i = ripplecount - 1; i >= 0; i--) {
        RippleRec& ripple = ripples[i];
        const int32_t strength = ripplestrength[ripple.radius < STRENGTHCOUNT ? ripple.radius : STRENGTHCOUNT - 1];
        // Odd slots brighten and even slots darken. At radius 1 the change is 8 / (1 + 1) = 4.
        const int32_t change = (i & 1) != 0 ? strength : -strength;
        for (int k = 0; k < radiuspointcount[ripple.radius]; k++) {
            // The mask wraps rings round the tile's edges, so it still repeats without a seam: 126
            // + 5 becomes 3, and -2 becomes 126.
            const int x = (ripple.x + radiuspoints[ripple.radius][k][0]) & (POOLSIDE - 1);
            const int y = (ripple.y + radiuspoints[ripple.radius][k][1]) & (POOLSIDE - 1);
            uint8_t& pixel = pixels[x * POOLSIDE + y];
            int32_t value = pixel + change;
            if (value < POOLFIRSTCOLOUR) value = POOLFIRSTCOLOUR;
            if (value > 255) value = 255;
            pixel = static_cast<uint8_t>(value);
        }
        ripple.radius++;
        if (ripple.radius > RIPPLERADIUSLIMIT) ripple = ripples[--ripplecount];
    }
    // Smoothing: each pixel becomes 194 + the mean of seven neighbours' low five bits.
    for (int x = 0; x < BORDERED; x++) {
        for (int y = 0; y < BORDERED; y++) {
            // Working from a copy keeps already smoothed pixels out of their neighbours' sums, and
            // the wrapped margin spares the loop below any edge tests.
            bordered[x * BORDERED + y] = pixels[((x - 2) & (POOLSIDE - 1)) * POOLSIDE + ((y - 2) & (POOLSIDE - 1))] & 31;
        }
    }
    for (int x = 0; x < POOLSIDE; x++) {
        for (int y = 0; y < POOLSIDE; y++) {
            const uint8_t* b = bordered + (x + 2) * BORDERED + (y + 2);
            const int32_t sum = b[-BORDERED] + b[BORDERED] + b[-1] + b[1] + b[-BORDERED - 1] + b[BORDERED + 1] + b[0];
            // The shift divides the seven values by eight: seven times 31 is 217, which gives 27
            // and colour 221, the highest this can write.
            pixels[x * POOLSIDE + y] = static_cast<uint8_t>(194 + ((sum >> 3) & 31));
        }
    }
    poolframes++;
}
