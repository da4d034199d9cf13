// Texture cache: keys and buckets, tile uploads, staleness and filters.
#include "render/polygon/texturecache.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <vector>

#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "console/osd.h"
#include "render/polygon/modelskins.h"
#include "render/polygon/models.h"
#include "render/polygon/picturetexels.h"
#include "render/polygon/planes.h"
#include "render/polygon/replacements.h"
#include "system/glcontext.h"
#include "world/palette.h"
#include "world/tiles.h"

// Turns a tile, a palette and a wrap choice into an OpenGL texture and keeps it for later draws.
// gettexture packs the three into a key, follows a hash chain to it, and uploads on a miss or when
// the stale bit is set; a replacement picture is tried before the tile's own pixels. Entries are
// appended and keep their numbers until resettexturecache empties the cache, so invalidation sets
// a bit and the work waits for the next lookup. The uploaders fill whichever texture is bound,
// through shared scratch buffers, so they need a current OpenGL context and one caller at a time.
int32_t texturekey[TEXTURELIMIT];
int32_t texturenext[TEXTURELIMIT];
uint32_t textureobject[TEXTURELIMIT];
// The initialiser sets bucket 0 alone; the others start at 0, which is a valid entry number.
// emptybuckets must therefore run before a chain is read, and findentry sees to that.
int32_t texturebucket[TEXTUREHASHSIZE] = {-1};
int32_t texturecount;
int32_t texturemode = 3;
int32_t textureanisotropy = 1;
int32_t texturelookups;
int32_t textureuploads;
int32_t palettechangesseen;

// Keep the order of MINIFYING below, so that a mode number names the filter it selects.
const char* const texturemodenames[TEXTUREMODECOUNT] = {"GL_NEAREST",
                                                        "GL_LINEAR",
                                                        "GL_NEAREST_MIPMAP_NEAREST",
                                                        "GL_LINEAR_MIPMAP_NEAREST",
                                                        "GL_NEAREST_MIPMAP_LINEAR",
                                                        "GL_LINEAR_MIPMAP_LINEAR"};

namespace {

constexpr GLenum MINIFYING[TEXTUREMODECOUNT] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST,
                                                GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
                                                GL_LINEAR_MIPMAP_LINEAR};
// Magnification has no mipmap levels to choose from, so what remains is the filter within a level:
// mode 3 gives GL_LINEAR here beside GL_LINEAR_MIPMAP_NEAREST above.
constexpr GLenum MAGNIFYING[TEXTUREMODECOUNT] = {GL_NEAREST, GL_LINEAR, GL_NEAREST, GL_LINEAR, GL_NEAREST, GL_LINEAR};

bool bucketsready;  // texturebucket holds -1 for every empty bucket
const uint8_t* hometable[LOOKUPLIMIT];  // the shade table each palette's textures were made from
bool homesknown;                         // hometable holds the tables as they were at the first use
// Contents last until the next upload, and pointers into them until the next resize.
std::vector<uint8_t> uploadbuffer, levelbuffer;  // grown as needed; uploads are rare

void emptybuckets() {
    std::fill(std::begin(texturebucket), std::end(texturebucket), -1);
    bucketsready = true;
}

// With TILELIMIT at 9216, tile 10 in palette 2, clamped, gives (256 + 2) * 9216 + 10 = 2377738.
// The largest key, for palette 255 clamped, is 4718591, which leaves bit 31 free for the stale
// mark.
int32_t keyof(int32_t tile, int32_t palette, int32_t clamp) { return ((clamp != 0 ? 256 : 0) + palette) * TILELIMIT + tile; }

// Compares without the stale bit, so a stale entry is still found and its texture object can be
// reused. The budget ends the walk even if a chain should loop.
int32_t findentry(int32_t key) {
    if (!bucketsready) emptybuckets();
    for (int32_t e = texturebucket[key & (TEXTUREHASHSIZE - 1)], budget = TEXTURELIMIT; e >= 0 && budget > 0;
         e = texturenext[e], budget--) {
        if ((texturekey[e] & ~TEXTURESTALE) == key) return e;
    }
    return -1;
}

// Tile textures keep their objects and are refilled on their next lookup; skins have no stale mark
// here and are deleted outright.
void markallstale() {
    for (int32_t e = 0; e < texturecount; e++) texturekey[e] |= TEXTURESTALE;
    deletemodelskins();
}

// The filter settings made valid: anisotropy out of range means the most offered.
void settlefilters() {
    texturemode = std::clamp<int32_t>(texturemode, 0, TEXTUREMODECOUNT - 1);
    // With 16 offered, a request of 0 or 32 becomes 16 and a request of 4 stays. When no more than
    // 1 is offered, the setting is left alone and setfilters does not use it.
    if (glmaxanisotropy > 1.0f && (textureanisotropy < 1 || textureanisotropy > glmaxanisotropy)) {
        textureanisotropy = static_cast<int32_t>(glmaxanisotropy);
    }
}

// Acts on the bound texture and uses texturemode as an index without a check, so bind and run
// settlefilters first.
void setfilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(MAGNIFYING[texturemode]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(MINIFYING[texturemode]));
    if (glmaxanisotropy > 1.0f) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(textureanisotropy));
    }
}

// The rounded average of `count` (1 to 4) values adding up to `sum`.
uint8_t average(int count, int32_t sum) {
    switch (count) {
        case 1: return static_cast<uint8_t>(sum);
        case 2: return static_cast<uint8_t>((sum + 1) >> 1);
        // 85/256 stands in for a third: 10 + 11 + 12 = 33 gives (2805 + 128) >> 8 = 11.
        case 3: return static_cast<uint8_t>((sum * 85 + 128) >> 8);
        default: return static_cast<uint8_t>((sum + 2) >> 2);
    }
}

}  // namespace

// A filled texel keeps alpha 0, so it does not count as a neighbour afterwards: colours spread by
// one texel and the scan direction does not change the result. The used sizes bound reads and
// writes; rowlength is just the stride.
void fillclearcolours(uint8_t* buffer, int32_t usedwidth, int32_t usedheight, int32_t rowlength) {
    for (int32_t y = usedheight - 1; y >= 0; y--) {
        for (int32_t x = usedwidth - 1; x >= 0; x--) {
            uint8_t* texel = buffer + (static_cast<size_t>(y) * rowlength + x) * 4;
            if (texel[3] != 0) continue;
            int32_t sums[3] = {0, 0, 0};
            int count = 0;
            const int32_t neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[0] >= usedwidth || n[1] < 0 || n[1] >= usedheight) continue;
                const uint8_t* other = buffer + (static_cast<size_t>(n[1]) * rowlength + n[0]) * 4;
                if (other[3] == 0) continue;
                for (int c = 0; c < 3; c++) sums[c] += other[c];
                count++;
            }
            if (count == 0) continue;
            for (int c = 0; c < 3; c++) texel[c] = average(count, sums[c]);
        }
    }
}

// From level 2 on, the reduced levels are written back into `buffer`, so the caller loses its
// contents. With `fresh` each level gets new storage; without it the texture must already have
// levels of these sizes, which are overwritten.
void uploadmipmaps(int32_t width, int32_t height, uint32_t internalformat, uint32_t pixelformat, uint8_t* buffer,
                   int32_t tilewidth, int32_t tileheight, bool fresh) {
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalformat), width, height, 0, pixelformat,
                     GL_UNSIGNED_BYTE, buffer);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, pixelformat, GL_UNSIGNED_BYTE, buffer);
    }
    uint8_t* source = buffer;
    // Sized for level 1, the largest level written here; later ones are smaller and fit in either
    // buffer.
    levelbuffer.resize(static_cast<size_t>(std::max(1, (width + 1) / 2)) * std::max(1, (height + 1) / 2) * 4);
    uint8_t* target = levelbuffer.data();
    for (int32_t level = 1; width > 1 || height > 1; level++) {
        // Rounding up holds a side at 1 while the other goes on shrinking: 8 x 2 gives 4 x 1, 2 x
        // 1 and 1 x 1.
        const int32_t w = (width + 1) / 2, h = (height + 1) / 2;
        for (int32_t y = 0; y < h; y++) {
            for (int32_t x = 0; x < w; x++) {
                int32_t sums[4] = {0, 0, 0, 0};
                int count = 0;
                for (int32_t dy = 0; dy < 2; dy++) {
                    for (int32_t dx = 0; dx < 2; dx++) {
                        const int32_t sx = x * 2 + dx, sy = y * 2 + dy;
                        if (sx >= width || sy >= height) continue;
                        const uint8_t* texel = source + (static_cast<size_t>(sy) * width + sx) * 4;
                        // Transparent texels stay out of the alpha average too: one opaque texel
                        // in four gives alpha 255, not 64, so thin parts of a cut-out last into
                        // the small levels.
                        if (texel[3] == 0) continue;
                        for (int c = 0; c < 4; c++) sums[c] += texel[c];
                        count++;
                    }
                }
                uint8_t* out = target + (static_cast<size_t>(y) * w + x) * 4;
                for (int c = 0; c < 4; c++) out[c] = count == 0 ? 0 : average(count, sums[c]);
            }
        }
        if (tilewidth >= 0) {
            // Rounded up so that a partly covered texel counts as used: a tile 50 wide at level 2
            // gives (50 + 3) >> 2 = 13.
            const int32_t usedw = std::min(w, (tilewidth + (1 << level) - 1) >> level);
            const int32_t usedh = std::min(h, (tileheight + (1 << level) - 1) >> level);
            fillclearcolours(target, usedw, usedh, w);
        }
        if (fresh) {
            glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalformat), w, h, 0, pixelformat,
                         GL_UNSIGNED_BYTE, target);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, pixelformat, GL_UNSIGNED_BYTE, target);
        }
        // The level just made is the source of the next; the old source takes the next level.
        width = w;
        height = h;
        std::swap(source, target);
    }
}

namespace {

// The replacement picture of (tile, key palette) into the bound texture, specified whole; false
// when there is none or it cannot be used, and the tile is to be drawn instead.
bool uploadpicture(int32_t tile, int32_t keypalette, int32_t clamp, int32_t effects) {
    const int record = findreplacement(tile, keypalette);
    // The tile's sizes must be positive because the scales below divide by them.
    if (record < 0 || replacements[record].filename == nullptr || tilewidth[tile] <= 0 || tileheight[tile] <= 0)
        return false;
    ReplacementRec& replacement = replacements[record];
    // Cleared before loading, so a failed load leaves 0 and not the size of an earlier picture.
    replacement.picturewidth = replacement.pictureheight = 0;
    PictureTexels size{};
    switch (loadpicturetexels(replacement.filename, uploadbuffer, size)) {
        case PictureLoad::missing: OSD_PrintText("WARNING: %s not found!\n", replacement.filename); return false;
        case PictureLoad::refused: OSD_PrintText("WARNING: %s cannot be read as a picture!\n", replacement.filename); return false;
        case PictureLoad::loaded: break;
    }
    const int32_t w = size.width, h = size.height, pw = size.texturewidth, ph = size.textureheight;
    auto texel = [&](int32_t x, int32_t y) { return &uploadbuffer[(static_cast<size_t>(y) * pw + x) * 4]; };
    if (effects != 0) {
        for (int32_t y = 0; y < h; y++) {
            for (int32_t x = 0; x < w; x++) {
                uint8_t* t = texel(x, y);
                // Greyscale comes before inversion: with both set, 10, 200, 30 becomes 200 in each
                // channel and then 55.
                if ((effects & TINTGREYSCALE) != 0) t[0] = t[1] = t[2] = std::max({t[0], t[1], t[2]});
                if ((effects & TINTINVERT) != 0)
                    for (int c = 0; c < 3; c++) t[c] = static_cast<uint8_t>(255 - t[c]);
            }
        }
    }
    // The padding up to the texture size takes repeats of the picture. Columns go first, because
    // the whole-row copies then carry them down into the corner as well.
    if (clamp == 0) {
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = w; x < pw; x++) std::copy_n(texel(x - w, y), 4, texel(x, y));
        for (int32_t y = h; y < ph; y++) std::copy_n(texel(0, y - h), static_cast<size_t>(pw) * 4, texel(0, y));
    }
    const uint32_t format = uploadpixelformat(uploadbuffer);
    replacement.picturewidth = static_cast<int16_t>(w);
    replacement.pictureheight = static_cast<int16_t>(h);
    // Picture texels per tile texel: a picture 128 wide for a tile 64 wide gives 2.0.
    replacement.xscale = static_cast<double>(w) / tilewidth[tile];
    replacement.yscale = static_cast<double>(h) / tileheight[tile];
    uploadmipmaps(pw, ph, pictureinternalformat(), format, uploadbuffer.data(), -1, 0, true);
    return true;
}

void uploadtile(int32_t tile, int32_t keypalette, int32_t clamp, bool fresh) {
    const int32_t w = tilewidth[tile], h = tileheight[tile];
    const uint8_t* pixels = tilepixels[tile];
    if (pixels == nullptr || w <= 0 || h <= 0) {
        // All but invisible: a surface without art (a mirror's own walls) still writes depth.
        uint8_t black[4] = {0, 0, 0, 1};
        // At 1 x 1 the mipmap loop does not run, so these four bytes are the whole texture.
        uploadmipmaps(1, 1, GL_RGBA8, GL_RGBA, black, -1, 0, fresh);
    } else {
        const int32_t pw = poweroftwoabove(w), ph = poweroftwoabove(h);
        uploadbuffer.resize(static_cast<size_t>(pw) * ph * 4);
        // A number out of range or without a table falls back on palette 0. The range test comes
        // first because it guards both array reads.
        const int32_t palette = keypalette >= 0 && keypalette < LOOKUPLIMIT &&
                                        (lookuptables[keypalette] != nullptr || hometable[keypalette] != nullptr)
                                    ? keypalette
                                    : 0;
        // The home table wins over the current one, so while two palettes have exchanged tables, a
        // texture is still made from the table its number belongs to.
        const uint8_t* remap = hometable[palette] != nullptr ? hometable[palette] : lookuptables[palette];
        for (int32_t y = 0; y < ph; y++) {
            for (int32_t x = 0; x < pw; x++) {
                uint8_t* texel = &uploadbuffer[(static_cast<size_t>(y) * pw + x) * 4];
                if (clamp != 0 && (x >= w || y >= h)) {
                    texel[0] = texel[1] = texel[2] = texel[3] = 0;
                    continue;
                }
                // One subtraction is enough while pw is at most twice w: with w 48 and pw 64, x 50
                // reads column 2.
                const int32_t column = x >= w ? x - w : x, row = y >= h ? y - h : y;
                const uint8_t c = pixels[column * h + row];
                // Index 255 is transparent and bypasses the remap; without a table the other
                // indices select display colours directly.
                const PaletteEntryRec& colour = displaypalette[c == 255 ? 255 : (remap != nullptr ? remap[c] : c)];
                texel[0] = colour.red;
                texel[1] = colour.green;
                texel[2] = colour.blue;
                texel[3] = c == 255 ? 0 : 255;
            }
        }
        // Clamped padding is empty and stays out of the fill; repeating padding holds copies of
        // the tile and needs it too.
        if (clamp != 0) {
            fillclearcolours(uploadbuffer.data(), w, h, pw);
        } else {
            fillclearcolours(uploadbuffer.data(), pw, ph, pw);
        }
        uploadmipmaps(pw, ph, GL_RGBA8, GL_RGBA, uploadbuffer.data(), w, h, fresh);
    }
}

}  // namespace

void uploadtexture(int32_t tile, int32_t keypalette, int32_t clamp, int32_t entry, bool fresh, int32_t effects) {
    textureuploads++;
    if (fresh) glGenTextures(1, &textureobject[entry]);
    // Bound before the uploads and parameter calls, which act on the bound texture; it is still
    // bound on return.
    glBindTexture(GL_TEXTURE_2D, textureobject[entry]);
    // A texture that held a picture, or a picture that may differ in size from the tile, is
    // specified whole rather than refilled.
    const bool haspicture = findreplacement(tile, keypalette) >= 0;
    if (!uploadpicture(tile, keypalette, clamp, effects)) uploadtile(tile, keypalette, clamp, fresh || haspicture);
    settlefilters();
    setfilters();
    const GLint wrap = clamp != 0 ? (glhasclamptoedge ? GL_CLAMP_TO_EDGE : GL_CLAMP) : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void followpalettechanges() {
    if (palettechanges == palettechangesseen) return;
    palettechangesseen = palettechanges;
    markallstale();
}

// Finds, refills or creates the entry. A miss appends it at the head of its bucket's chain, after
// findentry has made the buckets ready.
int32_t gettexture(int32_t tile, int32_t palette, int32_t clamp, int32_t surfacepalette) {
    texturelookups++;
    followpalettechanges();
    int32_t effects = 0;
    int32_t keypalette = palette;
    // Effects are baked into a picture's texels, so such a surface palette needs a key of its own.
    // If no picture can be used, the tile goes through that palette's table without the effects.
    if (surfacepalette >= 0 && surfacepalette < TINTLIMIT && tints[surfacepalette].effects != 0) {
        keypalette = surfacepalette;
        effects = tints[surfacepalette].effects;
    }
    const int32_t key = keyof(tile, keypalette, clamp);
    const int32_t found = findentry(key);
    if (found >= 0) {
        if ((texturekey[found] & TEXTURESTALE) != 0) {
            // Storing the plain key clears the stale bit; the texture object is kept.
            texturekey[found] = key;
            uploadtexture(tile, keypalette, clamp, found, false, effects);
        }
        return found;
    }
    if (texturecount >= TEXTURELIMIT) return 0;
    const int32_t entry = texturecount++;
    texturekey[entry] = key;
    texturenext[entry] = texturebucket[key & (TEXTUREHASHSIZE - 1)];
    texturebucket[key & (TEXTUREHASHSIZE - 1)] = entry;
    uploadtexture(tile, keypalette, clamp, entry, true, effects);
    return entry;
}

void setboundtexturefilters() {
    settlefilters();
    setfilters();
}

// OpenGL keeps filters per texture object, so a changed setting must be written to each in turn.
// The last one stays bound.
void applytexturefilter() {
    settlefilters();
    for (int32_t e = 0; e < texturecount; e++) {
        glBindTexture(GL_TEXTURE_2D, textureobject[e]);
        setfilters();
    }
    for (ModelRec& model : models) {
        for (uint32_t skin : model.skintextures) {
            if (skin == 0) continue;
            glBindTexture(GL_TEXTURE_2D, skin);
            setfilters();
        }
    }
}

// If palettes 1 and 2 have exchanged tables, palette 1 now shows hometable[2] and the result is 2,
// so the textures of both remain usable without a new upload.
int32_t tablepalette(int32_t palette) {
    if (palette < 0 || palette >= LOOKUPLIMIT) return 0;
    if (!homesknown) {
        std::copy(std::begin(lookuptables), std::end(lookuptables), std::begin(hometable));
        homesknown = true;
    }
    const uint8_t* table = lookuptables[palette];
    if (hometable[palette] == table) return palette;
    for (int32_t p = 0; p < LOOKUPLIMIT; p++) {
        if (hometable[p] == table && table != nullptr) return p;
    }
    // A table of its own, new or rebuilt: what was made from the old one is stale.
    hometable[palette] = table;
    // 17 is 1 + 16, the repeating and the clamped set.
    invalidatetiletexture(-1, palette, 17);
    return palette;
}

// Emptying the buckets cuts off the old chains, so the keys and links need no clearing. With
// homesknown false, the next tablepalette call records the tables afresh.
void resettexturecache() {
    std::fill(std::begin(hometable), std::end(hometable), nullptr);
    homesknown = false;
    if (texturecount > 0) {
        emptybuckets();
        for (int32_t e = texturecount - 1; e >= 0; e--) glDeleteTextures(1, &textureobject[e]);
        texturecount = 0;
    }
    deletemodelskins();
    if (!bucketsready) emptybuckets();
    invalidateglview();
}

void invalidatetiletexture(int32_t tile, int32_t palette, int32_t which) {
    if (rendermode != 3 || tile >= TILELIMIT) return;
    if (tile < 0) {
        // Every tile of the palette (or of all palettes).
        for (int32_t e = 0; e < texturecount; e++) {
            const int32_t key = texturekey[e] & ~TEXTURESTALE;
            // Undoes keyof: 2377738 / 9216 is 258, so palette 2 of the clamped set.
            const int32_t p = (key / TILELIMIT) & 255, set = key / TILELIMIT >= 256 ? 16 : 1;
            if ((which & set) != 0 && (palette < 0 || p == (palette & 255))) texturekey[e] |= TEXTURESTALE;
        }
        return;
    }
    for (int32_t set = 0; set < 2; set++) {
        if ((which & (set == 0 ? 1 : 16)) == 0) continue;
        const int32_t first = palette < 0 ? 0 : (palette & 255), last = palette < 0 ? 255 : (palette & 255);
        for (int32_t p = first; p <= last; p++) {
            const int32_t e = findentry(keyof(tile, p, set));
            if (e >= 0) texturekey[e] |= TEXTURESTALE;
        }
    }
}
