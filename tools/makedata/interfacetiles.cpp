// Screen pieces: the status bar and its side fills, the status font sheet, the border pattern,
// the level-start and death pictures, the weapon in hand and the cache activity icon.
#include <cstdlib>
#include <string_view>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/shading.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tileset.h"

namespace {

// The status texts clear their cells with the font sheet's own ground, so the bar shows the
// same flat colour wherever a text can stand.
const uint8_t STATUSGROUND = rampcolour(RAMP_GREY, 4);

void drawglyph(Canvas& canvas, const uint8_t* font, int character, int x, int y, int scale, uint8_t colour) {
    for (int row = 0; row < 8; row++)
        for (int column = 0; column < 8; column++)
            if (font[character * 8 + row] & (0x80 >> column))
                fillrect(canvas, x + column * scale, y + row * scale, x + column * scale + scale - 1,
                         y + row * scale + scale - 1, colour);
}

Canvas fontsheet(const uint8_t* font) {
    Canvas canvas(128, 128, STATUSGROUND);
    for (int character = 0; character < 128; character++) {
        const int x = (character & 15) * 8, y = (character >> 4) * 8;
        drawglyph(canvas, font, character, x + 1, y + 1, 1, rampcolour(RAMP_GREY, 1));
        drawglyph(canvas, font, character, x, y, 1, rampcolour(RAMP_GOLD, 26));
    }
    return canvas;
}

// The bar's metal frame; `width` columns, the inner ground flat for the texts.
Canvas barpiece(int width, bool ends) {
    Canvas canvas(width, 32, STATUSGROUND);
    for (int x = 0; x < width; x++) {
        for (int y = 0; y < 3; y++) canvas.set(x, y, rampcolour(RAMP_GOLD, 22 - y * 6));
        for (int y = 29; y < 32; y++) canvas.set(x, y, rampcolour(RAMP_GREY, 12 - (y - 29) * 4));
        canvas.set(x, 3, rampcolour(RAMP_GREY, 1));
    }
    if (ends) {
        bevelrect(canvas, 0, 0, width - 1, 31, 1, 4);
    }
    return canvas;
}

Canvas statusbar() {
    Canvas canvas = barpiece(320, true);
    // A gem in the middle between the two centred texts, and rivets at the ends.
    shadedball(canvas, 160, 3, 5, 3, RAMP_RED, 8, 28);
    for (int x : {4, 315})
        for (int y : {8, 24}) shadedball(canvas, x, y, 2, 2, RAMP_GREY, 8, 24);
    return canvas;
}

Canvas border() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const int dx = std::abs(x % 32 - 16), dy = std::abs(y % 32 - 16);
            const int n = (fractalnoise(x, y, 8, 64, 64, 37) - 128) / 40;
            uint8_t colour = rampcolour(RAMP_BLUE, 5 + n);
            if (dx + dy == 15 || dx + dy == 16) colour = rampcolour(RAMP_GOLD, 12);
            else if (dx + dy < 4) colour = rampcolour(RAMP_GOLD, 18);
            canvas.set(x, y, colour);
        }
    return canvas;
}

Canvas title(const uint8_t* font) {
    constexpr std::string_view NAME = "HALVORIC";
    Canvas canvas(224, 48, TRANSPARENT);
    fillrect(canvas, 0, 6, 223, 41, rampcolour(RAMP_VIOLET, 6));
    bevelrect(canvas, 0, 6, 223, 41, 2, 6);
    for (size_t i = 0; i < NAME.size(); i++) {
        const int x = 16 + static_cast<int>(i) * 24;
        drawglyph(canvas, font, NAME[i], x + 2, 14, 3, rampcolour(RAMP_GREY, 0));
        drawglyph(canvas, font, NAME[i], x, 12, 3, rampcolour(RAMP_GOLD, 24));
    }
    // Light falls from above: brighter toward the top of the letters.
    for (int x = 0; x < 224; x++)
        for (int y = 12; y < 36; y++)
            if ((canvas.get(x, y) & 0xE0) == RAMP_GOLD) shiftlevel(canvas, x, y, (24 - y) / 4);
    return canvas;
}

Canvas skull() {
    Canvas canvas(64, 64, TRANSPARENT);
    shadedball(canvas, 32, 26, 22, 22, RAMP_GREY, 10, 28);
    fillrect(canvas, 20, 40, 44, 56, rampcolour(RAMP_GREY, 18));
    bevelrect(canvas, 20, 40, 44, 56, 1, 4);
    for (int x = 23; x < 44; x += 5) drawline(canvas, x, 46, x, 56, rampcolour(RAMP_GREY, 4));
    fillellipse(canvas, 23, 28, 6, 7, rampcolour(RAMP_RED, 4));
    fillellipse(canvas, 41, 28, 6, 7, rampcolour(RAMP_RED, 4));
    fillcircle(canvas, 23, 29, 2, rampcolour(RAMP_RED, 26));
    fillcircle(canvas, 41, 29, 2, rampcolour(RAMP_RED, 26));
    for (int y = 36; y < 42; y++) drawline(canvas, 32 - (y - 36) / 2, y, 32 + (y - 36) / 2, y, rampcolour(RAMP_GREY, 3));
    outline(canvas, rampcolour(RAMP_GREY, 1));
    return canvas;
}

// The weapon in hand, seen from behind: a heavy barrel held in two gloved hands that rise from
// the bottom edge.
Canvas weapon() {
    Canvas canvas(96, 64, TRANSPARENT);
    for (int side = -1; side <= 1; side += 2) {  // forearms and hands
        for (int y = 40; y < 64; y++)
            for (int t = -7; t <= 7; t++)
                canvas.set(48 + side * (22 + (64 - y) / 3) + t, y, rampcolour(RAMP_BROWN, 10 - t * side / 2 + (64 - y) / 6));
        shadedball(canvas, 48 + side * 22, 40, 9, 7, RAMP_BROWN, 5, 20);
    }
    for (int y = 6; y < 52; y++) {  // the barrel widens toward the body
        const int half = 5 + (y - 6) / 4;
        for (int x = 48 - half; x <= 48 + half; x++) {
            const int across = x - 48;
            int level = 16 - std::abs(across + half / 3) + (y % 12 == 0 ? -5 : 0);
            canvas.set(x, y, rampcolour(RAMP_GREY, level));
        }
    }
    fillrect(canvas, 36, 34, 60, 54, rampcolour(RAMP_BLUE, 10));  // housing with a glowing cell
    bevelrect(canvas, 36, 34, 60, 54, 2, 5);
    fillrect(canvas, 44, 40, 52, 48, rampcolour(RAMP_PLAYER, 24));
    fillrect(canvas, 46, 42, 48, 44, rampcolour(RAMP_PLAYER, 30));
    fillellipse(canvas, 48, 7, 5, 2, rampcolour(RAMP_GREY, 1));  // the muzzle
    fillrect(canvas, 47, 1, 49, 4, rampcolour(RAMP_GOLD, 24));    // sight
    outline(canvas, rampcolour(RAMP_GREY, 1));
    return canvas;
}

Canvas diskicon() {
    Canvas canvas(16, 16, TRANSPARENT);
    fillrect(canvas, 1, 1, 14, 14, rampcolour(RAMP_BLUE, 10));
    fillrect(canvas, 4, 1, 11, 5, rampcolour(RAMP_GREY, 22));
    fillrect(canvas, 8, 2, 9, 4, rampcolour(RAMP_BLUE, 6));
    fillrect(canvas, 3, 8, 12, 14, rampcolour(RAMP_GREY, 26));
    bevelrect(canvas, 1, 1, 14, 14, 1, 4);
    return canvas;
}

}  // namespace

void drawinterfacetiles(TileSet& tiles, const uint8_t* largefont) {
    puttile(tiles, 37, border());
    puttile(tiles, 49, diskicon());
    puttile(tiles, 73, fontsheet(largefont));
    puttile(tiles, 74, skull());
    puttile(tiles, 75, title(largefont));
    puttile(tiles, 87, statusbar());
    puttile(tiles, 160, barpiece(8, false));
    puttile(tiles, 161, barpiece(4, false));
    // The game places the weapon's pivot at row 184 of 200: the pivot sits 16 rows above the
    // picture's bottom so that the hand rises from the screen's lower edge.
    puttile(tiles, 102, weapon(), tileattribute(0, ANIM_NONE, 0, 64 / 2 - 16, 0));
}
