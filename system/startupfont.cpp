// The small built-in font of the start-up window.
#include "system/startupfont.h"

#include <cstring>

namespace {

// A glyph written as 15 digits, three per row from the top, 1 for ink.
constexpr uint16_t glyph(const char (&rows)[16]) {
    // Each digit shifts the earlier ones left, so the first ends at bit 14 and the last at bit 0:
    // "000000111000000" becomes 448. The array reference of 16 accepts only 15 digits and a
    // terminator, so a glyph of another length does not compile.
    uint16_t bits = 0;
    for (int i = 0; i < 15; i++) bits = static_cast<uint16_t>((bits << 1) | (rows[i] == '1' ? 1 : 0));
    return bits;
}

}  // namespace

// The order is that of the character codes from 32 on, and glyphindex relies on it: "A" is 65 and
// so entry 33.
const uint16_t startupfont[STARTUPGLYPHCOUNT] = {
    glyph("000000000000000"), glyph("010010010000010"), glyph("101101000000000"), glyph("101111101111101"),
    glyph("011110010011110"), glyph("101001010100101"), glyph("010101010101011"), glyph("010010000000000"),
    glyph("001010010010001"), glyph("100010010010100"), glyph("000101010101000"), glyph("000010111010000"),
    glyph("000000000010100"), glyph("000000111000000"), glyph("000000000000010"), glyph("001001010100100"),
    glyph("111101101101111"), glyph("010110010010111"), glyph("111001111100111"), glyph("111001111001111"),
    glyph("101101111001001"), glyph("111100111001111"), glyph("111100111101111"), glyph("111001001001001"),
    glyph("111101111101111"), glyph("111101111001111"), glyph("000010000010000"), glyph("000010000010100"),
    glyph("001010100010001"), glyph("000111000111000"), glyph("100010001010100"), glyph("111001011000010"),
    glyph("111101111100111"), glyph("010101111101101"), glyph("110101110101110"), glyph("011100100100011"),
    glyph("110101101101110"), glyph("111100110100111"), glyph("111100110100100"), glyph("011100101101011"),
    glyph("101101111101101"), glyph("111010010010111"), glyph("001001001101010"), glyph("101101110101101"),
    glyph("100100100100111"), glyph("101111111101101"), glyph("110101101101101"), glyph("010101101101010"),
    glyph("110101110100100"), glyph("010101101110011"), glyph("110101110101101"), glyph("011100010001110"),
    glyph("111010010010010"), glyph("101101101101111"), glyph("101101101101010"), glyph("101101111111101"),
    glyph("101101010101101"), glyph("101101010010010"), glyph("111001010100111"), glyph("011010010010011"),
    glyph("100100010001001"), glyph("110010010010110"), glyph("010101000000000"), glyph("000000000000111"),
};

// The glyph index of a character: small letters as capitals, a few others as look-alikes.
static int glyphindex(unsigned char character) {
    if (character >= 'a' && character <= 'z') character = static_cast<unsigned char>(character - 32);
    // These five codes lie above "_", the last character with a glyph, and would otherwise show as
    // "?".
    switch (character) {
    case '`': character = '\''; break;
    case '{': character = '('; break;
    case '}': character = ')'; break;
    case '|': character = '!'; break;
    case '~': character = '-'; break;
    default: break;
    }
    // Control characters and bytes from 127 up become "?", keeping the index within 0 to 63; a
    // two-byte UTF-8 character therefore shows as two question marks.
    if (character < 32 || character >= 32 + STARTUPGLYPHCOUNT) character = '?';
    return character - 32;
}

void drawstartuptext(SDL_Surface* surface, int x, int y, const char* text, int scale, int advance,
                     int maxcharacters, Uint32 colour) {
    for (int i = 0; text[i] && i < maxcharacters; i++) {
        // The cast keeps bytes above 127 from turning negative where char is signed.
        uint16_t bits = startupfont[glyphindex(static_cast<unsigned char>(text[i]))];
        for (int row = 0; row < STARTUPGLYPHHEIGHT; row++) {
            for (int column = 0; column < STARTUPGLYPHWIDTH; column++) {
                // Row 2, column 1 tests bit 7, the glyph's centre; clear bits are skipped, so the
                // background shows through.
                if (!(bits & (1 << (14 - (row * 3 + column))))) continue;
                // At scale 2 a glyph covers 6 by 10 pixels, so an advance of 8 leaves a gap of 2.
                SDL_Rect pixel = {x + i * advance + column * scale, y + row * scale, scale, scale};
                SDL_FillRect(surface, &pixel, colour);
            }
        }
    }
}

int startuptextwidth(const char* text, int advance) {
    // The gap after the last character is counted too, and no character limit applies: five
    // characters at an advance of 12 give 60.
    return static_cast<int>(std::strlen(text)) * advance;
}
