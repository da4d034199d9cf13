// The sector list shared by the collision and line queries: the sectors one query reaches.
#pragma once

#include <cstdint>

constexpr int CLIPSECTORLIMIT = 1024;  // sectors one query may list

extern int16_t clipsectors[CLIPSECTORLIMIT];  // sectors reached so far, each once, in order found
extern int clipsectorcount;                   // entries in use: 0 .. clipsectorcount - 1

// Starts the list with `sector` alone.
void startclipsectors(int sector);

// Appends `sector` unless it is listed already or the list is full.
void addclipsector(int sector);

// Whether `sector` is listed.
bool inclipsectors(int sector);
