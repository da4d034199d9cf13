// The demo level's plan picture: the map from above with sector numbers and tags.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/builder/pngwriter.h"
#include "tools/makedata/fonts.h"
#include "tools/makedata/level_review.h"

namespace {

// Map units covered by one pixel; View divides by it, so the 4096-unit start hall comes out 341
// pixels wide.
constexpr int UNITSPERPIXEL = 12;
constexpr int MARGIN = 24;
constexpr int LEGENDWIDTH = 600;
// Rows and columns of a glyph, one byte per row. Text advances only 6 pixels per character, so
// neighbouring cells overlap by 2.
constexpr int GLYPH = 8;

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour BACKGROUND = {16, 16, 20};
constexpr Colour SOLIDWALL = {235, 235, 235};
constexpr Colour PORTAL = {80, 80, 88};
constexpr Colour MASKEDWALL = {255, 150, 40};
constexpr Colour BLOCKINGWALL = {230, 40, 40};
constexpr Colour TRANSLUCENTWALL = {60, 220, 255};
constexpr Colour MIRRORWALL = {255, 255, 255};
constexpr Colour SECTORTEXT = {255, 255, 255};
constexpr Colour TAGTEXT = {255, 230, 60};
constexpr Colour WALLTAGTEXT = {90, 255, 255};
constexpr Colour SPRITETAGTEXT = {255, 140, 255};
constexpr Colour LEGENDTEXT = {220, 220, 220};

struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> rgb;

    // Drops pixels outside the picture, so callers may draw labels and halos across the border
    // without checking. Pixels are stored row by row, three bytes each.
    void put(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
};

// Maps world coordinates to pixels. minx and miny must hold the smallest wall coordinates before
// px or py is used: then the division rounds down and the plan begins right after the margin.
struct View {
    int32_t minx;
    int32_t miny;
    int px(int32_t x) const { return MARGIN + (x - minx) / UNITSPERPIXEL; }
    int py(int32_t y) const { return MARGIN + (y - miny) / UNITSPERPIXEL; }
};

// The first match decides: the tag's kind, then the floor tile, then the sky, and last the height.
// A warp pad under the open sky is therefore purple, not blue.
Colour sectorcolour(const SectorRec& sector) {
    switch (sector.primarytag) {
        case 1: case 2: return {150, 130, 30};
        case 4: return {30, 120, 160};
        case 6: case 7: case 8: case 9: case 13: case 16: return {120, 80, 40};
        case 10: return {150, 40, 150};
        case 11: case 12: case 14: case 15: return {40, 120, 60};
        default: break;
    }
    if (sector.floortile == 166) return {150, 150, 170};
    if (sector.floortile >= 16 && sector.floortile < 20) return {170, 60, 20};
    // Higher floors are lighter.
    const int lift = std::clamp(-sector.floorheight / 512, -20, 60);
    // lift counts steps of 512 z above ground, positive upward because z grows downward. The
    // terrace floor at -14336 gives 28, so under sky tile 93 its colour is 78, 68, 128. The clamp
    // to -20..60 keeps these sums inside a byte.
    if (sector.ceilingflags & PLANE_SKY) {
        const int blue = sector.ceilingtile == 93 ? 100 : 120;
        return {static_cast<uint8_t>(50 + lift), static_cast<uint8_t>((blue == 100 ? 40 : 80) + lift),
                static_cast<uint8_t>(blue + lift)};
    }
    const int level = std::clamp(70 + lift, 30, 130);
    return {static_cast<uint8_t>(level), static_cast<uint8_t>(level),
            static_cast<uint8_t>(level + 8)};
}

// Even-odd fill of the sector's loops, one pixel row at a time through its centre line.
void fillsector(Canvas& canvas, const View& view, const BuiltMap& map, int s) {
    const SectorRec& sector = map.sectors[s];
    const Colour colour = sectorcolour(sector);
    // Starts as an empty range; the loop below narrows it to the rows that the sector's corners
    // span.
    int top = canvas.height;
    int bottom = 0;
    for (int w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w) {
        top = std::min(top, view.py(map.walls[w].y));
        bottom = std::max(bottom, view.py(map.walls[w].y));
    }
    std::vector<int64_t> crossings;
    for (int row = top; row <= bottom; ++row) {
        // The world y of this row's centre, doubled to stay off the corners.
        const int64_t y2 = 2 * (static_cast<int64_t>(row - MARGIN) * UNITSPERPIXEL + view.miny) +
                           UNITSPERPIXEL;
        // Collects where this row's line crosses the edges of the outer loop and the holes alike;
        // nextpoint closes each loop.
        crossings.clear();
        for (int w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w) {
            const WallRec& a = map.walls[w];
            const WallRec& b = map.walls[a.nextpoint];
            const int64_t ay = 2 * static_cast<int64_t>(a.y);
            const int64_t by = 2 * static_cast<int64_t>(b.y);
            // An edge counts only when its ends lie on different sides, with "on the line" taken
            // as above it. A corner on the row is thus not counted twice for an edge passing
            // through it, and level edges drop out, so by - ay is never zero below.
            if ((ay <= y2) == (by <= y2)) continue;
            // Interpolates in doubled coordinates, with 64 bits for the product. An edge from (0,
            // 0) to (100, 200) met at y 50 has y2 = 100 and gives 2 * 100 * 100 / 400 = 50, which
            // is x 25.
            const int64_t x2 = 2 * a.x + (2 * static_cast<int64_t>(b.x - a.x) * (y2 - ay)) / (by - ay);
            crossings.push_back(x2);
        }
        // Walls come in loop order, not from left to right. Once sorted, each pair bounds a
        // stretch inside the sector: a hall from 0 to 4096 with a hole from 512 to 1024 is filled
        // from 0 to 512 and from 1024 to 4096.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = view.px(static_cast<int32_t>(crossings[i] / 2));
            const int to = view.px(static_cast<int32_t>(crossings[i + 1] / 2));
            for (int x = from; x <= to; ++x) canvas.put(x, row, colour);
        }
    }
}

// Takes one step per pixel along the longer axis, both ends included, so the line has no gaps.
// From (0, 0) to (4, 2) the rows are 0, 0, 1, 1, 2. With equal ends steps is 0, and the check
// avoids dividing by it.
void drawline(Canvas& canvas, int x1, int y1, int x2, int y2, Colour colour) {
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i) {
        const int x = steps == 0 ? x1 : x1 + (x2 - x1) * i / steps;
        const int y = steps == 0 ? y1 : y1 + (y2 - y1) * i / steps;
        canvas.put(x, y, colour);
    }
}

// The order of the tests matters because flags can be combined: a mirror is also a blocking
// portal, so it has to be recognised before the general blocking case.
Colour wallcolour(const WallRec& wall) {
    if (wall.othersector < 0) return SOLIDWALL;
    if (wall.maskedtile == 165 && (wall.flags & WALL_BLOCKINGPORTAL)) return MIRRORWALL;
    if (wall.flags & WALL_BLOCKINGPORTAL) return BLOCKINGWALL;
    if (wall.flags & WALL_TRANSLUCENT) return TRANSLUCENTWALL;
    if (wall.flags & WALL_MASKED) return MASKEDWALL;
    return PORTAL;
}

// x and y are the top left of the first glyph. The black outline of the whole text is drawn before
// any glyph: with a 6-pixel advance, the outline of one character would otherwise cut into the one
// before it.
void drawtext(Canvas& canvas, const uint8_t* font, int x, int y, const std::string& text,
              Colour colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Masks the byte to 0..127 so that a character with its high bit set cannot index beyond
        // the first 128 glyphs.
        const auto character = static_cast<uint8_t>(text[i]) & 127;
        for (int row = 0; row < GLYPH; ++row) {
            const uint8_t bits = font[character * GLYPH + row];
            for (int column = 0; column < GLYPH; ++column) {
                // The highest bit of a row is its leftmost pixel.
                if (!(bits & (0x80 >> column))) continue;
                const int cx = x + static_cast<int>(i) * 6 + column;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0) canvas.put(cx + dx, y + row + dy, {0, 0, 0});
            }
        }
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const auto character = static_cast<uint8_t>(text[i]) & 127;
        for (int row = 0; row < GLYPH; ++row) {
            const uint8_t bits = font[character * GLYPH + row];
            for (int column = 0; column < GLYPH; ++column)
                if (bits & (0x80 >> column))
                    canvas.put(x + static_cast<int>(i) * 6 + column, y + row, colour);
        }
    }
}

int textwidth(const std::string& text) { return static_cast<int>(text.size()) * 6; }

// A point of the sector for its label: the centre of its box when inside, else a corner's
// neighbourhood that is.
std::pair<int32_t, int32_t> labelpoint(const BuiltMap& map, int s) {
    const SectorRec& sector = map.sectors[s];
    int32_t minx = INT32_MAX, miny = INT32_MAX, maxx = INT32_MIN, maxy = INT32_MIN;
    for (int w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w) {
        minx = std::min(minx, map.walls[w].x);
        maxx = std::max(maxx, map.walls[w].x);
        miny = std::min(miny, map.walls[w].y);
        maxy = std::max(maxy, map.walls[w].y);
    }
    // Halves before adding, so that the sum of two large coordinates cannot overflow; this costs
    // at most a unit of precision.
    const int32_t cx = minx / 2 + maxx / 2;
    const int32_t cy = miny / 2 + maxy / 2;
    // The centre of the box can lie in a hole or outside a bent outline, hence the test.
    if (pointinbuiltsector(map, s, cx, cy)) return {cx, cy};
    // Tries the eight neighbours of the centre at distances 16, 32 and so on up to 2048. With a
    // centred square hole 600 wide, the steps up to 256 stay in the hole and 512 gets past it.
    for (int32_t step = 16; step < 4096; step *= 2)
        for (int32_t dy = -step; dy <= step; dy += step)
            for (int32_t dx = -step; dx <= step; dx += step)
                if (pointinbuiltsector(map, s, cx + dx, cy + dy)) return {cx + dx, cy + dy};
    // Nothing suitable was found, so the label goes to the centre even though that lies outside
    // the sector.
    return {cx, cy};
}

// The tile decides before the tag, so a tagged pod stays pink. Status 1 marks an awake monster.
Colour spritecolour(const SpriteRec& sprite) {
    switch (sprite.tile) {
        case 110: return sprite.status == 1 ? Colour{255, 255, 255} : Colour{255, 40, 40};
        case 114: case 115: return {255, 60, 255};
        case 162: return {255, 150, 40};
        case 76: case 77: case 78: case 79: case 101: case 148: case 168: case 171:
            return {60, 255, 60};
        default: break;
    }
    if (sprite.primarytag == 5) return {255, 255, 60};
    if (sprite.primarytag == 2 || sprite.primarytag == 4) return {255, 120, 0};
    return {120, 170, 255};
}

}  // namespace

// Measures the walls first, since both the view and the canvas size depend on them, then paints
// from back to front: sectors, walls, sprites, tags, sector numbers, start and legend. Later
// layers cover earlier ones, which keeps the text readable.
bool writelevelplan(const std::string& path, const BuiltMap& map,
                    const std::vector<std::string>& notes) {
    uint8_t largefont[FONTGLYPHS * GLYPH];
    uint8_t smallfont[FONTGLYPHS * GLYPH];
    // Without walls the limits below would keep their extreme starting values and the size
    // computed from them would be meaningless.
    if (!buildfonts(largefont, smallfont) || map.walls.empty()) {
        std::fprintf(stderr, "level plan: nothing to draw\n");
        return false;
    }
    View view{INT32_MAX, INT32_MAX};
    int32_t maxx = INT32_MIN, maxy = INT32_MIN;
    for (const WallRec& wall : map.walls) {
        view.minx = std::min(view.minx, wall.x);
        view.miny = std::min(view.miny, wall.y);
        maxx = std::max(maxx, wall.x);
        maxy = std::max(maxy, wall.y);
    }
    const int planwidth = (maxx - view.minx) / UNITSPERPIXEL + 1;
    const int planheight = (maxy - view.miny) / UNITSPERPIXEL + 1;
    Canvas canvas;
    // Three margins: left of the plan, between plan and legend, and right of the legend.
    canvas.width = planwidth + 3 * MARGIN + LEGENDWIDTH;
    // Ten lines of key and a blank one use 11 of the 16 extra rows; the other five leave room for
    // notes that wrap.
    canvas.height = std::max(planheight, static_cast<int>(notes.size() + 16) * 12) + 2 * MARGIN;
    canvas.rgb.resize(static_cast<size_t>(canvas.width) * canvas.height * 3);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) canvas.put(x, y, BACKGROUND);

    for (int s = 0; s < static_cast<int>(map.sectors.size()); ++s) fillsector(canvas, view, map, s);
    // Walls follow the fills because neighbouring sectors both paint the pixels of their shared
    // edge. Where each side has its own wall record, the later one shows.
    for (const WallRec& wall : map.walls) {
        const WallRec& next = map.walls[wall.nextpoint];
        drawline(canvas, view.px(wall.x), view.py(wall.y), view.px(next.x), view.py(next.y),
                 wallcolour(wall));
    }
    for (const SpriteRec& sprite : map.sprites) {
        const int x = view.px(sprite.x);
        const int y = view.py(sprite.y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) canvas.put(x + dx, y + dy, spritecolour(sprite));
        if (sprite.primarytag != 0 && sprite.tile != 110 && sprite.tile != 115)
            drawtext(canvas, largefont, x + 4, y - 4, "s" + std::to_string(sprite.primarytag),
                     SPRITETAGTEXT);
    }
    for (size_t w = 0; w < map.walls.size(); ++w) {
        const WallRec& wall = map.walls[w];
        if (wall.primarytag == 0) continue;
        // Loops keep their sector on the right-hand side as seen on the plan, so the wall's
        // direction tells which way to shift the label. A wall running down the plan has its
        // sector to the left: -14 clears the 12 pixels of a two-character label plus a gap of 2.
        const WallRec& next = map.walls[wall.nextpoint];
        // Just in front of the wall, inside its own sector.
        const int x = (view.px(wall.x) + view.px(next.x)) / 2 + (wall.y > next.y ? 3 : (wall.y < next.y ? -14 : -5));
        const int y = (view.py(wall.y) + view.py(next.y)) / 2 + (next.x > wall.x ? 3 : (next.x < wall.x ? -11 : -4));
        drawtext(canvas, largefont, x, y, "w" + std::to_string(wall.primarytag), WALLTAGTEXT);
    }
    for (int s = 0; s < static_cast<int>(map.sectors.size()); ++s) {
        const SectorRec& sector = map.sectors[s];
        const auto [lx, ly] = labelpoint(map, s);
        const std::string number = std::to_string(s);
        // Centres the 8-row number on the point, or moves it higher when a tag line follows 9
        // pixels below.
        int y = view.py(ly) - (sector.primarytag != 0 ? 8 : 4);
        drawtext(canvas, largefont, view.px(lx) - textwidth(number) / 2, y, number, SECTORTEXT);
        if (sector.primarytag != 0) {
            std::string tag = "t" + std::to_string(sector.primarytag);
            // The link appears only when set: a warp pad with tag 10 and link 1 reads "t10:1".
            if (sector.secondarytag != 0) tag += ":" + std::to_string(sector.secondarytag);
            drawtext(canvas, largefont, view.px(lx) - textwidth(tag) / 2, y + 9, tag, TAGTEXT);
        }
    }
    const int sx = view.px(map.start.x);
    const int sy = view.py(map.start.y);
    for (int d = -6; d <= 6; ++d) {
        canvas.put(sx + d, sy, {255, 255, 0});
        canvas.put(sx, sy + d, {255, 255, 0});
    }
    drawtext(canvas, largefont, sx + 6, sy + 4, "START", {255, 255, 0});

    const int legendx = planwidth + 2 * MARGIN;
    int y = MARGIN;
    // Captures y by reference, so each call moves the legend down by one 12-pixel row.
    const auto line = [&](const std::string& text, Colour colour) {
        drawtext(canvas, largefont, legendx, y, text, colour);
        y += 12;
    };
    line("vozuzaro.map - 1 pixel = " + std::to_string(UNITSPERPIXEL) + " units, north up", LEGENDTEXT);
    line("white numbers: sectors; tN:M sector tag N linking to M", TAGTEXT);
    line("wN: wall tag N   sN: sprite tag N", WALLTAGTEXT);
    line("walls: white solid, grey portal, orange masked,", LEGENDTEXT);
    line("  cyan translucent, red blocking portal", LEGENDTEXT);
    line("sprites: red sleeping monster, white awake monster,", LEGENDTEXT);
    line("  pink pod/creature, green pickup,", LEGENDTEXT);
    line("  orange bumper/switch/turret, yellow target, blue decoration", LEGENDTEXT);
    line("sectors: brown doors, purple warps, teal pool, green machines,", LEGENDTEXT);
    line("  blue sky (dark: eight panels), orange lava; lighter = higher", LEGENDTEXT);
    y += 12;
    // 576 pixels at 6 per character give 96 characters to a line.
    constexpr size_t LEGENDCHARACTERS = (LEGENDWIDTH - MARGIN) / 6;
    for (const std::string& note : notes) {
        std::string rest = note;
        while (rest.size() > LEGENDCHARACTERS) {
            size_t cut = rest.rfind(' ', LEGENDCHARACTERS);
            if (cut == std::string::npos || cut == 0) cut = LEGENDCHARACTERS;
            line(rest.substr(0, cut), LEGENDTEXT);
            rest = "    " + rest.substr(cut + 1);
        }
        line(rest, LEGENDTEXT);
    }
    return writepngrgb(path, canvas.width, canvas.height, canvas.rgb.data());
}
