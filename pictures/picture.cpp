// Picture format recognition from the first bytes, and the hand-off to each decoder.
#include "pictures/picture.h"

#include "pictures/bmp.h"
#include "pictures/cel.h"
#include "pictures/gif.h"
#include "pictures/jpeg.h"
#include "pictures/pcx.h"
#include "pictures/png.h"
#include "pictures/tga.h"

// Picks a decoder by the first bytes and passes on its result, with the clip and offsets bundled
// into one PictureTarget. The tests run in order and the first match decides, so a decoder's
// refusal is final and no other format is tried. Each test checks the length before it reads past
// the second byte.
int decodepicture(const uint8_t *file, size_t length, uint8_t *buffer, int32_t pitch, int32_t clipwidth,
                  int32_t clipheight, int32_t xoffset, int32_t yoffset) {
    if (file == nullptr || buffer == nullptr || length < 2) return -1;
    const PictureTarget target{buffer, pitch, clipwidth, clipheight, xoffset, yoffset};
    if (file[0] == 0x89 && file[1] == 'P') return decodepng(file, length, target);
    if (file[0] == 0xFF && file[1] == 0xD8) return decodejpeg(file, length, target);
    if (length >= 3 && file[0] == 'G' && file[1] == 'I' && file[2] == 'F') return decodegif(file, length, target);
    if (length >= 12 && file[0] == 0x19 && file[1] == 0x91 && file[10] == 8 && file[11] == 0)
        return decodecel(file, length, target);
    if (file[0] == 'B' && file[1] == 'M') return decodebmp(file, length, target);
    if (length >= 4 && file[0] == 0x0A && file[1] == 5 && file[2] == 1 && file[3] == 8)
        return decodepcx(file, length, target);
    // Comes last because TGA is recognised by plausible header fields, not by a signature.
    if (istga(file, length)) return decodetga(file, length, target);
    return -1;
}
