// Sky.
#include "render/classic/sky.h"

#include "geometry/fixedpoint.h"
#include "render/classic/camera.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/projection.h"
#include "render/classic/renderstats.h"
#include "render/classic/scene.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/walls.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

int8_t skytype = 2;
int16_t skytilebits = 0;
int16_t skytileoffsets[SKYPIECELIMIT];
int32_t skyyoffset = 0;

namespace {

int32_t skypiecebits() { return skytilebits < 0 ? 0 : (skytilebits > 8 ? 8 : skytilebits); }

// The backdrop column seen in view column x: 2^(xbits + piece bits) columns around the circle.
int32_t backdropcolumn(int32_t x, int32_t angleshift) {
    int32_t angle = 0;
    if (skytype == 0) {
        const int64_t offset = int64_t{x - halfviewwidth} * mulscale16(viewwidthinverse, viewrange);
        angle = (camangle + static_cast<int32_t>(offset >> 23)) & 2047;
    } else {
        angle = (columnangle[x] + camangle) & 2047;
    }
    return angleshift >= 0 ? angle >> angleshift : angle << -angleshift;
}

// The sky shows behind the scan unless its wall leads to a sector whose same plane is a sky too.
bool skyshowsat(int32_t scan, bool floor) {
    const WallRec& wall = walls[scanwall[scan]];
    if (wall.othersector < 0 || wall.othersector >= sectortotal) return true;
    if ((wall.flags & WALL_BLOCKINGPORTAL) != 0) return true;
    const SectorRec& other = sectors[wall.othersector];
    return ((floor ? other.floorflags : other.ceilingflags) & PLANE_SKY) == 0;
}

}  // namespace

void drawsky(int which, int32_t run) {
    const RenderStageScope stage(RENDERSTAGE_SKY);
    renderstats.planes++;
    const int32_t first = runfirst[run];
    const SectorRec& sector = sectors[scansector[first]];
    const bool floor = which != 0;
    int32_t tile = validtile(floor ? sector.floortile : sector.ceilingtile);
    if (tileanimationframes(tileattrib[tile]) != 0) tile = validtile(tile + tileanimoffset(tile));
    const int32_t xbits = tilesizebits[tile] & 15;
    const int32_t piecebits = skypiecebits();
    const int32_t angleshift = 11 - xbits - piecebits;
    const int32_t piecemask = (1 << piecebits) - 1;

    surfaceflags = floor ? sector.floorflags : sector.ceilingflags;
    surfaceshade = floor ? sector.floorshade : sector.ceilingshade;
    surfacepalette = shadedpalette(floor ? sector.floorpalette : sector.ceilingpalette);
    surfacepanx = floor ? sector.floorpanx : sector.ceilingpanx;
    surfacepany = floor ? sector.floorpany : sector.ceilingpany;
    surfacevisibility = sectorvisibility(skyvisibility, sector.visrange);
    surfaceshift = tilesurfaceshift(tile);
    const int32_t shift = surfaceshift - 19;
    surfaceyscale = shift >= 0 ? 8 << shift : 8 >> -shift;
    surfacezoffset = static_cast<int32_t>(static_cast<uint32_t>((tileheight[tile] >> 1) + skyyoffset) << clampshift(surfaceshift)) +
                     static_cast<int32_t>(static_cast<uint32_t>(surfacepany) << 24);

    const int32_t flatscale = mulscale16(depthscale, viewrange);
    const int16_t* top = floor ? flooredge : opentop;
    const int16_t* bottom = floor ? openbottom : ceilingedge;
    // Draws the stretch of columns from..to of one piece.
    auto drawstretch = [&](int32_t from, int32_t to, int32_t piece) {
        surfacetile = static_cast<int16_t>(validtile(tile + skytileoffsets[piece & piecemask]));
        drawwallcolumns(from, to, top, bottom, columnscale, columntexel);
    };

    // A stretch runs on across the run's scans; it ends where the piece changes, at a scan
    // whose other sector continues the sky, and at a gap between scans, whose columns hold no
    // values of their own.
    int32_t stretch = 0, stretchend = -2, stretchpiece = -1;
    auto endstretch = [&] {
        if (stretchpiece >= 0) drawstretch(stretch, stretchend, stretchpiece);
        stretchpiece = -1;
    };
    for (int32_t z = first; z >= 0; z = scannext[z]) {
        if (!skyshowsat(z, floor)) {
            endstretch();
            continue;
        }
        for (int32_t x = leftcol[z]; x <= rightcol[z]; x++) {
            const int32_t column = backdropcolumn(x, angleshift);
            columntexel[x] = column;
            columnscale[x] = skytype == 2 ? mulscale14(sinetable[(columnangle[x] + 512) & 2047], flatscale) : flatscale;
            const int32_t piece = column >> xbits;
            if (piece != stretchpiece || x != stretchend + 1) {
                endstretch();
                stretch = x;
                stretchpiece = piece;
            }
            stretchend = x;
        }
    }
    endstretch();
}
