// Reading "game.cfg": one key lookup per setting, each scanning the whole file.
#include "sound/config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "render/classic/view.h"
#include "system/framepacing.h"
#include "system/present.h"
#include "system/regularfile.h"
#include "system/video.h"

// Turns the text of a configuration file into global settings. readconfigfile first counts the
// meaningful and unrecognised lines, then asks configvalue for one key at a time; each lookup
// rewinds the stream, so the order of lines and of lookups does not matter except between
// duplicates, where the first match wins. The values found go through a tolerant number reader
// and, for several settings, are masked, clamped or reduced to a flag, while a key that yields no
// text keeps the setting's current value.
const ScreenSize resolutiontable[RESOLUTIONCOUNT] = {
    {320, 200}, {360, 200}, {320, 240}, {360, 240},  {320, 400},   {360, 400},   {640, 350},
    {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
};
const int32_t sampleratetable[SAMPLERATECOUNT] = {6000, 8000, 11025, 16000, 22050, 32000, 44100};

const char *const keybindingnames[KEYBINDINGCOUNT] = {
    "keyforward",   "keybackward",   "keyturnleft",    "keyturnright", "keyrun",
    "keystrafe",    "keyfire",       "keyuse",         "keystandhigh", "keystandlow",
    "keylookup",    "keylookdown",   "keystrafeleft",  "keystraferight", "key2dmode",
    "keyviewcycle", "key2dzoomin",   "key2dzoomout",   "keychat",
};
// Runs parallel to keybindingnames: the same index gives a key's name in the file and its code
// here, so a new entry has to go into both tables and into KeyBinding at the same place.
uint8_t keybindings[KEYBINDINGCOUNT] = {
    0xC8, 0xD0, 0xCB, 0xCD, 0x2A, 0x9D, 0x1D, 0x39, 0x1E, 0x2C,
    0xD1, 0xC9, 0x33, 0x34, 0x9C, 0x1C, 0x0D, 0x0C, 0x0F,
};

uint8_t resolutionindex = 1;
uint8_t samplerateindex = 0;
uint8_t musicsetting = 0;
uint8_t mousesetting = 0;
int32_t bppsetting = 8;
int16_t brightnesssetting = 0;
double mousesensitivity = 1.0;
int32_t netgameflag = 0;
int32_t configlinesread = 0;
int32_t configlinesignored = 0;

// The stored index may be 13 to 15; 15 becomes 12 and selects 1600 x 1200.
ScreenSize resolutionentry(int index) { return resolutiontable[std::clamp(index, 0, RESOLUTIONCOUNT - 1)]; }

int32_t samplerateentry(int index) { return sampleratetable[std::clamp(index, 0, SAMPLERATECOUNT - 1)]; }

// A longer line arrives from fgets in pieces, and each piece is then treated as a line of its own.
constexpr int LINELIMIT = 1000;  // 999 characters of a line per read, terminator included
constexpr int VALUELIMIT = 32;   // bytes of each value readconfig looks at

static bool isblank(char c) { return c == ' ' || c == '\t'; }

// Compares exactly length characters and does not stop at a terminator, so callers check that both
// lengths match first. The casts keep tolower defined for characters above 127.
static bool sameignoringcase(const char *a, const char *b, size_t length) {
    for (size_t i = 0; i < length; i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int configvalue(std::FILE *file, const char *key, char *buffer, int buffersize) {
    if (!file || !key || !buffer || buffersize <= 0) return 0;
    std::rewind(file);
    char line[LINELIMIT];
    const size_t keylength = std::strlen(key);
    while (std::fgets(line, sizeof line, file)) {
        if (line[0] == ';') continue;
        char *equals = std::strchr(line, '=');
        if (!equals) continue;

        const char *keystart = line;
        while (isblank(*keystart)) keystart++;
        // Trims blanks before the equals sign; stopping at keystart keeps a line such as "= 5"
        // from running off its front.
        const char *keyend = equals;
        while (keyend > keystart && isblank(keyend[-1])) keyend--;
        if (static_cast<size_t>(keyend - keystart) != keylength || !sameignoringcase(keystart, key, keylength))
            continue;

        const char *value = equals + 1;
        while (isblank(*value)) value++;
        const char *valueend = value + std::strlen(value);
        while (valueend > value && (isblank(valueend[-1]) || valueend[-1] == '\r' || valueend[-1] == '\n'))
            valueend--;

        const int copied = static_cast<int>(std::min<ptrdiff_t>(valueend - value, buffersize - 1));
        std::memcpy(buffer, value, copied);
        buffer[copied] = 0;
        // The first match ends the search even when its value is empty: 0 is returned and a later
        // duplicate is not consulted.
        return copied;
    }
    return 0;
}

// Blanks, an optional sign, then digits of the base up to the first other character; 0 without
// digits. Values beyond 32 bits stop at the nearest limit.
static int32_t readnumber(const char *text, int base) {
    while (std::isspace(static_cast<unsigned char>(*text))) text++;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // The prefix is optional: "0xC8" and "C8" both give 12 x 16 + 8 = 200.
    if (base == 16 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;

    int64_t magnitude = 0;
    for (;; text++) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        // Capping at every digit keeps the product far from the 64-bit limit however long the
        // number is. The cap is 2147483648, one above the positive maximum, so that -2147483648
        // can still be reached; the positive case is brought down to 2147483647 below.
        magnitude = std::min<int64_t>(magnitude * base + digit, int64_t{1} << 31);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

static int32_t readdecimal(const char *text) { return readnumber(text, 10); }
static int32_t readhexadecimal(const char *text) { return readnumber(text, 16); }

static const char *const settingnames[] = {"fullscreen", "resolution", "2dresolution", "samplerate",
                                            "music",      "mouse",      "bpp",          "renderer",
                                            "brightness", "glusecds",   "mousesensitivity", "vsync",
                                            "maxfps"};

// Whether the text before a line's "=" names a key the game reads.
static bool knownkey(const char *keystart, const char *keyend) {
    // The key is a stretch of the line without a terminator, so its length has to be compared
    // before its characters.
    const size_t length = static_cast<size_t>(keyend - keystart);
    auto matches = [&](const char *name) {
        return std::strlen(name) == length && sameignoringcase(keystart, name, length);
    };
    return std::any_of(std::begin(settingnames), std::end(settingnames), matches) ||
           std::any_of(std::begin(keybindingnames), std::end(keybindingnames), matches);
}

// Counts the lines that say something (neither blank nor comments) and those of them that name
// no known key, so that a file of junk does not pass unnoticed.
static void countconfiglines(std::FILE *file) {
    configlinesread = configlinesignored = 0;
    std::rewind(file);
    char line[LINELIMIT];
    while (std::fgets(line, sizeof line, file)) {
        const char *start = line;
        while (isblank(*start) || *start == '\r' || *start == '\n') start++;
        if (*start == '\0' || line[0] == ';') continue;
        configlinesread++;
        const char *equals = std::strchr(line, '=');
        const char *keyend = equals;
        if (equals)
            while (keyend > start && isblank(keyend[-1])) keyend--;
        if (!equals || !knownkey(start, keyend)) configlinesignored++;
    }
}

void readconfigfile(std::FILE *file) {
    countconfiglines(file);
    char value[VALUELIMIT];
    // Each call overwrites the shared value buffer, so a result has to be converted before the
    // next key is looked up.
    auto found = [&](const char *key) { return configvalue(file, key, value, sizeof value) > 0; };

    if (found("fullscreen")) modefullscreen = readdecimal(value) != 0;
    // Keeps the low four bits: 17 becomes 1, and -1 becomes 15, which resolutionentry maps to the
    // last mode.
    if (found("resolution")) resolutionindex = readdecimal(value) & 15;
    // "2dresolution" is an accepted key without a setting.
    if (found("samplerate")) samplerateindex = readdecimal(value) & 15;
    if (found("music")) musicsetting = readdecimal(value) != 0;
    if (found("mouse")) mousesetting = readdecimal(value) != 0;
    if (found("bpp")) bppsetting = readdecimal(value);
    if (found("renderer")) setrendermode(readdecimal(value));
    if (found("brightness")) {
        const int32_t level = readdecimal(value);
        // Levels from 1 to 14 pass unchanged; -3 becomes 0 and 99 becomes 15, which also makes the
        // narrowing to 16 bits lossless.
        brightnesssetting = static_cast<int16_t>(level < 1 ? 0 : level > 14 ? 15 : level);
    }
    if (found("glusecds")) glusecds = readdecimal(value);
    if (found("vsync")) vsyncsetting = readdecimal(value) != 0;
    if (found("maxfps")) maxfpssetting = readdecimal(value);
    netgameflag = 0;
    for (int binding = 0; binding < KEYBINDINGCOUNT; binding++)
        if (found(keybindingnames[binding])) keybindings[binding] = readhexadecimal(value) & 0xFF;
    if (found("mousesensitivity")) mousesensitivity = std::strtod(value, nullptr);
}

int readconfig(const char *path) {
    // A FIFO or device of that name is refused rather than waited on.
    std::FILE *file = openregularstream(path);
    // Settings and line counts stay as they were when the file cannot be opened.
    if (!file) return -1;
    readconfigfile(file);
    std::fclose(file);
    return 0;
}
