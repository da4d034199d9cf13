// Start-up messages, the start-up window and error boxes.
#include "system/startup.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/osd.h"
#include "system/events.h"
#include "system/startupfont.h"
#include "system/video.h"

// Keeps start-up output as a bounded list of lines and draws it into a small window's surface.
// reportmessage formats its text and prints it to the console; while the window is open it also
// passes the text to appendmessage and repaints. Opening the window empties the list, so messages
// reported earlier show only on the console. Error boxes write to standard error first and open a
// dialog only when displaypresent finds a display.
char messagelist[MESSAGELISTLIMIT][MESSAGELINELIMIT + 1];
int32_t messagecount = 0;
bool messagelineopen = false;
bool startupwindowopen = false;
SDL_Window* startupwindow = nullptr;
char startupheading[STARTUPHEADINGLIMIT];

constexpr int STARTUPWIDTH = 480;
constexpr int STARTUPHEIGHT = 320;
constexpr int BANNERHEIGHT = 56;
constexpr int LISTTOP = 96;
constexpr int LISTLINEHEIGHT = 12;
constexpr int LISTADVANCE = 8;

static void startmessageline() {
    if (messagecount == MESSAGELISTLIMIT) {
        // A full list moves up by one row, overwriting the oldest line, and the count drops to 511
        // so the new line takes the last row.
        std::memmove(messagelist[0], messagelist[1], sizeof messagelist - sizeof messagelist[0]);
        messagecount--;
    }
    messagelist[messagecount][0] = '\0';
    messagecount++;
    messagelineopen = true;
}

void appendmessage(const char* text) {
    // An unfinished line from an earlier call is continued, so one line may be built from several
    // messages.
    size_t length = messagelineopen ? std::strlen(messagelist[messagecount - 1]) : 0;
    for (; *text; text++) {
        if (*text == '\r') {
            // Only an open line is emptied; after "\n" a "\r" leaves the finished line as it is.
            if (messagelineopen) messagelist[messagecount - 1][0] = '\0';
            length = 0;
        } else if (*text == '\n') {
            // A "\n" with no open line still makes an entry: "a\n\nb" gives "a", an empty line and
            // "b".
            if (!messagelineopen) startmessageline();
            messagelineopen = false;
            length = 0;
        } else {
            if (!messagelineopen) {
                startmessageline();
                length = 0;
            }
            // Characters past 1023 are dropped until the line ends or restarts, which keeps the
            // terminator inside the row.
            if (length < MESSAGELINELIMIT) {
                char* line = messagelist[messagecount - 1];
                line[length++] = *text;
                line[length] = '\0';
            }
        }
    }
}

void reportmessage(const char* format, ...) {
    char text[1025];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // Passed as an argument, so a percent sign in the finished text is not read as a format again.
    OSD_PrintText("%s", text);
    if (startupwindowopen) {
        appendmessage(text);
        paintstartupwindow();
    }
    pumpevents();
}

int openstartupwindow(const char* heading) {
    if (startupwindowopen) return 0;
    startupwindow = SDL_CreateWindow("Startup", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     STARTUPWIDTH, STARTUPHEIGHT, SDL_WINDOW_SHOWN);
    if (!startupwindow) return -1;
    SDL_strlcpy(startupheading, heading, sizeof startupheading);
    startupwindowopen = true;
    // Only the counters are reset; startmessageline clears each row as it is taken into use.
    messagecount = 0;
    messagelineopen = false;
    paintstartupwindow();
    return 0;
}

void closestartupwindow() {
    if (startupwindow) SDL_DestroyWindow(startupwindow);
    startupwindow = nullptr;
    startupwindowopen = false;
}

// The picture at the top: bands shading from dusk blue to ember red.
static void paintbanner(SDL_Surface* surface) {
    for (int y = 0; y < BANNERHEIGHT; y++) {
        // Multiplying before dividing keeps the steps fine: red runs from 40 in row 0 to 216 in
        // row 55, blue from 120 to 22.
        int red = 40 + y * 180 / BANNERHEIGHT;
        int blue = 120 - y * 100 / BANNERHEIGHT;
        SDL_Rect band = {0, y, STARTUPWIDTH, 1};
        SDL_FillRect(surface, &band, SDL_MapRGB(surface->format, red, 30 + y / 2, blue));
    }
}

void paintstartupwindow() {
    if (!startupwindow) return;
    SDL_Surface* surface = SDL_GetWindowSurface(startupwindow);
    if (!surface) return;
    const SDL_PixelFormat* format = surface->format;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(format, 212, 208, 200));
    paintbanner(surface);

    int headingwidth = startuptextwidth(startupheading, 12);
    drawstartuptext(surface, (STARTUPWIDTH - headingwidth) / 2, BANNERHEIGHT + 14, startupheading, 3, 12,
                    STARTUPHEADINGLIMIT, SDL_MapRGB(format, 0, 0, 0));

    SDL_Rect box = {8, LISTTOP, STARTUPWIDTH - 16, STARTUPHEIGHT - LISTTOP - 8};
    SDL_FillRect(surface, &box, SDL_MapRGB(format, 96, 96, 96));
    SDL_Rect inside = {box.x + 1, box.y + 1, box.w - 2, box.h - 2};
    SDL_FillRect(surface, &inside, SDL_MapRGB(format, 255, 255, 255));

    // The newest entry is the selected one at the bottom, so the list follows the output.
    int visible = (inside.h - 4) / LISTLINEHEIGHT;
    // The inside is 214 pixels high, so 17 lines fit; with 20 messages the drawing starts at entry
    // 3.
    int first = messagecount > visible ? messagecount - visible : 0;
    // The inside is 462 pixels wide, which gives 56 columns; longer lines are cut there, not
    // wrapped.
    int columns = (inside.w - 8) / LISTADVANCE;
    for (int entry = first; entry < messagecount; entry++) {
        int y = inside.y + 2 + (entry - first) * LISTLINEHEIGHT;
        bool selected = entry == messagecount - 1;
        if (selected) {
            SDL_Rect bar = {inside.x + 1, y, inside.w - 2, LISTLINEHEIGHT};
            SDL_FillRect(surface, &bar, SDL_MapRGB(format, 10, 36, 106));
        }
        Uint32 ink = selected ? SDL_MapRGB(format, 255, 255, 255) : SDL_MapRGB(format, 0, 0, 0);
        drawstartuptext(surface, inside.x + 4, y + 1, messagelist[entry], 2, LISTADVANCE, columns, ink);
    }
    SDL_UpdateWindowSurface(startupwindow);
}

// A box would wait for a person: without a display there is none to show it to.
static bool displaypresent() {
    // SDL names no driver until video is initialised, so the environment's choice stands in for
    // it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0))
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void errorbox(const char* text) {
    std::fprintf(stderr, "%s: %s\n", apptitle, text);
    if (displaypresent()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, apptitle, text, nullptr);
}

void errorboxwithreason(const char* text) {
    char message[1024];
    const char* reason = SDL_GetError();
    // The reason is copied into the message before errorbox makes further SDL calls, which could
    // replace SDL's error text.
    std::snprintf(message, sizeof message, "%s: %s", text, reason && *reason ? reason : "Unknown error");
    errorbox(message);
}
