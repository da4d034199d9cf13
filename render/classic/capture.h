// Screen capture: the screen written to numbered TGA, PCX or PNG files in the working directory.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int16_t CAPTURENUMBERLIMIT = 10000;  // numbers 0000..9999

extern int16_t capturecounter;  // the number tried next; it only grows

// Writes the screen (screenwidth x screenheight) under the next free number of the template
// ("captxxxx.tga": the four characters before its last dot become the number, the extension
// the format's), as "screencaptureformat" chooses: 0 TGA, 2 PNG, any other value PCX. 8-bit
// modes write the frame and the display palette; the OpenGL mode (rendermode 3 with a mode
// set) reads back its colour buffer and writes 24-bit colour. Existing files are never
// overwritten. Prints "Saved screenshot to %s\n" and returns 0, or returns -1 with nothing left
// behind when all numbers are taken, the template has fewer than four characters before a dot,
// or the file cannot be written in full. `invert` has no effect while a mode is set.
int capturescreen(const char *name, uint8_t invert);
int capturetga(const char *name, uint8_t invert);
int capturepcx(const char *name, uint8_t invert);
int capturepng(const char *name, uint8_t invert);

// One plane line of a PCX picture: `count` bytes taken every `stride` bytes, run-length encoded,
// with a 0 appended when count is odd. Returns the bytes written to `out` (room for 2 × count + 1).
int32_t encodepcxline(const uint8_t *source, int32_t count, int32_t stride, uint8_t *out);
