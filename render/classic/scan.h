// The sector scan: the solid world drawn front to back from a camera.
#pragma once

#include <cstdint>

// Draws walls (and, later, planes) from the camera; a sector of SECTORLIMIT + s draws from
// sector s without locating the camera's sector first.
void drawscene(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz, int16_t sector);
// Adds the sector's sprites and visible walls to the scene, and those of sectors behind
// portals the camera stands on. Stops adding when an array is full.
void gathersector(int32_t sector);

// The columns a line covers and its depths at them, once clipped to the view pyramid.
struct ScanEnds {
    int32_t left, right;            // view columns, inclusive
    int32_t leftdepth, rightdepth;  // depth at the clipped ends
};

// Clips the line from (l1, d1) to (l2, d2) in camera space (lateral, depth) to the view
// pyramid. False when nothing of it is in view or a clipped end lies nearer than depth 256.
bool clipscanends(int32_t l1, int32_t d1, int32_t l2, int32_t d2, ScanEnds& ends);

// Stores the clipped line in scan slot s, with its camera-space ends.
void storescan(int32_t s, const ScanEnds& ends, int32_t l1, int32_t d1, int32_t l2, int32_t d2);

