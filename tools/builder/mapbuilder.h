// The map builder: sectors declared as closed loops of points become checked world records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/mapfile.h"
#include "world/records.h"

// How the edge from a point to the next one meets a neighbouring sector.
enum class WallLink : uint8_t {
    automatic,  // a portal when another sector has the same edge the other way round
    portal,     // must become a portal: refused when no other sector has the reversed edge
    solid,      // never a portal, even where a neighbour shares the edge
};

// The surface of one edge: everything a wall record holds except its links.
struct WallSurface {
    int16_t tile = 0;
    int16_t maskedtile = 0;
    int16_t flags = 0;
    int8_t shade = 0;
    uint8_t palette = 0;
    uint8_t repeatx = 0;  // 0: from the edge's length, one texel per 16 units as on floors
    uint8_t repeaty = 8;
    uint8_t panx = 0;
    uint8_t pany = 0;
    int16_t primarytag = 0;
    int16_t secondarytag = 0;
    WallLink link = WallLink::automatic;
};

// One corner of a loop; `wall` describes the edge from this point to the next.
struct LoopPoint {
    int32_t x;
    int32_t y;
    WallSurface wall;
};

// A loop is closed by repeating its first point at the end; the repeat carries no wall.
using PointLoop = std::vector<LoopPoint>;

struct PlaneSurface {
    int32_t height = 0;  // z; for a sloped plane, the height along the sector's first wall
    int16_t tile = 0;
    int16_t flags = 0;
    int16_t slope = 0;   // z change per unit of distance in front of the first wall, in 1/4096
    int8_t shade = 0;
    uint8_t palette = 0;
    uint8_t panx = 0;
    uint8_t pany = 0;
};

// One sector: loop 0 is its outline, starting at the first wall; further loops are holes
// (pillars or inner sectors). The builder orients the outline so that the interior lies in
// front of its walls and the holes the other way round, keeping each loop's first edge first.
struct SectorPlan {
    std::vector<PointLoop> loops;
    PlaneSurface ceiling;
    PlaneSurface floor;
    uint8_t visrange = 0;
    int16_t primarytag = 0;
    int16_t secondarytag = 0;
    int16_t gameword = 0;
};

struct MapPlan {
    MapStart start{};
    std::vector<SectorPlan> sectors;
    std::vector<SpriteRec> sprites;  // `sector` and `status` as they go into the file
};

struct BuiltMap {
    MapStart start{};
    std::vector<SectorRec> sectors;
    std::vector<WallRec> walls;
    std::vector<SpriteRec> sprites;
};

// Builds the records of `plan`. Every edge is split where a corner of another sector lies
// on it, so that shared edges meet point for point; the pieces share the edge's surface and
// the first piece keeps its tags (a tag names one wall and its point). Reversed edges of two
// sectors become a portal pair (`otherwall`, `othersector`) unless either side is solid.
// A nonzero plane slope sets the plane's sloped flag.
// Refused (-1, with the reason in `error`, `map` untouched) for: a loop that does not return
// to its first point, has fewer than three corners, an edge of no length or no area; an
// edge marked as a portal without a reversed partner, or with a solid partner, or one that
// two other sectors both claim; a sprite or the start point outside its sector (or naming
// no sector); more sectors, walls or sprites than the limits.
int buildmap(const MapPlan& plan, BuiltMap& map, std::string& error);

// Crossing parity of (x, y) against the loops of `sector` in built records: the engine's
// rule for which sector holds a point, for checks before the map is loaded.
bool pointinbuiltsector(const BuiltMap& map, int sector, int32_t x, int32_t y);

// The byte image of the built map in the map file layout.
std::vector<uint8_t> encodebuiltmap(const BuiltMap& map);

// A closed loop around the rectangle (x1, y1) .. (x2, y2) with one surface on every edge,
// starting at (x1, y1) and running toward (x2, y1).
PointLoop rectangleloop(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const WallSurface& wall);

// A closed loop through the given corners with one surface on every edge.
PointLoop polygonloop(const std::vector<std::pair<int32_t, int32_t>>& corners,
                      const WallSurface& wall);
