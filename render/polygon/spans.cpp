// The span list: building, cutting, filling and merging.
#include "render/polygon/spans.h"

#include <utility>

#include "render/polygon/polygons.h"

// Tracks which part of the screen is still open as a left-to-right list of spans, each bounded by
// a top and a bottom line, and emits polygons for what gets covered. initspans must build the list
// from a convex polygon before the other calls. coverspans then cuts spans where a line crosses
// them, emits the covered pieces and moves the boundaries to the line. Record 0 is the head, and a
// span's right end is the leftx of its successor. Boundary tags name the line that set them, with
// -1 for closed spans, so that tidyspans can rejoin pieces.
SpanRec spans[SPANLIMIT];
int32_t spanfree = -1;
int32_t spangeneration;

namespace {

// The record whose successor is the head ends the list: it marks the right end of the last
// span and is never a span itself.
bool isendmarker(int32_t record) { return spans[record].next == 0; }

// A span of no width gives its right-hand value and avoids a division by zero.
float interpolate(float xa, float ya, float xb, float yb, float x) {
    return xb == xa ? yb : ya + (x - xa) * (yb - ya) / (xb - xa);
}

float topat(int32_t s, float x) {
    const SpanRec& r = spans[s];
    return interpolate(r.leftx, r.topleft, spans[r.next].leftx, r.topright, x);
}

float bottomat(int32_t s, float x) {
    const SpanRec& r = spans[s];
    return interpolate(r.leftx, r.bottomleft, spans[r.next].leftx, r.bottomright, x);
}

// The free list reuses next and ends at -1, so anything still needed from the record's next must
// be read first.
void freerecord(int32_t record) {
    spans[record].next = spanfree;
    spanfree = record;
}

// Kind 0 marks a crossing of the span's top, 1 of its bottom, and -1 an end of the covering line.
struct Cut {
    float x;
    int32_t kind;
};

// Where the line y0 + (x - x0) * slope crosses the boundary from (a, ya) to (b, yb).
bool crossing(float x0, float y0, float x1, float slope, float a, float ya, float b, float yb, float& at) {
    const float boundaryslope = (yb - ya) / (b - a);
    const float denominator = slope - boundaryslope;
    // Parallel lines have no single crossing, and the division below needs a nonzero value.
    if (denominator == 0.0f) return false;
    at = (ya - boundaryslope * a - y0 + slope * x0) / denominator;
    // Strictly inside the span, so a cut leaves width on both sides; the covering line's own ends
    // count.
    return at > a && at < b && at >= x0 && at <= x1;
}

enum Place { ABOVE, BETWEEN, BELOW };

Place classify(int32_t kind, float y, float top, float bottom) {
    const bool above = kind == 0 || y <= top + 0.01f;
    const bool below = kind == 1 || y >= bottom - 0.01f;
    if (above && !below) return ABOVE;
    if (below && !above) return BELOW;
    return BETWEEN;
}

void emitquad(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double x[4] = {ax, bx, cx, dx}, y[4] = {ay, by, cy, dy};
    emitpolygon(x, y, 4, 0);
}

void emittriangle(double ax, double ay, double bx, double by, double cx, double cy) {
    const double x[3] = {ax, bx, cx}, y[3] = {ay, by, cy};
    emitpolygon(x, y, 3, 0);
}

// Covers the part of a piece above the line. Pieces were already cut at crossings, so a line that
// is ABOVE at just one end meets the top there, and the covered part is a triangle. The top then
// drops to the line and takes its tag; a piece wholly above the line is emitted whole and closed.
void fillceilingpiece(SpanRec& p, float a, float b, Place left, Place right, float ya, float yb, int32_t tag) {
    if (left == ABOVE && right == ABOVE) return;
    if (left == BELOW && right == BELOW) {
        emitquad(a, p.topleft, b, p.topright, b, p.bottomright, a, p.bottomleft);
        p.toptag = p.bottomtag = -1;
    } else if (right == ABOVE) {
        emittriangle(a, p.topleft, b, p.topright, a, ya);
        p.topleft = ya;
        p.toptag = tag;
    } else if (left == ABOVE) {
        emittriangle(a, p.topleft, b, p.topright, b, yb);
        p.topright = yb;
        p.toptag = tag;
    } else {
        emitquad(a, p.topleft, b, p.topright, b, yb, a, ya);
        p.topleft = ya;
        p.topright = yb;
        p.toptag = tag;
    }
}

// The counterpart for the part below the line: the bottom rises to the line, and the top keeps its
// place and tag.
void fillfloorpiece(SpanRec& p, float a, float b, Place left, Place right, float ya, float yb, int32_t tag) {
    if (left == BELOW && right == BELOW) return;
    if (left == ABOVE && right == ABOVE) {
        emitquad(a, p.topleft, b, p.topright, b, p.bottomright, a, p.bottomleft);
        p.toptag = p.bottomtag = -1;
    } else if (left == BELOW) {
        emittriangle(a, p.bottomleft, b, yb, b, p.bottomright);
        p.bottomright = yb;
        p.bottomtag = tag;
    } else if (right == BELOW) {
        emittriangle(a, ya, b, p.bottomright, a, p.bottomleft);
        p.bottomleft = ya;
        p.bottomtag = tag;
    } else {
        emitquad(a, ya, b, yb, b, p.bottomright, a, p.bottomleft);
        p.bottomleft = ya;
        p.bottomright = yb;
        p.bottomtag = tag;
    }
}

// Closes spans whose bottom has reached their top and merges neighbours with equal tags.
void tidyspans() {
    for (int32_t s = spans[0].next; s != 0 && !isendmarker(s);) {
        SpanRec& r = spans[s];
        if (r.toptag >= 0 && r.bottomleft <= r.topleft && r.bottomright <= r.topright) r.toptag = r.bottomtag = -1;
        const int32_t n = r.next;
        if (isendmarker(n)) break;
        SpanRec& following = spans[n];
        if (following.toptag >= 0 && following.bottomleft <= following.topleft &&
            following.bottomright <= following.topright) {
            following.toptag = following.bottomtag = -1;
        }
        // Equal tags mean both boundaries run on along the same lines, so taking the neighbour's
        // right-hand heights keeps the shape. Closed neighbours join as well, since both tags are
        // -1.
        if (r.toptag == following.toptag && r.bottomtag == following.bottomtag) {
            r.topright = following.topright;
            r.bottomright = following.bottomright;
            r.next = following.next;
            spans[following.next].previous = s;
            freerecord(n);
            // The widened span is compared with its new neighbour before the walk moves on.
            continue;
        }
        s = n;
    }
}

}  // namespace

// Cuts a span at x and returns the new right-hand record, or -1 when none is free. Both halves
// keep the tags, so an unneeded cut can be merged away later.
int32_t splitspan(int32_t span, float x, int32_t kind) {
    if (spanfree < 0) return -1;
    const int32_t r = spanfree;
    spanfree = spans[r].next;
    SpanRec& p = spans[span];
    // Read before relinking, because the interpolation uses the successor's leftx: a top from 0 to
    // 20 over x 0 to 10 gives 10 at x = 5.
    const float top = topat(span, x), bottom = bottomat(span, x);
    SpanRec& fresh = spans[r];
    fresh.leftx = x;
    fresh.topleft = top;
    fresh.topright = p.topright;
    fresh.bottomleft = bottom;
    fresh.bottomright = p.bottomright;
    fresh.toptag = p.toptag;
    fresh.bottomtag = p.bottomtag;
    fresh.cutkind = kind;
    fresh.next = p.next;
    fresh.previous = span;
    spans[p.next].previous = r;
    p.next = r;
    p.topright = top;
    p.bottomright = bottom;
    return r;
}

// Walks from the leftmost vertex along the top by rising index and along the bottom by falling
// index, so the polygon must be clockwise with y down. Each new x becomes a record holding the
// height of both chains.
void initspans(const double* x, const double* y, int n) {
    int left = 0;
    for (int i = 1; i < n; i++) {
        if (x[i] < x[left]) left = i;
    }
    int32_t count = 1;
    auto add = [&](double at, double top, double bottom) {
        int32_t r;
        // A vertex at the last x rewrites that record. For the square (0,0), (10,0), (10,10),
        // (0,10), the fourth vertex sets record 1's bottom to 10, and record 2 at x = 10 ends the
        // list.
        if (count > 1 && at <= spans[count - 1].leftx) {
            r = count - 1;
        } else if (count < SPANLIMIT) {
            r = count++;
        } else {
            return;
        }
        spans[r].leftx = static_cast<float>(at);
        spans[r].topleft = static_cast<float>(top);
        spans[r].bottomleft = static_cast<float>(bottom);
    };
    auto chainy = [&](int from, int to, double at) {
        return x[to] == x[from] ? y[to] : y[from] + (at - x[from]) * (y[to] - y[from]) / (x[to] - x[from]);
    };
    int top = left, bottom = left;
    add(x[left], y[left], y[left]);
    for (int guard = 0; guard < n; guard++) {
        const int nexttop = (top + 1) % n, nextbottom = (bottom + n - 1) % n;
        if (nexttop == nextbottom) {
            if (x[nexttop] > spans[count - 1].leftx) add(x[nexttop], y[nexttop], y[nexttop]);
            break;
        }
        // The chain whose next vertex is nearer advances, which keeps the records in order of x.
        if (x[nexttop] <= x[nextbottom]) {
            top = nexttop;
            add(x[top], y[top], chainy(bottom, nextbottom, x[top]));
        } else {
            bottom = nextbottom;
            add(x[bottom], chainy(top, nexttop, x[bottom]), y[bottom]);
        }
    }
    spans[0] = SpanRec{};
    spans[0].next = count > 1 ? 1 : 0;
    spans[0].previous = count - 1;
    spans[0].toptag = spans[0].bottomtag = -1;
    for (int32_t r = 1; r < count; r++) {
        SpanRec& rec = spans[r];
        rec.next = r + 1 < count ? r + 1 : 0;
        rec.previous = r - 1;
        rec.cutkind = -1;
        // Initial tags are record numbers below count, and spangeneration starts at count, so
        // later lines cannot share one.
        rec.toptag = rec.bottomtag = r;
        const SpanRec& following = spans[rec.next == 0 ? r : rec.next];
        rec.topright = following.topleft;
        rec.bottomright = following.bottomleft;
    }
    if (count > 1) spans[count - 1].toptag = spans[count - 1].bottomtag = -1;
    spanfree = -1;
    for (int32_t r = SPANLIMIT - 1; r >= count; r--) freerecord(r);
    spangeneration = count;
}

// Covers what lies below a line given left to right, or above one given right to left. Open spans
// under its x range are cut, filled and retagged; a vertical line covers nothing.
void coverspans(float x0, float y0, float x1, float y1) {
    if (x0 == x1) return;
    const bool floor = x0 < x1;
    if (floor) {
        y0 -= 0.01f;
        y1 -= 0.01f;
    } else {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float slope = (y1 - y0) / (x1 - x0);
    auto liney = [&](float x) {
        // Pieces reaching past the line's end use the height of that end.
        if (x < x0) x = x0;
        if (x > x1) x = x1;
        return y0 + (x - x0) * slope;
    };
    // An end needs a cut only if it covers something there: a floor line ending below the span's
    // bottom leaves that x alone.
    auto endcuts = [&](int32_t s, float x, float y) {
        return floor ? y < bottomat(s, x) : y > topat(s, x);
    };
    const int32_t tag = spangeneration;
    for (int32_t s = spans[0].next; s != 0 && !isendmarker(s);) {
        const int32_t n = spans[s].next;
        const float a = spans[s].leftx, b = spans[n].leftx;
        if (a >= x1) break;
        if (b <= x0 || spans[s].toptag < 1 || b <= a) {
            s = n;
            continue;
        }
        Cut cuts[4];
        int count = 0;
        if (x0 > a && x0 < b && endcuts(s, x0, y0)) cuts[count++] = {x0, -1};
        float at = 0.0f;
        const SpanRec& span = spans[s];
        if (crossing(x0, y0, x1, slope, a, span.topleft, b, span.topright, at)) cuts[count++] = {at, 0};
        if (crossing(x0, y0, x1, slope, a, span.bottomleft, b, span.bottomright, at)) cuts[count++] = {at, 1};
        if (x1 > a && x1 < b && endcuts(s, x1, y1)) cuts[count++] = {x1, -1};
        // Sorted left to right, because each split goes on with the right-hand piece of the one
        // before.
        for (int i = 1; i < count; i++) {
            for (int j = i; j > 0 && cuts[j].x < cuts[j - 1].x; j--) std::swap(cuts[j], cuts[j - 1]);
        }
        // Kinds left by an earlier line would make classify see crossings this line does not have.
        spans[s].cutkind = -1;
        spans[n].cutkind = -1;
        // Without records for every cut the span is left as it is: never past the table.
        int32_t free = 0;
        for (int32_t r = spanfree; r >= 0 && free < count; r = spans[r].next) free++;
        if (free < count) {
            s = n;
            continue;
        }
        int32_t piece = s;
        float lastx = a;
        for (int i = 0; i < count; i++) {
            // Cuts at the same x, such as a line end on a boundary, would leave a piece without
            // width.
            if (cuts[i].x <= lastx) continue;
            piece = splitspan(piece, cuts[i].x, cuts[i].kind);
            lastx = cuts[i].x;
        }
        for (int32_t p = s; p != n;) {
            const int32_t q = spans[p].next;
            const float pa = spans[p].leftx, pb = spans[q].leftx;
            if (pb > x0 && pa < x1 && pb > pa) {
                SpanRec& rec = spans[p];
                const float ya = liney(pa), yb = liney(pb);
                const Place left = classify(rec.cutkind, ya, rec.topleft, rec.bottomleft);
                // A piece's right edge is the next record's left edge, so its cut kind is stored
                // there.
                const Place right = classify(spans[q].cutkind, yb, rec.topright, rec.bottomright);
                if (floor) {
                    fillfloorpiece(rec, pa, pb, left, right, ya, yb, tag);
                } else {
                    fillceilingpiece(rec, pa, pb, left, right, ya, yb, tag);
                }
            }
            p = q;
        }
        s = n;
    }
    // Raised only after the whole line is done, so all its pieces share one tag and tidyspans can
    // join them.
    spangeneration++;
    tidyspans();
}

// Spans that only touch the range do not count: an open span from 10 to 20 gives 0 for 20 to 30.
int spanopen(float x0, float x1) {
    for (int32_t s = spans[0].next; s != 0 && !isendmarker(s); s = spans[s].next) {
        if (spans[s].leftx < x1 && spans[spans[s].next].leftx > x0 && spans[s].toptag >= 0) return 1;
    }
    return 0;
}

void closespansoutside(float x0, float x1) {
    for (int32_t s = spans[0].next; s != 0 && !isendmarker(s); s = spans[s].next) {
        const float a = spans[s].leftx, b = spans[spans[s].next].leftx;
        // One cut per visit is enough, as the walk goes on to the new right-hand piece: a span 0
        // to 100 with limits 20 and 60 is cut at 20, then its remainder at 60. The outer two
        // pieces are closed below.
        if (a < x0 && b > x0) {
            splitspan(s, x0, -1);
        } else if (a < x1 && b > x1) {
            splitspan(s, x1, -1);
        }
    }
    for (int32_t s = spans[0].next; s != 0 && !isendmarker(s); s = spans[s].next) {
        if (spans[s].leftx < x0 || spans[s].leftx >= x1) spans[s].toptag = spans[s].bottomtag = -1;
    }
    spangeneration++;
    tidyspans();
}

// Counts the head and the end marker too; the limit stops the walk if the links ever form a loop.
int32_t spanrecordcount() {
    int32_t count = 1;
    for (int32_t s = spans[0].next; s != 0 && count <= SPANLIMIT; s = spans[s].next) count++;
    return count;
}
