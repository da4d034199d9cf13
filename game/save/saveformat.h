// The saved game's layout: 135 packed record arrays in a fixed order and a check of them, and
// the byte image that holds them between the running game and the file.
#pragma once

#include <cstdint>

constexpr char SAVEFILENAME[] = "save0000.gam";
constexpr char SAVETEMPORARYNAME[] = "save0000.gam.tmp";  // written first, then renamed over the save

// One row: one packed array (writepacked) of records of `size` bytes, values little-endian. A
// row whose length is a count follows the row holding that count (`countrow`) and holds that
// many records, at least one; every other row holds its full `capacity`.
struct SaveRowRec {
    int32_t size;
    int32_t capacity;
    int32_t countrow;  // -1: always the full capacity
};

constexpr int SAVEROWCOUNT = 135;
constexpr int ANIMATIONSLOTS = 512;
inline constexpr SaveRowRec saverows[SAVEROWCOUNT] = {
    {2, 1, -1}, {2, 1, -1}, {2, 1, -1}, {2, 16, -1},  // player count, local player, first player, list
    {4, 16, -1}, {4, 16, -1}, {4, 16, -1}, {4, 16, -1}, {4, 16, -1}, {4, 16, -1},  // x y z horizon zoom fall
    {2, 16, -1}, {2, 16, -1}, {2, 16, -1}, {2, 16, -1}, {2, 16, -1},  // angle sector previous sprite deaths
    {4, 16, -1}, {4, 16, -1},                                         // last fire, health
    {2, 16, -1}, {2, 16, -1}, {2, 16, -1},                            // ammunition G, M, B
    {4, 16, -1}, {2, 16, -1}, {1, 16, -1}, {1, 16, -1},               // flight end, buttons, view, moving
    {2, 16, -1}, {2, 16, -1}, {4, 16, -1}, {4, 16, -1},               // reserved 1..4
    {2, 1, -1}, {40, 1024, 28}, {2, 1, -1}, {32, 8192, 30},           // sectors and walls with counts
    {44, 4096, -1},                                                   // every sprite slot
    {2, 1025, -1}, {2, 4096, -1}, {2, 4096, -1},                      // sector lists: heads, prev, next
    {2, 1025, -1}, {2, 4096, -1}, {2, 4096, -1},                      // status lists
    {4, 1, -1}, {4, 1, -1}, {4, 1, -1}, {4, 1, -1},                   // local speeds, local weapon
    {1, 1, -1}, {1, 1, -1}, {1, 1, -1}, {1, 1, -1}, {1, 1, -1}, {1, 1, -1},  // local and sent moves
    {2, 1, -1}, {2, 1, -1},                                           // their buttons
    {4, 1, -1}, {6, 1, -1}, {6, 16, -1}, {6, 16, -1},                 // second player, tick and broadcast moves
    {1, 80, -1}, {2, 1, -1}, {2, 1, -1}, {2, 1, -1},                  // map name, viewed, mouse, brightness
    {2, 1, -1}, {2, 1, -1}, {2, 1, -1},                               // last use: sector, wall, sprite
    {4, 1, -1}, {4, 1, -1}, {4, 1, -1},                               // game clock, reserved, use distance
    {2, 16, -1}, {2, 1, -1}, {2, 16, -1}, {2, 1, -1}, {2, 16, -1}, {2, 1, -1},  // spinners, warps, scrollers
    {2, 64, -1}, {2, 1, -1}, {2, 64, -1}, {2, 1, -1},                 // scrolling walls, pools
    {2, 16, -1}, {2, 16, -1}, {2, 16, -1}, {2, 1, -1},                // platforms: sector, dx, dy, count
    {4, 16, -1}, {4, 16, -1}, {4, 16, -1}, {4, 16, -1}, {4, 16, -1},  // platforms: box, base floor
    {2, 1, -1}, {2, 160, -1},                                         // swinging doors: count, walls
    {2, 32, -1}, {2, 32, -1}, {2, 32, -1}, {2, 32, -1}, {2, 32, -1}, {2, 32, -1},  // their angles
    {4, 256, -1}, {4, 256, -1},                                       // their points
    {2, 4, -1}, {2, 4, -1}, {2, 1, -1}, {4, 64, -1}, {4, 64, -1}, {4, 4, -1}, {4, 4, -1},  // carousels
    {2, 512, -1}, {2, 4, -1}, {2, 1, -1}, {4, 32, -1}, {4, 4, -1},    // trains: sectors, stops
    {4, 4, -1}, {4, 4, -1}, {4, 4, -1}, {4, 4, -1},                   // trains: box
    {4, 4, -1}, {4, 4, -1}, {4, 4, -1}, {4, 4, -1},                   // trains: motion
    {2, 16, -1}, {2, 16, -1}, {2, 16, -1},                            // drinking and the pool
    {4, ANIMATIONSLOTS, -1}, {4, ANIMATIONSLOTS, -1}, {4, ANIMATIONSLOTS, -1}, {4, ANIMATIONSLOTS, -1},
    {4, 1, -1},                                                       // animations and their count
    {4, 1, -1}, {4, 1, -1}, {4, 1, -1},                               // tick count, frame count, seed
    {2, 1, -1}, {4, 1, -1}, {4, 1, -1},                               // shade count, shading distances
    {1, 1, -1}, {4, 1, -1}, {2, 256, -1}, {2, 1, -1},                 // sky type, offset, pieces, bits
    {2, 1, -1}, {2, 64, 132}, {2, 64, 132},                           // mirrors: count, walls, sectors
};

// After the rows, one more packed array of one int32: the CRC-32 of every row's records as
// written, in row order, so that a save damaged on the disk is refused whole.
constexpr int32_t SAVECHECKBYTES = 4;

// Rows the code names: their index in saverows.
enum SaveRow {
    SAVEROW_PLAYERCOUNT = 0,
    SAVEROW_FIRSTPLAYER = 2,
    SAVEROW_NEXTPLAYER = 3,
    SAVEROW_SECTORTOTAL = 28,
    SAVEROW_SECTORS = 29,
    SAVEROW_WALLTOTAL = 30,
    SAVEROW_WALLS = 31,
    SAVEROW_SPRITES = 32,
    SAVEROW_ANIMATIONTARGETS = 117,
    SAVEROW_ANIMATIONCOUNT = 121,
    SAVEROW_TICKCOUNT = 122,
    SAVEROW_FRAMECOUNT = 123,
    SAVEROW_MIRRORCOUNT = 132,
};

// Byte offset of each row in the image, every row at its full capacity.
constexpr int32_t saverowoffset(int row) {
    int32_t offset = 0;
    for (int r = 0; r < row; ++r) offset += saverows[r].size * saverows[r].capacity;
    return offset;
}
constexpr int32_t SAVEIMAGEBYTES = saverowoffset(SAVEROWCOUNT);

// The rows' bytes between the running game and the file.
struct SaveImage {
    uint8_t bytes[SAVEIMAGEBYTES];
};

// The records of the row that go to the file: its capacity, or the count its count row holds
// (at least 1). -1 for a count outside 0 .. capacity.
int32_t saverowrecords(const SaveImage &image, int row);

// The CRC-32 of the records of every row (saverowrecords of each), in row order.
uint32_t saveimagecrc(const SaveImage &image);

// Entry `index` of a row, read at the row's width and sign-extended.
int32_t saveimagevalue(const SaveImage &image, int row, int32_t index);

// The bytes of entry `index` of a row.
uint8_t *saveimageentry(SaveImage &image, int row, int32_t index);
const uint8_t *saveimageentry(const SaveImage &image, int row, int32_t index);

// The running game's saved state into the image (every row whole; entries past a count as they
// stand in memory; animation targets as references), and the image back into the running game.
void capturesavestate(SaveImage &image);
void applysavestate(const SaveImage &image);

// The reason the image cannot replace the running game (a count beyond its limit, a reference
// outside the world, a broken sprite or player list), or null when it can.
const char *checksaveimage(const SaveImage &image);
