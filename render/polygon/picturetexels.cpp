// Reading picture files into power-of-two texel buffers for replacement textures and skins.
#include "render/polygon/picturetexels.h"

#include <SDL_opengl.h>

#include <algorithm>

#include "pictures/picture.h"
#include "render/polygon/glview.h"
#include "render/polygon/planes.h"
#include "resources/groupfiles.h"
#include "system/glcontext.h"
#include "world/palette.h"
#include "world/tables.h"

namespace {

// Reads a picture file whole, decodes it into a zero-filled power-of-two buffer and names the
// formats to upload it in. loadpicturetexels comes first and leaves blue, green, red, alpha bytes;
// uploadpixelformat then adapts that buffer to the implementation. The file buffer is shared
// between calls, so only one picture can be in work at a time.
constexpr int32_t PICTUREFILELIMIT = 64 << 20;  // bytes of one picture file
constexpr GLenum COMPRESSEDRGBA = 0x84EE;       // GL_COMPRESSED_RGBA_ARB
constexpr GLenum BGRAFORMAT = 0x80E1;           // GL_BGRA_EXT

std::vector<uint8_t> filebytes;  // the file being decoded; kept for the next picture

bool readwhole(const char* name) {
    const int handle = openresource(name, 0);
    if (handle < 0) return false;
    const int32_t length = resourcelength(handle);
    bool ok = length >= 0 && length <= PICTUREFILELIMIT;
    if (ok) {
        filebytes.resize(static_cast<size_t>(length));
        ok = readresource(handle, filebytes.data(), length) == length;
    }
    closeresource(handle);
    return ok;
}

// Needs a current OpenGL context; 1024 stands in when the query gives nothing above zero.
int32_t largesttexture() {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    return most > 0 ? most : 1024;
}

}  // namespace

// `size` is written only on success, while `texels` may already have been cleared or partly filled
// when the picture is refused.
PictureLoad loadpicturetexels(const char* name, std::vector<uint8_t>& texels, PictureTexels& size) {
    if (!readwhole(name)) return PictureLoad::missing;
    int32_t width = 0, height = 0;
    picturesize(filebytes.data(), filebytes.size(), &width, &height);
    // Checked before the sizes are used for the allocation below.
    if (!picturesizeallowed(width, height)) return PictureLoad::refused;
    const int32_t pw = poweroftwoabove(width), ph = poweroftwoabove(height), most = largesttexture();
    if (pw > most || ph > most) return PictureLoad::refused;
    // A 300 by 200 picture gets 512 by 256 texels. Assigning zeros also clears what the previous
    // picture left in a reused buffer.
    texels.assign(static_cast<size_t>(pw) * ph * 4, 0);
    // The row stride is that of the texture, so each picture row starts at a multiple of pw * 4
    // bytes.
    if (decodepicture(filebytes.data(), filebytes.size(), texels.data(), pw * 4, width, height, 0, 0) != 0)
        return PictureLoad::refused;
    // A brightness level above the last table uses the last table.
    const uint8_t* curve = brightnesstables[std::min<int>(brightnesslevel, BRIGHTNESSLEVELS - 1)];
    for (int32_t y = 0; y < height; y++) {
        uint8_t* texel = &texels[static_cast<size_t>(y) * pw * 4];
        // Alpha is left out of the curve, and so is the padding, which stays zero.
        for (int32_t x = 0; x < width; x++, texel += 4)
            for (int c = 0; c < 3; c++) texel[c] = curve[texel[c]];
    }
    size = {width, height, pw, ph};
    return PictureLoad::loaded;
}

// The swap is done in place, so a second call on the same buffer would undo it.
uint32_t uploadpixelformat(std::vector<uint8_t>& texels) {
    if (glhasbgra) return BGRAFORMAT;
    for (size_t i = 0; i + 3 < texels.size(); i += 4) std::swap(texels[i], texels[i + 2]);
    return GL_RGBA;
}

uint32_t pictureinternalformat() { return glhascompression && glusetexcompr != 0 ? COMPRESSEDRGBA : GL_RGBA8; }
