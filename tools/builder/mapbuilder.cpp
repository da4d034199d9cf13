// The map builder: loops checked, oriented, split at shared corners, linked into portals.
#include "tools/builder/mapbuilder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// Turns a map plan into linked sector, wall and sprite records, or stops at the first fault with a
// message and -1. buildmap drives fixed stages: checkloop validates and orients the loops,
// splitatsharedcorners cuts edges where corners of other sectors touch them, the walls are
// numbered sector by sector, and linkportals joins walls that run between the same two points in
// opposite directions. Splitting has to come before numbering and linking, because it adds walls
// and because only whole edges are matched. Sprites and the start point are checked last, against
// the finished walls.
struct Corner {
    int32_t x;
    int32_t y;
};

// One loop after checking: its corners and the surface of the edge leaving each.
struct CheckedLoop {
    // Both vectors have the same length: edge i runs from corner i to the next one, the last edge
    // back to corner 0. Whoever inserts a corner has to insert an edge too.
    std::vector<Corner> corners;
    std::vector<WallSurface> edges;
};

// The arguments go straight to snprintf, so they must be plain values matching the format, not
// std::string. Text beyond 255 characters is cut off.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Twice the signed area by the shoelace sum, left doubled to stay in integers. The corners (0,0),
// (4,0), (4,4), (0,4) give 32, the opposite order -32, so the sign tells the direction.
int64_t doubledarea(const std::vector<Corner>& corners) {
    int64_t sum = 0;
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % count];
        sum += static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(b.x) * a.y;
    }
    return sum;
}

// Reverses the loop's direction while keeping its first edge (now run the other way) first,
// so that a slope measured across the first wall keeps its wall.
void reverseloop(CheckedLoop& loop) {
    const size_t count = loop.corners.size();
    CheckedLoop reversed;
    for (size_t k = 0; k < count; ++k) {
        // Corners A B C D become B A D C, and the edges AB BC CD DA become AB DA CD BC, so each
        // surface stays on its own stretch of wall.
        reversed.corners.push_back(loop.corners[(1 + count - k) % count]);
        reversed.edges.push_back(loop.edges[(count - k) % count]);
    }
    loop = std::move(reversed);
}

// Appends the corners and edges of one closed loop to an empty CheckedLoop and turns it the right
// way. On -1 the loop may be partly filled and is of no use.
int checkloop(const PointLoop& points, int sector, int loopnumber, CheckedLoop& loop,
              std::string& error) {
    // The size test comes first because front and back need a point to look at. A single point is
    // refused here as well, although it equals itself.
    if (points.size() < 2 || points.front().x != points.back().x ||
        points.front().y != points.back().y) {
        const int32_t endx = points.empty() ? 0 : points.back().x;
        const int32_t endy = points.empty() ? 0 : points.back().y;
        error = formatted("sector %d: loop %d is open (it ends at %d, %d, not at its first point)",
                          sector, loopnumber, endx, endy);
        return -1;
    }
    // The last point repeats the first and is left out together with its surface: a square given
    // as five points becomes four corners.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        loop.corners.push_back({points[i].x, points[i].y});
        loop.edges.push_back(points[i].wall);
    }
    const size_t count = loop.corners.size();
    if (count < 3) {
        error = formatted("sector %d: loop %d has fewer than three corners", sector, loopnumber);
        return -1;
    }
    for (size_t i = 0; i < count; ++i) {
        const Corner& a = loop.corners[i];
        // The remainder includes the closing edge from the last corner to the first.
        const Corner& b = loop.corners[(i + 1) % count];
        if (a.x == b.x && a.y == b.y) {
            error = formatted("sector %d: loop %d has an edge of no length at %d, %d", sector,
                              loopnumber, a.x, a.y);
            return -1;
        }
    }
    const int64_t area = doubledarea(loop.corners);
    // This catches corners on one line, and also loops that cross themselves so that their parts
    // cancel out.
    if (area == 0) {
        error = formatted("sector %d: loop %d encloses no area", sector, loopnumber);
        return -1;
    }
    // The outline runs with the interior in front of its walls; holes run the other way.
    const bool outline = loopnumber == 0;
    // Loop 0 needs a positive area and later loops a negative one, so the same square is kept as
    // an outline but reversed as a hole.
    if ((area > 0) != outline) {
        reverseloop(loop);
    }
    return 0;
}

// Inserts, into every edge, the corners of other sectors that lie strictly inside it.
void splitatsharedcorners(std::vector<std::vector<CheckedLoop>>& sectorloops) {
    struct OwnedCorner {
        Corner corner;
        size_t sector;
    };
    // A copy taken before any edge is cut. The loops can be replaced below without disturbing it,
    // and inserted corners need not be added, since their positions are already in the list.
    std::vector<OwnedCorner> allcorners;
    for (size_t s = 0; s < sectorloops.size(); ++s) {
        for (const CheckedLoop& loop : sectorloops[s]) {
            for (const Corner& corner : loop.corners) {
                allcorners.push_back({corner, s});
            }
        }
    }
    // Sorted by x, so that each edge only looks at the corners within its own x range.
    std::sort(allcorners.begin(), allcorners.end(),
              [](const OwnedCorner& p, const OwnedCorner& q) { return p.corner.x < q.corner.x; });
    for (size_t s = 0; s < sectorloops.size(); ++s) {
        for (CheckedLoop& loop : sectorloops[s]) {
            CheckedLoop split;
            const size_t count = loop.corners.size();
            for (size_t i = 0; i < count; ++i) {
                const Corner a = loop.corners[i];
                const Corner b = loop.corners[(i + 1) % count];
                // Widened before subtracting, because the difference of two int32 coordinates may
                // not fit in 32 bits.
                const int64_t dx = static_cast<int64_t>(b.x) - a.x;
                const int64_t dy = static_cast<int64_t>(b.y) - a.y;
                const int64_t length2 = dx * dx + dy * dy;
                std::vector<std::pair<int64_t, Corner>> inside;
                // Skips to the first corner that is not left of the edge; the loop below stops at
                // the first one right of it.
                const auto first = std::lower_bound(
                    allcorners.begin(), allcorners.end(), std::min(a.x, b.x),
                    [](const OwnedCorner& p, int32_t x) { return p.corner.x < x; });
                for (auto other = first;
                     other != allcorners.end() && other->corner.x <= std::max(a.x, b.x); ++other) {
                    // Corners of the edge's own sector do not cut it, since walls are linked
                    // between different sectors only.
                    if (other->sector == s) {
                        continue;
                    }
                    const int64_t cx = static_cast<int64_t>(other->corner.x) - a.x;
                    const int64_t cy = static_cast<int64_t>(other->corner.y) - a.y;
                    // The dot product grows along the edge from 0 at a to length2 at b, so it
                    // serves both as a range test and as a sort key without a division.
                    const int64_t along = cx * dx + cy * dy;
                    // A cross product of 0 puts the corner on the edge's line, and the strict
                    // bounds leave out the two ends. For an edge from (0,0) to (8,0), a corner at
                    // (2,0) has cross product 0 and lies at 16 of 64, so it is inserted.
                    if (dx * cy - dy * cx == 0 && along > 0 && along < length2) {
                        inside.push_back({along, other->corner});
                    }
                }
                // The corners were found in order of x, which runs against the edge when it points
                // left and says nothing on a vertical one.
                std::sort(inside.begin(), inside.end(),
                          [](const auto& p, const auto& q) { return p.first < q.first; });
                split.corners.push_back(a);
                split.edges.push_back(loop.edges[i]);
                // The added pieces keep the look and link of the edge but not its tags, so a
                // tagged edge remains one tagged wall, the piece that starts at a.
                WallSurface untagged = loop.edges[i];
                untagged.primarytag = 0;
                untagged.secondarytag = 0;
                for (size_t k = 0; k < inside.size(); ++k) {
                    const Corner& c = inside[k].second;
                    const Corner& last = split.corners.back();
                    // A corner shared by several other sectors appears several times. Sorting made
                    // the copies neighbours, and dropping them avoids walls of no length.
                    if (c.x != last.x || c.y != last.y) {
                        split.corners.push_back(c);
                        split.edges.push_back(untagged);
                    }
                }
            }
            loop = std::move(split);
        }
    }
}

using EdgeKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// Files the walls under their directed end points, then looks up each wall's edge the other way
// round. A wall sets only its own otherwall and othersector; its partner does the same on its own
// turn. The links and wallsector vectors must run parallel to map.walls.
int linkportals(BuiltMap& map, const std::vector<WallLink>& links,
                const std::vector<int16_t>& wallsector, std::string& error) {
    std::map<EdgeKey, std::vector<int>> edges;
    for (size_t w = 0; w < map.walls.size(); ++w) {
        // Relies on nextpoint, which buildmap has to fill in before the call.
        const WallRec& a = map.walls[w];
        const WallRec& b = map.walls[a.nextpoint];
        edges[{a.x, a.y, b.x, b.y}].push_back(static_cast<int>(w));
    }
    for (size_t w = 0; w < map.walls.size(); ++w) {
        WallRec& wall = map.walls[w];
        const WallRec& next = map.walls[wall.nextpoint];
        std::vector<int> partners;
        const auto found = edges.find({next.x, next.y, wall.x, wall.y});
        if (found != edges.end()) {
            for (int candidate : found->second) {
                // Edges of one sector that run back to back are not joined to each other.
                if (wallsector[candidate] != wallsector[w]) {
                    partners.push_back(candidate);
                }
            }
        }
        const WallLink link = links[w];
        // Without a neighbour a wall keeps -1 as its other side; this is an error only where the
        // plan demands a portal.
        if (partners.empty()) {
            if (link == WallLink::portal) {
                error = formatted("sector %d: the portal from %d, %d to %d, %d has no neighbour "
                                  "with the same edge the other way round",
                                  wallsector[w], wall.x, wall.y, next.x, next.y);
                return -1;
            }
            continue;
        }
        // With several candidates there is no telling which to join, so the plan is refused,
        // unless this wall is solid and needs no partner.
        if (partners.size() > 1) {
            if (link == WallLink::solid) {
                continue;
            }
            error = formatted("sector %d: the edge from %d, %d to %d, %d is claimed by sectors %d "
                              "and %d",
                              wallsector[w], wall.x, wall.y, next.x, next.y,
                              wallsector[partners[0]], wallsector[partners[1]]);
            return -1;
        }
        const int partner = partners.front();
        const WallLink partnerlink = links[partner];
        // A solid mark on either side keeps both walls closed, but it contradicts an explicit
        // portal on the other side.
        if (link == WallLink::solid || partnerlink == WallLink::solid) {
            if (link == WallLink::portal || partnerlink == WallLink::portal) {
                error = formatted("sector %d: the portal from %d, %d to %d, %d meets a solid wall "
                                  "of sector %d",
                                  wallsector[w], wall.x, wall.y, next.x, next.y,
                                  wallsector[partner]);
                return -1;
            }
            continue;
        }
        wall.otherwall = static_cast<int16_t>(partner);
        wall.othersector = wallsector[partner];
    }
    return 0;
}

// Tests the sector number apart from the position, because pointinbuiltsector answers false to
// both and the message should name the actual fault. The text in what opens the message.
int checkplacement(const BuiltMap& map, int sector, int32_t x, int32_t y, const char* what,
                   std::string& error) {
    if (sector < 0 || sector >= static_cast<int>(map.sectors.size())) {
        error = formatted("%s at %d, %d names sector %d, which does not exist", what, x, y, sector);
        return -1;
    }
    if (!pointinbuiltsector(map, sector, x, y)) {
        error = formatted("%s at %d, %d is not inside its sector %d", what, x, y, sector);
        return -1;
    }
    return 0;
}

// Copies the plan's fields; firstwall and wallcount stay 0 until buildmap has numbered the walls.
SectorRec sectorrecord(const SectorPlan& plan) {
    SectorRec sector{};
    sector.ceilingheight = plan.ceiling.height;
    sector.floorheight = plan.floor.height;
    // A nonzero slope sets PLANE_SLOPED by itself, so the plan does not have to repeat it; flags
    // given in the plan are kept.
    sector.ceilingflags = static_cast<int16_t>(plan.ceiling.flags |
                                               (plan.ceiling.slope != 0 ? PLANE_SLOPED : 0));
    sector.floorflags = static_cast<int16_t>(plan.floor.flags |
                                             (plan.floor.slope != 0 ? PLANE_SLOPED : 0));
    sector.ceilingtile = plan.ceiling.tile;
    sector.ceilingslope = plan.ceiling.slope;
    sector.ceilingshade = plan.ceiling.shade;
    sector.ceilingpalette = plan.ceiling.palette;
    sector.ceilingpanx = plan.ceiling.panx;
    sector.ceilingpany = plan.ceiling.pany;
    sector.floortile = plan.floor.tile;
    sector.floorslope = plan.floor.slope;
    sector.floorshade = plan.floor.shade;
    sector.floorpalette = plan.floor.palette;
    sector.floorpanx = plan.floor.panx;
    sector.floorpany = plan.floor.pany;
    sector.visrange = plan.visrange;
    sector.primarytag = plan.primarytag;
    sector.secondarytag = plan.secondarytag;
    sector.gameword = plan.gameword;
    return sector;
}

// Square root for texture lengths only (not world arithmetic), by bisection.
int64_t lengthroot(int64_t value) {
    int64_t low = 0;
    int64_t high = int64_t{1} << 32;
    while (low < high) {
        // Rounded up so that the search ends: with low 4 and high 5, rounding down would give 4
        // again and leave low unchanged. The result is the root rounded down, so 10 gives 3.
        const int64_t middle = (low + high + 1) / 2;
        if (middle * middle <= value) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

WallRec wallrecord(const Corner& corner, const Corner& next, const WallSurface& surface) {
    WallRec wall{};
    wall.x = corner.x;
    wall.y = corner.y;
    // Marks the wall as having nothing behind it until linkportals finds a partner. nextpoint is
    // set by buildmap, which knows the wall numbers.
    wall.otherwall = -1;
    wall.othersector = -1;
    wall.flags = surface.flags;
    wall.tile = surface.tile;
    wall.maskedtile = surface.maskedtile;
    wall.shade = surface.shade;
    wall.palette = surface.palette;
    wall.repeatx = surface.repeatx;
    // A repeat of 0 asks for a width that follows the wall's length: 1024 units make 64 texels and
    // a repeat of 8. The clamp keeps short walls from ending at 0 again and long ones within a
    // byte. The pieces of a split edge are measured separately.
    if (wall.repeatx == 0) {
        const int64_t dx = static_cast<int64_t>(next.x) - corner.x;
        const int64_t dy = static_cast<int64_t>(next.y) - corner.y;
        const int64_t texels = lengthroot(dx * dx + dy * dy) / 16;
        wall.repeatx = static_cast<uint8_t>(std::clamp<int64_t>(texels / 8, 1, 255));
    }
    wall.repeaty = surface.repeaty;
    wall.panx = surface.panx;
    wall.pany = surface.pany;
    wall.primarytag = surface.primarytag;
    wall.secondarytag = surface.secondarytag;
    return wall;
}

}  // namespace

// The order of the plan is kept, so the sector numbers used by sprites, the start point and the
// messages are indices into plan.sectors.
int buildmap(const MapPlan& plan, BuiltMap& map, std::string& error) {
    if (plan.sectors.size() > static_cast<size_t>(SECTORLIMIT)) {
        error = formatted("%zu sectors, more than the limit of %d", plan.sectors.size(),
                          SECTORLIMIT);
        return -1;
    }
    if (plan.sprites.size() > static_cast<size_t>(SPRITELIMIT)) {
        error = formatted("%zu sprites, more than the limit of %d", plan.sprites.size(),
                          SPRITELIMIT);
        return -1;
    }
    std::vector<std::vector<CheckedLoop>> sectorloops(plan.sectors.size());
    for (size_t s = 0; s < plan.sectors.size(); ++s) {
        const SectorPlan& sector = plan.sectors[s];
        if (sector.loops.empty()) {
            error = formatted("sector %zu has no loops", s);
            return -1;
        }
        for (size_t l = 0; l < sector.loops.size(); ++l) {
            CheckedLoop loop;
            if (checkloop(sector.loops[l], static_cast<int>(s), static_cast<int>(l), loop,
                          error) < 0) {
                return -1;
            }
            sectorloops[s].push_back(std::move(loop));
        }
    }
    splitatsharedcorners(sectorloops);

    // Counted after the split, which may have added walls, and checked before wall numbers are
    // narrowed to int16_t below.
    size_t wallcount = 0;
    for (const auto& loops : sectorloops) {
        for (const CheckedLoop& loop : loops) {
            wallcount += loop.corners.size();
        }
    }
    if (wallcount > static_cast<size_t>(WALLLIMIT)) {
        error = formatted("%zu walls, more than the limit of %d", wallcount, WALLLIMIT);
        return -1;
    }

    BuiltMap built;
    built.start = plan.start;
    // These two run parallel to built.walls and serve linkportals only; the finished map does not
    // contain them.
    std::vector<WallLink> links;
    std::vector<int16_t> wallsector;
    for (size_t s = 0; s < plan.sectors.size(); ++s) {
        SectorRec sector = sectorrecord(plan.sectors[s]);
        // A sector's walls are contiguous, loop after loop, so the first number and the count
        // describe them completely.
        sector.firstwall = static_cast<int16_t>(built.walls.size());
        for (const CheckedLoop& loop : sectorloops[s]) {
            const int first = static_cast<int>(built.walls.size());
            const int count = static_cast<int>(loop.corners.size());
            for (int i = 0; i < count; ++i) {
                WallRec wall = wallrecord(loop.corners[i], loop.corners[(i + 1) % count],
                                          loop.edges[i]);
                // The last wall of a loop leads back to its first: four corners starting at wall
                // 10 get 11, 12, 13 and 10. This is also what separates the loops within a sector.
                wall.nextpoint = static_cast<int16_t>(i + 1 < count ? first + i + 1 : first);
                built.walls.push_back(wall);
                links.push_back(loop.edges[i].link);
                wallsector.push_back(static_cast<int16_t>(s));
            }
        }
        sector.wallcount = static_cast<int16_t>(built.walls.size() - sector.firstwall);
        built.sectors.push_back(sector);
    }
    // Runs after the loop over the sectors because a partner may belong to a later one.
    if (linkportals(built, links, wallsector, error) < 0) {
        return -1;
    }
    for (size_t i = 0; i < plan.sprites.size(); ++i) {
        const SpriteRec& sprite = plan.sprites[i];
        const std::string what = formatted("sprite %zu (tile %d)", i, sprite.tile);
        if (checkplacement(built, sprite.sector, sprite.x, sprite.y, what.c_str(), error) < 0) {
            return -1;
        }
        if (sprite.status < 0 || sprite.status >= STATUSLIMIT) {
            error = formatted("%s has status %d, outside the status lists", what.c_str(),
                              sprite.status);
            return -1;
        }
        built.sprites.push_back(sprite);
    }
    if (checkplacement(built, plan.start.sector, plan.start.x, plan.start.y, "the start point",
                       error) < 0) {
        return -1;
    }
    // The caller's map is replaced only here, so a failure above leaves it as it was.
    map = std::move(built);
    return 0;
}

// Follows a ray from the point towards negative x and keeps the parity of the walls it crosses in
// the top bit of crossings; an odd number means inside. Outline and holes need no separate
// treatment, since a point in a hole crosses an even number. The lower bits of crossings carry no
// meaning.
bool pointinbuiltsector(const BuiltMap& map, int sector, int32_t x, int32_t y) {
    if (sector < 0 || sector >= static_cast<int>(map.sectors.size())) {
        return false;
    }
    const SectorRec& rec = map.sectors[sector];
    uint32_t crossings = 0;
    for (int w = rec.firstwall; w < rec.firstwall + rec.wallcount; ++w) {
        const WallRec& a = map.walls[w];
        const WallRec& b = map.walls[a.nextpoint];
        // Coordinates relative to the point, in unsigned arithmetic because its wrapping is
        // defined; the sign is read from the top bit.
        const uint32_t y1 = static_cast<uint32_t>(a.y) - static_cast<uint32_t>(y);
        const uint32_t y2 = static_cast<uint32_t>(b.y) - static_cast<uint32_t>(y);
        // Equal signs mean that the wall does not cross the point's row. An end exactly on the row
        // counts as non-negative, so horizontal walls are skipped and a boundary passing through a
        // corner there is counted once.
        if (static_cast<int32_t>(y1 ^ y2) >= 0) {
            continue;
        }
        const uint32_t x1 = static_cast<uint32_t>(a.x) - static_cast<uint32_t>(x);
        const uint32_t x2 = static_cast<uint32_t>(b.x) - static_cast<uint32_t>(x);
        if (static_cast<int32_t>(x1 ^ x2) >= 0) {
            // With both ends on one side, the top bit of x1 is enough: it is set, and flips the
            // parity, when the wall lies on the negative side.
            crossings ^= x1;
        } else {
            // The crossing lies at (x1 * y2 - x2 * y1) / (y2 - y1), and the divisor has the sign
            // of y2, so comparing signs replaces the division. Ends at (-4,-2) and (2,2) give -4
            // against a positive y2: the signs differ, the crossing is at -1, and the parity
            // flips.
            crossings ^= (x1 * y2 - x2 * y1) ^ y2;
        }
    }
    return static_cast<int32_t>(crossings) < 0;
}

std::vector<uint8_t> encodebuiltmap(const BuiltMap& map) {
    return encodemapfile(map.start, map.sectors, map.walls, map.sprites);
}

// With x1 < x2 and y1 < y2 the corners have a positive area, so an outline keeps this order and
// its first wall is the side at y1.
PointLoop rectangleloop(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const WallSurface& wall) {
    return polygonloop({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, wall);
}

// Closes the loop by repeating the first corner, as checkloop demands; the blank surface there is
// dropped with the point. Without corners the loop stays empty and is reported as open.
PointLoop polygonloop(const std::vector<std::pair<int32_t, int32_t>>& corners,
                      const WallSurface& wall) {
    PointLoop loop;
    for (const auto& [x, y] : corners) {
        loop.push_back({x, y, wall});
    }
    if (!corners.empty()) {
        loop.push_back({corners.front().first, corners.front().second, {}});
    }
    return loop;
}
