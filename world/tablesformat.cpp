// Writing "tables.dat" in its field order.
#include "world/tablesformat.h"

#include "world/byteformat.h"

// Appends the sine words, the stored part of the arctangent table and both fonts. The output
// carries no tags or lengths, so this order alone tells decodetablesfile where each field lies.
std::vector<uint8_t> encodetablesfile(const int16_t* sine, const int16_t* arctanhalf,
                                      const uint8_t* largefont, const uint8_t* smallfont) {
    std::vector<uint8_t> out;
    out.reserve(TABLESFILEBYTES);
    for (int i = 0; i < SINEENTRIES; i++) appendle16(out, sine[i]);
    for (int i = 0; i < ARCTANFILEENTRIES; i++) appendle16(out, arctanhalf[i]);
    out.insert(out.end(), largefont, largefont + FONTBYTES);
    out.insert(out.end(), smallfont, smallfont + FONTBYTES);
    return out;
}
