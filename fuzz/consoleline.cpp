// Fuzzes console line execution and the key filter: the bytes as one command line, then as keys.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/osd.h"

namespace {

int32_t number = 0;
char word[12] = "";

int echo(const CommandArgs *args) {
    for (int i = 0; i < args->argumentcount; i++) OSD_PrintText("%s|", args->arguments[i]);
    return args->argumentcount > 3 ? 1 : 0;
}

// Reads every character a hook is handed, so that a bad slice shows up.
int touched = 0;
void drawtext(int column, int row, const char *text, int length) {
    for (int i = 0; i < length; i++) touched += text[i];
}
void drawcharacter(int column, int row, char character) { touched += character; }

bool registered = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!registered) {
        OSD_RegisterFunction("echo", 1, "echo words", echo);
        OSD_RegisterVariable("number", VARIABLE_INTEGER, &number, 1, nullptr);
        OSD_RegisterVariable("word", VARIABLE_STRING, word, sizeof word, nullptr);
        osdhooks.drawtext = drawtext;
        osdhooks.drawcharacter = drawcharacter;
        registered = true;
    }
    const std::string line(reinterpret_cast<const char *>(data), size);
    OSD_ExecuteLine(line.c_str());

    if (size >= 2) OSD_SetScreenSize(data[0] * 8, data[1] * 4);
    OSD_SetVisible(1);
    for (size_t i = 0; i < size; i++) {
        OSD_KeyEvent(data[i], 1);
        if (data[i] & 1) OSD_KeyEvent(data[i], 0);
        if (i % 64 == 63) OSD_DrawOverlay();
    }
    OSD_DrawOverlay();
    OSD_RunPending();
    OSD_SetVisible(0);
    return 0;
}
