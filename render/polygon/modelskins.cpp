// Model skins loaded through the picture decoders, with alpha detection, as mipmapped textures.
#include "render/polygon/modelskins.h"

#include <SDL_opengl.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/polygon/md2format.h"
#include "render/polygon/models.h"
#include "render/polygon/picturetexels.h"
#include "render/polygon/texturecache.h"
#include "system/startup.h"

namespace {

// Turns a model's skin pictures into repeating, mipmapped OpenGL textures the first time they are
// asked for. getmodelskin answers from the number kept in the model record, or decodes the
// picture, notes its alpha and extent, and uploads it. deletemodelskins clears those numbers,
// which makes the next request load again. Both need a current OpenGL context.
std::vector<uint8_t> skintexels;  // the skin being made; kept for the next

}  // namespace

uint32_t getmodelskin(int32_t index, int32_t model) {
    if (model < 0 || model >= static_cast<int32_t>(models.size())) return 0;
    followpalettechanges();
    ModelRec& m = models[static_cast<size_t>(model)];
    if (index < 0 || index >= m.skincount) return 0;
    // Points into the pool itself, so blanking the name below lasts beyond this call.
    char* name = reinterpret_cast<char*>(&modelpool[m.skinnameoffset + static_cast<size_t>(index) * MD2SKINNAMEBYTES]);
    if (name[0] == '\0') return 0;
    // A reference to the record's slot: glGenTextures writes the new number straight into it.
    uint32_t& texture = m.skintextures[static_cast<size_t>(index)];
    if (texture != 0) return texture;

    // The length is bounded because a stored name may fill its field without a NUL.
    const std::string path = m.directory + std::string(name, strnlen(name, MD2SKINNAMEBYTES));
    PictureTexels size{};
    if (loadpicturetexels(path.c_str(), skintexels, size) != PictureLoad::loaded) {
        reportmessage("Failed loading skin file \"%s\"\n", path.c_str());
        // An empty name makes later calls stop at the test above, so the message appears once and
        // the file is not opened again.
        name[0] = '\0';
        return 0;
    }
    bool alpha = false;
    // Only the picture's own area is scanned. The padding up to the power of two has alpha 0 and
    // would mark an opaque 100 by 60 picture as having alpha.
    for (int32_t y = 0; y < size.height && !alpha; y++)
        for (int32_t x = 0; x < size.width && !alpha; x++)
            alpha = skintexels[(static_cast<size_t>(y) * size.texturewidth + x) * 4 + 3] != 255;
    m.skinalpha[static_cast<size_t>(index)] = alpha ? 1 : 0;
    // A picture 100 wide in a texture 128 wide gives 0.78125, the share of the texture that holds
    // picture.
    m.skinextent[static_cast<size_t>(index) * 2] = static_cast<float>(size.width) / static_cast<float>(size.texturewidth);
    m.skinextent[static_cast<size_t>(index) * 2 + 1] = static_cast<float>(size.height) / static_cast<float>(size.textureheight);
    fillclearcolours(skintexels.data(), size.texturewidth, size.textureheight, size.texturewidth);
    // May swap red and blue in the buffer, so the returned format must go with this same data into
    // the upload.
    const uint32_t format = uploadpixelformat(skintexels);

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    setboundtexturefilters();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    uploadmipmaps(size.texturewidth, size.textureheight, pictureinternalformat(), format, skintexels.data(),
                  size.texturewidth, size.textureheight, true);
    return texture;
}

void deletemodelskins() {
    for (ModelRec& model : models) {
        for (uint32_t& skin : model.skintextures) {
            if (skin != 0) glDeleteTextures(1, &skin);
            skin = 0;
        }
    }
}
