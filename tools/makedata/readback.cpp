// Read-back through the engine: tables, palette, art (loose and grouped), voxels, configuration.
#include "tools/makedata/readback.h"

#include <cstdio>
#include <cstring>

#include "resources/groupfiles.h"
#include "sound/config.h"
#include "tools/builder/bytewriter.h"
#include "system/video.h"
#include "tools/makedata/colourtables.h"
#include "tools/makedata/gameconfig.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"
#include "world/voxels.h"

namespace {

constexpr int32_t ARTCACHEREQUEST = 1048576;  // what the game asks of loadpics

// Both buffers must hold at least the given number of bytes. Callers join these calls with &&, so
// only the first difference is reported.
bool same(const void* a, const void* b, size_t bytes, const char* what) {
    if (std::memcmp(a, b, bytes) == 0) return true;
    std::fprintf(stderr, "makedata: %s reads back differently\n", what);
    return false;
}

}  // namespace

bool checktablesfile(const int16_t* sine, const int16_t* arctanhalf, const uint8_t* largefont,
                     const uint8_t* smallfont) {
    readtablesfile();
    // The sizes come from the engine's arrays, so the caller's tables have to be as large. Only
    // the first ARCTANFILEENTRIES arctangents are compared, because the file holds no more and the
    // engine derives the rest.
    bool good = same(sinetable, sine, sizeof sinetable, "the sine table") &&
                same(arctantable, arctanhalf, ARCTANFILEENTRIES * sizeof(int16_t), "the arctangent table") &&
                same(largefontbits, largefont, FONTBYTES, "the 8 x 8 font") &&
                same(smallfontbits, smallfont, FONTBYTES, "the small font");
    // The mirrored half must make the axis directions exact.
    if (good && (arctantable[640] != 0 || arctantable[800] != 16384)) {
        // Entry 640 + k is the angle of (160, k). For k = 0 that is 0, and for k = 160 it is an
        // eighth of a turn: 256 of 2048 units, times 64, gives 16384.
        std::fprintf(stderr, "makedata: the arctangent table misses the axis or the diagonal\n");
        good = false;
    }
    return good;
}

bool checkpalettefile(const uint8_t* palette, const uint8_t* lookup, const uint8_t* blend) {
    readpalettefile();
    // These tests come before the comparisons because those read through the table pointers, and
    // because the shade table is compared over SHADELEVELS rows.
    if (!paletteloaded || shadecount != SHADELEVELS || !lookuptables[0] || !blendtable) {
        std::fprintf(stderr, "makedata: palette.dat was not loaded\n");
        return false;
    }
    return same(basepalette, palette, PALETTEBYTES, "the base palette") &&
           same(lookuptables[0], lookup, SHADELEVELS * 256, "the shade table") &&
           same(blendtable, blend, BLENDTABLEBYTES, "the blend table");
}

// Needs the palette already loaded by checkpalettefile: with a shadecount of 0 the loop would test
// nothing and still report success.
bool checktintedlookups() {
    struct Tint {
        int palnum, red, green, blue;
    };
    constexpr Tint GAMETINTS[] = {{17, 24, 24, 24}, {18, 8, 8, 48}};
    uint8_t identity[256];
    // The identity remap leaves each colour as it is, so an entry of 255 can only come from the
    // shading or the tint.
    for (int c = 0; c < 256; c++) identity[c] = static_cast<uint8_t>(c);
    for (const Tint& tint : GAMETINTS) {
        makelookup(tint.palnum, identity, tint.red, tint.green, tint.blue, true);
        // Colour 255 is left out since it is the transparent one itself. A table has 256 entries
        // per shade, so shade 2 of colour 5 is entry 517.
        for (int shade = 0; shade < shadecount; shade++)
            for (int colour = 0; colour < 255; colour++)
                if (lookuptables[tint.palnum][shade * 256 + colour] == 255) {
                    std::fprintf(stderr, "makedata: lookup %d turns colour %d at shade %d transparent\n",
                                 tint.palnum, colour, shade);
                    return false;
                }
    }
    return true;
}

bool checkgroupfile(std::span<const char* const> names) {
    // The group is not removed again here, so it is still registered when the checks after this
    // one run.
    if (addgroupfile("stuff.dat") < 0) {
        std::fprintf(stderr, "makedata: stuff.dat is not accepted as a group file\n");
        return false;
    }
    for (const char* name : names) {
        const ByteBuffer loose = readbytesfile(name);
        if (loose.empty()) continue;
        const int handle = openresource(name, 2);
        if (handle < 0) {
            std::fprintf(stderr, "makedata: stuff.dat lacks %s\n", name);
            return false;
        }
        // The spare byte exposes an entry that is too long: for a loose file of 100 bytes, a
        // grouped one of 105 fills all 101 bytes and the sizes differ. With an exact buffer it
        // would look equal.
        ByteBuffer grouped(loose.size() + 1);
        const int32_t got = readresource(handle, grouped.data(), static_cast<int32_t>(grouped.size()));
        closeresource(handle);
        // A failed read becomes an empty buffer, which the size test below rejects. That test has
        // to come before same, which would otherwise compare past the shorter buffer.
        grouped.resize(got < 0 ? 0 : got);
        char what[48];
        std::snprintf(what, sizeof what, "%s in stuff.dat", name);
        if (grouped.size() != loose.size() || !same(grouped.data(), loose.data(), loose.size(), what)) {
            std::fprintf(stderr, "makedata: %s in stuff.dat differs from the loose file\n", name);
            return false;
        }
    }
    return true;
}

bool checkartfiles(const TileSet& tiles) {
    if (loadpics("tiles000.art", ARTCACHEREQUEST) != 0) {
        std::fprintf(stderr, "makedata: the art files are refused\n");
        return false;
    }
    // The loop covers all tile numbers and not just the drawn ones, so a tile that appears where
    // none was drawn is caught too: its expected size and attributes are 0.
    for (int tile = 0; tile < TILELIMIT; tile++) {
        const auto found = tiles.find(tile);
        const int width = found == tiles.end() ? 0 : found->second.canvas.width;
        const int height = found == tiles.end() ? 0 : found->second.canvas.height;
        const int32_t attrib = found == tiles.end() ? 0 : found->second.attrib;
        if (tilewidth[tile] != width || tileheight[tile] != height || tileattrib[tile] != attrib) {
            std::fprintf(stderr, "makedata: tile %d reads back as %d x %d, attributes %08X\n", tile,
                         tilewidth[tile], tileheight[tile], static_cast<unsigned>(tileattrib[tile]));
            return false;
        }
        if (width == 0) continue;
        // Indexing gives the sizes, while pixels are fetched on demand. The pointer is tested
        // again afterwards so that a failed fetch counts as a difference and is not compared.
        if (!tilepixels[tile]) fetchtile(tile);
        char what[32];
        std::snprintf(what, sizeof what, "tile %d", tile);
        if (!tilepixels[tile] || !same(tilepixels[tile], found->second.canvas.pixels.data(),
                                       found->second.canvas.pixels.size(), what))
            return false;
    }
    closeartfile();
    return true;
}

bool checkleveltiles() {
    MapStart start;
    if (loadmapfile("vozuzaro.map", 0, start) < 0) {
        std::fprintf(stderr, "makedata: vozuzaro.map does not load\n");
        return false;
    }
    // Mirrors (4000 + n) and the composed target wall (9215) are tiles the game makes itself.
    auto known = [](int tile) { return (tile >= 0 && tile < TILELIMIT && tilewidth[tile] > 0) || tile == 9215 || (tile >= 4000 && tile < 4064); };
    // The flag is only ever cleared, and the loops go on after a complaint, so one run lists all
    // the missing tiles. A tile counts as present when its indexed width is above 0, so
    // checkartfiles has to run first.
    bool good = true;
    auto complain = [&good](const char* what, int index, int tile) {
        std::fprintf(stderr, "makedata: %s %d of the level uses tile %d, which the art lacks\n", what, index, tile);
        good = false;
    };
    for (int s = 0; s < sectortotal; s++) {
        if (!known(sectors[s].floortile)) complain("sector", s, sectors[s].floortile);
        if (!known(sectors[s].ceilingtile)) complain("sector", s, sectors[s].ceilingtile);
    }
    for (int w = 0; w < walltotal; w++) {
        if (!known(walls[w].tile)) complain("wall", w, walls[w].tile);
        // The masked tile is checked without regard to the wall's flags, so even a wall that shows
        // none must hold a known number.
        if (!known(walls[w].maskedtile))
            complain("wall", w, walls[w].maskedtile);
    }
    for (int i = 0; i < SPRITELIMIT; i++)
        if (sprites[i].status != STATUSLIMIT && !known(sprites[i].tile)) complain("sprite", i, sprites[i].tile);
    return good;
}

bool checkvoxelfiles() {
    resetvoxels();
    const char* names[] = {"voxel000.dmq", "voxel001.dmq"};
    for (int slot = 0; slot < 2; slot++) {
        // Both of the first two detail levels are required, as a load that succeeds does not by
        // itself show that they are there.
        if (loadvoxel(slot, names[slot]) != 0 || !voxellevels[slot][0] || !voxellevels[slot][1]) {
            std::fprintf(stderr, "makedata: %s is refused or lacks its detail levels\n", names[slot]);
            return false;
        }
    }
    return true;
}

bool checkgameconfig() {
    if (readconfig("game.cfg") != 0) {
        std::fprintf(stderr, "makedata: game.cfg cannot be read\n");
        return false;
    }
    // A successful read does not show that the settings were understood, so the resulting engine
    // variables are tested instead of the text.
    if (modefullscreen != 0 || resolutionindex != CONFIGRESOLUTION || bppsetting != 8 || !mousesetting) {
        std::fprintf(stderr, "makedata: game.cfg does not select a 640 x 480 window in 8 bits with the mouse\n");
        return false;
    }
    return true;
}
