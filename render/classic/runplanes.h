// The ceiling and floor of a run: sloped, flat or sky, chosen by the plane's flags.
#pragma once

#include <cstdint>

// Draws the run's ceiling and floor over its columns, after its ceilingedge and flooredge are
// projected. `edgestatus` holds bits 0-1 of the AND of the ceiling's projectedge status over
// the run's scans and bits 2-3 of the floor's: a ceiling above the view at both ends of every
// scan (bits 0-1 both set) or a floor below it (bits 2-3) is skipped.
void drawrunplanes(int32_t run, int edgestatus);
