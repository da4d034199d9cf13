// Reading and writing the art file's header and tile tables.
#include "world/artformat.h"

#include "world/byteformat.h"

#include <cstdint>

// Translates between the art file's bytes and its header and tile tables. A reader decodes the
// header, checks it, and only then derives the tile count from first and last for readarttables,
// whose input starts just after the header. encodeartfile writes the same layout in one pass.
ArtHeader readartheader(const uint8_t* bytes) {
    return {readle32(bytes), readle32(bytes + 4), readle32(bytes + 8), readle32(bytes + 12)};
}

ArtProblem checkartheader(const ArtHeader& header, int tilelimit) {
    if (header.version != ARTVERSION) return ArtProblem::version;
    // Rejecting last below first means an accepted header covers at least one tile.
    if (header.firsttile < 0 || header.lasttile >= tilelimit || header.lasttile < header.firsttile)
        return ArtProblem::range;
    return ArtProblem::none;
}

ArtProblem readarttables(const uint8_t* bytes, int count, int16_t* widths, int16_t* heights,
                         int32_t* attribs) {
    const uint8_t* widthbytes = bytes;
    // The tables lie one after another, not interleaved: with 10 tiles, heights start at byte 20
    // and attributes at byte 40.
    const uint8_t* heightbytes = bytes + 2 * count;
    const uint8_t* attribbytes = bytes + 4 * count;
    // The loader keeps pixel offsets in int32; a file whose pixels reach past that is refused.
    int64_t end = ARTHEADERBYTES + static_cast<int64_t>(ARTTILEFIELDBYTES) * count;
    for (int i = 0; i < count; i++) {
        const int16_t width = readle16(widthbytes + 2 * i);
        const int16_t height = readle16(heightbytes + 2 * i);
        if (width < 0 || height < 0) return ArtProblem::size;
        end += static_cast<int64_t>(width) * height;
        // Tested after each tile, in 64 bits: two tiles of 32767 × 32767 nearly fill the int32
        // range, and a third would pass it.
        if (end > INT32_MAX) return ArtProblem::size;
    }
    // A second pass, so the caller's arrays stay untouched if any tile fails above.
    for (int i = 0; i < count; i++) {
        widths[i] = readle16(widthbytes + 2 * i);
        heights[i] = readle16(heightbytes + 2 * i);
        attribs[i] = readle32(attribbytes + 4 * i);
    }
    return ArtProblem::none;
}

std::vector<uint8_t> encodeartfile(int32_t firsttile, std::span<const ArtTileImage> tiles) {
    const auto count = static_cast<int32_t>(tiles.size());
    std::vector<uint8_t> out;
    appendle32(out, ARTVERSION);
    appendle32(out, count);
    appendle32(out, firsttile);
    // The last number is inclusive: three tiles from 10 end at 12.
    appendle32(out, firsttile + count - 1);
    for (const ArtTileImage& tile : tiles) appendle16(out, tile.width);
    for (const ArtTileImage& tile : tiles) appendle16(out, tile.height);
    for (const ArtTileImage& tile : tiles) appendle32(out, tile.attrib);
    for (const ArtTileImage& tile : tiles) {
        const int64_t size = static_cast<int64_t>(tile.width) * tile.height;
        // The test also keeps a null pixel pointer of an empty tile out of the insert.
        if (size > 0) out.insert(out.end(), tile.pixels, tile.pixels + size);
    }
    return out;
}
