// Writing "palette.dat" in its field order.
#include "world/paletteformat.h"

#include "world/byteformat.h"

// Joins the fields without padding. With a shade count of zero or less, lookup is not read, but
// the count is still written as given.
std::vector<uint8_t> encodepalettefile(const uint8_t* palette, int16_t shadecount,
                                       const uint8_t* lookup, const uint8_t* blend) {
    std::vector<uint8_t> out(palette, palette + PALETTEBYTES);
    appendle16(out, shadecount);
    if (shadecount > 0) out.insert(out.end(), lookup, lookup + 256 * shadecount);
    out.insert(out.end(), blend, blend + BLENDTABLEBYTES);
    return out;
}
