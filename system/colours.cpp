// The 256-colour palette of the 8-bit outputs.
#include "system/colours.h"

#include <SDL.h>

#include "console/osd.h"
#include "system/frame.h"
#include "system/present.h"
#include "system/video.h"

// Colour changes are written to shadowpalette first; setpalettecolours then marks the chosen
// entries and, when an 8-bit output exists, hands them to the presentation.
PaletteEntryRec shadowpalette[256];

int setpalettecolours(int32_t first, int32_t count) {
    if (count == 0) {
        first = 0;
        count = 256;
    }
    // Comparing with 256 - count keeps first + count from overflowing: first 250 with count 10
    // fails, as 250 > 246.
    if (first < 0 || count < 0 || first > 256 - count) return -1;
    for (int32_t i = first; i < first + count; i++) shadowpalette[i].flags = PALETTEFLAG_RESERVED;
    if (modedepth > 8 || !framememory) return 0;
    setpalettewords(first, count, &shadowpalette[first].red, sizeof shadowpalette[0]);
    return 0;
}
