// The configuration file's text; the key bindings are the game's own defaults, listed so that a
// player sees what can be changed.
#include "tools/makedata/gameconfig.h"

#include <cstdio>

#include "sound/config.h"

// Builds the whole text in one string from top to bottom: fixed settings with their explanations,
// the resolution taken from its constant, and then one line for each key binding.
std::string gameconfigtext() {
    std::string text =
        "; Halvoric settings. Lines are key = value; a ';' in the first column starts a comment.\n"
        "; resolution: 0 320x200, 1 360x200, 2 320x240, 3 360x240, 4 320x400, 5 360x400,\n"
        ";   6 640x350, 7 640x400, 8 640x480, 9 800x600, 10 1024x768, 11 1280x1024, 12 1600x1200\n"
        "fullscreen = 0\n";
    char line[64];
    std::snprintf(line, sizeof line, "resolution = %d\n", CONFIGRESOLUTION);
    text += line;
    text +=
        "bpp = 8\n"
        "mouse = 1\n"
        "; samplerate: 0 6000, 1 8000, 2 11025, 3 16000, 4 22050, 5 32000, 6 44100 Hz\n"
        "samplerate = 4\n"
        "; music: 1 plays \"neatsong.ogg\" over the effects, 0 plays the effects alone\n"
        "music = 1\n"
        "brightness = 0\n"
        "; Controls: key codes in hexadecimal (keyboard scan codes; 80 + code for extended keys).\n";
    // keybindingnames and keybindings are read with the same index, so both must keep the same
    // order. %02X pads to two digits, so code 1 is written as 01. A name too long for the 64-byte
    // buffer would be cut, lose its newline and run into the next line.
    for (int i = 0; i < KEYBINDINGCOUNT; i++) {
        std::snprintf(line, sizeof line, "%s = %02X\n", keybindingnames[i], keybindings[i]);
        text += line;
    }
    return text;
}
