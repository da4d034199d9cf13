// Reciprocals from the reciprocal table.
#include "render/classic/reciprocal.h"

int32_t fastreciprocal(int32_t x) { return floatreciprocal(static_cast<float>(x), 0); }
