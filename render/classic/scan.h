// The sector scan: the solid world drawn front to back from a camera.
#pragma once

#include <cstdint>

// Draws walls (and, later, planes) from the camera; a sector of SECTORLIMIT + s draws from
// sector s without locating the camera's sector first.
void drawscene(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz, int16_t sector);
// Adds the sector's sprites and visible walls to the scene, and those of sectors behind
// portals the camera stands on. Stops adding when an array is full.
void gathersector(int32_t sector);
