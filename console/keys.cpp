// OSD_KeyEvent: editing, history, scrolling and typing while the console is shown.
#include "console/keys.h"

#include <cstring>

#include "console/completion.h"
#include "console/editline.h"
#include "console/keymap.h"
#include "console/lifecycle.h"
#include "console/osd.h"
#include "console/textbuffer.h"
#include "system/input.h"

// Turns key events into changes of the edit line, the history position and the scrolling, all kept
// in globals shared with the line editor and the completion. OSD_KeyEvent decides first whether
// the console takes a key: it returns 0 for one it used up and the code itself for one the game
// may have. Presses go on to pressed, while releases matter just for Shift and Ctrl. Those two
// flags are cleared on each change of visibility, because a release that comes while the console
// is hidden is not seen here.
void OSD_SetVisible(int visible) {
    osdvisible = visible != 0;
    shiftheld = ctrlheld = false;
    osdhooks.visibilitychanged(osdvisible);
    // The console has the keyboard now: no game control may stay held.
    if (osdvisible) releaseallinput();
}

// The range must lie within the line. The cursor is left alone, so callers that cut text before it
// have to move it themselves.
static void removecharacters(int from, int count) {
    std::memmove(editline + from, editline + from + count, editlength - from - count);
    editlength -= count;
    editline[editlength] = 0;
}

// Blanks before the position are passed first, then the word: in "set mode " position 9 leads to
// 4.
static int previouswordstart(int position) {
    while (position > 0 && editline[position - 1] == ' ') position--;
    while (position > 0 && editline[position - 1] != ' ') position--;
    return position;
}

static void showhistoryline(int index) {
    std::memcpy(editline, history[index], sizeof editline);
    editline[EDITLINELIMIT] = 0;
    editlength = editcursor = static_cast<int>(std::strlen(editline));
    placewindowoncursor();
}

static void backspace() {
    if (editcursor <= 0 || editlength <= 0) return;
    // In overtype mode the cursor just steps back and the text stays.
    if (!overtype) removecharacters(editcursor - 1, 1);
    editcursor--;
    if (editcursor < editwindowstart) {
        editwindowstart--;
        editwindowend--;
    }
}

static void moveleft() {
    if (editcursor <= 0) return;
    editcursor = ctrlheld ? previouswordstart(editcursor) : editcursor - 1;
    if (editcursor < editwindowstart) {
        // The end moves by the same distance as the start, which keeps the width of the slice.
        editwindowend -= editwindowstart - editcursor;
        editwindowstart = editcursor;
    }
}

static void moveright() {
    if (editcursor >= editlength) return;
    // Ctrl goes to the start of the next word, passing the rest of this one and the blanks after
    // it: from 0 in "ab  cd" to 4.
    if (ctrlheld) {
        while (editcursor < editlength && editline[editcursor] != ' ') editcursor++;
        while (editcursor < editlength && editline[editcursor] == ' ') editcursor++;
    } else {
        editcursor++;
    }
    if (editcursor >= editwindowend) {
        editwindowstart += editcursor - editwindowend;
        editwindowend = editcursor;
    }
}

static void browseolder() {
    // Browsing starts at -1, so with an empty history the limit is also -1 and nothing is shown.
    // With three lines it stops at index 2.
    if (browseposition >= historycount - 1) return;
    showhistoryline(++browseposition);
}

static void browsenewer() {
    if (browseposition < 0) return;
    // Going newer than the newest line leaves the history with an empty edit line; text typed
    // before browsing is not brought back.
    if (browseposition == 0) {
        resetline();
        browseposition = -1;
        return;
    }
    showhistoryline(--browseposition);
}

// Ctrl with U cuts everything before the cursor, with W the word before it.
static void controlcharacter(char character) {
    if (editcursor <= 0 || editlength <= 0) return;
    if (character == 'u' || character == 'U') {
        removecharacters(0, editcursor);
        editcursor = editwindowstart = 0;
        editwindowend = textcolumns - 4;
    } else if (character == 'w' || character == 'W') {
        const int start = previouswordstart(editcursor);
        // The length to cut is measured from the old cursor, so the cursor is moved only
        // afterwards.
        removecharacters(start, editcursor - start);
        editcursor = start;
        if (editcursor < editwindowstart) {
            editwindowstart = editcursor;
            editwindowend = editcursor + textcolumns - 4;
        }
    }
}

static void typecharacter(char character) {
    if (!overtype) {
        if (editlength >= EDITLINELIMIT) return;
        // The tail moves up by one to open a gap at the cursor. The limit check above leaves the
        // buffer's last byte for the terminator.
        std::memmove(editline + editcursor + 1, editline + editcursor, editlength - editcursor);
        // Overtyping lengthens the line only at its end; elsewhere it replaces a character and the
        // length stays.
        editlength++;
    } else if (editcursor == editlength) {
        if (editlength >= EDITLINELIMIT) return;
        editlength++;
    }
    editline[editcursor++] = character;
    editline[editlength] = 0;
    // The cursor may stand right at the end of the slice. It advances by one per character, so a
    // shift of one is enough.
    if (editcursor > editwindowend) {
        editwindowstart++;
        editwindowend++;
    }
}

static void pressed(int keycode) {
    switch (keycode) {
    case OSDKEY_ESCAPE: OSD_SetVisible(0); break;
    case OSDKEY_TAB: completename(); break;
    case OSDKEY_BACKSPACE: backspace(); break;
    case OSDKEY_DELETE:
        // Removes the character under the cursor, which keeps its place; at the end of the line
        // there is none.
        if (editcursor != editlength && editlength > 0) removecharacters(editcursor, 1);
        break;
    case OSDKEY_ENTER:
    // Entering only queues the line; OSD_RunPending is what runs it.
    case OSDKEY_PADENTER: enterline(); break;
    case OSDKEY_LEFTCTRL:
    case OSDKEY_RIGHTCTRL: ctrlheld = true; break;
    case OSDKEY_LEFTSHIFT:
    case OSDKEY_RIGHTSHIFT: shiftheld = true; break;
    case OSDKEY_CAPSLOCK: capslock = !capslock; break;
    case OSDKEY_INSERT: overtype = !overtype; break;
    case OSDKEY_HOME:
        if (ctrlheld) {
            // The greatest scroll distance, the same limit that Page Up stops at.
            scrollback = linecount - 1;
        } else {
            editcursor = editwindowstart = 0;
            editwindowend = textcolumns - 4;
        }
        break;
    case OSDKEY_END:
        if (ctrlheld)
            scrollback = 0;
        else
            placewindowatend();
        break;
    case OSDKEY_PAGEUP:
        if (scrollback < linecount - 1) scrollback++;
        break;
    case OSDKEY_PAGEDOWN:
        if (scrollback > 0) scrollback--;
        break;
    case OSDKEY_UP: browseolder(); break;
    case OSDKEY_DOWN: browsenewer(); break;
    case OSDKEY_LEFT: moveleft(); break;
    case OSDKEY_RIGHT: moveright(); break;
    default: {
        // The code is about to index a table of KEYCODECOUNT entries, so others are dropped here.
        if (keycode < 0 || keycode >= KEYCODECOUNT) break;
        const char character = keycharacters.table[capslock != shiftheld][keycode];
        if (character == 0) break;
        // With Ctrl down no character is typed; letters other than U and W have no effect.
        if (ctrlheld)
            controlcharacter(character);
        else
            typecharacter(character);
    }
    }
}

int OSD_KeyEvent(int keycode, int pressedflag) {
    if (!osdstarted) return keycode;
    // Tested before visibility, since this key must also open a hidden console. Its release is
    // used up too, so the game does not see half of a key press.
    if (keycode == osdtogglekey) {
        if (pressedflag) OSD_SetVisible(!osdvisible);
        return 0;
    }
    if (!osdvisible) return keycode;
    // A release changes no text. With both Shift keys down, letting go of either one clears the
    // flag.
    if (!pressedflag) {
        if (keycode == OSDKEY_LEFTSHIFT || keycode == OSDKEY_RIGHTSHIFT) shiftheld = false;
        if (keycode == OSDKEY_LEFTCTRL || keycode == OSDKEY_RIGHTCTRL) ctrlheld = false;
        return 0;
    }
    lastkeytime = osdhooks.time();
    // This comes before the key acts, so the next Tab takes its prefix from the line as edited.
    // Shift and Ctrl presses end a round as well.
    if (keycode != OSDKEY_TAB) forgetoffer();
    pressed(keycode);
    return 0;
}
