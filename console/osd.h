// The on-screen console: what other subsystems call to print, register symbols and feed keys.
#pragma once

#include <cstdint>

// What a command handler receives.
struct CommandArgs {
    int32_t argumentcount;          // words after the command's own name
    const char *const *arguments;   // those words, without the name
    const char *line;               // the whole command line as entered
};

// A command handler returns 1 to have its help text printed (wrong usage); other values are ignored.
using OSD_Handler = int (*)(const CommandArgs *args);

// A validator gets the candidate (an int32_t for integer variables, the text for string variables),
// may change it in place, and returns a negative value to refuse the assignment.
using OSD_Validator = int (*)(void *candidate);

constexpr int32_t VARIABLE_INTEGER = 0;  // 32-bit integer storage
constexpr int32_t VARIABLE_STRING = 1;   // character storage of a given size

// Drawing and platform hooks; the console knows nothing of the renderer.
struct OSDHooks {
    void (*drawcharacter)(int column, int row, char character);
    void (*drawtext)(int column, int row, const char *text, int length);
    void (*drawcursor)(int column, int row, int overtype, int32_t lastkeytime);
    int (*columnsforwidth)(int width);
    int (*rowsforheight)(int height);
    void (*clearbackground)(int columns, int rows);
    int32_t (*time)();
    void (*visibilitychanged)(int visible);
};

extern OSDHooks osdhooks;               // hooks in use; callers may replace single entries
extern const OSDHooks osddefaulthooks;  // the hooks the console starts with

// Clears the text buffer, marks the console started and registers "listsymbols", "help" and
// "osdrows". Runs by itself on the first print or registration.
void OSD_Start();

// Frees every symbol record and returns the console to its unstarted state; runs at exit.
void OSD_Shutdown();

// printf-style output to the log file (unchanged, written through before the call returns) and
// the text buffer; at most 1023 characters.
void OSD_PrintText(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Closes the log file, if any, and opens `path` for writing when it is given; a log that
// cannot be written is reported on standard error.
void OSD_OpenLog(const char *path);
// Writes text to the log only, as it is; for messages already shown before the log opened.
void OSD_WriteLog(const char *text);

// Both return 0, or -1 with a message on standard output when the registration is refused.
// The name and help texts and the storage are not copied: they must outlive the program's run.
int OSD_RegisterFunction(const char *name, int minarguments, const char *help, OSD_Handler handler);
// `signedorsize` is the signed flag of an integer variable, or a string variable's storage size in
// bytes, terminator included.
int OSD_RegisterVariable(const char *name, int type, void *storage, int signedorsize,
                         OSD_Validator validator);

// Validators for other subsystems: accept everything; turn any non-zero integer into 1.
int OSD_ValidateAny(void *candidate);
int OSD_ValidateBoolean(void *candidate);

// The key filter of the keyboard layer: 0 when the console consumed the event, else the key code.
int OSD_KeyEvent(int keycode, int pressed);

// Shows (non-zero) or hides the console.
void OSD_SetVisible(int visible);

// Draws the console over the finished frame, when it is visible.
void OSD_DrawOverlay();

// Lays the text buffer out again for a new screen size in pixels.
void OSD_SetScreenSize(int width, int height);

// Executes the lines entered since the last call, oldest first.
void OSD_RunPending();

// Parses and executes one line: 0, or -1 when it names no symbol or memory runs out.
int OSD_ExecuteLine(const char *line);
