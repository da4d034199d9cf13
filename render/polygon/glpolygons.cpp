// OpenGL polygons.
#include "render/polygon/glpolygons.h"

void drawglpolygon(const double*, const double*, int, int32_t) {}
