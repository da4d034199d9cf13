// The definitions of the default data: tiles redrawn as true-colour pictures at a larger scale in
// every format the engine reads, palette tints, the creature's model and a second voxel model.
#include "tools/makedata/definitions.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "definitions/deffile.h"
#include "pictures/picture.h"
#include "render/polygon/models.h"
#include "render/polygon/replacements.h"
#include "resources/groupfiles.h"
#include "tools/builder/bmpwriter.h"
#include "tools/builder/celwriter.h"
#include "tools/builder/gifwriter.h"
#include "tools/builder/jpegwriter.h"
#include "tools/builder/pcxwriter.h"
#include "tools/builder/pngwriter.h"
#include "tools/builder/tgawriter.h"
#include "tools/builder/zipwriter.h"
#include "tools/makedata/models.h"
#include "tools/makedata/tilenumbers.h"
#include "world/voxels.h"

namespace {

// These two numbers must match the tiles that drawcreaturetiles fills with the creature and the
// pod.
constexpr int CREATURETILE = 115;  // the game's breeding creature
constexpr int PODTILE = 114;       // the pod a creature hatches from
constexpr int VOXELTILEFIRST = 200;  // tiles without art of their own, drawn only as the voxel model
constexpr int VOXELTILELAST = 201;
constexpr int JPEGMAXDIFFERENCE = 3;  // per channel: the colour conversion's rounding both ways

// Chooses the encoder in encodereplacement and the tolerated loss in expectedpicture and
// checkpicture, so a new format needs a case in each.
enum class Format { png, tga, pcx, bmp, gif, jpeg, cel };

// One replacement picture: the tile it redraws, its scale, its file and whether the archive holds it.
struct ReplacementPicture {
    int tile;
    // The name that stands for the tile number in the definitions text.
    const char* symbol;
    int scale;
    Format format;
    // Serves as the path of a loose file, the entry name in the archive, the name in the
    // definitions and the name checkpicture reads back, so all four agree.
    const char* file;
    // Also decides which text names the picture: definitionstext for loose ones, includedtext for
    // archived ones.
    bool archived;
    // Compresses the archive entry; it has no effect on a loose file.
    bool deflated;
};

// The one list behind writing, defining and checking: a new row is picked up by all three. The
// archived rows mix stored and deflated entries, so reading back covers both kinds.
constexpr ReplacementPicture REPLACEMENTS[] = {
    {TILE_GREYBRICK, "GREYBRICK", 2, Format::png, "wall0.png", false, false},
    {TILE_CRATE, "CRATE", 2, Format::tga, "crate44.tga", false, false},
    {TILE_CHECKER, "CHECKER", 2, Format::pcx, "checker8.pcx", false, false},
    {TILE_MURAL, "MURAL", 2, Format::bmp, "hires/mural41.bmp", true, false},
    {TILE_SIGN, "SIGN", 2, Format::gif, "hires/sign137.gif", true, true},
    {TILE_MOSSYSTONE, "MOSSYSTONE", 8, Format::jpeg, "hires/stone35.jpg", true, true},  // a flat 8 × 8 block per texel
    {TILE_PLANKS, "PLANKS", 1, Format::cel, "hires/planks2.cel", true, false},
    {CREATURETILE, "CREATURE", 2, Format::tga, "creature115.tga", false, false},
    {PODTILE, "POD", 2, Format::gif, "hires/pod114.gif", true, true},
};

uint32_t paletteargb(const uint8_t* palette, uint8_t index) {
    // Spreads a 6-bit palette component over 8 bits by repeating its top bits at the bottom, so
    // that 0 stays 0, 63 becomes 252 | 3 = 255 and 32 becomes 130. Components must not exceed 63.
    const auto widen = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
    // Index 255 gets alpha 0 but keeps its palette colour, which is what opaque() brings back for
    // formats without alpha.
    return argbof(index == 255 ? 0 : 255, widen(palette[index * 3]), widen(palette[index * 3 + 1]),
                  widen(palette[index * 3 + 2]));
}

// The tile's art as a true-colour picture `scale` times its size; texel 255 is transparent.
PictureSource tilepicture(const TileSet& tiles, int tile, int scale, const uint8_t* palette) {
    const Canvas& canvas = tiles.at(tile).canvas;
    PictureSource picture{canvas.width * scale, canvas.height * scale, {}};
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) picture.argb.push_back(paletteargb(palette, canvas.get(x / scale, y / scale)));
    return picture;
}

// Formats without alpha see the transparent texels as their colour, opaque.
PictureSource opaque(PictureSource picture) {
    // The picture was passed by value, so the caller's copy keeps its transparency.
    for (uint32_t& argb : picture.argb) argb |= 0xFF000000u;
    return picture;
}

// Returns an empty buffer when the picture cannot be written in the chosen format;
// writedefinitions takes that as failure.
ByteBuffer encodereplacement(const ReplacementPicture& replacement, const PictureSource& picture) {
    switch (replacement.format) {
    case Format::png: {
        std::vector<uint8_t> rgb;
        // Unpacks 0xAARRGGBB into red, green and blue bytes and drops the alpha, which has the
        // same effect as opaque() has for the other formats.
        for (uint32_t argb : picture.argb) {
            rgb.push_back(static_cast<uint8_t>(argb >> 16));
            rgb.push_back(static_cast<uint8_t>(argb >> 8));
            rgb.push_back(static_cast<uint8_t>(argb));
        }
        return encodepngrgb(picture.width, picture.height, rgb.data());
    }
    case Format::tga: return encodetga(picture, {10, 32, false});
    case Format::pcx: return encodepcx(opaque(picture), 3);
    case Format::bmp: return encodebmp(opaque(picture), {24, false, false, false});
    case Format::gif: {
        IndexedPicture indexed;
        // GIF holds at most 256 colours; a picture that cannot be reduced to an exact palette is
        // given up here.
        if (!palettise(picture, 256, indexed)) return {};
        // Stays -1 when no palette entry has alpha 0, as for a tile without transparent texels.
        // tilepicture gives alpha 0 to one colour only, that of index 255.
        int transparent = -1;
        for (size_t i = 0; i < indexed.palette.size(); i++)
            if ((indexed.palette[i] >> 24) == 0) transparent = static_cast<int>(i);
        return encodegif(indexed, {0, 0, 0, 0, false, transparent, 0, false});
    }
    case Format::jpeg: return encodejpegflat(opaque(picture), true);
    case Format::cel: return encodecel(opaque(picture));
    }
    return {};
}

// What the decoder must give back for a picture written in this format.
PictureSource expectedpicture(const ReplacementPicture& replacement, const PictureSource& picture) {
    // TGA is written with 32 bits and GIF with a transparent index, so these two must bring the
    // transparent pixels back; the remaining formats come back opaque.
    if (replacement.format == Format::tga || replacement.format == Format::gif) return picture;
    PictureSource expected = opaque(picture);
    if (replacement.format == Format::cel)
        for (uint32_t& argb : expected.argb) argb &= 0xFFFCFCFCu;  // 6-bit components
    return expected;
}

// The order of the text matters: symbols are defined before the lines that use them, and the
// include comes before the first use of WARM. Several values here are compared in checkdefinitions
// and creaturebound, so change them together.
std::string definitionstext() {
    std::string text =
        "// Halvoric's definitions: true-colour pictures for some tiles (drawn by the OpenGL renderer),\n"
        "// palette tints, the creature's polygon model and a second voxel model.\n"
        "// Written by makedata; \"hires/extra.def\" and the pictures under \"hires/\" are in pictures.zip.\n\n";
    // Symbols of archived pictures are defined here as well, since the included file refers to
    // them. The two spellings of the directive put both through the parser.
    for (const ReplacementPicture& replacement : REPLACEMENTS)
        text += std::string(replacement.archived ? "define " : "#define ") + replacement.symbol + " " + std::to_string(replacement.tile) + "\n";
    text += "\n/* Loose pictures; the palette is 0 and the centre and size are kept for other readers. */\n";
    for (const ReplacementPicture& replacement : REPLACEMENTS)
        if (!replacement.archived) text += "definetexture " + std::string(replacement.symbol) + " 0 0 0 64 64 \"" + replacement.file + "\"\n";
    text += "\ninclude \"hires/extra.def\"\n";
    // Gives the sign a second record, for palette 1 instead of 0; checkdefinitions looks it up
    // separately.
    text += "definetexture SIGN WARM 0 0 64 64 \"hires/sign137.gif\"  // WARM comes from the included file\n\n";
    text += "definetint WARM 255 176 160 0\n"
            "definetint 2 255 255 255 1   // greyscale\n"
            "definetint 3 255 255 255 2   // inverted\n"
            "definetint 16 255 170 110 0  // mutated creatures, drawn flat, turn a sickly olive\n\n";
    const std::string creature = std::to_string(CREATURETILE), pod = std::to_string(PODTILE);
    text += "// The creature crawls; in its pod it lies curled up, smaller and darker, breathing.\n";
    // The first definemodel becomes model 0 and the one below model 1, and the frame and animation
    // lines belong to the model defined last. The same file is loaded twice so that the pod can
    // have its own scale of 0.6 and shade offset of 6.
    text += "definemodel \"" + std::string(CREATUREMODELFILE) + "\" 1.0 0\n";
    text += "definemodelframe crawl1 " + creature + " " + creature + "\n";
    text += "definemodelanim crawl1 crawl8 10.0 0\n";
    text += "definemodelanim stand1 stand4 4.0 0\n";
    text += "definemodel \"" + std::string(CREATUREMODELFILE) + "\" 0.6 6\n";
    text += "definemodelframe stand1 " + pod + " " + pod + "\n";
    text += "definemodelanim stand1 stand4 2.5 0\n\n";
    // Takes the next free voxel number, which is 2 when two models are already counted, as
    // checkdefinitions arranges.
    text += "definevoxel \"voxel001.dmq\"\n";
    text += "definevoxeltiles " + std::to_string(VOXELTILEFIRST) + " " + std::to_string(VOXELTILELAST) + "\n";
    return text;
}

std::string includedtext() {
    std::string text = "// The pictures kept in pictures.zip, named by the symbols of halvoric.def.\n";
    // The file names are written without quotes here, unlike in definitionstext, so both forms get
    // parsed.
    for (const ReplacementPicture& replacement : REPLACEMENTS)
        if (replacement.archived) text += "definetexture " + std::string(replacement.symbol) + " 0 0 0 64 64 " + replacement.file + "\n";
    text += "define WARM 1  // the palette number tinted warm\n";
    return text;
}

ByteBuffer bytesof(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

// Reads through the engine's file layer, so that a name is found whether it is a loose file or an
// entry of the registered archive. A file that cannot be opened or read gives an empty buffer.
ByteBuffer readresourcefile(const char* name) {
    const int handle = openresource(name, 0);
    if (handle < 0) return {};
    ByteBuffer bytes(static_cast<size_t>(resourcelength(handle)));
    const int32_t got = readresource(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
    closeresource(handle);
    // A short read shrinks the buffer to the bytes that arrived, and an error, reported as a
    // negative count, empties it.
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return bytes;
}

bool checkpicture(const ReplacementPicture& replacement, const PictureSource& expected) {
    const ByteBuffer file = readresourcefile(replacement.file);
    // Both start at 0, so if no size can be found the comparison below fails and no pixel is
    // decoded.
    int32_t width = 0, height = 0;
    picturesize(file.data(), file.size(), &width, &height);
    if (width != expected.width || height != expected.height) {
        std::fprintf(stderr, "makedata: %s reads back as %d x %d\n", replacement.file, width, height);
        return false;
    }
    // Pixels the decoder does not write stay opaque black. The buffer is tightly packed, which is
    // why the line length passed below is width * 4 bytes.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF000000u);
    if (decodepicture(file.data(), file.size(), reinterpret_cast<uint8_t*>(pixels.data()), width * 4, width, height, 0, 0) != 0) {
        std::fprintf(stderr, "makedata: %s does not decode\n", replacement.file);
        return false;
    }
    for (size_t i = 0; i < pixels.size(); i++) {
        const uint32_t a = pixels[i], b = expected.argb[i];
        int most = 0;
        // Takes the largest difference over the four channels, alpha included. For example,
        // ff8040c3 against ff8040c0 gives 3, which passes for JPEG and fails for the other
        // formats.
        for (int shift = 0; shift < 32; shift += 8) most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
        if (most > (replacement.format == Format::jpeg ? JPEGMAXDIFFERENCE : 0)) {
            std::fprintf(stderr, "makedata: %s differs at pixel %zu: %08x for %08x\n", replacement.file, i, a, b);
            return false;
        }
    }
    return true;
}

// The creature crawls from crawl1 and lies in its pod from stand1 of a second, smaller model.
bool creaturebound() {
    const TileModelRec creature = tilemodel[CREATURETILE], pod = tilemodel[PODTILE];
    // The model count is tested first, so the later terms run only when models 0 and 1 exist. The
    // pod's frame must be 0, which makes stand1 the model's first frame, and both models need an
    // animation starting there.
    return models.size() == 2 && creature.model == 0 && std::string(modelframename(0, creature.frame)) == "crawl1" &&
           findmodelanimation(0, creature.frame) != nullptr && findmodelanimation(0, 0) != nullptr && pod.model == 1 &&
           pod.frame == 0 && findmodelanimation(1, 0) != nullptr && models[1].scale == 0.6f && models[1].shadeoffset == 6;
}

}  // namespace

// Stops at the first failure and returns false; files written before it remain on disk. Archived
// pictures are collected and go out together after the loop.
bool writedefinitions(const TileSet& tiles, const uint8_t* palette) {
    std::vector<ZipEntrySource> archived;
    for (const ReplacementPicture& replacement : REPLACEMENTS) {
        const ByteBuffer bytes = encodereplacement(replacement, tilepicture(tiles, replacement.tile, replacement.scale, palette));
        if (bytes.empty()) {
            std::fprintf(stderr, "makedata: tile %d does not fit %s\n", replacement.tile, replacement.file);
            return false;
        }
        if (replacement.archived) archived.push_back({replacement.file, bytes, replacement.deflated});
        else if (!writebytesfile(replacement.file, bytes)) return false;
    }
    // The included text travels in the archive, so the main definitions can load only where the
    // archive is registered too.
    archived.push_back({"hires/extra.def", bytesof(includedtext()), true});
    // The definitions file is written last, and only if the archive was written.
    return writebytesfile(PICTUREARCHIVE, encodezip(archived)) && writebytesfile(DEFINITIONSFILE, bytesof(definitionstext()));
}

bool checkdefinitions(const TileSet& tiles, const uint8_t* palette) {
    // The archive has to be registered before the definitions load, because the include and the
    // hires pictures are looked up through it.
    if (addgroupfile(PICTUREARCHIVE) != 0) {
        std::fprintf(stderr, "makedata: %s is not read as a zip archive\n", PICTUREARCHIVE);
        return false;
    }
    // The engine's tables are global, so they are emptied first; the counts and indices tested
    // below would otherwise depend on earlier loads.
    resetvoxels();
    resetreplacements();
    resetmodels();
    voxelcount = 2;  // the game's own two voxel models come first
    if (loaddeffile(DEFINITIONSFILE) != 0) {
        std::fprintf(stderr, "makedata: %s does not load\n", DEFINITIONSFILE);
        return false;
    }
    bool ok = true;
    for (const ReplacementPicture& replacement : REPLACEMENTS) {
        const int record = findreplacement(replacement.tile, 0);
        // The index is tested before the record is read, since a negative one means that nothing
        // was found.
        if (record < 0 || replacements[record].filename != std::string(replacement.file)) {
            std::fprintf(stderr, "makedata: tile %d has no replacement %s\n", replacement.tile, replacement.file);
            ok = false;
            continue;
        }
        // checkpicture stands to the left of && so that it runs for every picture even after a
        // failure, and one run reports all the bad ones.
        ok = checkpicture(replacement, expectedpicture(replacement, tilepicture(tiles, replacement.tile, replacement.scale, palette))) && ok;
    }
    // The numbers repeat those in the texts above: 176 and 170 are the green parts of tints 1 and
    // 16, and one voxel model on top of the two counted earlier makes 3, with index 2.
    if (findreplacement(TILE_SIGN, 1) < 0 || tints[1].green != 176 || tints[2].effects != TINTGREYSCALE ||
        tints[3].effects != TINTINVERT || tints[16].green != 170 || voxelcount != 3 || tilevoxel[VOXELTILEFIRST] != 2 ||
        tilevoxel[VOXELTILELAST] != 2 || !creaturebound()) {
        std::fprintf(stderr, "makedata: %s does not define what it should\n", DEFINITIONSFILE);
        ok = false;
    }
    // Empties the tables again so that what was loaded for the check does not linger in the
    // engine.
    resetvoxels();
    resetreplacements();
    resetmodels();
    return ok;
}
