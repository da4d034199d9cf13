// The engine's console commands and variables that the system layer registers at process entry.
#include "console/enginecommands.h"

#include <cstdlib>
#include <cstring>

#include "console/osd.h"
#include "render/classic/view.h"
#include "render/classic/voxels.h"
#include "system/glcontext.h"
#include "system/video.h"

// TORVEX_BUILD_CFLAGS, _LIBS, _HOST, _COMPILER and _TIME are texts the build passes in.

int32_t screencaptureformat = 0;

namespace {

// Indexed by the mode number, so the order must agree with the range check in setrendermodecommand
// and with the help text.
constexpr const char* RENDERMODENAMES[] = {"classic software", "polygonal flat-shaded software",
                                           "polygonal textured software", "polygonal OpenGL"};

// Reads arguments[0] without looking at the count, and so depends on being registered with a
// minimum of one argument.
int setrendermodecommand(const CommandArgs* args) {
    // Text after the digits is ignored; a number too long for 64 bits saturates and is refused.
    const long long requested = std::strtoll(args->arguments[0], nullptr, 10);
    // Returning 1 makes runfunction print the command's help, which lists the valid numbers.
    if (requested < 0 || requested > 3) return 1;
    setrendermode(static_cast<int32_t>(requested));
    // The message names the mode that getrendermode reports, not the one asked for, so it stays
    // true if the two differ.
    const int32_t current = getrendermode();
    const char* name = current >= 0 && current <= 3 ? RENDERMODENAMES[current] : "unknown";
    OSD_PrintText("Rendering method changed to %s\n", name);
    return 0;
}

int dumptorvexinfo(const CommandArgs*) {
    // A build that passes an empty host text gets a readable word in the listing.
    const char* host = *TORVEX_BUILD_HOST ? TORVEX_BUILD_HOST : "unknown";
    OSD_PrintText("Torvex engine compilation:\n  CFLAGS: %s\n  LIBS: %s\n  Host: %s\n  Compiler: %s\n  Built: %s\n",
                  TORVEX_BUILD_CFLAGS, TORVEX_BUILD_LIBS, host, TORVEX_BUILD_COMPILER, TORVEX_BUILD_TIME);
    return 0;
}

// The context's texts stay empty until an OpenGL mode has been set.
const char* gltext(const char* text, const char* before) { return text && *text ? text : before; }

// Prints the space-separated extension names two to a line, in place: empty names between
// repeated or trailing spaces are skipped.
void printextensions(const char* extensions) {
    // Holds the first name of a pair until the second is found. "A B C" prints "A B" on one line,
    // and C is left for the line after the loop.
    const char* pending = nullptr;
    size_t pendinglength = 0;
    for (const char* at = extensions; *at;) {
        while (*at == ' ') at++;
        // Spaces at the end of the text bring the scan to the terminator here; without this stop
        // an empty name would be paired or printed.
        if (!*at) break;
        const size_t length = std::strcspn(at, " ");
        if (!pending) {
            pending = at;
            pendinglength = length;
        } else {
            // The names are slices of one long string without terminators of their own, so the
            // precision is what ends each of them. It must be an int, hence the casts.
            OSD_PrintText("   %.*s %.*s\n", static_cast<int>(pendinglength), pending, static_cast<int>(length), at);
            pending = nullptr;
        }
        at += length;
    }
    // With an odd number of names the last one is still waiting for a partner.
    if (pending) OSD_PrintText("   %.*s\n", static_cast<int>(pendinglength), pending);
}

int glinfo(const CommandArgs*) {
    // A depth of 8 is taken as the sign of a software mode. The answer is a message and 0, since a
    // 1 would add the help text.
    if (modedepth == 8) {
        OSD_PrintText("glinfo: Not in OpenGL mode.\n");
        return 0;
    }
    // The texts pass through gltext because a null handed to %s is undefined. The anisotropy note
    // appears at 1.0 or below: 1.0 prints as "1.0 (no anisotropic filtering)".
    OSD_PrintText("OpenGL Information:\n Version:  %s\n Vendor:   %s\n Renderer: %s\n"
                  " Maximum anisotropy:  %.1f%s\n BGRA textures:       %s\n Texure compression:  %s\n"
                  " Clamp-to-edge:       %s\n Extensions:\n",
                  gltext(glversion, "0.0.0"), gltext(glvendor, "Unknown"), gltext(glrenderer, "Unknown"),
                  static_cast<double>(glmaxanisotropy), glmaxanisotropy > 1.0f ? "" : " (no anisotropic filtering)",
                  glhasbgra ? "supported" : "not supported", glhascompression ? "supported" : "not supported",
                  glhasclamptoedge ? "supported" : "not supported");
    // printextensions reads its argument at once, so a null pointer is replaced by an empty text,
    // which prints no names.
    printextensions(glextensions ? glextensions : "");
    return 0;
}

}  // namespace

void registersystemconsolesymbols() {
    // The 1 is the argument count the handler relies on: the command typed alone gets this help
    // text instead of a call.
    OSD_RegisterFunction("setrendermode", 1,
                         "setrendermode <number>: sets the engine's rendering mode.\n"
                         "Mode numbers are:\n"
                         "   0 - Classic Torvex software\n"
                         "   1 - Polygonal flat-shaded software\n"
                         "   2 - Polygonal textured software\n"
                         "   3 - Polygonal OpenGL\n",
                         setrendermodecommand);
    OSD_RegisterFunction("dumptorvexinfo", 0, "dumptorvexinfo: outputs engine compilation information",
                         dumptorvexinfo);
    // An integer variable's storage is read and written through an int32_t pointer when the
    // console runs its name, so the object registered must have that type and outlive the
    // console's use of it.
    OSD_RegisterVariable("screencaptureformat", VARIABLE_INTEGER, &screencaptureformat, 0, OSD_ValidateAny);
    OSD_RegisterVariable("novoxmips", VARIABLE_INTEGER, &novoxmips, 0, OSD_ValidateBoolean);
    OSD_RegisterVariable("usevoxels", VARIABLE_INTEGER, &usevoxels, 0, OSD_ValidateBoolean);
    OSD_RegisterFunction("glinfo", 0, "glinfo: shows OpenGL information about the current OpenGL mode", glinfo);
    OSD_RegisterVariable("glusecds", VARIABLE_INTEGER, &glusecds, 0, OSD_ValidateBoolean);
}
