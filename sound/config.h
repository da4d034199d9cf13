// The configuration file "game.cfg": key lookup and the settings read from it once at start-up.
#pragma once

#include <cstdint>
#include <cstdio>

struct ScreenSize {
    int32_t width;
    int32_t height;
};

constexpr int RESOLUTIONCOUNT = 13;
extern const ScreenSize resolutiontable[RESOLUTIONCOUNT];  // the modes "resolution" selects
constexpr int SAMPLERATECOUNT = 7;
extern const int32_t sampleratetable[SAMPLERATECOUNT];     // Hz, as "samplerate" selects

// Key bindings, in the order of their keys in the file.
enum KeyBinding {
    BIND_FORWARD,
    BIND_BACKWARD,
    BIND_TURNLEFT,
    BIND_TURNRIGHT,
    BIND_RUN,
    BIND_STRAFE,
    BIND_FIRE,
    BIND_USE,
    BIND_STANDHIGH,
    BIND_STANDLOW,
    BIND_LOOKUP,
    BIND_LOOKDOWN,
    BIND_STRAFELEFT,
    BIND_STRAFERIGHT,
    BIND_2DMODE,
    BIND_VIEWCYCLE,
    BIND_2DZOOMIN,
    BIND_2DZOOMOUT,
    BIND_CHAT,
    KEYBINDINGCOUNT
};
extern uint8_t keybindings[KEYBINDINGCOUNT];                // key codes of the game's controls
extern const char *const keybindingnames[KEYBINDINGCOUNT];  // their keys in the file

extern uint8_t resolutionindex;  // into resolutiontable; 4 bits, so 13..15 lie past its end
extern uint8_t samplerateindex;  // into sampleratetable; 4 bits, so 7..15 lie past its end
extern uint8_t musicsetting;     // non-zero: play music
extern uint8_t mousesetting;     // non-zero: start the mouse
extern int32_t bppsetting;       // colour depth asked of the video mode; the console's "bpp"
extern int16_t brightnesssetting;  // brightness level 0..15 the game starts with and saves
extern double mousesensitivity;  // read and kept; nothing uses it
extern int32_t netgameflag;      // non-zero: a network game; the game sets it from its command line
extern int32_t configlinesread;     // lines of the last file read that were neither blank nor comments
extern int32_t configlinesignored;  // of those, the lines that name no known key

// The table entries the two indexes select; indexes past the end select the last entry.
ScreenSize resolutionentry(int index);
int32_t samplerateentry(int index);

// Reads every known key of the file into its setting: 0, or -1 when the file cannot be opened
// (or is not a regular file).
// Absent keys, empty values and junk leave the defaults; nothing in the file can fail the game.
int readconfig(const char *path);

// The same for a file already open; the caller closes it.
void readconfigfile(std::FILE *file);

// Looks `key` up in the open file (first matching line wins, case ignored) and copies at most
// buffersize - 1 characters of its value, terminated. Returns the length copied; 0 when the key is
// absent, its value is empty or buffersize is 0.
int configvalue(std::FILE *file, const char *key, char *buffer, int buffersize);
