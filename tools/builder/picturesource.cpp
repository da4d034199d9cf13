// Reducing a picture to the palette of its own colours.
#include "tools/builder/picturesource.h"

#include <unordered_map>

// Gives each distinct colour, alpha included, the next free index and records one index per pixel.
bool palettise(const PictureSource &picture, int limit, IndexedPicture &out) {
    out = {picture.width, picture.height, {}, {}};
    std::unordered_map<uint32_t, uint8_t> seen;
    out.indices.reserve(picture.argb.size());
    for (uint32_t colour : picture.argb) {
        auto found = seen.find(colour);
        if (found == seen.end()) {
            // With a limit of at most 256 the index fits its byte; on failure `out` is left partly
            // filled.
            if (static_cast<int>(out.palette.size()) >= limit) return false;
            found = seen.emplace(colour, static_cast<uint8_t>(out.palette.size())).first;
            out.palette.push_back(colour);
        }
        out.indices.push_back(found->second);
    }
    return true;
}
