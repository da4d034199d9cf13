// Printing into the scroll-back buffer and the log, and re-laying the buffer out for a new screen.
#include "console/textbuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "console/editline.h"
#include "console/lifecycle.h"
#include "console/osd.h"

constexpr int PRINTLIMIT = 1024;  // formatted text per call, terminator included

char textbuffer[TEXTBUFFERSIZE];
int textcolumns = INITIALCOLUMNS;
int linecapacity = TEXTBUFFERSIZE / INITIALCOLUMNS;
int linecount = 1;
int outputcolumn = 0;
bool linewrapped = false;
int32_t osdrows = INITIALROWS;
int32_t maxrows = INITIALROWS;
int scrollback = 0;
std::FILE *logfile = nullptr;

void cleartextbuffer() {
    std::memset(textbuffer, ' ', sizeof textbuffer);
    // Line 0 counts: the newest printed line is shown above it and scroll-back reaches the oldest.
    linecount = 1;
    outputcolumn = 0;
    linewrapped = false;
    scrollback = 0;
}

void resettextlayout() {
    textcolumns = INITIALCOLUMNS;
    linecapacity = TEXTBUFFERSIZE / INITIALCOLUMNS;
    osdrows = INITIALROWS;
    maxrows = INITIALROWS;
    scrollback = 0;
}

void startnewline() {
    std::memmove(textbuffer + textcolumns, textbuffer, TEXTBUFFERSIZE - textcolumns);
    std::memset(textbuffer, ' ', textcolumns);
    if (linecount < linecapacity) linecount++;
}

void OSD_PrintText(const char *format, ...) {
    if (!osdstarted) OSD_Start();

    char text[PRINTLIMIT];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    // Written through at once, so a killed or hung game leaves its whole log and the file can
    // be followed while the game runs.
    if (logfile) {
        std::fputs(text, logfile);
        std::fflush(logfile);
    }

    for (const char *c = text; *c; c++) {
        if (*c == '\r') {
            outputcolumn = 0;
            linewrapped = false;
        } else if (*c == '\n') {
            // A line of exactly the full width has already moved on; its line feed only ends it.
            if (!linewrapped) startnewline();
            outputcolumn = 0;
            linewrapped = false;
        } else {
            textbuffer[outputcolumn++] = *c;
            linewrapped = false;
            if (outputcolumn >= textcolumns) {
                outputcolumn = 0;
                startnewline();
                linewrapped = true;
            }
        }
    }
}

void OSD_OpenLog(const char *path) {
    if (logfile) {
        std::fclose(logfile);
        logfile = nullptr;
    }
    if (!path) return;
    logfile = std::fopen(path, "w");
    // Said once, where a person sees it: the messages now live only in the console.
    if (!logfile) std::fprintf(stderr, "Cannot write the console log %s: %s\n", path, std::strerror(errno));
}

void OSD_WriteLog(const char *text) {
    if (!logfile) return;
    std::fputs(text, logfile);
    std::fflush(logfile);
}

void OSD_SetScreenSize(int width, int height) {
    // A column count outside the buffer would leave no whole line to lay out.
    const int newcolumns = std::clamp(osdhooks.columnsforwidth(width), 1, TEXTBUFFERSIZE);
    const int newcapacity = TEXTBUFFERSIZE / newcolumns;

    // Re-laid in place: narrower lines move toward the front in ascending order, wider ones
    // toward the back in descending order, so no line is overwritten before it has moved.
    const int keptlines = std::min(linecapacity, newcapacity);
    if (newcolumns < textcolumns) {
        for (int line = 0; line < keptlines; line++)
            std::memmove(textbuffer + line * newcolumns, textbuffer + line * textcolumns, newcolumns);
    } else if (newcolumns > textcolumns) {
        for (int line = keptlines - 1; line >= 0; line--) {
            std::memmove(textbuffer + line * newcolumns, textbuffer + line * textcolumns, textcolumns);
            std::memset(textbuffer + line * newcolumns + textcolumns, ' ', newcolumns - textcolumns);
        }
    }
    std::memset(textbuffer + keptlines * newcolumns, ' ', TEXTBUFFERSIZE - keptlines * newcolumns);

    textcolumns = newcolumns;
    linecapacity = newcapacity;
    linecount = std::min(linecount, linecapacity);

    maxrows = osdhooks.rowsforheight(height) - 2;
    if (osdrows > maxrows) osdrows = maxrows;

    outputcolumn = 0;
    linewrapped = false;
    scrollback = 0;
    editwindowstart = 0;
    editwindowend = textcolumns - 4;
}
