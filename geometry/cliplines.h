// Clip lines: the blocking segments a moving body may not cross, and the sectors near a move.
#pragma once

#include <cstdint>

#include "world/records.h"

// One blocking segment, already grown by the body's size; a body may not cross it from its
// front side, (y - y1) * (x2 - x1) >= (x - x1) * (y2 - y1).
struct ClipLineRec {
    int32_t x1, y1, x2, y2;
    int16_t hitcode;  // 0x8000 + wall or 0xC000 + sprite
};

constexpr int CLIPLINELIMIT = 1024;    // lines per move; further lines are dropped
constexpr int CLIPSECTORLIMIT = 1024;  // sectors near one move, each listed once

extern ClipLineRec cliplines[CLIPLINELIMIT];  // lines of the current move, rebuilt every call
extern int cliplinecount;                     // lines in use
extern int16_t clipsectors[CLIPSECTORLIMIT];  // sectors reachable within the current move
extern int clipsectorcount;                   // sectors listed

constexpr int32_t HIT_SECTOR = 0x4000;  // + sector: a floor or ceiling
constexpr int32_t HIT_WALL = 0x8000;    // + wall
constexpr int32_t HIT_SPRITE = 0xC000;  // + sprite
constexpr int32_t HIT_KINDMASK = 0xC000;

// An axis-aligned box: left/right the smallest/largest x, top/bottom the smallest/largest y.
struct ClipBox {
    int32_t left, top, right, bottom;
};

// The box of half-size `radius` around (x, y).
inline ClipBox boxaround(int32_t x, int32_t y, int32_t radius) {
    return {x - radius, y - radius, x + radius, y + radius};
}

// Whether the segment's bounding box overlaps the box (its two ends not both beyond one side)
// and its line passes through the box.
inline bool segmentnearbox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ClipBox &box) {
    if (x1 < box.left && x2 < box.left) return false;
    if (x1 > box.right && x2 > box.right) return false;
    if (y1 < box.top && y2 < box.top) return false;
    if (y1 > box.bottom && y2 > box.bottom) return false;
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    return dx * ((dx > 0 ? box.top : box.bottom) - y1) < dy * ((dy > 0 ? box.right : box.left) - x1);
}

// Whether (x, y) is in front of the segment (x1, y1) -> (x2, y2), on it included.
inline bool infrontof(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return (y - y1) * (x2 - x1) >= (x - x1) * (y2 - y1);
}

// How the square of half-size d around (x, y) meets the segment: 0 apart, 1 touching with the
// square's centre in front, 2 touching from behind. 32-bit products, as everywhere.
int boxtouchesline(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d);

// |value|, wrapping for the most negative value as the rest of the world arithmetic does.
inline int32_t wrappingabs(int32_t value) { return value < 0 ? -value : value; }

// For each sector, the list of clipsectors that holds it: the sector is listed when its stamp
// is clippass, which startclipping moves on, so that starting a list clears nothing.
extern uint32_t clipsectorstamp[SECTORLIMIT];
extern uint32_t clippass;

// Empties the clip lines and starts the sector list with `sector`.
void startclipping(int sector);

// Appends a line while fewer than CLIPLINELIMIT exist. Inline: every move adds many.
inline void addclipline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t hitcode) {
    if (cliplinecount >= CLIPLINELIMIT) return;
    cliplines[cliplinecount++] = {x1, y1, x2, y2, static_cast<int16_t>(hitcode)};
}

// Whether a sector number outside 0 .. SECTORLIMIT - 1 is listed in clipsectors.
bool isclipsectorunstamped(int sector);

// Whether the sector is listed in clipsectors. Inline, as addclipsector: every portal a
// query looks through asks it.
inline bool isclipsector(int sector) {
    if (sector >= 0 && sector < SECTORLIMIT) return clipsectorstamp[sector] == clippass;
    return isclipsectorunstamped(sector);
}

// Appends the sector to clipsectors unless it is listed already.
inline void addclipsector(int sector) {
    if (clipsectorcount >= CLIPSECTORLIMIT || isclipsector(sector)) return;
    clipsectors[clipsectorcount++] = static_cast<int16_t>(sector);
    if (sector >= 0 && sector < SECTORLIMIT) clipsectorstamp[sector] = clippass;
}

// Moves (endx, endy), which starts at the goal, back to the nearest crossing of a clip line
// on the path from (x, y), just in front of it. Returns the last line taken, or -1.
int tracecliplines(int32_t x, int32_t y, int32_t &endx, int32_t &endy);

// Nudges the point one unit at a time until it lies strictly in front of the line.
void keepclear(int32_t &px, int32_t &py, const ClipLineRec &line);
