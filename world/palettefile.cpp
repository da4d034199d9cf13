// Loading "palette.dat" once per run.
#include "world/palette.h"

#include "render/classic/pixelbatch.h"
#include "render/classic/spans.h"
#include "resources/groupfiles.h"
#include "system/startup.h"
#include "world/byteformat.h"

#include <algorithm>
#include <cstring>

// Reads the header, lookup table 0 and the blend table in file order, and checks size and colours
// before touching any shared state, so a missing or rejected file leaves an earlier palette in
// place. Once the checks pass, the old tables are freed, new ones are allocated and filled, and
// only then are they handed to the drawing code. The loaded flag is set last and is not cleared on
// failure.
void readpalettefile() {
    const int handle = openresource("palette.dat", 0);
    if (handle < 0) return;
    uint8_t header[PALETTELOOKUPOFFSET];
    const int32_t length = resourcelength(handle);
    const bool headerread =
        readresource(handle, header, PALETTELOOKUPOFFSET) == PALETTELOOKUPOFFSET;
    // After a short read the header bytes are undefined, so the count becomes 0 and the next test
    // rejects it.
    const int16_t shades = headerread ? readle16(header + PALETTESHADECOUNTOFFSET) : 0;
    // One shade already needs 770 + 256 + 65536 = 66562 bytes.
    if (!headerread || shades < 1 || length < palettefilebytes(shades)) {
        reportmessage("ERROR: PALETTE.DAT is damaged or cut short!\n");
        closeresource(handle);
        return;
    }
    if (std::any_of(header, header + PALETTEBYTES,
                    [](uint8_t component) { return component >= PALETTECOMPONENTLIMIT; })) {
        reportmessage("ERROR: PALETTE.DAT holds colours beyond 6 bits!\n");
        closeresource(handle);
        return;
    }
    // Lookups built from an earlier palette are sized for its shade count: all go.
    freecolourtables();
    std::memcpy(basepalette, header, PALETTEBYTES);
    shadecount = shades;
    const int32_t lookupbytes = 256 * shadecount;
    allocatecolourtable(&lookuptables[0], &lookupfromheap[0], &lookuplocks[0], lookupbytes);
    allocatecolourtable(&blendtable, &blendfromheap, &blendlock, BLENDTABLEBYTES);
    // The length was checked; a failing device still leaves defined bytes behind.
    const int32_t lookupread = std::max(readresource(handle, lookuptables[0], lookupbytes), 0);
    std::memset(lookuptables[0] + lookupread, 0, static_cast<size_t>(lookupbytes - lookupread));
    // A negative result counts as 0 bytes read, so the fill below covers the whole table.
    const int32_t blendread = std::max(readresource(handle, blendtable, BLENDTABLEBYTES), 0);
    std::memset(blendtable + blendread, 0, static_cast<size_t>(BLENDTABLEBYTES - blendread));
    closeresource(handle);
    settranslucencytable(blendtable);
    setflatspanshade(lookuptables[0]);
    buildcolourgrid();
    paletteloaded = true;
}
