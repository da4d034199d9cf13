// The tile art file: a header, per-tile size and attribute tables, then the pixels of every tile.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

constexpr int ARTVERSION = 1;
constexpr int ARTHEADERBYTES = 16;  // version, tile count, first tile, last tile
constexpr int ARTTILEFIELDBYTES = 8;  // per tile: int16 width, int16 height, int32 attribute word

struct ArtHeader {
    int32_t version;
    int32_t tilecount;  // written for other readers; the loader ignores it
    int32_t firsttile;
    int32_t lasttile;   // the file holds lasttile - firsttile + 1 tiles
};

// Why a header or its tables cannot be used.
enum class ArtProblem { none, version, range, size, truncated };

// Decodes the 16 header bytes.
ArtHeader readartheader(const uint8_t* bytes);

// Checks the version and that first..last lies inside 0..tilelimit-1 in order.
ArtProblem checkartheader(const ArtHeader& header, int tilelimit);

// Decodes the width, height and attribute tables of `count` tiles (8 × count bytes) and checks
// the sizes: no negative size, and every pixel offset of the file must stay within int32.
// On a problem nothing is written.
ArtProblem readarttables(const uint8_t* bytes, int count, int16_t* widths, int16_t* heights,
                         int32_t* attribs);

// One tile as written into an art file; pixels column by column, width × height bytes.
struct ArtTileImage {
    int16_t width;
    int16_t height;
    int32_t attrib;
    const uint8_t* pixels;  // may be null when width × height is 0
};

// The bytes of a whole art file holding `tiles` as tiles firsttile, firsttile + 1, ...
std::vector<uint8_t> encodeartfile(int32_t firsttile, std::span<const ArtTileImage> tiles);
