// The ring of 2D tiles redrawn into every video page until each page has received them.
#pragma once

#include <cstdint>

constexpr int PERMANENTTILELIMIT = 512;  // ring slots; equal head and tail mean empty

// The arguments of one rotatetile call kept for the pages still to receive it.
struct PermanentTileRec {
    int32_t x, y;      // 16.16 screen position
    int32_t zoom;      // 16.16
    int16_t angle;
    int16_t tile;
    int8_t shade;
    uint8_t palette;
    uint8_t flags;
    uint8_t pagesleft;  // bits 0-6 pages still to receive it; bit 7 queued over an untouched frame
    int32_t left, top, right, bottom;  // clip rectangle
};

extern PermanentTileRec permanenttiles[PERMANENTTILELIMIT];
extern int32_t permanenthead, permanenttail;  // first waiting entry; slot of the next one

// Appends an entry; -1 without queueing when 511 already wait (a full ring would read as empty).
int queuepermanenttile(const PermanentTileRec& entry);
// Empties the ring.
void clearpermanenttiles();
// Entries waiting in the ring.
int32_t permanenttilecount();
