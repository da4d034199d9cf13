// The status bar and its texts.
#include "game/screen/statusbar.h"

#include <cstdio>
#include <cstring>

#include "game/loop.h"
#include "game/player/players.h"
#include "game/screen/screen.h"
#include "render/classic/rotatetile.h"
#include "render/classic/view.h"

namespace {

// Draws the bar's picture and writes the viewed player's numbers over it in 8 x 8 cells. Rows are
// counted from the bottom of the screen, so the fields fit any resolution. The field functions can
// be called for any player, but draw only when he is the viewed one and the bar shows.
// drawflightfield records the number it drew, which lets updateflightfield skip unchanged ones.
constexpr uint8_t SCREENPIXELS = ROTATE_TOPLEFT | ROTATE_IGNORELIMITS;  // unscaled, no view limits
int32_t flightshown = -1;  // the number the flight field shows, -1 before the first draw

// Both forms are six characters, so a new text covers the old one completely. The field is 48
// pixels wide and ends 8 pixels from the right edge.
void drawflightfield(int32_t seconds) {
    char text[16];
    if (seconds >= 1000) {
        std::snprintf(text, sizeof text, "FT:BIG");
    } else {
        std::snprintf(text, sizeof text, "FT:%3d", static_cast<int>(seconds));
    }
    drawstatustext(screenwidth - 56, screenheight - 20, text, STATUSFONTTILE);
    flightshown = seconds;
}

// At viewsize equal to screenwidth the bar still shows; one more hides it.
bool statusbarshown() { return viewsize <= screenwidth; }

void drawcentred(int32_t y, const char* text) {
    const int32_t width = static_cast<int32_t>(std::strlen(text)) * 8;
    drawstatustext((screenwidth - width) / 2, y, text, STATUSFONTTILE);
}

}  // namespace

// Rounds up at 120 clock units to the second, so 1 unit left still shows 1 and 0 is reached only
// when the time is over. The cap of 1000 is what drawflightfield turns into "BIG".
int32_t flightseconds(int p) {
    if (p < 0 || p >= MAXPLAYERS) return 0;
    const int64_t left = (int64_t{players[p].flightend} - gameclock + 119) / 120;
    return static_cast<int32_t>(left < 0 ? 0 : (left > 1000 ? 1000 : left));
}

// Each glyph is picked by sliding the whole sheet until it lies under the cell and clipping to
// that cell. The opaque pass wipes the old character; the second lacks that bit and lays the glyph
// on top.
void drawstatustext(int32_t x, int32_t y, const char* text, int16_t tile) {
    for (int32_t i = 0; text[i] != 0; i++) {
        // Without the unsigned cast, codes above 127 could be negative and select a wrong row.
        const uint8_t character = static_cast<uint8_t>(text[i]);
        const int32_t cellx = x + 8 * i;
        // The sheet shifted 64 pixels left shows an empty glyph in the cell.
        rotatetile((cellx - 64) << 16, y << 16, 65536, 0, tile, 0, 0, SCREENPIXELS | ROTATE_OPAQUE,
                   cellx, y, cellx + 7, y + 7);
        // The low four bits are the column and the high four the row: 'A' (65) is column 1, row 4,
        // so the sheet moves 8 left and 32 up.
        const int32_t glyphx = cellx - 8 * (character & 15), glyphy = y - 8 * (character >> 4);
        rotatetile(glyphx << 16, glyphy << 16, 65536, 0, tile, 0, 0, SCREENPIXELS, cellx, y,
                   cellx + 7, y + 7);
    }
}

void drawstatusbar() {
    const int32_t left = (screenwidth - 320) / 2, top = screenheight - STATUSBARHEIGHT;
    auto place = [&](int16_t tile, int32_t x) {
        rotatetile(x << 16, top << 16, 65536, 0, tile, 0, 0, SCREENPIXELS, 0, 0, screenwidth - 1,
                   screenheight - 1);
    };
    place(STATUSBARTILE, left);
    // Side fills outward from the bar's edges: 8 pixels at a time, then a last 4.
    int32_t x = left;
    // On a 344 pixel wide screen left is 12: one fill goes at 4 and the half fill at 0. A rest
    // under 4 pixels is not covered.
    for (; x >= 8; x -= 8) place(STATUSFILLTILE, x - 8);
    if (x >= 4) place(STATUSHALFFILLTILE, x - 4);
    x = left + 320;
    for (; screenwidth - x >= 8; x += 8) place(STATUSFILLTILE, x);
    if (screenwidth - x >= 4) place(STATUSHALFFILLTILE, x);
    // The texts must follow the picture, which would cover them.
    drawstatuspanel(viewedplayer);
}

void drawstatuspanel(int p) {
    if (p != viewedplayer || p < 0 || p >= MAXPLAYERS || !statusbarshown()) return;
    const PlayerRec& player = players[p];
    char text[32];
    std::snprintf(text, sizeof text, "Deaths:%d", player.deaths);
    drawcentred(screenheight - 16, text);
    std::snprintf(text, sizeof text, "Health:%3d", static_cast<int>(player.health));
    drawcentred(screenheight - 24, text);
    for (int kind = 0; kind < 3; kind++) drawammofield(p, kind);
    drawflightfield(flightseconds(p));
}

// kind indexes both arrays, hence its range check. The three rows start 28, 20 and 12 pixels above
// the bottom.
void drawammofield(int p, int kind) {
    if (p != viewedplayer || p < 0 || p >= MAXPLAYERS || kind < 0 || kind > 2 || !statusbarshown()) return;
    const PlayerRec& player = players[p];
    static constexpr const char* formats[3] = {"B:%3d", "M:%3d", "G:%3d"};
    const int16_t counts[3] = {player.ammob, player.ammom, player.ammog};
    char text[16];
    std::snprintf(text, sizeof text, formats[kind], counts[kind]);
    drawstatustext(8, screenheight - 28 + 8 * kind, text, STATUSFONTTILE);
}

// Both texts are ten characters for health up to 999, so either one covers the other exactly.
void drawhealthfield(int p) {
    if (p != viewedplayer || p < 0 || p >= MAXPLAYERS || !statusbarshown()) return;
    char text[32];
    if (players[p].health < 1)
        std::snprintf(text, sizeof text, "YOU STINK!");
    else
        std::snprintf(text, sizeof text, "Health:%3d", static_cast<int>(players[p].health));
    drawcentred(screenheight - 24, text);
}

void updateflightfield(int p) {
    if (p != viewedplayer || !statusbarshown()) return;
    const int32_t seconds = flightseconds(p);
    // flightshown belongs to the screen, not to a player: after a change of viewed player, an
    // equal number is already on display.
    if (seconds != flightshown) drawflightfield(seconds);
}
