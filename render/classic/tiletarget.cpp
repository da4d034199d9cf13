// Drawing into tiles.
#include "render/classic/tiletarget.h"

#include <cstring>

#include "render/classic/pixelbatch.h"
#include "render/classic/view.h"
#include "render/polygon/texturecache.h"
#include "system/frame.h"
#include "system/modelist.h"
#include "world/tiles.h"

// Redirects the classic drawing state into a tile's own pixels and puts it back afterwards. Each
// begin stacks the frame base, view window and column clips in tiletargets, then points the shared
// view and frame globals at the tile; each end pops one level and returns to the enclosing tile or
// to the screen. Calls must nest, and a refused begin opens no level. The tile keeps the size it
// was given.
int32_t tiletargetdepth;

namespace {

// What one beginrendertotile replaced.
struct TileTargetRec {
    uint8_t* framebase;
    int32_t left, top, right, bottom;
    int16_t tile;
    int32_t targetwidth, targetheight;  // the size drawn into
    int16_t cliptop[VIEWCOLUMNLIMIT], clipbottom[VIEWCOLUMNLIMIT];
};

TileTargetRec tiletargets[TILETARGETLIMIT];
int32_t savedrendermode;

void pointattarget(const TileTargetRec& target) {
    // setviewwindow resets the aspect from the screen's shape, so the square aspect has to be set
    // after it.
    setviewwindow(0, 0, target.targetheight - 1, target.targetwidth - 1);
    setviewaspect(65536, 65536);
    // A screen row is one tile column: at 64 x 128, row 3 starts at byte 384 and runs through 128
    // texels.
    for (int32_t i = 0; i <= target.targetwidth; i++) rowoffsets[i] = i * target.targetheight;
    setframepitch(target.targetheight);
}

}  // namespace

void beginrendertotile(int16_t tile, int32_t width, int32_t height) {
    if (tiletargetdepth >= TILETARGETLIMIT || tile < 0 || tile >= TILELIMIT) return;
    // The tile is drawn as a screen `height` columns wide and `width` rows tall; both must fit
    // the per-column and per-row tables, and the pixels must fit the tile's block.
    if (width < 1 || height < 1 || width > MODEHEIGHTLIMIT || height > VIEWCOLUMNLIMIT) return;
    if (tilepixels[tile] == nullptr) fetchtile(tile);
    if (tilepixels[tile] == nullptr) return;
    // Compares products, so a tile may change shape as long as its pixel total does not grow: 64 x
    // 128 may become 128 x 64.
    if (int64_t{width} * height > int64_t{tilewidth[tile]} * tileheight[tile]) return;

    TileTargetRec& target = tiletargets[tiletargetdepth];
    target.framebase = framebase;
    target.left = viewleft;
    target.top = viewtop;
    target.right = viewright;
    target.bottom = viewbottom;
    target.tile = tile;
    target.targetwidth = width;
    target.targetheight = height;
    std::memcpy(target.cliptop, screencliptop, sizeof screencliptop);
    std::memcpy(target.clipbottom, screenclipbottom, sizeof screenclipbottom);
    // Only the outermost level sees the screen's mode; a nested one would save the 0 set below.
    if (tiletargetdepth == 0) savedrendermode = rendermode;

    framebase = tilepixels[tile];
    tilewidth[tile] = static_cast<int16_t>(width);
    tileheight[tile] = static_cast<int16_t>(height);
    tilesizebits[tile] = sizebitsof(width, height);
    rendermode = 0;
    tiletargetdepth++;
    drawingtotile = true;
    pointattarget(target);
}

void endrendertotile() {
    if (tiletargetdepth <= 0) return;
    tiletargetdepth--;
    const TileTargetRec& target = tiletargets[tiletargetdepth];
    setviewwindow(target.left, target.top, target.right, target.bottom);
    // Copied after setviewwindow, which overwrites both arrays.
    std::memcpy(screencliptop, target.cliptop, sizeof screencliptop);
    std::memcpy(screenclipbottom, target.clipbottom, sizeof screenclipbottom);
    framebase = target.framebase;
    if (tiletargetdepth > 0) {
        // Back into the enclosing tile: its rows, pitch and square aspect, not the screen's.
        const TileTargetRec& outer = tiletargets[tiletargetdepth - 1];
        setviewaspect(65536, 65536);
        for (int32_t i = 0; i <= outer.targetwidth; i++) rowoffsets[i] = i * outer.targetheight;
        setframepitch(outer.targetheight);
        return;
    }
    rendermode = savedrendermode;
    invalidatetiletexture(target.tile, -1, -1);
    drawingtotile = false;
    // The tile overwrote row offsets 0 to targetwidth, which can pass the screen's height, so the
    // longer range is rebuilt.
    const int32_t rows = screenheight > target.targetwidth ? screenheight : target.targetwidth;
    for (int32_t i = 0; i <= rows && i <= MODEHEIGHTLIMIT; i++) rowoffsets[i] = i * framepitch;
    setframepitch(framepitch);
    rowsdirty = true;
}
