// The 256-colour palette of the 8-bit outputs.
#include "system/colours.h"

#include <SDL.h>

#include "console/osd.h"
#include "system/frame.h"
#include "system/video.h"

PaletteEntryRec shadowpalette[256];

int setpalettecolours(int32_t first, int32_t count) {
    if (count == 0) {
        first = 0;
        count = 256;
    }
    if (first < 0 || count < 0 || first > 256 - count) return -1;
    for (int32_t i = first; i < first + count; i++) shadowpalette[i].flags = PALETTEFLAG_RESERVED;
    if (modedepth > 8 || !framesurface) return 0;
    SDL_Color colours[256];
    for (int32_t i = 0; i < count; i++) {
        const PaletteEntryRec& entry = shadowpalette[first + i];
        colours[i] = {entry.red, entry.green, entry.blue, 255};
    }
    if (SDL_SetPaletteColors(framesurface->format->palette, colours, first, count) != 0) {
        OSD_PrintText("Palette set failed: %s\n", SDL_GetError());
        return -1;
    }
    return 0;
}
