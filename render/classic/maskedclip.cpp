// Clipping the items of the masked pass by the wall clip records.
#include "render/classic/maskedclip.h"

#include <algorithm>

#include "render/classic/order.h"
#include "render/classic/scene.h"
#include "world/records.h"

int16_t itemtop[VIEWCOLUMNLIMIT], itembottom[VIEWCOLUMNLIMIT];

namespace {

// The side of the wall's line a point lies on: positive in front (the camera's side for
// walls the scan kept), 0 on the line, negative behind.
int64_t sideofwall(int32_t wall, int64_t x, int64_t y) {
    const WallRec& a = walls[wall];
    const WallRec& b = walls[a.nextpoint];
    return (int64_t{b.x} - a.x) * (y - a.y) + (int64_t{a.x} - x) * (int64_t{b.y} - a.y);
}

// The side of the line through p0, p1 (a wall sprite's ends) a point lies on.
int64_t sideofline(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x, int64_t y) {
    return (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0);
}

// Face sprites and voxels: the wall is at least partly nearer, and either the sprite is
// behind its line or the wall is wholly nearer.
bool facetest(const MaskedItemRec& item, int32_t scan) {
    const int32_t d1 = leftdepth[scan], d2 = rightdepth[scan], D = item.depth;
    if (!(d1 < D || d2 < D)) return false;
    return !pointinfront(scanwall[scan], item.sprite->x, item.sprite->y) || (d1 < D && d2 < D);
}

bool floortest(const MaskedItemRec& item, int32_t scan) {
    const int32_t d1 = leftdepth[scan], d2 = rightdepth[scan], D = item.depth;
    if (d1 < D && d2 < D) return true;
    if (!(d1 < D || d2 < D)) return false;
    const int64_t side = sideofwall(scanwall[scan], item.sprite->x, item.sprite->y);
    if (side < 0) return true;
    return side == 0 && item.sprite->sector == walls[scanwall[scan]].othersector;
}

// Wall sprites: which of the record's columns x0..x1 lie in front of the sprite. False when
// none do.
bool wallspritetest(const MaskedItemRec& item, int32_t scan, int32_t& x0, int32_t& x1) {
    const int32_t sprite = item.scan;  // the sprite's own clipped ends
    const int32_t wallnear = std::min(leftdepth[scan], rightdepth[scan]);
    const int32_t wallfar = std::max(leftdepth[scan], rightdepth[scan]);
    const int32_t spritenear = std::min(leftdepth[sprite], rightdepth[sprite]);
    const int32_t spritefar = std::max(leftdepth[sprite], rightdepth[sprite]);
    if (wallnear >= spritefar) return false;
    if (wallfar < spritenear) return true;  // the ranges do not overlap: the wall is nearer

    // Overlapping depth ranges: the exact side tests in camera space.
    const int32_t wall = scanwall[scan];
    const int64_t wl1 = lat1[scan], wd1 = depth1[scan], wl2 = lat2[scan], wd2 = depth2[scan];
    const int64_t sl1 = lat1[sprite], sd1 = depth1[sprite], sl2 = lat2[sprite], sd2 = depth2[sprite];
    // In camera space the camera is at the origin; a point is in front of the wall's line when
    // it lies on the same side as the camera.
    const int64_t camside = sideofline(wl1, wd1, wl2, wd2, 0, 0);
    const int64_t s1 = sideofline(wl1, wd1, wl2, wd2, sl1, sd1);
    const int64_t s2 = sideofline(wl1, wd1, wl2, wd2, sl2, sd2);
    auto behind = [&](int64_t side) { return camside > 0 ? side < 0 : side > 0; };
    auto infront = [&](int64_t side) { return camside > 0 ? side > 0 : side < 0; };
    if (s1 == 0 && s2 == 0) return item.sprite->sector == walls[wall].othersector;
    if ((behind(s1) || s1 == 0) && (behind(s2) || s2 == 0)) return true;
    if ((infront(s1) || s1 == 0) && (infront(s2) || s2 == 0)) return false;

    const int64_t spritecam = sideofline(sl1, sd1, sl2, sd2, 0, 0);
    const int64_t w1 = sideofline(sl1, sd1, sl2, sd2, wl1, wd1);
    const int64_t w2 = sideofline(sl1, sd1, sl2, sd2, wl2, wd2);
    auto far = [&](int64_t side) { return spritecam > 0 ? side < 0 : side > 0; };
    auto near = [&](int64_t side) { return spritecam > 0 ? side > 0 : side < 0; };
    if ((far(w1) || w1 == 0) && (far(w2) || w2 == 0)) return false;
    if ((near(w1) || w1 == 0) && (near(w2) || w2 == 0)) return true;

    // The lines cross: the record applies on the side of the crossing where the sprite is
    // behind the wall.
    const int64_t denominator = (sl2 - sl1) * (wd2 - wd1) - (sd2 - sd1) * (wl2 - wl1);
    if (denominator == 0) return true;
    const int64_t t = ((wl1 - sl1) * (wd2 - wd1) - (wd1 - sd1) * (wl2 - wl1));
    const int64_t lat = sl1 + (sl2 - sl1) * t / denominator;
    const int64_t dep = sd1 + (sd2 - sd1) * t / denominator;
    if (dep <= 0) return true;
    const int64_t column = std::clamp<int64_t>(lat * halfviewwidth / dep + halfviewwidth, -1, viewwidth);
    // Which end of the sprite is behind the wall tells which side of the crossing to keep.
    const bool firstbehind = behind(s1);
    const bool firstleft = leftcol[sprite] <= rightcol[sprite];
    if (firstbehind == firstleft) {
        x1 = static_cast<int32_t>(std::min<int64_t>(x1, column));
    } else {
        x0 = static_cast<int32_t>(std::max<int64_t>(x0, column));
    }
    return x0 <= x1;
}

}  // namespace

bool pointinfront(int32_t wall, int32_t x, int32_t y) { return sideofwall(wall, x, y) >= 0; }

void limittoscreen(int32_t x0, int32_t x1) {
    for (int32_t x = x0; x <= x1; x++) {
        const int32_t top = screencliptop[viewleft + x] - viewtop;
        const int32_t bottom = screenclipbottom[viewleft + x] - viewtop;
        if (itemtop[x] < top) itemtop[x] = static_cast<int16_t>(top);
        if (itembottom[x] > bottom) itembottom[x] = static_cast<int16_t>(bottom);
    }
}

bool applycliprecords(const MaskedItemRec& item, int32_t x0, int32_t x1) {
    if (x0 > x1) return false;
    bool topdone = false, bottomdone = false;  // a covering record of that kind was applied
    for (int32_t i = clipcount - 1; i >= 0; i--) {
        const int32_t scan = clipscan[i];
        const uint8_t kind = clipkind[i];
        if ((kind == 1 && topdone) || (kind == 2 && bottomdone)) continue;
        int32_t from = std::max(x0, leftcol[scan]), to = std::min(x1, rightcol[scan]);
        if (from > to) continue;
        bool applies = false;
        switch (item.test) {
            case ClipTest::face: applies = facetest(item, scan); break;
            case ClipTest::floorsprite: applies = floortest(item, scan); break;
            case ClipTest::maskedwall: applies = comparewalls(scan, item.scan) == 0; break;
            case ClipTest::wallsprite: applies = wallspritetest(item, scan, from, to); break;
        }
        if (!applies) continue;
        const bool covers = from <= x0 && to >= x1;
        if (kind == 0) {
            if (covers) return false;
            for (int32_t x = from; x <= to; x++) itembottom[x] = 0;
            continue;
        }
        const int16_t* rows = clipbuffer + clipstart[i] - leftcol[scan];
        for (int32_t x = from; x <= to; x++) {
            if (kind == 1 && itemtop[x] < rows[x]) itemtop[x] = rows[x];
            if (kind == 2 && itembottom[x] > rows[x]) itembottom[x] = rows[x];
        }
        if (covers && item.test == ClipTest::face) (kind == 1 ? topdone : bottomdone) = true;
    }
    for (int32_t x = x0; x <= x1; x++) {
        if (itemtop[x] < itembottom[x]) return true;
    }
    return false;
}
