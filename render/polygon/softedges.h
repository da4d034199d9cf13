// Edge tables of the software back ends: the pixels of each row, or of each column, that a
// convex screen polygon covers.
#pragma once

#include <cstdint>

#include "render/classic/view.h"

// [left, right) columns of each row of the polygon last given to buildedges.
extern int32_t polyrowleft[VIEWROWLIMIT + 1], polyrowright[VIEWROWLIMIT + 1];
// [top, bottom) rows of each column of the polygon last given to buildcolumns.
extern int32_t polycolumntop[VIEWCOLUMNLIMIT + 1], polycolumnbottom[VIEWCOLUMNLIMIT + 1];

// Rows first..last - 1 of the view that the polygon (view coordinates, at most
// POLYVERTEXLIMIT vertices) covers, with their columns; false when it covers no row.
bool buildedges(const double* x, const double* y, int count, int32_t& first, int32_t& last);
// Columns first..last - 1 with their rows, by the same rule as buildedges.
bool buildcolumns(const double* x, const double* y, int count, int32_t& first, int32_t& last);
