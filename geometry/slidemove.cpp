// Gathering the clip lines of a move, the sliding rounds and the sector at the end.
#include "geometry/slidemove.h"


#include "geometry/cliplines.h"
#include "geometry/heights.h"
#include "geometry/nearsprites.h"
#include "geometry/sectorsearch.h"
#include "geometry/spriteshapes.h"
#include "geometry/squareroot.h"
#include "geometry/steprules.h"
#include "world/records.h"
#include "world/spritelists.h"

int contacthistory[SLIDEROUNDS];

constexpr int32_t REACHMARGIN = 1032;  // beyond the move and the body, what a move looks at

bool raycrossing(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t x1, int32_t y1,
                 int32_t x2, int32_t y2, int32_t &crossx, int32_t &crossy) {
    const int32_t d = dx * (y1 - y2) - dy * (x1 - x2);
    const int32_t t = (y1 - y2) * (x1 - x) - (x1 - x2) * (y1 - y);
    const int32_t u = dx * (y1 - y) - dy * (x1 - x);
    if (d > 0) {
        if (t < 0 || u < 0 || u >= d) return false;
    } else if (d < 0) {
        if (t > 0 || u <= d || u > 0) return false;
    } else {
        return false;
    }
    const int64_t f = (static_cast<int64_t>(t) * (int64_t{1} << 16)) / d;
    crossx = x + static_cast<int32_t>((f * dx) >> 16);
    crossy = y + static_cast<int32_t>((f * dy) >> 16);
    return true;
}

namespace {

// The move being gathered for.
struct MoveShape {
    int32_t x, y, z;  // start
    int32_t dx, dy;   // whole move
    ClipBox reach;
    int32_t reachx, reachy, reachradius;  // centre and half-size of the reach box
    int32_t bodyradius, headroom, footroom;
};

int32_t signedlike(int32_t value, int32_t sign) { return sign < 0 ? -value : value; }

void addwalllines(int wall, const MoveShape &move) {
    const WallRec &w = walls[wall];
    const WallRec &p = walls[w.nextpoint];
    const int32_t a = signedlike(move.bodyradius, move.dx);
    const int32_t b = signedlike(move.bodyradius, move.dy);
    const int32_t code = HIT_WALL + wall;
    addclipline(w.x - a, w.y - a, w.x - a, w.y + a, code);
    addclipline(p.x - a, p.y - a, p.x - a, p.y + a, code);
    addclipline(w.x + b, w.y - b, w.x - b, w.y - b, code);
    addclipline(p.x + b, p.y - b, p.x - b, p.y - b, code);
    const int32_t ox = p.y - w.y <= 0 ? move.bodyradius : -move.bodyradius;
    const int32_t oy = p.x - w.x < 0 ? -move.bodyradius : move.bodyradius;
    addclipline(w.x + ox, w.y + oy, p.x + ox, p.y + oy, code);
}

void gatherwalls(int sector, const MoveShape &move, uint32_t clipmask) {
    const SectorRec &room = sectors[sector];
    for (int wall = room.firstwall; wall < room.firstwall + room.wallcount; ++wall) {
        const WallRec &w = walls[wall];
        const WallRec &p = walls[w.nextpoint];
        if (!segmentnearbox(w.x, w.y, p.x, p.y, move.reach)) continue;
        if (!infrontof(move.x, move.y, w.x, w.y, p.x, p.y)) continue;
        bool blocks = w.othersector < 0 || (w.flags & clipmask & 0xFFFF) != 0;
        if (!blocks) {
            int32_t px = move.x, py = move.y;
            // Between flat planes the verdict is the same wherever the ray crosses.
            const bool flat = planesflat(sector) && planesflat(w.othersector);
            if (!flat && !raycrossing(move.x, move.y, move.dx, move.dy, w.x, w.y, p.x, p.y, px, py)) {
                px = move.x;
                py = move.y;
            }
            blocks = portalblocksbody(sector, wall, px, py, move.z, move.headroom, move.footroom);
        }
        if (blocks)
            addwalllines(wall, move);
        else
            addclipsector(w.othersector);
    }
}

// The body's height window overlaps the upright or wall-aligned sprite. Asked of every sprite
// near every move, so inline.
[[gnu::always_inline]] inline bool meetsspriteheight(int sprite, const MoveShape &move) {
    const int32_t bottom = spritebottom(sprite);
    return move.z < bottom + move.headroom &&
           move.z > bottom - spriteheight(sprite) - move.footroom;
}

// The two lines of an upright sprite that stands in the reach box and the height window.
void adduprightlines(int sprite, const MoveShape &move) {
    const SpriteRec &body = sprites[sprite];
    const int32_t radius = move.bodyradius + 4 * body.clipradius;
    const int32_t a = signedlike(radius, move.dx);
    const int32_t b = signedlike(radius, move.dy);
    const int32_t code = HIT_SPRITE + sprite;
    addclipline(body.x - a, body.y - a, body.x - a, body.y + a, code);
    addclipline(body.x + b, body.y - b, body.x - b, body.y - b, code);
}

bool inreach(const SpriteRec &body, const MoveShape &move) {
    return body.x >= move.reach.left && body.x <= move.reach.right && body.y >= move.reach.top &&
           body.y <= move.reach.bottom;
}

void gatheruprightsprite(int sprite, const MoveShape &move) {
    if (inreach(sprites[sprite], move) && meetsspriteheight(sprite, move)) adduprightlines(sprite, move);
}

void gatherwallsprite(int sprite, const MoveShape &move) {
    const SpriteRec &body = sprites[sprite];
    if (!meetsspriteheight(sprite, move)) return;
    int32_t x1, y1, x2, y2;
    wallspritesegment(sprite, x1, y1, x2, y2);
    if (boxtouchesline(move.reachx, move.reachy, x1, y1, x2, y2, move.reachradius) == 0) return;
    const int32_t p = (sineat(body.angle + 768) * move.bodyradius) >> 14;
    const int32_t q = (sineat(body.angle + 256) * move.bodyradius) >> 14;
    const int32_t x = move.x, y = move.y;
    const int32_t code = HIT_SPRITE + sprite;
    if ((y2 - y) * (x1 - x) < (y1 - y) * (x2 - x)) {
        if (body.flags & SPRITE_ONESIDED) return;
        addclipline(x2 - p, y2 - q, x1 - q, y1 + p, code);
    } else {
        addclipline(x1 + p, y1 + q, x2 + q, y2 - p, code);
    }
    if ((y - y1) * (y2 - y1) + (x - x1) * (x2 - x1) < 0)
        addclipline(x1 - q, y1 + p, x1 + p, y1 + q, code);
    else if ((y1 - y2) * (y - y2) + (x1 - x2) * (x - x2) < 0)
        addclipline(x2 + q, y2 - p, x2 - p, y2 - q, code);
}

// Whether (x, y) sees the edge a -> b from behind it, as seen from the start point.
bool behindedge(const CornerRec &a, const CornerRec &b, int32_t x, int32_t y) {
    return (b.y - y) * (a.x - x) < (a.y - y) * (b.x - x);
}

bool reachtouches(const MoveShape &move, const CornerRec &a, const CornerRec &b) {
    return boxtouchesline(move.reachx, move.reachy, a.x, a.y, b.x, b.y, move.reachradius) != 0;
}

void gatherfloorsprite(int sprite, const MoveShape &move) {
    const SpriteRec &body = sprites[sprite];
    if (!(body.z - move.footroom < move.z && move.z < body.z + move.headroom)) return;
    if ((body.flags & SPRITE_ONESIDED) && ((body.z < move.z) == !(body.flags & SPRITE_MIRRORY)))
        return;
    CornerRec c[4];
    floorspritecorners(sprite, c);
    const int32_t up = (move.bodyradius * sineat(body.angle + 256)) >> 14;
    const int32_t right = (move.bodyradius * sineat(body.angle - 256)) >> 14;
    const int32_t x = move.x, y = move.y;
    const int32_t code = HIT_SPRITE + sprite;
    if (behindedge(c[0], c[1], x, y)) {
        if (reachtouches(move, c[1], c[0]))
            addclipline(c[1].x - right, c[1].y + up, c[0].x + up, c[0].y + right, code);
    } else if (behindedge(c[2], c[3], x, y) && reachtouches(move, c[3], c[2])) {
        addclipline(c[3].x + right, c[3].y - up, c[2].x - up, c[2].y - right, code);
    }
    if (behindedge(c[1], c[2], x, y)) {
        if (reachtouches(move, c[2], c[1]))
            addclipline(c[2].x - up, c[2].y - right, c[1].x - right, c[1].y + up, code);
    } else if (behindedge(c[3], c[0], x, y) && reachtouches(move, c[0], c[3])) {
        addclipline(c[0].x + up, c[0].y + right, c[3].x + right, c[3].y - up, code);
    }
}

void gathersprite(int sprite, const MoveShape &move) {
    switch (spritealignment(sprite)) {
    case ALIGN_UPRIGHT: gatheruprightsprite(sprite, move); break;
    case ALIGN_WALL: gatherwallsprite(sprite, move); break;
    case ALIGN_FLOOR: gatherfloorsprite(sprite, move); break;
    default: break;
    }
}

void gathersprites(int sector, const MoveShape &move, uint32_t clipmask) {
    const uint32_t spritemask = clipmask >> 16;
    for (int sprite = sectorfirstsprite[sector]; sprite >= 0; sprite = sectornextsprite[sprite])
        if (static_cast<uint16_t>(sprites[sprite].flags) & spritemask) gathersprite(sprite, move);
}

// Every wall and sprite of every sector within reach, walking the sector lists.
void gathereverything(int sector, const MoveShape &move, uint32_t clipmask) {
    startclipping(sector);
    for (int k = 0; k < clipsectorcount; ++k) {
        gatherwalls(clipsectors[k], move, clipmask);
        gathersprites(clipsectors[k], move, clipmask);
    }
}

// Gathering from the sprite grid leaves out the clip lines that miss the path box, the box of
// the start and the goal grown by PATHMARGIN: those of far walls and of the upright sprites whose
// squares miss it. Every round of the move starts and aims inside that box (checked: a round
// that would leave it makes the move gather everything and start again), and the traced end of a
// round lies between its start and goal, so no path of the move meets those lines; the tests of
// tracecliplines, exact while every coordinate stays within TAMEREACH of the start, pass them
// over. Kept lines keep their order, so ties and the first blocked line come out as in the full
// gathering, and the line limit is kept out of play by counting what the full gathering could
// add at most.
constexpr int32_t PATHMARGIN = 16;        // the slides' nudges off a line stay within it
constexpr int32_t TAMEPOSITION = 1 << 28;  // larger starts, steps or bodies gather everything
constexpr int32_t TAMESTEP = 1 << 12;
constexpr int32_t TAMEREACH = 1 << 14;     // clip lines beyond it from the start: gather everything

ClipLineRec walllines[CLIPLINELIMIT];  // the walls' lines kept while the sprites' are put between them
int wallsend[CLIPSECTORLIMIT];          // lines of clipsectors[0 .. k] from walls, then of those kept

bool tamemove(const MoveShape &move) {
    return wrappingabs(move.x) <= TAMEPOSITION && wrappingabs(move.y) <= TAMEPOSITION &&
           wrappingabs(move.dx) <= TAMESTEP && wrappingabs(move.dy) <= TAMESTEP && move.bodyradius >= 0 &&
           move.bodyradius <= TAMESTEP;
}

ClipBox pathbox(const MoveShape &move) {
    const int32_t goalx = move.x + move.dx, goaly = move.y + move.dy;
    return {(move.x < goalx ? move.x : goalx) - PATHMARGIN, (move.y < goaly ? move.y : goaly) - PATHMARGIN,
            (move.x > goalx ? move.x : goalx) + PATHMARGIN, (move.y > goaly ? move.y : goaly) + PATHMARGIN};
}

bool inbox(int32_t x, int32_t y, const ClipBox &box) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// Whether the full gathering surely stays below the line limit. Each sprite whose flags meet
// the mask adds at most two lines, an upright one only from inside the reach box: every sprite
// of the sectors, else everything filed in the cells the reach box touches and every roaming
// sprite of the sectors, bounds what it adds.
bool belowlinelimit(const MoveShape &move, uint32_t clipmask, int walllinecount) {
    int32_t most = walllinecount;
    for (int k = 0; k < clipsectorcount; ++k) most += 2 * sectorspritecount[clipsectors[k]];
    if (most < CLIPLINELIMIT) return true;
    NearCells cells;
    if (!nearcellsof(move.reach.left, move.reach.top, move.reach.right, move.reach.bottom, cells)) return false;
    most = walllinecount;
    for (int j = 0; j < cells.height; ++j)
        for (int i = 0; i < cells.width; ++i) most += 2 * gridbucketcount[gridbucketof(cells.left + i, cells.top + j)];
    const uint32_t spritemask = clipmask >> 16;
    for (int k = 0; k < clipsectorcount; ++k)
        for (int s = gridroamingfirst[clipsectors[k]]; s >= 0; s = gridnext[s])
            most += 2 * ((static_cast<uint16_t>(sprites[s].flags) & spritemask) != 0);
    return most < CLIPLINELIMIT;
}

bool linenearstart(const ClipLineRec &line, const MoveShape &move) {
    return wrappingabs(line.x1 - move.x) <= TAMEREACH && wrappingabs(line.y1 - move.y) <= TAMEREACH &&
           wrappingabs(line.x2 - move.x) <= TAMEREACH && wrappingabs(line.y2 - move.y) <= TAMEREACH;
}

bool linemeetsbox(const ClipLineRec &line, const ClipBox &box) {
    return !((line.x1 < box.left && line.x2 < box.left) || (line.x1 > box.right && line.x2 > box.right) ||
             (line.y1 < box.top && line.y2 < box.top) || (line.y1 > box.bottom && line.y2 > box.bottom));
}

// When the full gathering may reach the line limit, what it keeps follows from where it puts
// each line: a line is kept when fewer than CLIPLINELIMIT lines come before it. The walls of
// clipsectors[k] come after the walls and sprites of the sectors before it, and a sprite after
// those walls and every sprite the walk meets before it; a walk of the lists that picks the
// sprites marked near the path and counts those marked away from it (all upright, two lines
// each) tells those places.
int16_t wallplace[CLIPLINELIMIT];                // for each wall line kept, its place among the walls' lines
int32_t wallsbefore[CLIPSECTORLIMIT + 1];        // wall lines of clipsectors[0 .. k - 1]
int32_t spriteslinesbefore[CLIPSECTORLIMIT + 1];  // sprite lines of clipsectors[0 .. k - 1]
int32_t nearplace[SPRITELIMIT];                  // sprite lines the walk meets before nearsprites[n]
int16_t markedsprites[SPRITELIMIT];              // every sprite marked, near the path or away
constexpr uint8_t MARKNEAR = 1;
constexpr uint8_t MARKAWAY = 2;

// The lines the sprite adds in the full gathering, counted by gathering it at the start of the
// clip lines, which hold nothing needed then.
int linesofsprite(int sprite, const MoveShape &move) {
    cliplinecount = 0;
    gathersprite(sprite, move);
    const int lines = cliplinecount;
    cliplinecount = 0;
    return lines;
}

// Whether the upright sprite's square, grown by the body, meets the path box: only such an
// upright sprite, and only within the body's height window, can stop the move.
bool squaremeetspath(int sprite, const MoveShape &move, const ClipBox &path) {
    const SpriteRec &body = sprites[sprite];
    // A tame move's box grown by any clip radius stays far from the ends of the 32-bit range, so
    // the tests of x in [left, right] can be one unsigned comparison each.
    const int32_t r = move.bodyradius + 4 * body.clipradius;
    return static_cast<uint32_t>(body.x) - static_cast<uint32_t>(path.left - r) <=
               static_cast<uint32_t>(path.right - path.left + 2 * r) &&
           static_cast<uint32_t>(body.y) - static_cast<uint32_t>(path.top - r) <=
               static_cast<uint32_t>(path.bottom - path.top + 2 * r);
}

// Which of the two lines of an upright sprite whose square meets the path box meet it too: bit
// 0 for the line across x, at x - a, bit 1 for the line across y, at y - b. A line that misses
// the box is passed over by every round as a far wall's line is.
int facesonpath(int sprite, const MoveShape &move, const ClipBox &path) {
    const SpriteRec &body = sprites[sprite];
    const int32_t radius = move.bodyradius + 4 * body.clipradius;
    const int32_t acrossx = body.x - signedlike(radius, move.dx);
    const int32_t acrossy = body.y - signedlike(radius, move.dy);
    return static_cast<int>(acrossx >= path.left && acrossx <= path.right) |
           static_cast<int>(acrossy >= path.top && acrossy <= path.bottom) << 1;
}

// The lines of an upright sprite near the path that meet the path box, of the first `room` of
// its lines.
void addfacesonpath(int sprite, const MoveShape &move, const ClipBox &path, int32_t room) {
    const SpriteRec &body = sprites[sprite];
    const int faces = facesonpath(sprite, move, path);
    const int32_t radius = move.bodyradius + 4 * body.clipradius;
    const int32_t a = signedlike(radius, move.dx);
    const int32_t b = signedlike(radius, move.dy);
    const int32_t code = HIT_SPRITE + sprite;
    if ((faces & 1) && room >= 1) addclipline(body.x - a, body.y - a, body.x - a, body.y + a, code);
    if ((faces & 2) && room >= 2) addclipline(body.x + b, body.y - b, body.x - b, body.y - b, code);
}

// The sprites near the path in walk order, with the places the full gathering gives their
// lines: every sprite of clipsectors the grid files in the reach box's cells is looked at.
// `counted` is cleared when those sprites turn out to stay below the line limit, so that no
// place is needed. False when the grid cannot answer.
bool collectcounted(const MoveShape &move, uint32_t clipmask, const ClipBox &path, bool &counted) {
    NearCells cells;
    if (!nearcellsof(move.reach.left, move.reach.top, move.reach.right, move.reach.bottom, cells)) return false;
    const uint32_t spritemask = clipmask >> 16;
    int marked = 0;
    auto mark = [&](int sprite, uint8_t kind) {
        nearspritemark[sprite] = kind;
        markedsprites[marked++] = static_cast<int16_t>(sprite);
    };
    marknearsectors();
    visitnearsprites(cells, [&](int sprite) {
        const SpriteRec &body = sprites[sprite];
        if (!(static_cast<uint16_t>(body.flags) & spritemask)) return;
        if (spritealignment(sprite) != ALIGN_UPRIGHT) {
            mark(sprite, MARKNEAR);
            return;
        }
        const bool nearpath = squaremeetspath(sprite, move, path) && facesonpath(sprite, move, path) != 0;
        if (!nearpath && !inreach(body, move)) return;
        if (!meetsspriteheight(sprite, move)) return;
        mark(sprite, nearpath ? MARKNEAR : MARKAWAY);
    });
    // Each sprite marked adds at most two lines.
    if (wallsbefore[clipsectorcount] + 2 * marked < CLIPLINELIMIT) {
        nearspritecount = 0;
        for (int n = 0; n < marked; ++n) {
            const int16_t sprite = markedsprites[n];
            if (nearspritemark[sprite] == MARKNEAR) nearsprites[nearspritecount++] = sprite;
            nearspritemark[sprite] = 0;
        }
        ordernearsprites();
        clearnearsectors();
        counted = false;
        return true;
    }
    clearnearsectors();
    int unmet = marked;
    int32_t lines = 0;
    nearspritecount = 0;
    for (int k = 0; k < clipsectorcount; ++k) {
        spriteslinesbefore[k] = lines;
        int steps = 0;
        for (int s = sectorfirstsprite[clipsectors[k]]; s >= 0 && unmet > 0 && steps < SPRITELIMIT;
             s = sectornextsprite[s], ++steps) {
            const uint8_t kind = nearspritemark[s];
            if (kind == 0) continue;
            nearspritemark[s] = 0;
            unmet--;
            if (kind == MARKAWAY) {
                lines += 2;
                continue;
            }
            nearsprites[nearspritecount] = static_cast<int16_t>(s);
            nearspriteslot[nearspritecount] = static_cast<uint16_t>(k + 1);
            nearplace[nearspritecount++] = lines;
            lines += spritealignment(s) == ALIGN_UPRIGHT ? 2 * inreach(sprites[s], move) : linesofsprite(s, move);
        }
    }
    // A list that does not hold what the grid counts in it: the lists answer for themselves.
    if (unmet > 0) {
        for (int n = 0; n < marked; ++n) nearspritemark[markedsprites[n]] = 0;
        return false;
    }
    return true;
}

// The walls of every sector within reach and the sprites the grid finds near the path box, in
// the order of the full gathering, less the lines that miss the path box and, where the line
// limit is in play, those the full gathering drops. False when the grid cannot stand in for
// the lists here.
bool gathernear(int sector, const MoveShape &move, uint32_t clipmask, const ClipBox &path) {
    if (!spritegridcurrent || !tamemove(move)) return false;
    startclipping(sector);
    for (int k = 0; k < clipsectorcount; ++k) {
        wallsbefore[k] = cliplinecount;
        gatherwalls(clipsectors[k], move, clipmask);
        wallsend[k] = cliplinecount;
    }
    wallsbefore[clipsectorcount] = cliplinecount;
    bool counted = !belowlinelimit(move, clipmask, cliplinecount);
    // The walls' lines that meet the path box, and for each sector where its own end.
    int kept = 0;
    for (int k = 0, i = 0; k < clipsectorcount; ++k) {
        for (; i < wallsend[k]; ++i) {
            if (!linenearstart(cliplines[i], move)) return false;
            if (!linemeetsbox(cliplines[i], path)) continue;
            wallplace[kept] = static_cast<int16_t>(i);
            walllines[kept++] = cliplines[i];
        }
        wallsend[k] = kept;
    }
    if (counted) {
        if (!collectcounted(move, clipmask, path, counted)) return false;
    } else {
        const uint32_t spritemask = clipmask >> 16;
        auto nearpath = [&](int sprite) {
            if (!(static_cast<uint16_t>(sprites[sprite].flags) & spritemask)) return false;
            return spritealignment(sprite) != ALIGN_UPRIGHT ||
                   (squaremeetspath(sprite, move, path) && facesonpath(sprite, move, path) != 0 &&
                    meetsspriteheight(sprite, move));
        };
        const int64_t grow = int64_t{move.bodyradius} + 4 * GRIDSMALLCLIP;
        if (!collectnearsprites(path.left - grow, path.top - grow, path.right + grow, path.bottom + grow, nearpath))
            return false;
    }
    cliplinecount = 0;
    int wall = 0, near = 0;
    for (int k = 0; k < clipsectorcount; ++k) {
        for (; wall < wallsend[k]; ++wall)
            if (!counted || wallplace[wall] + spriteslinesbefore[k] < CLIPLINELIMIT)
                cliplines[cliplinecount++] = walllines[wall];
        for (; near < nearspritecount && nearspriteslot[near] == k + 1; ++near) {
            const int first = cliplinecount;
            const int sprite = nearsprites[near];
            // Every upright sprite found lies within the height window.
            const bool upright = spritealignment(sprite) == ALIGN_UPRIGHT;
            const int32_t room = counted ? CLIPLINELIMIT - wallsbefore[k + 1] - nearplace[near] : CLIPLINELIMIT;
            if (upright) {
                // Its lines lie near the start, as its square meets the path box.
                if (inreach(sprites[sprite], move)) addfacesonpath(sprite, move, path, room);
                continue;
            }
            gathersprite(sprite, move);
            if (cliplinecount - first > room) cliplinecount = first + (room > 0 ? room : 0);
            for (int i = first; i < cliplinecount; ++i)
                if (!linenearstart(cliplines[i], move)) return false;
        }
    }
    return true;
}

// The sector for the end point when none of the gathered sectors holds it: among the sectors
// holding the point, highest number first, the first whose floor and ceiling enclose z, else
// the one nearest to z.
int16_t endsector(int32_t x, int32_t y, int32_t z) {
    for (int k = 0; k < clipsectorcount; ++k)
        if (pointinsector(x, y, clipsectors[k]) == 1) return clipsectors[k];
    int16_t best = -1;
    int32_t bestdistance = 0;
    for (int s = sectortotal - 1; s >= 0; --s) {
        if (pointinsector(x, y, s) != 1) continue;
        int32_t ceilingz, floorz;
        sectorheightsat(s, x, y, ceilingz, floorz);
        if (ceilingz - z < 1 && z - floorz < 1) return static_cast<int16_t>(s);
        const int32_t distance = ceilingz - z >= 1 ? ceilingz - z : z - floorz;
        if (best < 0 || distance < bestdistance) {
            best = static_cast<int16_t>(s);
            bestdistance = distance;
        }
    }
    return best;
}

// The sign bit of the velocity's component along a line, as the reversal check compares it.
bool alongsign(const ClipLineRec &line, int32_t xvel, int32_t yvel) {
    const int64_t lx = line.x2 - line.x1;
    const int64_t ly = line.y2 - line.y1;
    return static_cast<int32_t>((lx * xvel + ly * yvel) >> 6) < 0;
}

}  // namespace

namespace {

// The sliding rounds over the gathered lines from (x, y) toward the goal; on return x, y and
// sector are the end of the move and the result its first contact. False, with nothing
// changed, when a round would start or aim outside `within` (when given).
bool sliderounds(int32_t &x, int32_t &y, int32_t z, int16_t &sector, const MoveShape &move, int32_t xvel,
                 int32_t yvel, const ClipBox *within, int32_t &result) {
    int32_t atx = x, aty = y;
    int32_t goalx = x + move.dx, goaly = y + move.dy;
    int32_t vx = xvel, vy = yvel;
    result = 0;
    int contacts = 0;
    for (int rounds = SLIDEROUNDS; rounds > 0 && (vx != 0 || vy != 0); --rounds) {
        if (within && !(inbox(atx, aty, *within) && inbox(goalx, goaly, *within))) return false;
        const int32_t roundx = atx, roundy = aty;
        int32_t endx = goalx, endy = goaly;
        const int hit = tracecliplines(atx, aty, endx, endy);
        atx = endx;
        aty = endy;
        if (hit < 0) break;
        const ClipLineRec &line = cliplines[hit];
        const int32_t lx = line.x2 - line.x1;
        const int32_t ly = line.y2 - line.y1;
        const int32_t length = lx * lx + ly * ly;
        if (length > 0) {
            const int32_t t = (goalx - endx) * lx + (goaly - endy) * ly;
            const int64_t i = (wrappingabs(t) >> 11) < length ? (static_cast<int64_t>(t) * (int64_t{1} << 20)) / length : 0;
            goalx = endx + static_cast<int32_t>((lx * i) >> 20);
            goaly = endy + static_cast<int32_t>((ly * i) >> 20);
        }
        const bool sign = alongsign(line, xvel, yvel);
        for (int k = 0; k < contacts; ++k) {
            if (alongsign(cliplines[contacthistory[k]], xvel, yvel) != sign) {
                x = roundx;
                y = roundy;
                locatesector(x, y, sector);
                return true;
            }
        }
        keepclear(goalx, goaly, line);
        vx = static_cast<int32_t>(static_cast<uint32_t>(goalx - endx) << 14);
        vy = static_cast<int32_t>(static_cast<uint32_t>(goaly - endy) << 14);
        if (contacts == 0) result = line.hitcode;
        contacthistory[contacts++] = hit;
    }
    x = atx;
    y = aty;
    sector = endsector(x, y, z);
    return true;
}

}  // namespace

int32_t slidemove(int32_t &x, int32_t &y, int32_t z, int16_t &sector, int32_t xvel, int32_t yvel,
                  int32_t bodyradius, int32_t headroom, int32_t footroom, uint32_t clipmask) {
    if ((xvel == 0 && yvel == 0) || sector < 0 || sector >= sectortotal) return 0;
    MoveShape move;
    move.x = x;
    move.y = y;
    move.z = z;
    move.dx = xvel >> 14;
    move.dy = yvel >> 14;
    move.bodyradius = bodyradius;
    move.headroom = headroom;
    move.footroom = footroom;
    // The centre is summed in 64 bits: near 2^30 the 32-bit sum wraps and the reach box would
    // land on the far side of the map, so that no wall near the body is seen.
    move.reachx = static_cast<int32_t>((2 * static_cast<int64_t>(x) + move.dx) >> 1);
    move.reachy = static_cast<int32_t>((2 * static_cast<int64_t>(y) + move.dy) >> 1);
    move.reachradius =
        intsqrt(static_cast<uint32_t>(move.dx * move.dx + move.dy * move.dy)) + bodyradius + REACHMARGIN;
    move.reach = boxaround(move.reachx, move.reachy, move.reachradius);

    int32_t result = 0;
    const ClipBox path = pathbox(move);
    if (gathernear(sector, move, clipmask, path) && sliderounds(x, y, z, sector, move, xvel, yvel, &path, result))
        return result;
    gathereverything(sector, move, clipmask);
    sliderounds(x, y, z, sector, move, xvel, yvel, nullptr, result);
    return result;
}
