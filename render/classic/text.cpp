// Text drawing.
#include "render/classic/text.h"

#include "render/classic/renderstats.h"
#include "render/classic/view.h"
#include "render/polygon/gl2d.h"
#include "system/frame.h"
#include "world/tables.h"

// Draws a string glyph by glyph straight into the locked frame, or passes it to glprinttext when
// rendermode is 3. Each row and column is clipped separately, so text may start or end off the
// screen.
void printtext8(int32_t x, int32_t y, int16_t foreground, int16_t background, const char* text,
                uint8_t smallfont) {
    if (text == nullptr) return;
    const RenderStageScope stage(RENDERSTAGE_2D);
    if (rendermode == 3) {
        glprinttext(x, y, foreground, background, text, smallfont);
        return;
    }
    // Each way out below this point must unlock again, including the one for a null framebase.
    lockframe();
    if (framebase == nullptr) {
        unlockframe();
        return;
    }
    const uint8_t* font = smallfont != 0 ? smallfontbits : largefontbits;
    const int32_t cellwidth = smallfont != 0 ? 4 : 8;
    // The small font's columns are bits 6..3 and start one pixel left of the cell.
    const int32_t firstbit = smallfont != 0 ? 6 : 7;
    // Small-font column c reads bit 6 - c and lands on x - 1 + c, so bits 6..3 fill x - 1 to x +
    // 2.
    const int32_t shiftleft = smallfont != 0 ? 1 : 0;
    for (const char* p = text; *p != 0; p++, x += cellwidth) {
        // A plain char may be signed; without the cast, codes from 128 up could turn negative and
        // pass the test below.
        const uint8_t character = static_cast<uint8_t>(*p);
        for (int32_t r = 0; r < 8; r++) {
            const int32_t row = y + r;
            if (row < 0 || row >= screenheight) continue;
            const uint8_t bits = character < 128 ? font[character * 8 + r] : 0;
            uint8_t* line = framebase + rowoffsets[row];
            for (int32_t c = 0; c < cellwidth; c++) {
                const int32_t column = x - shiftleft + c;
                if (column < 0 || column >= screenwidth) continue;
                if (((bits >> (firstbit - c)) & 1) != 0) {
                    line[column] = static_cast<uint8_t>(foreground);
                } else if (background >= 0) {
                    line[column] = static_cast<uint8_t>(background);
                }
            }
        }
    }
    unlockframe();
}
