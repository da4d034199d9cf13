// Projection tables: per-row slopes and distances, per-column angles, width reciprocals.
#pragma once

#include <cstdint>

#include "render/classic/view.h"

constexpr int WIDTHRECIPROCALLIMIT = 65536;  // entries of widthreciprocal

// Both point into the projection-table block of 32 x screenheight bytes (4 x screenheight
// entries each); the horizon at quarter-row resolution is entry 2 x screenheight.
extern int32_t* rowslope;     // entry i: 2^28 / (i - 2 x screenheight + 1)
extern int32_t* rowdistance;  // entry i: |rowslope[i]| x 2^14 / (viewaspectinverse x 320)
extern int16_t columnangle[VIEWCOLUMNLIMIT];  // angle offset of each view column
extern int32_t widthreciprocal[WIDTHRECIPROCALLIMIT];  // entry i: (viewwidth << 20) / i
extern int32_t voxeldistance;  // viewwidth x 2100: nearest depth at which voxels are drawn

// Replaces the projection-table block by one for `height` rows (heap, or the cache when the
// heap refuses) and forces the next rebuildprojection to rebuild everything.
void allocateprojection(int32_t height);
// Releases the block the way it was obtained.
void releaseprojection();
// Rebuilds the row tables when viewaspectinverse changed since the last build and the column
// tables when viewwidth or viewrange changed.
void rebuildprojection();
// True when rebuildprojection has something to rebuild.
bool projectionstale();
