// "tables.dat": the sine table, the first half of the arctangent table and the two fonts.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SINEENTRIES = 2048;        // int16, 16384 = 1
constexpr int ARCTANFILEENTRIES = 640;   // int16, the first half; the rest follows by symmetry
constexpr int FONTBYTES = 1024;          // 128 characters × 8 rows, one byte per row
constexpr int TABLESSINEOFFSET = 0;
constexpr int TABLESARCTANOFFSET = 4096;
constexpr int TABLESLARGEFONTOFFSET = 5376;
constexpr int TABLESSMALLFONTOFFSET = 6400;
constexpr int TABLESFILEBYTES = 7424;

// The bytes of "tables.dat".
std::vector<uint8_t> encodetablesfile(const int16_t* sine, const int16_t* arctanhalf,
                                      const uint8_t* largefont, const uint8_t* smallfont);
