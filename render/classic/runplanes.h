// The ceiling and floor of a run: sloped, flat or sky, chosen by the plane's flags.
#pragma once

#include <cstdint>

// Draws the run's ceiling and floor over its columns, after its ceilingedge and flooredge are
// projected. `edgestatus` is the AND of projectedge's status bits over the run's scans: a
// ceiling above the view everywhere (bits 0-1) or a floor below it (bits 2-3) is skipped.
void drawrunplanes(int32_t run, int edgestatus);
