// Projection tables and their block.
#include "render/classic/projection.h"

#include <cstdlib>

#include "geometry/fixedpoint.h"
#include "resources/cache.h"
#include "world/tables.h"

int32_t* rowslope;
int32_t* rowdistance;
int16_t columnangle[VIEWCOLUMNLIMIT];
int32_t widthreciprocal[WIDTHRECIPROCALLIMIT];
int32_t voxeldistance;

namespace {

uint8_t* projectionblock;        // the block, from the heap or the cache
bool projectionincache;          // how the block was obtained
uint8_t projectionlock;          // its cache lock while it lives in the cache
int32_t projectionrows;          // screen rows the block was sized for
bool projectionvalid;            // the remembered inputs below describe the tables
int32_t builtaspectinverse, builtwidth, builtrange;

void buildrowtables() {
    const int32_t c = 2 * projectionrows;
    const int64_t divisor = static_cast<int64_t>(viewaspectinverse) * 320;
    for (int32_t i = 0; i < 4 * projectionrows; i++) {
        const int32_t offset = i - c + 1;
        if (offset == 0) {
            // The horizon row has no slope of its own; it takes the limit the distances use.
            rowslope[i] = 1 << 29;
            rowdistance[i] = divisor != 0 ? static_cast<int32_t>((int64_t{1} << 43) / divisor) : 0;
            continue;
        }
        rowslope[i] = (1 << 28) / offset;
        const int64_t magnitude = rowslope[i] < 0 ? -int64_t{rowslope[i]} : rowslope[i];
        rowdistance[i] = divisor != 0 ? static_cast<int32_t>((magnitude << 14) / divisor) : 0;
    }
}

void buildcolumntables() {
    const int32_t step = mulscale32(viewrange * 320, viewwidthinverse);
    int32_t u = 640 * 65536 - ((step * viewwidth) >> 1);
    for (int32_t x = 0; x < viewwidth; x++) {
        // Very wide views reach past the table; the ends of the table stand for them.
        int32_t index = u >> 16;
        index = index < 0 ? 0 : (index > 1278 ? 1278 : index);
        const int32_t a = arctantable[index];
        const int32_t b = arctantable[index + 1];
        columnangle[x] = static_cast<int16_t>((a + mulscale16(b - a, u & 65535)) >> 6);
        u += step;
    }
    widthreciprocal[0] = 0;
    for (int32_t i = 1; i < WIDTHRECIPROCALLIMIT; i++) widthreciprocal[i] = (viewwidth << 20) / i;
    voxeldistance = viewwidth * 2100;
}

}  // namespace

void releaseprojection() {
    if (projectionblock == nullptr) return;
    if (projectionincache) {
        releasecache(projectionblock);
    } else {
        std::free(projectionblock);
    }
    projectionblock = nullptr;
    rowslope = rowdistance = nullptr;
}

void allocateprojection(int32_t height) {
    releaseprojection();
    const int32_t bytes = 32 * height;
    projectionblock = static_cast<uint8_t*>(std::malloc(bytes));
    projectionincache = projectionblock == nullptr;
    if (projectionincache) {
        projectionlock = CACHELOCKPERMANENT;
        allocache(&projectionblock, bytes, &projectionlock);
    }
    projectionrows = height;
    rowslope = reinterpret_cast<int32_t*>(projectionblock);
    rowdistance = rowslope + 4 * height;
    projectionvalid = false;
}

bool projectionstale() {
    return !projectionvalid || builtaspectinverse != viewaspectinverse ||
           builtwidth != viewwidth || builtrange != viewrange;
}

void rebuildprojection() {
    if (projectionblock == nullptr) return;
    if (!projectionvalid || builtaspectinverse != viewaspectinverse) buildrowtables();
    if (!projectionvalid || builtwidth != viewwidth || builtrange != viewrange) buildcolumntables();
    builtaspectinverse = viewaspectinverse;
    builtwidth = viewwidth;
    builtrange = viewrange;
    projectionvalid = true;
}
