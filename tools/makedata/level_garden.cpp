// The breeding garden: a wide raised field of pods east of the courtyard, seen from a gallery
// that only the warp ring leads to. Pods are hatched with shots through a barred window; behind
// the glass beside it the creatures can see a visitor but cannot shoot him, so they breed until
// the sprite lists are full.
#include "tools/makedata/level_parts.h"

#include <iterator>
#include <vector>

namespace {

constexpr RoomStyle GARDEN = {leveltile::MOSSYSTONE, leveltile::GRASS, leveltile::SKYTWO, 0};
constexpr RoomStyle GALLERY = {leveltile::SANDSTONE, leveltile::SLABS, leveltile::PLASTER, 2};
constexpr RoomStyle PAD = {leveltile::SANDSTONE, leveltile::CONSOLE, leveltile::PLASTER, -4};

constexpr int32_t WEST = 20480;    // the garden's west wall, the gallery's east wall
constexpr int32_t EAST = WEST + 12 * 4096;
constexpr int32_t NORTH = -16384;
constexpr int32_t SOUTH = 36864;
constexpr int32_t GALLERYWEST = 19456;
constexpr int32_t GALLERYNORTH = 8192;
constexpr int32_t GALLERYSOUTH = 12288;
constexpr int32_t BARSSOUTH = 8704;  // bars from the gallery's north end, glass from here on
constexpr int32_t PARTITION = 9216;  // across the gallery from the east wall to the passage
constexpr int32_t PASSAGE = 19968;
// The field is raised so that pods lying on it are at a visitor's eye height: level shots hit them.
constexpr int32_t FIELDFLOOR = GROUND - 4096;
constexpr int32_t SKYHEIGHT = -65536;
constexpr int32_t CEILING = -20480;
// The field is wide enough for thousands of creatures to seldom bump into each other (and blow
// up), and a grid of open cells: a creature's move is tested against the creatures of the cells
// around it rather than against every creature of the field.
constexpr int32_t CELLWIDTH = 4096;
constexpr int32_t CELLROWS[] = {NORTH, -12288, -8192, -4096, 0, 4096, GALLERYNORTH, BARSSOUTH, GALLERYSOUTH,
                                 16384, 20480, 24576, 28672, 32768, SOUTH};
constexpr uint8_t PODSCALE = 36;  // one hit hatches it
constexpr int PODCOUNT = 8;
constexpr int32_t PODROW = WEST + 1536;  // the pods lie in a row across the bars' line of sight
constexpr int32_t PODSPACING = 256;      // far enough apart for a shot to pass a hatched one

WallSurface glasswindow() {
    WallSurface glass = solidwall(leveltile::TRIMPANEL);
    glass.maskedtile = leveltile::GLASSPANE;
    glass.flags = WALL_BLOCKING | WALL_MASKED | WALL_TRANSLUCENT | WALL_BLOCKSHOTS;
    glass.link = WallLink::portal;
    return glass;
}

}  // namespace

void buildgarden(MapPlan& plan) {
    using namespace leveltile;
    struct Cell {
        int sector;
        int32_t x, north, south;
    };
    std::vector<Cell> cells;
    for (size_t row = 0; row + 1 < std::size(CELLROWS); ++row) {
        const int32_t north = CELLROWS[row], south = CELLROWS[row + 1];
        for (int32_t x = WEST; x < EAST; x += CELLWIDTH) {
            // Both sides of each window carry its surface, since bodies and shots are stopped by
            // the side they come from.
            PointLoop outline = rectangleloop(x, north, x + CELLWIDTH, south, solidwall(MOSSYSTONE));
            if (x == WEST && north >= BARSSOUTH && south <= GALLERYSOUTH) setedge(outline, 3, glasswindow());
            if (x == WEST && north == GALLERYNORTH) setedge(outline, 3, barredwindow());
            const int cell = addroom(plan, outline, FIELDFLOOR, SKYHEIGHT, GARDEN);
            plan.sectors[cell].ceiling.flags |= PLANE_SKY;
            keepoutrespawns(plan, cell, triggerlink::GARDEN);
            cells.push_back({cell, x, north, south});
        }
    }

    // A partition keeps the shots that come in through the bars from the glass end, open only
    // along the gallery's west wall.
    const WallSurface wall = solidwall(SANDSTONE, GALLERY.shade);
    WallSurface partition = wall;
    partition.link = WallLink::solid;
    PointLoop barsend = loopthrough({{GALLERYWEST, GALLERYNORTH}, {WEST, GALLERYNORTH}, {WEST, BARSSOUTH},
                                     {WEST, PARTITION}, {PASSAGE, PARTITION}, {GALLERYWEST, PARTITION}},
                                    wall);
    setedge(barsend, 1, barredwindow());
    setedge(barsend, 2, glasswindow());
    setedge(barsend, 3, partition);
    keepoutrespawns(plan, addroom(plan, barsend, GROUND, CEILING, GALLERY), triggerlink::GARDEN);
    PointLoop glassend = loopthrough({{GALLERYWEST, PARTITION}, {PASSAGE, PARTITION}, {WEST, PARTITION},
                                      {WEST, GALLERYSOUTH}, {GALLERYWEST, GALLERYSOUTH}},
                                     wall);
    setedge(glassend, 1, partition);
    setedge(glassend, 2, glasswindow());
    const int gallery = addroom(plan, glassend, GROUND, CEILING, GALLERY);
    keepoutrespawns(plan, gallery, triggerlink::GARDEN);
    const int pad = addinnerbox(plan, gallery, 19712, 11520, 20224, 12032, GROUND - 256, CEILING, PAD);
    plan.sectors[pad].primarytag = sectortag::WARP;
    plan.sectors[pad].secondarytag = triggerlink::WARPRING;

    // Each pod on its own line of fire from the bars, so that a shot at one passes the others.
    const int32_t windowy = (GALLERYNORTH + BARSSOUTH) / 2;
    for (int k = 0; k < PODCOUNT; ++k) {
        const int32_t y = windowy + (2 * k - (PODCOUNT - 1)) * PODSPACING / 2;
        int sector = -1;
        for (const Cell& c : cells)
            if (PODROW >= c.x && PODROW < c.x + CELLWIDTH && y >= c.north && y < c.south) sector = c.sector;
        SpriteRec pod = facesprite(sector, PODROW, y, FIELDFLOOR, POD, PODSCALE);
        pod.primarytag = spritetag::POD;
        plan.sprites.push_back(pod);
    }
    plan.sprites.push_back(facesprite(gallery, 19712, 9728, GROUND, LAMP));
}
