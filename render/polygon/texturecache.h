// The OpenGL texture cache: one texture per tile, palette and wrap set, built from the tile art
// on first use, kept stale-marked across palette and pixel changes and refilled in place; and
// the filtering settings of every texture.
#pragma once

#include <cstdint>

constexpr int TEXTURELIMIT = 65536;     // cache entries
constexpr int TEXTUREHASHSIZE = 4096;   // buckets: key & 4095
constexpr int32_t TEXTURESTALE = INT32_MIN;  // bit 31 of a key: refill on next use
constexpr int TEXTUREMODECOUNT = 6;

extern int32_t texturekey[TEXTURELIMIT];      // ((clamp ? 256 : 0) + palette) * 9216 + tile, bit 31 stale
extern int32_t texturenext[TEXTURELIMIT];     // next entry of the same bucket, -1 at the end
extern uint32_t textureobject[TEXTURELIMIT];  // the OpenGL texture name
extern int32_t texturebucket[TEXTUREHASHSIZE];  // first entry, -1 when empty
extern int32_t texturecount;                  // entries in use

extern int32_t texturemode;         // index into the filter table, 0..5
extern int32_t textureanisotropy;   // requested maximum anisotropy; out of range means the most
extern int32_t texturelookups;      // gettexture calls since the counter was cleared
extern int32_t textureuploads;      // uploadtexture calls since the counter was cleared
extern int32_t palettechangesseen;  // palettechanges when the entries were last marked stale

// Names of the filter modes, "GL_NEAREST" .. "GL_LINEAR_MIPMAP_LINEAR".
extern const char* const texturemodenames[TEXTUREMODECOUNT];

// The palette number whose own shade table `palette` shows now: the game may exchange two
// palettes' tables for a while (a mirror drawn through a darker table), and each table's
// textures stay under the number the table belongs to.
int32_t tablepalette(int32_t palette);
// The entry for the tile in `palette` and the wrap set of `clamp` (0 or 1), uploaded or
// refilled as needed; the key palette is the surface palette when its tint has effects.
// Entry 0 when the cache is full.
int32_t gettexture(int32_t tile, int32_t palette, int32_t clamp, int32_t surfacepalette);
// After a palette or brightness change: every entry stale and every model skin deleted.
void followpalettechanges();
// Builds the entry's texture from the replacement picture of (tile, key palette) with the tint's
// effects, or from the tile through the palette; creates the texture object first (`fresh`).
void uploadtexture(int32_t tile, int32_t keypalette, int32_t clamp, int32_t entry, bool fresh, int32_t effects);
// Filters (and anisotropy) of the bound texture from the settings, made valid first.
void setboundtexturefilters();
// Filters (and anisotropy) of every cached texture and model skin from the settings.
void applytexturefilter();
// Deletes every texture and model skin and forgets the OpenGL view set up last.
void resettexturecache();
// Marks the tile's textures stale in `palette` (all palettes when negative): the repeating set
// with bit 0 of `which`, the clamped set with bit 4; every tile's when `tile` is negative.
// Only in OpenGL mode.
void invalidatetiletexture(int32_t tile, int32_t palette, int32_t which);

// Transparent texels of the used area take the rounded average colour of their opaque
// neighbours, so that filtering blends towards matching colours. 4 bytes per texel.
void fillclearcolours(uint8_t* buffer, int32_t usedwidth, int32_t usedheight, int32_t rowlength);
// Uploads level 0 and every mipmap level, each averaging the opaque texels of 2 x 2 blocks;
// `tilewidth` < 0 for a picture that needs no transparent-texel fill per level.
void uploadmipmaps(int32_t width, int32_t height, uint32_t internalformat, uint32_t pixelformat, uint8_t* buffer,
                   int32_t tilewidth, int32_t tileheight, bool fresh);
