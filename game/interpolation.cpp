// Previous sprite positions and the registry of smoothly moving world values.
#include "game/interpolation.h"

#include "world/spritelists.h"

// Keeps the earlier values from which frames between two world ticks are drawn. Sprites have their
// positions copied by status list, while other values are registered by address. Each tick
// remembers the registered values before the world changes them; a frame then applies the
// in-between values and must restore the true ones before the next tick, or the world would go on
// from drawn values.
SpritePositionRec spriteprevious[SPRITELIMIT];
InterpolationRec interpolations[INTERPOLATIONLIMIT];
int32_t interpolationcount = 0;
int32_t interpolationfixedcount = 0;

namespace {

// Refresh masks per status list: remembered when (mask AND (worldticks - sprite)) is 0; -1 never.
constexpr int32_t REFRESHMASKS[] = {-1, 0, -1, 0, 0, 0, 1, 3, 0, 3, 15, -1, -1};
// rememberspritepositions indexes the table from 12 down without a check, so its size must stay
// 13.
static_assert(sizeof REFRESHMASKS / sizeof REFRESHMASKS[0] == 13);

}  // namespace

int32_t refreshmask(int status) {
    return status >= 0 && status < static_cast<int>(sizeof REFRESHMASKS / sizeof REFRESHMASKS[0])
               ? REFRESHMASKS[status]
               : -1;
}

int registerinterpolation(int32_t *value) {
    if (interpolationcount < 0 || interpolationcount > INTERPOLATIONLIMIT) return -1;
    for (int32_t i = 0; i < interpolationcount; ++i)
        if (interpolations[i].value == value) return i;
    // Tested after the search, so a value already registered is still found in a full registry.
    if (interpolationcount == INTERPOLATIONLIMIT) return -1;
    interpolations[interpolationcount] = {value, *value, *value};
    return interpolationcount++;
}

void fixinterpolations() { interpolationfixedcount = interpolationcount; }

void removeinterpolation(int32_t *value) {
    const int32_t fixed = interpolationfixedcount < 0 ? 0 : interpolationfixedcount;
    for (int32_t i = interpolationcount - 1; i >= fixed; --i) {
        if (interpolations[i].value != value) continue;
        // The last entry moves into the gap, so the index registerinterpolation gave for it no
        // longer holds.
        interpolations[i] = interpolations[--interpolationcount];
        return;
    }
}

void rememberinterpolations() {
    for (int32_t i = 0; i < interpolationcount; ++i) interpolations[i].previous = *interpolations[i].value;
}

void applyinterpolations(int32_t fraction) {
    for (int32_t i = 0; i < interpolationcount; ++i) {
        InterpolationRec &entry = interpolations[i];
        entry.saved = *entry.value;
        // With previous 100, current 400 and fraction 21845 the change is 300, and 300 * 21845 >>
        // 16 is 99, so 199 is drawn.
        const int32_t change = entry.saved - entry.previous;
        *entry.value = entry.previous + static_cast<int32_t>((static_cast<int64_t>(change) * fraction) >> 16);
    }
}

void restoreinterpolations() {
    for (int32_t i = 0; i < interpolationcount; ++i) *interpolations[i].value = interpolations[i].saved;
}

void rememberspritepositions(int32_t worldticks) {
    for (int status = 12; status >= 0; --status) {
        const int32_t mask = REFRESHMASKS[status];
        if (mask == -1) continue;
        // At most SPRITELIMIT steps, so a damaged list cannot keep this loop going.
        int steps = 0;
        for (int i = statusfirstsprite[status]; i >= 0 && i < SPRITELIMIT && steps < SPRITELIMIT;
             i = statusnextsprite[i], ++steps) {
            // With mask 3, sprite 5 is remembered at tick 9, as 9 - 5 = 4 has its two low bits
            // clear, and skipped at 10, 11 and 12.
            if ((mask & (worldticks - i)) != 0) continue;
            spriteprevious[i] = {sprites[i].x, sprites[i].y, sprites[i].z};
        }
    }
}
