// OSD_DrawOverlay: the scroll-back lines, the prompt, the edit line and the cursor.
#include "console/osd.h"

#include "console/editline.h"
#include "console/lifecycle.h"
#include "console/textbuffer.h"
#include "system/frame.h"

// Paints the visible console from the bottom up while the frame is locked: text line `scrollback`
// lands just above the prompt row, older lines higher. With linecount 5 and scrollback 2, three
// lines are drawn.
void OSD_DrawOverlay() {
    if (!osdstarted || !osdvisible) return;
    int shown = linecount - scrollback;
    if (shown > osdrows) shown = osdrows;

    lockframe();
    osdhooks.clearbackground(textcolumns, osdrows + 1);
    if (osdhooks.drawtext)
        for (int k = 0; k < shown; k++)
            osdhooks.drawtext(0, osdrows - 1 - k, textbuffer + (scrollback + k) * textcolumns, textcolumns);

    if (osdhooks.drawcharacter) {
        osdhooks.drawcharacter(2, osdrows, '>');
        if (capslock) osdhooks.drawcharacter(0, osdrows, 'C');
        if (shiftheld) osdhooks.drawcharacter(1, osdrows, 'H');
        // At 60 columns at most 56 characters fill columns 3 to 58, leaving column 59 for a cursor
        // after them.
        for (int i = 0; i < textcolumns - 4 && i < editlength - editwindowstart; i++)
            osdhooks.drawcharacter(3 + i, osdrows, editline[editwindowstart + i]);
    }
    if (osdhooks.drawcursor)
        osdhooks.drawcursor(editcursor - editwindowstart + 3, osdrows, overtype, lastkeytime);
    unlockframe();
}
