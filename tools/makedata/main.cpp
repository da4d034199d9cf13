// makedata: writes the game's default data set into a directory and reads every file back
// through the engine. The output depends on nothing but this program, so every run gives the
// same bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sound/waveformat.h"
#include "system/startup.h"
#include "tools/builder/bytewriter.h"
#include "tools/builder/groupfilewriter.h"
#include "tools/makedata/colourtables.h"
#include "tools/makedata/contactsheet.h"
#include "tools/makedata/definitions.h"
#include "tools/makedata/fonts.h"
#include "tools/makedata/gameconfig.h"
#include "tools/makedata/icon.h"
#include "tools/makedata/level.h"
#include "tools/makedata/mathtables.h"
#include "tools/makedata/models.h"
#include "tools/makedata/palettedesign.h"
#include "tools/makedata/readback.h"
#include "tools/makedata/song.h"
#include "tools/makedata/soundeffects.h"
#include "tools/makedata/tileset.h"
#include "tools/makedata/voxelmodels.h"
#include "world/artformat.h"
#include "world/palette.h"
#include "world/paletteformat.h"
#include "world/tablesformat.h"

namespace {

// The files the engine reads through its file layer; "stuff.dat" packs them all, so the game
// runs from the group file alone, while a loose file of the same name overrides its entry.
constexpr const char* GROUPEDFILES[] = {"palette.dat", "tables.dat", "tiles000.art", "voxel000.dmq",
                                        "voxel001.dmq", "vozuzaro.map", CREATUREMODELFILE, CREATURESKINFILE,
                                        "WAVES.ZRQ", "neatsong.ogg"};

// A wall, a floor, a ceiling, a sky, a creature, the player and a pickup for the shading review.
constexpr int SHADINGREVIEWTILES[] = {0, 1, 11, 12, 89, 110, 120, 77};

// An existing path counts as success, so a repeated run can write over its earlier output. For the
// data directory, main's chdir still rejects a path that is not a directory.
bool makedirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "makedata: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

// One art file for the tiles numbered first..last; missing numbers in between get size 0.
ByteBuffer encodeart(const TileSet& tiles, int first, int last) {
    // The encoder gets only the first number and a list, so a tile's number is its position:
    // images[i] stands for tile first + i.
    std::vector<ArtTileImage> images;
    for (int tile = first; tile <= last; tile++) {
        const auto found = tiles.find(tile);
        if (found == tiles.end()) {
            // The empty entry holds the place of a missing number. With tiles 0 and 2 drawn and
            // first = 0, leaving it out would move tile 2 to position 1, and it would be read back
            // as tile 1.
            images.push_back({0, 0, 0, nullptr});
            continue;
        }
        const Canvas& canvas = found->second.canvas;
        // The entry points into the canvas and copies no pixels, so the tile set has to stay alive
        // and unchanged until encodeartfile has returned.
        images.push_back({static_cast<int16_t>(canvas.width), static_cast<int16_t>(canvas.height),
                          found->second.attrib, canvas.pixels.data()});
    }
    return encodeartfile(first, images);
}

// An empty buffer is the encoder's only failure sign. It is caught here so that the run stops with
// its own message instead of writing an empty song.
bool writesong() {
    const ByteBuffer song = makesongfile();
    if (song.empty()) {
        std::fprintf(stderr, "makedata: the music encoder refused its settings\n");
        return false;
    }
    return writebytesfile("neatsong.ogg", song);
}

}  // namespace

// Returns 2 for a wrong command line, 1 when a step or a check fails and 0 once all files are
// written and read back. Each failure ends the run at once, so files written before it stay on
// disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedata <data directory>\n");
        return 2;
    }
    const std::string directory = argv[1];
    // The order matters: after chdir every later file name is relative to the data directory, so
    // "review" is created inside it and not where the program was started.
    if (!makedirectory(directory) || chdir(directory.c_str()) != 0 || !makedirectory("review")) {
        std::fprintf(stderr, "makedata: cannot use %s\n", directory.c_str());
        return 1;
    }

    // Palette first: the shade and blend tables are resolved by the engine's nearestcolour.
    uint8_t palette[PALETTEBYTES];
    buildbasepalette(palette);
    // basepalette is the engine's own global. buildcolourgrid takes no argument, so the new
    // palette has to be in place there before the grid and then the two tables are built.
    std::memcpy(basepalette, palette, PALETTEBYTES);
    buildcolourgrid();
    std::vector<uint8_t> lookup(SHADELEVELS * 256), blend(BLENDTABLEBYTES);
    buildshadetable(lookup.data());
    buildblendtable(blend.data());
    // This is tested before anything is written: an entry of 255 for an opaque colour would punch
    // holes into shaded or blended pictures.
    if (!tableskeepopaque(lookup.data(), blend.data())) {
        std::fprintf(stderr, "makedata: a shade or blend entry fell on the transparent colour\n");
        return 1;
    }

    int16_t sine[SINETABLEENTRIES], arctanhalf[ARCTANHALFENTRIES];
    uint8_t largefont[FONTBYTES], smallfont[FONTBYTES];
    buildsinetable(sine);
    buildarctanhalf(arctanhalf);
    // The fonts come before the tiles because drawinterfacetiles draws with largefont; the review
    // sheets use the same bits later.
    if (!buildfonts(largefont, smallfont)) {
        std::fprintf(stderr, "makedata: a glyph picture is malformed\n");
        return 1;
    }

    TileSet tiles;
    drawwalltextures(tiles);
    drawfloortextures(tiles);
    drawanimatedtextures(tiles);
    drawmaskedtextures(tiles);
    drawfixturetiles(tiles);
    drawskytiles(tiles);
    drawcreaturetiles(tiles);
    drawitemtiles(tiles);
    drawinterfacetiles(tiles, largefont);
    drawdecorationtiles(tiles);

    // The order is the file number: index 0 becomes voxel000.dmq and index 1 voxel001.dmq. An
    // empty result from voxelfilefromgrid means the model could not be encoded.
    const VoxelGrid voxelmodels[] = {playervoxelgrid(), monstervoxelgrid()};
    const std::vector<uint8_t> playervoxel = voxelfilefromgrid(voxelmodels[0], palette);
    const std::vector<uint8_t> monstervoxel = voxelfilefromgrid(voxelmodels[1], palette);
    if (playervoxel.empty() || monstervoxel.empty()) {
        std::fprintf(stderr, "makedata: a voxel model does not fit its format\n");
        return 1;
    }

    const std::vector<GeneratedWave> waves = makesoundeffects();
    const std::vector<WaveImage> wavebank = waveimages(waves);

    const std::string config = gameconfigtext();
    // The chain stops at the first write that fails, so nothing after it is attempted. The art
    // file runs from tile 0 to the highest number in the set, which therefore must not be empty.
    const bool written =
        writebytesfile("palette.dat", encodepalettefile(palette, SHADELEVELS, lookup.data(), blend.data())) &&
        writebytesfile("tables.dat", encodetablesfile(sine, arctanhalf, largefont, smallfont)) &&
        writebytesfile("tiles000.art", encodeart(tiles, 0, tiles.rbegin()->first)) &&
        writebytesfile("voxel000.dmq", playervoxel) && writebytesfile("voxel001.dmq", monstervoxel) &&
        writebytesfile("game.cfg", ByteBuffer(config.begin(), config.end())) && writemodelfiles() &&
        writebytesfile("WAVES.ZRQ", encodewavebank(wavebank)) && writesong() &&
        writewavesheet("review/waves.png", wavebank, largefont) &&
        writecontactsheet("review/tiles.png", tiles, palette, largefont) &&
        writeshadesheet("review/shades.png", palette, lookup.data(), SHADELEVELS) &&
        writevoxelsheet("review/voxels.png", voxelmodels, palette) &&
        writeshadedtiles("review/shading.png", tiles, SHADINGREVIEWTILES, palette, lookup.data()) &&
        writefontsheet("review/fonts.png", largefont, smallfont) && writeicon(ICONFILE) &&
        writedefinitions(tiles, palette);
    // The level is written before the packing below, because the group list names its map file.
    if (!written || writedemolevel(".") != 0) return 1;
    std::vector<GroupEntry> grouped;
    for (const char* name : GROUPEDFILES) {
        GroupEntry entry{name, readbytesfile(name)};
        // A name that reads back empty gets no entry, and checkgroupfile skips the same names. The
        // data is moved, so the entry must not be used after this.
        if (!entry.data.empty()) grouped.push_back(std::move(entry));
    }
    if (!writebytesfile("stuff.dat", encodegroupfile(grouped))) return 1;

    // The checks share the engine's global state, so their order counts. The tinted lookups need
    // the palette and shade count loaded by checkpalettefile, and checkleveltiles looks up the
    // tile sizes that checkartfiles has indexed.
    const bool readback = checktablesfile(sine, arctanhalf, largefont, smallfont) &&
                          checkpalettefile(palette, lookup.data(), blend.data()) &&
                          checktintedlookups() && checkgroupfile(GROUPEDFILES) && checkartfiles(tiles) &&
                          checkleveltiles() && checkvoxelfiles() && checkgameconfig() && checkmodelfiles() &&
                          checkdefinitions(tiles, palette);
    if (!readback) return 1;
    // A loader may report a message and still succeed, so a message fails the run even when all
    // checks passed. The second loop limit keeps a count larger than the list from reading past
    // its end.
    if (messagecount != 0) {
        std::fprintf(stderr, "makedata: the engine reported a message while loading the data:\n");
        for (int i = 0; i < messagecount && i < MESSAGELISTLIMIT; i++) std::fprintf(stderr, "  %s\n", messagelist[i]);
        return 1;
    }
    return 0;
}
