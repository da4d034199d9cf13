// OpenGL text and lines.
#include "render/polygon/gl2d.h"

#include <SDL_opengl.h>

#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "world/palette.h"
#include "world/tables.h"

namespace {

// Screen pixels as OpenGL coordinates, nothing but flat colour; the next scene rebuilds its view.
void beginpixels() {
    invalidateglview();
    glViewport(0, 0, screenwidth, screenheight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing the screen height as the bottom edge makes y grow downward from row 0 at the top,
    // one unit per pixel.
    glOrtho(0.0, screenwidth, screenheight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

// Turns texturing and the depth test back on, but leaves blending and the alpha test off and the
// pixel matrices in place. Polygon drawing sets the first two itself for each run.
void endpixels() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

void setcolour(int32_t colour) {
    const PaletteEntryRec& rgb = displaypalette[colour & 255];
    glColor4ub(rgb.red, rgb.green, rgb.blue, 255);
}

}  // namespace

void glprinttext(int32_t x, int32_t y, int16_t foreground, int16_t background, const char* text, uint8_t smallfont) {
    if (text == nullptr) return;
    const uint8_t* font = smallfont != 0 ? smallfontbits : largefontbits;
    const int32_t cellwidth = smallfont != 0 ? 4 : 8;
    const int32_t firstbit = smallfont != 0 ? 6 : 7;
    const int32_t shiftleft = smallfont != 0 ? 1 : 0;
    beginpixels();
    // Pass 0 paints the clear bits in the background colour and pass 1 the set bits in the
    // foreground colour; a negative background skips pass 0.
    for (int pass = background >= 0 ? 0 : 1; pass < 2; pass++) {
        setcolour(pass == 0 ? background : foreground);
        glBegin(GL_QUADS);
        int32_t cellx = x;
        for (const char* p = text; *p != 0; p++, cellx += cellwidth) {
            const uint8_t character = static_cast<uint8_t>(*p);
            for (int32_t r = 0; r < 8; r++) {
                // Characters from 128 up have no glyph here: they draw nothing in the foreground
                // but still get a full background cell.
                const uint8_t bits = character < 128 ? font[character * 8 + r] : 0;
                for (int32_t c = 0; c < cellwidth; c++) {
                    // The small font uses bits 6 to 3 of each row byte, the large one bits 7 to 0,
                    // leftmost pixel first.
                    const bool set = ((bits >> (firstbit - c)) & 1) != 0;
                    if (set != (pass == 1)) continue;
                    const GLfloat left = static_cast<GLfloat>(cellx - shiftleft + c), top = static_cast<GLfloat>(y + r);
                    glVertex2f(left, top);
                    glVertex2f(left + 1, top);
                    glVertex2f(left + 1, top + 1);
                    glVertex2f(left, top + 1);
                }
            }
        }
        glEnd();
    }
    endpixels();
}

void gldrawline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
    beginpixels();
    setcolour(lookuptables[0] != nullptr ? lookuptables[0][colour] : colour);
    glBegin(GL_LINES);
    // The added half aims at the pixel's centre: 40960 is pixel 10 and becomes 10.5.
    glVertex2f(x1 / 4096.0f + 0.5f, y1 / 4096.0f + 0.5f);
    glVertex2f(x2 / 4096.0f + 0.5f, y2 / 4096.0f + 0.5f);
    glEnd();
    endpixels();
}
