// The integer square root of the table method.
#pragma once

#include <cstdint>

// Square root of x through the square-root tables (`buildsqrttables` fills them first).
// The table method is the definition: for some large inputs it differs by a few units from
// the exact root, and every machine must give the same answer.
int32_t intsqrt(uint32_t x);
