// The edit line's state and the steps shared by its keys: window placement, entering a line.
#include "console/editline.h"

#include <cstring>

#include "console/osd.h"
#include "console/textbuffer.h"

char editline[EDITLINELIMIT + 1];
int editlength = 0;
int editcursor = 0;
int editwindowstart = 0;
int editwindowend = INITIALCOLUMNS - 4;
bool overtype = false;
bool shiftheld = false;
bool ctrlheld = false;
bool capslock = false;
int32_t lastkeytime = 0;

char history[HISTORYLIMIT][EDITLINELIMIT + 1];
int historycount = 0;
int browseposition = -1;
int pendingcount = 0;

void resetediting() {
    resetline();
    overtype = shiftheld = ctrlheld = capslock = false;
    lastkeytime = 0;
    std::memset(history, 0, sizeof history);
    historycount = 0;
    browseposition = -1;
    pendingcount = 0;
}

void resetline() {
    std::memset(editline, 0, sizeof editline);
    editlength = editcursor = editwindowstart = 0;
    editwindowend = textcolumns - 4;
}

void placewindowoncursor() {
    if (editcursor < editwindowstart) {
        editwindowend = editcursor;
        editwindowstart = editcursor - (textcolumns - 4);
        if (editwindowstart < 0) {
            editwindowstart = 0;
            editwindowend = textcolumns - 4;
        }
    } else if (editcursor >= editwindowend) {
        const int shift = editcursor - editwindowend;
        editwindowstart += shift;
        editwindowend += shift;
    }
}

void placewindowatend() {
    editcursor = editlength;
    editwindowend = editcursor;
    editwindowstart = editcursor - (textcolumns - 4);
    if (editwindowstart < 0) {
        editwindowstart = 0;
        editwindowend = textcolumns - 4;
    }
}

void enterline() {
    if (editlength > 0) {
        // Pending lines are the newest of the history: with all of them taken, a new line would
        // push the oldest waiting one out unrun and run itself despite the warning.
        if (pendingcount >= HISTORYLIMIT) {
            OSD_PrintText("Command Buffer Warning: Failed queueing command for execution. Buffer full.\n");
        } else {
            std::memmove(history[1], history[0], sizeof history[0] * (HISTORYLIMIT - 1));
            std::memcpy(history[0], editline, sizeof history[0]);
            if (historycount < HISTORYLIMIT) historycount++;
            pendingcount++;
        }
        browseposition = -1;
    }
    resetline();
}
