// Front-to-back ordering of walls and runs.
#include "render/classic/order.h"

#include <cstring>

#include "render/classic/camera.h"
#include "render/classic/scene.h"
#include "world/records.h"

namespace {

struct Line {
    int64_t x1, y1, x2, y2;
};

Line scanline(int32_t scan) {
    const WallRec& start = walls[scanwall[scan]];
    const WallRec& end = walls[start.nextpoint];
    return {start.x, start.y, end.x, end.y};
}

int64_t side(int64_t x, int64_t y, const Line& line) {
    return ((x - line.x1) * (line.y2 - line.y1) - (y - line.y1) * (line.x2 - line.x1)) >> 2;
}

bool samesign(int64_t a, int64_t b) { return (a ^ b) >= 0; }

// The sides of `line`'s two ends against `of`; an end on `of` takes the other end's side.
// False when both ends lie on it.
bool endsides(const Line& line, const Line& of, int64_t& s1, int64_t& s2) {
    s1 = side(line.x1, line.y1, of);
    s2 = side(line.x2, line.y2, of);
    if (s1 == 0)
        s1 = s2;
    else if (s2 == 0)
        s2 = s1;
    return s1 != 0;
}

}  // namespace

int comparewalls(int32_t a, int32_t b) {
    const Line la = scanline(a), lb = scanline(b);
    int64_t s1, s2;
    if (!endsides(lb, la, s1, s2)) return -1;
    if (samesign(s1, s2)) return samesign(side(camx, camy, la), s1) ? 1 : 0;

    int64_t t1, t2;
    if (!endsides(la, lb, t1, t2)) return -1;
    if (!samesign(t1, t2)) return -2;
    return samesign(t1, side(camx, camy, lb)) ? 0 : 1;
}

int compareruns(int32_t a, int32_t b) {
    int32_t fa = runfirst[a], fb = runfirst[b];
    if (leftcol[fa] >= rightcol[runlast[b]] + 1 || leftcol[fb] >= rightcol[runlast[a]] + 1) return -1;
    if (leftcol[fa] < leftcol[fb]) {
        while (rightcol[fa] < leftcol[fb]) {
            if (scannext[fa] < 0) return -1;
            fa = scannext[fa];
        }
    } else if (rightcol[fb] < leftcol[fa]) {
        do {
            if (scannext[fb] < 0) return -1;
            fb = scannext[fb];
        } while (rightcol[fb] < leftcol[fa]);
    }
    return comparewalls(fa, fb);
}

bool runmarked[SCANLIMIT];

namespace {

// Compares run i with the closest so far and marks what the comparison settles; true when i
// takes the closest's place.
bool challenge(int32_t i, int32_t& closest, int (*compare)(int32_t, int32_t)) {
    const int j = compare(i, closest);
    if (j < 0) return false;
    runmarked[i] = true;
    if (j != 0) return false;
    runmarked[closest] = true;
    closest = i;
    return true;
}

}  // namespace

int32_t closestrun(int (*compare)(int32_t, int32_t)) {
    std::memset(runmarked, 0, runcount * sizeof(bool));
    int32_t closest = 0;
    runmarked[0] = true;
    for (int32_t i = 1; i < runcount; i++) challenge(i, closest, compare);
    // A run passed over before the closest changed may hide the new one: check the unmarked
    // again, from the start whenever the closest changes.
    for (int32_t i = 0; i < runcount; i++)
        if (!runmarked[i] && challenge(i, closest, compare)) i = 0;
    return closest;
}

void removerun(int32_t run) {
    runcount--;
    runfirst[run] = runfirst[runcount];
    runlast[run] = runlast[runcount];
}
