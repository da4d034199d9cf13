// The masked pass: depth order, equal depths, and sprites interleaved with masked walls.
#include "render/classic/masked.h"

#include <algorithm>
#include <utility>

#include "render/classic/camera.h"
#include "render/classic/renderstats.h"
#include "render/classic/sprites.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "world/records.h"
#include "world/tiles.h"

// Decides the order in which the scene's sprites and masked walls are drawn. drawmasked drops face
// sprites that are too close, records a depth and screen column for the rest, and sorts them with
// the smallest depth first, settling ties by height and status. It then consumes sprites and walls
// from the ends of their lists, so the farthest sprites come first, and side tests decide what
// goes before each wall. The sorted arrays are parallel, so an item's pointer, depth and column
// must move together.
SpriteRec* sortedsprites[SCENESPRITELIMIT];
int32_t spritedepth[SCENESPRITELIMIT];
int32_t spritescreenx[SCENESPRITELIMIT];
int32_t sortedcount;

namespace {

int32_t heightkey[SCENESPRITELIMIT];  // |zc - camz| of the members of an equal-depth run

void swapitems(int32_t a, int32_t b) {
    std::swap(sortedsprites[a], sortedsprites[b]);
    std::swap(spritedepth[a], spritedepth[b]);
    std::swap(spritescreenx[a], spritescreenx[b]);
    std::swap(heightkey[a], heightkey[b]);
}

// Shifts the later items down so the depth order survives. heightkey is left alone because it is
// only used while ordering ties, before any item is removed.
void removeitem(int32_t index) {
    for (int32_t i = index; i + 1 < sortedcount; i++) {
        sortedsprites[i] = sortedsprites[i + 1];
        spritedepth[i] = spritedepth[i + 1];
        spritescreenx[i] = spritescreenx[i + 1];
    }
    sortedcount--;
}

void sortbydepth() {
    // Shell sort: the gaps run 1, 3, 7 and so on while below the count, and halving with a shift
    // steps back through the same series to 1.
    int32_t gap = 1;
    while (gap * 2 + 1 < sortedcount) gap = gap * 2 + 1;
    for (; gap > 0; gap >>= 1) {
        for (int32_t i = gap; i < sortedcount; i++) {
            for (int32_t j = i; j >= gap && spritedepth[j] < spritedepth[j - gap]; j -= gap) {
                swapitems(j, j - gap);
            }
        }
    }
}

// The height key of a sprite: how far its vertical middle lies from the camera's height.
int32_t spriteheightkey(const SpriteRec& sprite) {
    int32_t zc = sprite.z;
    int32_t h = 0;
    if ((sprite.flags & SPRITE_KINDMASK) != SPRITE_KIND_FLOOR) {
        const int32_t tile = validtile(sprite.tile);
        zc -= (tilecentrey(tileattrib[tile]) + sprite.offsety) * sprite.scaley * 4;
        h = (tileheight[tile] * sprite.scaley * 4) >> 1;
        // Without the centred flag the position is the sprite's bottom, so half the height is
        // taken off to reach the middle.
        if ((sprite.flags & SPRITE_CENTRED) == 0) zc -= h;
    }
    int64_t distance = int64_t{zc} - camz;
    if (distance < 0) distance = -distance;
    // A camera level with any part of the sprite counts as distance 0. For a tile 64 high at
    // scaley 64, h is 8192, so a distance of 5000 becomes 0.
    if (distance < h) distance = 0;
    return static_cast<int32_t>(std::min<int64_t>(distance, INT32_MAX));
}

// Runs of equal depth: nearer to the camera's height last, then by status.
void orderequaldepths() {
    for (int32_t first = 0; first < sortedcount;) {
        int32_t end = first + 1;
        while (end < sortedcount && spritedepth[end] == spritedepth[first]) end++;
        if (end - first >= 2) {
            for (int32_t i = first; i < end; i++) heightkey[i] = spriteheightkey(*sortedsprites[i]);
            // Smaller keys move to lower indices, and since drawing runs from the end, they are
            // drawn later.
            for (int32_t i = first + 1; i < end; i++) {
                for (int32_t j = first; j < i; j++) {
                    if (heightkey[i] < heightkey[j]) swapitems(i, j);
                }
            }
            // This pass runs second, so status outranks height: a lower status ends up at a lower
            // index and is drawn later.
            for (int32_t i = first + 1; i < end; i++) {
                for (int32_t j = first; j < i; j++) {
                    if (sortedsprites[i]->status < sortedsprites[j]->status) swapitems(i, j);
                }
            }
        }
        first = end;
    }
}

}  // namespace

int32_t cameradepth(int32_t x, int32_t y) {
    return static_cast<int32_t>(((int64_t{x} - camx) * camcosrange + (int64_t{y} - camy) * camsinrange) >> 6);
}

int32_t cameralateral(int32_t x, int32_t y) {
    return static_cast<int32_t>(((int64_t{y} - camy) * camcos - (int64_t{x} - camx) * camsin) >> 6);
}

bool spriteinfront(int32_t wall, const SpriteRec& sprite) {
    const WallRec& a = walls[wall];
    const WallRec& b = walls[a.nextpoint];
    // The sign of a cross product gives the side, in 64 bits so the products do not overflow. For
    // a wall from (0, 0) to (10, 0), a sprite at (5, 3) gives 30 and is in front, while (5, -3)
    // gives -30 and is not.
    return (int64_t{b.x} - a.x) * (int64_t{sprite.y} - a.y) +
               (int64_t{a.x} - sprite.x) * (int64_t{b.y} - a.y) >=
           0;
}

void drawmasked() {
    const RenderStageScope stage(RENDERSTAGE_MASKED);
    sortedcount = scenespritecount;
    // Walking down means the last copy, moved into a dropped slot, has already been visited, so
    // its depth and column are valid and can move with it.
    for (int32_t i = scenespritecount - 1; i >= 0; i--) {
        const SpriteRec& sprite = scenesprites[i];
        const int32_t depth = cameradepth(sprite.x, sprite.y);
        if (depth <= 1024 && (sprite.flags & SPRITE_KINDMASK) == SPRITE_KIND_FACE) {
            // Too close to be seen face-on: the last copy takes the slot.
            const int32_t last = --scenespritecount;
            scenesprites[i] = scenesprites[last];
            spritedepth[i] = spritedepth[last];
            spritescreenx[i] = spritescreenx[last];
            sortedcount = scenespritecount;
            continue;
        }
        sortedsprites[i] = &scenesprites[i];
        spritedepth[i] = depth;
        if (depth > 0) {
            const int64_t lat = cameralateral(sprite.x, sprite.y);
            // A lateral of -depth maps to the left edge and +depth to the right. At lateral 0 in a
            // view 320 wide this gives 40960, which is column 160 times 256.
            const int64_t column = (lat + depth) * (int64_t{viewwidth} << 7) / depth;
            spritescreenx[i] = static_cast<int32_t>(std::clamp<int64_t>(column, INT32_MIN, INT32_MAX));
        } else {
            // At or behind the camera plane there is no usable projection, so the view's centre
            // stands in and the division is avoided.
            spritescreenx[i] = halfviewwidth << 8;
        }
    }
    // A slot refilled from the end skipped the assignment above, so the pointers are set again
    // before sorting.
    for (int32_t i = 0; i < sortedcount; i++) sortedsprites[i] = &scenesprites[i];
    sortbydepth();
    orderequaldepths();

    lockframe();
    int32_t wallsleft = maskedwallcount;
    while (sortedcount > 0) {
        if (wallsleft == 0) {
            for (int32_t i = sortedcount - 1; i >= 0; i--) drawscenesprite(i);
            sortedcount = 0;
            break;
        }
        const int32_t scan = maskedwalls[wallsleft - 1];
        const int32_t farthest = sortedcount - 1;
        // A farthest sprite behind the current wall's line can be drawn at once, whatever columns
        // it covers.
        if (!spriteinfront(scanwall[scan], *sortedsprites[farthest])) {
            drawscenesprite(farthest);
            sortedcount--;
            continue;
        }
        // The farthest sprite is in front of this wall, but nearer ones may still be behind it and
        // must be drawn before it. Going downward, removeitem shifts only items already tested.
        for (int32_t i = sortedcount - 1; i >= 0; i--) {
            const int32_t column = spritescreenx[i] >> 8;
            if (column < leftcol[scan] || column > rightcol[scan]) continue;
            if (spriteinfront(scanwall[scan], *sortedsprites[i])) continue;
            drawscenesprite(i);
            sortedsprites[i]->ownerid = -1;
            removeitem(i);
        }
        drawmaskedwall(wallsleft - 1);
        wallsleft--;
    }
    // Walls left once the sprites run out keep the same last-to-first order.
    for (int32_t i = wallsleft - 1; i >= 0; i--) drawmaskedwall(i);
    unlockframe();
}
