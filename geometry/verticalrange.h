// The vertical range of a body: the nearest ceiling above and floor below within its square.
#pragma once

#include <cstdint>

// The lowest ceiling and the highest floor around (x, y) at height z in `sector`: the
// sector's own planes, those of neighbours open at z whose portals lie within `bodyradius`,
// and the bottoms and tops of sprites whose flags meet the mask's high half. The hits are
// 0x4000 + sector or 0xC000 + sprite. A negative sector gives the widest range and hits -1.
void verticalrange(int32_t x, int32_t y, int32_t z, int sector, int32_t &ceilingz,
                   int32_t &ceilinghit, int32_t &floorz, int32_t &floorhit, int32_t bodyradius,
                   uint32_t clipmask);
