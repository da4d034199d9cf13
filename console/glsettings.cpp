// The polygonal renderer's console settings.
#include "console/glsettings.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>

#include "console/osd.h"
#include "render/polygon/glview.h"
#include "render/polygon/texturecache.h"
#include "system/glcontext.h"

namespace {

// Without exactly one argument it reports the mode and the choices; otherwise it accepts a mode's
// number or its name.
int gltexturemodecommand(const CommandArgs* args) {
    if (args->argumentcount != 1) {
        OSD_PrintText("Current texturing mode is %s\n", texturemodenames[texturemode]);
        OSD_PrintText("  Vaild modes are:\n");
        for (int i = 0; i < TEXTUREMODECOUNT; i++) OSD_PrintText("     %d - %s\n", i, texturemodenames[i]);
        return 0;
    }
    const char* text = args->arguments[0];
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    int32_t selected = texturemode;
    // strtoul leaves end at the start when it finds no number, and the text is then compared with
    // the names, ignoring case. An unknown name keeps the present mode, which the closing message
    // repeats.
    if (end == text) {
        for (int i = 0; i < TEXTUREMODECOUNT; i++) {
            if (strcasecmp(text, texturemodenames[i]) == 0) selected = i;
        }
    } else {
        // Going through 32 bits lets a negative entry show as negative: "-1" wraps to the largest
        // unsigned value, becomes -1 here and is clamped to 0. A number such as 99 ends at the
        // last mode.
        const auto value = static_cast<int32_t>(static_cast<uint32_t>(number));
        selected = value < 0 ? 0 : (value > TEXTUREMODECOUNT - 1 ? TEXTUREMODECOUNT - 1 : value);
    }
    // The filter is applied again only when the mode really changes.
    if (selected != texturemode) {
        texturemode = selected;
        applytexturefilter();
    }
    OSD_PrintText("Texture filtering mode changed to %s\n", texturemodenames[texturemode]);
    return 0;
}

int gltextureanisotropycommand(const CommandArgs* args) {
    // The fraction is dropped, so a limit of 16.0 compares as 16.
    const auto maximum = static_cast<int32_t>(glmaxanisotropy);
    if (args->argumentcount != 1) {
        OSD_PrintText("Current texture anisotropy is %d\n", textureanisotropy);
        OSD_PrintText("  Maximum is %d\n", maximum);
        return 0;
    }
    const long requested = std::strtol(args->arguments[0], nullptr, 10);
    // A value out of range falls to 0 and not to the nearest limit: with a maximum of 16, asking
    // for 32 gives 0.
    const int32_t value = requested < 0 || requested > maximum ? 0 : static_cast<int32_t>(requested);
    if (value != textureanisotropy) {
        textureanisotropy = value;
        applytexturefilter();
    }
    OSD_PrintText("Texture anisotropy changed to %d\n", textureanisotropy);
    return 0;
}

}  // namespace

void registerengineconsolesymbols() {
    OSD_RegisterVariable("glusetexcompr", VARIABLE_INTEGER, &glusetexcompr, 0, OSD_ValidateBoolean);
    OSD_RegisterVariable("glredbluemode", VARIABLE_INTEGER, &glredbluemode, 1, OSD_ValidateBoolean);
    // Both commands are registered with no required argument, so that typing the bare name reaches
    // the handler and shows the current setting.
    OSD_RegisterFunction("gltexturemode", 0, "gltexturemode: changes the texture filtering settings",
                         gltexturemodecommand);
    OSD_RegisterFunction("gltextureanisotropy", 0, "gltextureanisotropy: changes the texture anisotropy setting",
                         gltextureanisotropycommand);
    OSD_RegisterVariable("usemodels", VARIABLE_INTEGER, &usemodels, 0, OSD_ValidateBoolean);
}
