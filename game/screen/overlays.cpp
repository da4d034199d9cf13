// What is drawn over the views: the weapon, the cache activity mark, the level start and
// death pictures, the chat and message lines, the viewed player's name; the view size keys.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/player/chatline.h"
#include "game/loop.h"
#include "game/screen/messages.h"
#include "game/player/moves.h"
#include "game/screen/screen.h"
#include "game/screen/parts.h"
#include "game/screen/statusbar.h"
#include "game/net/synccheck.h"
#include "render/classic/rotatetile.h"
#include "render/classic/text.h"
#include "render/classic/view.h"
#include "resources/cache.h"
#include "system/timer.h"
#include "world/records.h"

namespace {

// Draws pictures and text on top of the rendered view and changes the view size. The chat and
// message lines record the screen rows they cover, and clearbordertexts refills the border there
// and forgets the rows, so it has to run before the lines are drawn again. View sizes up to
// screenwidth leave room for the status bar; screenwidth + 1 takes the whole screen.
constexpr int32_t LINECHARACTERS = 40;
constexpr int16_t CHATCOLOUR = 183;
constexpr int16_t MESSAGECOLOUR = 151;
constexpr int16_t VIEWNAMECOLOUR = 24;
constexpr int16_t SYNCERRORCOLOUR = 31;
constexpr int32_t LEVELSTARTCLOCK = 384;
constexpr int32_t MINVIEWSIZE = 64;

uint16_t zoombuttonsseen;  // the zoom buttons of the move seen at the last frame

// A 320 x 200 picture placed in the view window.
void drawinview(int16_t tile, int32_t x, int32_t y, int32_t zoom, int16_t angle, int8_t shade) {
    rotatetile(x << 16, y << 16, zoom, angle, tile, shade, 0, ROTATE_VIRTUALSCREEN, viewleft, viewtop,
               viewright, viewbottom);
}

// Lines of at most 40 characters from row y on, 8 pixels apart.
void drawlines(const char* text, int32_t length, int32_t y, int16_t colour) {
    char line[LINECHARACTERS + 1];
    // A text of 95 characters becomes rows of 40, 40 and 15 at y, y + 8 and y + 16.
    for (int32_t start = 0; start < length; start += LINECHARACTERS, y += 8) {
        const int32_t count = length - start < LINECHARACTERS ? length - start : LINECHARACTERS;
        std::memcpy(line, text + start, count);
        line[count] = 0;
        printtext8(0, y, colour, -1, line, 0);
    }
}

}  // namespace

void drawweapon(int p) {
    const PlayerRec& player = players[p];
    // The weapon is hidden once the three ammunition counts add up to nothing.
    if (player.ammob + player.ammom + player.ammog <= 0) return;
    // The weapon takes the floor shade of the player's sector, or 0 when the sector number is out
    // of range.
    const int8_t shade = player.sector >= 0 && player.sector < sectortotal ? sectors[player.sector].floorshade : 0;
    drawinview(WEAPONTILE, 160, 184, 65536, 0, shade);
}

void drawdeathpicture(int p) {
    const int32_t health = players[p].health;
    if (health >= 1) return;
    // The picture grows and turns as health drops below zero: -16 gives half size and a quarter
    // turn, -32 full size and a half turn.
    drawinview(DEATHTILE, 160, 100, -health * 2048, static_cast<int16_t>((-health * 32) & 2047), 0);
}

void drawviewoverlays(int p) {
    if (chasedistance < 0) drawweapon(p);
    // The mark shows only in a frame where the allocation count has changed since it was last
    // noted.
    if (cacheallocations != cacheallocationsseen) {
        cacheallocationsseen = cacheallocations;
        drawinview(CACHEACTIVITYTILE, 304, 16, 32768, 0, 0);
    }
    const int32_t c = gameclock;
    // The picture grows and brightens for 128 ticks, stays full size for 128, then shrinks and
    // darkens for 128, turning once in each part. At c = 64 and c = 320 alike it has zoom 32768
    // and shade 16.
    if (c >= 0 && c < LEVELSTARTCLOCK) {
        const int16_t angle = static_cast<int16_t>((c * 16) & 2047);
        if (c < 128) {
            drawinview(LEVELSTARTTILE, 160, 100, c * 512, angle, static_cast<int8_t>((128 - c) / 4));
        } else if (c < 256) {
            drawinview(LEVELSTARTTILE, 160, 100, 65536, angle, 0);
        } else {
            drawinview(LEVELSTARTTILE, 160, 100, (LEVELSTARTCLOCK - c) * 512, angle, static_cast<int8_t>((c - 256) / 4));
        }
    }
    drawdeathpicture(p);
}

int32_t chatrows[2];
int32_t messagerows[2];

void clearbordertexts() {
    for (int32_t* rows : {chatrows, messagerows}) {
        // Only a view narrower than the screen has a border to refill. The recorded end is one
        // past the last row, hence the - 1.
        if (rows[0] < rows[1] && viewsize < screenwidth) drawviewborderrows(rows[0], rows[1] - 1);
        rows[0] = rows[1] = 0;
    }
}

void drawchatline() {
    char line[CHATLINELIMIT + 2];
    const int32_t length = typedlength < 0 ? 0 : (typedlength > CHATLINELIMIT ? CHATLINELIMIT : typedlength);
    std::memcpy(line, typedtext, length);
    line[length] = '_';
    line[length + 1] = 0;
    drawlines(line, length + 1, 0, CHATCOLOUR);
    chatrows[0] = 0;
    // The cursor counts as a character, so this rounds length + 1 up to whole lines: 39 typed
    // characters take 8 rows, 40 take 16.
    chatrows[1] = 8 * ((length + LINECHARACTERS) / LINECHARACTERS);
}

void drawmessageline() {
    if (messagelength == 0) return;
    // The message still shows on tick messageuntil itself. After that its length is zeroed, so
    // later frames return at once.
    if (tickcount > messageuntil) {
        messagelength = 0;
        return;
    }
    const int32_t length = messagelength > MESSAGELIMIT ? MESSAGELIMIT : messagelength;
    const int32_t lines = (length + LINECHARACTERS - 1) / LINECHARACTERS;
    // The text sits on the status bar when there is one, otherwise on the bottom edge of the
    // screen.
    const int32_t bottom = viewsize <= screenwidth ? screenheight - STATUSBARHEIGHT : screenheight;
    drawlines(messagetext, length, bottom - 8 * lines, MESSAGECOLOUR);
    messagerows[0] = bottom - 8 * lines;
    messagerows[1] = bottom;
}

void drawviewtexts() {
    if (syncerrorflag != 0) printtext8(68, 84, SYNCERRORCOLOUR, -1, "OUT OF SYNC!", 0);
    if (playercount <= 1 || viewedplayer == localplayer) return;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    int position = 0;
    for (int k = 0; k < count; k++) {
        // The number shown is the place in the player list counted from 1, not the slot: in a list
        // of slots 0 and 2, slot 2 is Player 2.
        if (order[k] == viewedplayer) position = k + 1;
    }
    char text[32];
    std::snprintf(text, sizeof text, "(Player %d's view)", position);
    printtext8((screenwidth - static_cast<int32_t>(std::strlen(text)) * 8) / 2, 0, VIEWNAMECOLOUR, -1, text, 0);
}

void changeviewsize() {
    const uint16_t buttons = localmove.buttons & (BUTTON_ZOOMIN | BUTTON_ZOOMOUT);
    // Only buttons that were up at the last call count, so holding one changes the size once.
    const uint16_t pressed = buttons & ~zoombuttonsseen;
    zoombuttonsseen = buttons;
    if ((pressed & BUTTON_ZOOMOUT) != 0 && viewsize > MINVIEWSIZE) {
        // Leaving the full size view uncovers the status bar, so it is drawn again before any
        // shrinking starts.
        if (viewsize > screenwidth) {
            viewsize = static_cast<int16_t>(screenwidth);
            setviewsizewindow();
            drawstatusbar();
        } else {
            // Each step removes an eighth: 320 becomes 280, then 245.
            viewsize = static_cast<int16_t>(viewsize - (viewsize >> 3));
            setviewsizewindow();
        }
        drawviewborder();
    }
    if ((pressed & BUTTON_ZOOMIN) != 0 && viewsize <= screenwidth) {
        if (viewsize == screenwidth) {
            viewsize = static_cast<int16_t>(screenwidth + 1);
        } else {
            const int32_t grown = viewsize + (viewsize >> 3);
            // Growth stops at the screen width first: 315 + 39 = 354 is cut to 320. The next press
            // then gives screenwidth + 1.
            viewsize = static_cast<int16_t>(grown > screenwidth ? screenwidth : grown);
        }
        setviewsizewindow();
        if (viewsize < screenwidth) drawviewborder();
    }
}
