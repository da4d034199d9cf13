// Drawing one run of walls and narrowing the open column spans behind it.
#pragma once

#include <cstdint>

void drawrun(int32_t run);
