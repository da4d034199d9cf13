// Tiles: the per-tile tables indexed from the art files, pixels made resident in the cache on
// demand, tiles the program creates itself, and the animation and centre fields of the
// attribute word.
#pragma once

#include <cstdint>

constexpr int TILELIMIT = 9216;
constexpr int ARTFILELIMIT = 256;   // art files 000 .. 255: `tilefile` is one byte
constexpr int ARTNAMELIMIT = 260;   // characters of the art file name pattern, terminator included
constexpr uint8_t TILELOCKLOADED = 199;   // lock of freshly loaded art pixels
constexpr uint8_t TILELOCKCREATED = 255;  // lock of created tiles: never evicted
constexpr int TILECACHESTEP = 65536;      // the cache request shrinks by this much until it fits

extern int16_t tilewidth[TILELIMIT];    // pixels; 0 = no tile
extern int16_t tileheight[TILELIMIT];
extern int32_t tileattrib[TILELIMIT];   // animation count, type and speed, centre offsets
extern uint8_t tilesizebits[TILELIMIT]; // low nibble floor(log2 width), high nibble of height, each >= 1
extern uint8_t* tilepixels[TILELIMIT];  // column by column in the cache, or null when not resident
extern uint8_t tilelock[TILELIMIT];     // cache lock byte of the pixels
extern uint8_t tilefile[TILELIMIT];     // art file number holding the tile
extern int32_t tileoffset[TILELIMIT];   // byte offset of the pixels in that file

extern char artfilepattern[ARTNAMELIMIT];  // "tiles000.art"; characters 5..7 take the file number
extern int artfilehandle;     // the art file fetchtile keeps open, or -1
extern int artfilenumber;     // its number, or -1
extern int32_t artfileposition;  // where fetchtile left the open file
extern uint8_t* tilecachememory; // the allocation that holds the cache block, or null
constexpr int ARTPROBLEMLIMIT = ARTNAMELIMIT + 64;
extern char artfileproblem[ARTPROBLEMLIMIT];  // why the last loadpics failed; "" after a success
extern int32_t cachelockedbytes; // what the program will keep locked in the cache (created
                                 // tiles, voxels); loadpics leaves room for it

// Indexes every art file from number 0 up to the first that cannot be opened and creates the
// cache: the largest of all tiles' sizes (each rounded up to 16), `mincachesize`, and twice
// the largest tile plus cachelockedbytes, so that a valid tile always finds room. A file with
// a wrong version, a tile range outside 0..TILELIMIT-1 or reversed, negative sizes or pixels
// beyond int32 offsets, or cut short in its tables is refused with a message on standard output,
// also kept in artfileproblem.
// Returns 0 or -1.
int loadpics(const char* pattern, int32_t mincachesize);

// Makes a tile's pixels resident. Tiles read in file order cost no seek.
void fetchtile(int tile);

// Closes the art file that fetchtile keeps open.
void closeartfile();

// A tile the program draws into itself: width × height bytes in the cache, never evicted, with
// a clear attribute word. Null for a tile outside 0..TILELIMIT-1 or a size outside 1..32767.
// The pixels are not initialised.
uint8_t* createtile(int tile, int width, int height);

// Copies a width × height rectangle from (sourcex, sourcey) of one tile to (destx, desty) of
// another. Source coordinates wrap around the source tile; destination pixels outside the tile
// are skipped; source pixels of value 255 are not copied.
void copytilepart(int source, int sourcex, int sourcey, int width, int height, int dest,
                  int destx, int desty);

// The size bits of a width × height tile.
uint8_t sizebitsof(int width, int height);

// The attribute word's fields.
inline int tileanimationframes(int32_t attrib) { return attrib & 63; }
inline int tileanimationtype(int32_t attrib) { return (attrib >> 6) & 3; }  // 0 none, 1 oscillate, 2 forward, 3 backward
inline int tileanimationspeed(int32_t attrib) { return (attrib >> 24) & 15; }
inline int tilecentrex(int32_t attrib) { return static_cast<int8_t>((attrib >> 8) & 255); }
inline int tilecentrey(int32_t attrib) { return static_cast<int8_t>((attrib >> 16) & 255); }

// The frame offset k of an animated tile at `clock` (the scene's tick count): the tile drawn is
// tile + k.
int32_t tileanimationstep(int32_t attrib, int32_t clock);
