// The definitions language: the keyword table, the statements and includes.
#include "definitions/deffile.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "definitions/symbols.h"
#include "render/polygon/models.h"
#include "render/polygon/replacements.h"
#include "system/startup.h"
#include "world/tiles.h"
#include "world/voxels.h"

// Reads a definitions script word by word, looks each word up in a keyword table and hands control
// to that statement's function, which takes its own arguments from the script. An include opens
// another script and runs it through the same loop, so nesting is plain recursion, bounded by a
// depth limit and a total count. Model and voxel statements leave their result in currentmodel and
// currentvoxel, which the later frame, animation and tile statements use, so the order of
// statements matters. Errors are reported and reading goes on; symbols last until the top-level
// load ends.
int32_t currentmodel = -1;
int32_t currentvoxel = -1;
int includedepth = 0;
int includecount = 0;
const char *openscripts[INCLUDEDEPTHLIMIT];

namespace {

enum class Statement { include, define, texture, tint, model, modelframe, modelanimation, voxel, voxeltiles };

struct KeywordRec {
    const char *word;
    Statement statement;
};

constexpr KeywordRec KEYWORDS[] = {
    {"include", Statement::include},
    {"#include", Statement::include},
    {"define", Statement::define},
    {"#define", Statement::define},
    {"definetexture", Statement::texture},
    {"definetint", Statement::tint},
    {"definemodel", Statement::model},
    {"definemodelframe", Statement::modelframe},
    {"definemodelanim", Statement::modelanimation},
    {"definevoxel", Statement::voxel},
    {"definevoxeltiles", Statement::voxeltiles},
};

// Prints `format`, which ends in "on line %s:%d\n" after its own arguments.
#define DEFERROR(script, format, ...) reportmessage(format, ##__VA_ARGS__, (script)->filename, (script)->line)

// Looks only at scripts still being read, so a file may be included twice in a row but not from
// within itself. Names are compared as text, ignoring case.
bool readingnow(const char *filename) {
    for (int i = 0; i < includedepth; i++)
        if (strcasecmp(openscripts[i], filename) == 0) return true;
    return false;
}

// Runs a script with the include bookkeeping around it.
void runscript(ScriptRec *script) {
    // Stores the script's own name pointer, not a copy, so the script must stay open until the
    // depth drops again; both callers close it afterwards. The caller must also ensure there is a
    // free entry, as include does with its depth check.
    openscripts[includedepth++] = script->filename;
    defparse(script);
    includedepth--;
}

// Returns false when the script has ended (the statement ended it).
bool include(ScriptRec *script) {
    const char *name = tokstring(script);
    if (name == nullptr) {
        DEFERROR(script, "Unexpected EOF in T_INCLUDE on line %s:%d\n");
        return false;
    }
    if (readingnow(name)) {
        DEFERROR(script, "%s includes itself; include refused on line %s:%d\n", name);
        return true;
    }
    // The top-level script counts too, so with 16 scripts open the innermost one can include
    // nothing more, and the highest index used is 15.
    if (includedepth >= INCLUDEDEPTHLIMIT) {
        DEFERROR(script, "Includes nest deeper than %d; %s refused on line %s:%d\n", INCLUDEDEPTHLIMIT, name);
        return true;
    }
    // One file reached under several names ("a.def", "./a.def", ...) escapes the check above;
    // a file that includes itself under many of them would otherwise branch for ages.
    if (includecount >= INCLUDECOUNTLIMIT) {
        DEFERROR(script, "More than %d includes; %s refused on line %s:%d\n", INCLUDECOUNTLIMIT, name);
        return true;
    }
    ScriptRec *included = tokopen(name);
    if (included == nullptr) {
        DEFERROR(script, "Failure including %s on line %s:%d\n", name);
        return true;
    }
    // Only files that opened are counted, and the count does not drop when they close. It bounds
    // the whole load, while includedepth bounds one chain.
    includecount++;
    runscript(included);
    tokclose(included);
    return true;
}

// Returns false only when the script ends before a name. A bad value or a refused redefinition is
// reported and returns true, so the script goes on.
bool define(ScriptRec *script) {
    const char *name = tokstring(script);
    if (name == nullptr) {
        DEFERROR(script, "Unexpected EOF in T_DEFINE on line %s:%d\n");
        return false;
    }
    int32_t value;
    if (tokint(script, &value) != 0) {
        DEFERROR(script, "Error in numeric constant on line %s:%d\n");
        return true;
    }
    if (symdefine(name, value) == -1) DEFERROR(script, "Symbol %s was not redefined to %d on line %s:%d\n", name, value);
    return true;
}

void texture(ScriptRec *script) {
    int32_t tile, palette, xcentre, ycentre, xsize, ysize;
    // A bad tile or palette does not stop the statement at once: the other arguments are still
    // read, so that defparse resumes at the next statement and not in the middle of this one. The
    // definition itself is dropped at the end.
    const bool tilevalid = toknumorsym(script, &tile) == 0;
    const bool palettevalid = toknumorsym(script, &palette) == 0;
    if (!tilevalid) DEFERROR(script, "Invalid symbol name or numeric constant for tile number on line %s:%d\n");
    if (!palettevalid) DEFERROR(script, "Invalid symbol name or numeric constant for palette number on line %s:%d\n");
    if (tokint(script, &xcentre) != 0) return (void)DEFERROR(script, "Invalid numeric constant for x-center on line %s:%d\n");
    if (tokint(script, &ycentre) != 0) return (void)DEFERROR(script, "Invalid numeric constant for y-center on line %s:%d\n");
    if (tokint(script, &xsize) != 0) return (void)DEFERROR(script, "Invalid numeric constant for x-size on line %s:%d\n");
    if (tokint(script, &ysize) != 0) return (void)DEFERROR(script, "Invalid numeric constant for y-size on line %s:%d\n");
    const char *filename = tokstring(script);
    if (filename == nullptr) return (void)DEFERROR(script, "Invalid string constant for filename on line %s:%d\n");
    if (tilevalid && palettevalid) definereplacement(tile, palette, xcentre, ycentre, xsize, ysize, filename);
}

void tint(ScriptRec *script) {
    int32_t palette, red, green, blue, effects;
    // As in texture, a bad palette is reported but the colours and effects are still read past
    // before the tint is dropped.
    const bool palettevalid = toknumorsym(script, &palette) == 0;
    if (!palettevalid) DEFERROR(script, "Invalid symbol name or numeric constant for palette number on line %s:%d\n");
    if (tokint(script, &red) != 0) return (void)DEFERROR(script, "Invalid numeric constant for red value on line %s:%d\n");
    if (tokint(script, &green) != 0) return (void)DEFERROR(script, "Invalid numeric constant for green blue on line %s:%d\n");
    if (tokint(script, &blue) != 0) return (void)DEFERROR(script, "Invalid numeric constant for blue value on line %s:%d\n");
    if (tokint(script, &effects) != 0) return (void)DEFERROR(script, "Invalid numeric constant for effects value on line %s:%d\n");
    if (palettevalid) settint(palette, red, green, blue, effects);
}

void model(ScriptRec *script) {
    double scale;
    int32_t shadeoffset;
    const char *filename = tokstring(script);
    if (filename == nullptr) return (void)DEFERROR(script, "Invalid string constant for model filename on line %s:%d\n");
    if (tokdouble(script, &scale) != 0) return (void)DEFERROR(script, "Invalid numeric constant for scale on line %s:%d\n");
    if (tokint(script, &shadeoffset) != 0) return (void)DEFERROR(script, "Invalid numeric constant for shadeoffs on line %s:%d\n");
    std::string reason;
    // A failed load makes currentmodel negative, so the frame and animation statements after it
    // are ignored instead of changing the previous model.
    currentmodel = loadmodelfile(filename, static_cast<float>(scale), shadeoffset, &reason);
    if (currentmodel < 0) {
        reportmessage("Failure loading MD2 model %s!\n", filename);
        reportmessage("  (%s)\n", reason.c_str());
    }
}

// Reads a tile range; false when an argument failed. A backwards range is warned about and swapped.
bool tilerange(ScriptRec *script, int32_t &first, int32_t &last) {
    if (tokint(script, &first) != 0) {
        DEFERROR(script, "Invalid numeric constant for first tile number on line %s:%d\n");
        return false;
    }
    if (tokint(script, &last) != 0) {
        DEFERROR(script, "Invalid numeric constant for last tile number on line %s:%d\n");
        return false;
    }
    if (last < first) {
        DEFERROR(script, "Warning: backwards tile range on line %s:%d\n");
        const int32_t swap = first;
        first = last;
        last = swap;
    }
    return true;
}

void modelframe(ScriptRec *script) {
    const char *framename = tokstring(script);
    if (framename == nullptr) return (void)DEFERROR(script, "Invalid string constant for frame name on line %s:%d\n");
    int32_t first, last;
    if (!tilerange(script, first, last)) return;
    // Checked after all arguments are read, so an ignored statement leaves none of its words
    // behind for defparse to take as keywords.
    if (currentmodel < 0) return (void)reportmessage("Warning: Ignoring frame definition.\n");
    // The first failing tile ends the loop, which gives one message instead of one per tile. Tiles
    // assigned before it stay assigned. A result of -1 stops without a message.
    for (int32_t tile = first; tile <= last; tile++) {
        const int result = assignmodelframe(currentmodel, framename, tile);
        if (result == -3) return (void)DEFERROR(script, "Invalid frame name on line %s:%d\n");
        if (result == -2) return (void)DEFERROR(script, "Invalid tile number on line %s:%d\n");
        if (result == -1) return;
    }
}

// Frames per second as 1/65536 frame per millisecond, truncated; rates beyond int32 saturate.
int32_t animationrate(double framespersecond) {
    // 65536 / 1000 is 65.536, so 10 frames per second gives 655.36, stored as 655.
    const double scaled = framespersecond * 65.536;
    // Only a NaN differs from itself. It has to be caught here because it would pass both range
    // tests below, and converting it to an integer is undefined.
    if (!(scaled == scaled)) return 0;
    // The limits are tested before the cast, since converting a double outside the int32 range is
    // undefined.
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

void modelanimation(ScriptRec *script) {
    double rate;
    int32_t flags;
    const char *startname = tokstring(script);
    if (startname == nullptr) return (void)DEFERROR(script, "Invalid string constant for start frame name on line %s:%d\n");
    // Both names are used only after the numbers have been read, so this relies on tokstring's
    // text staying valid while later tokens are read.
    const char *endname = tokstring(script);
    if (endname == nullptr) return (void)DEFERROR(script, "Invalid string constant for end frame name on line %s:%d\n");
    if (tokdouble(script, &rate) != 0) return (void)DEFERROR(script, "Invalid double constant for frame rate on line %s:%d\n");
    if (tokint(script, &flags) != 0) return (void)DEFERROR(script, "Invalid numeric constant for flags on line %s:%d\n");
    if (currentmodel < 0) return (void)reportmessage("Warning: Ignoring animation definition.\n");
    // Any result not listed passes without a message.
    switch (addmodelanimation(currentmodel, startname, endname, animationrate(rate), flags)) {
    case -4: DEFERROR(script, "Out of memory on line %s:%d\n"); break;
    case -3: DEFERROR(script, "Invalid ending frame name on line %s:%d\n"); break;
    case -2: DEFERROR(script, "Invalid starting frame nameon line %s:%d\n"); break;
    default: break;
    }
}

void voxel(ScriptRec *script) {
    const char *filename = tokstring(script);
    if (filename == nullptr) return (void)DEFERROR(script, "Invalid string constant for voxel filename on line %s:%d\n");
    // The slot is checked before loading because loadvoxel is given voxelcount as the slot to
    // fill.
    if (voxelcount >= VOXELMODELLIMIT) return (void)reportmessage("Maximum number of voxels already defined.\n");
    if (loadvoxel(voxelcount, filename) != 0) return (void)reportmessage("Failure loading voxel file \"%s\"\n", filename);
    // The slot is claimed only after a successful load: with voxelcount 3, the voxel goes to slot
    // 3, currentvoxel becomes 3 and the count 4. After a failure the next definevoxel tries the
    // same slot, and currentvoxel keeps the last voxel that loaded.
    currentvoxel = voxelcount++;
}

void voxeltiles(ScriptRec *script) {
    int32_t first, last;
    if (!tilerange(script, first, last)) return;
    // tilerange has put the ends in order, so testing the lowest and the highest covers every
    // index written below. One bad end refuses the whole range.
    if (first < 0 || last >= TILELIMIT) return (void)DEFERROR(script, "Invalid tile range on line %s:%d\n");
    if (currentvoxel < 0) return (void)reportmessage("Warning: Ignoring voxel tiles definition.\n");
    // A tile named again later takes the newer voxel.
    for (int32_t tile = first; tile <= last; tile++) tilevoxel[tile] = currentvoxel;
}

}  // namespace

void defparse(ScriptRec *script) {
    for (;;) {
        const char *word = tokword(script);
        if (word == nullptr) return;
        const KeywordRec *keyword = nullptr;
        for (const KeywordRec &candidate : KEYWORDS)
            if (strcasecmp(candidate.word, word) == 0) keyword = &candidate;
        if (keyword == nullptr) {
            // Only this one word is skipped. Arguments left over from a statement that stopped
            // early therefore come through here one by one, each with its own message unless it
            // matches a keyword.
            DEFERROR(script, "Error on line %s:%d.\n");
            continue;
        }
        switch (keyword->statement) {
        case Statement::include:
            // False means this script has ended. Only this call of defparse returns; a script that
            // included this one carries on after its include.
            if (!include(script)) return;
            break;
        case Statement::define:
            if (!define(script)) return;
            break;
        case Statement::texture: texture(script); break;
        case Statement::tint: tint(script); break;
        case Statement::model: model(script); break;
        case Statement::modelframe: modelframe(script); break;
        case Statement::modelanimation: modelanimation(script); break;
        case Statement::voxel: voxel(script); break;
        case Statement::voxeltiles: voxeltiles(script); break;
        }
    }
}

int loaddeffile(const char *filename) {
    ScriptRec *script = tokopen(filename);
    if (script == nullptr) return -1;
    // Each load gets the full allowance of includes. includedepth needs no reset, as runscript
    // lowers it again after every script.
    includecount = 0;
    runscript(script);
    tokclose(script);
    // Symbols are shared by the top-level script and all its includes, so they are cleared only
    // here, not after each included file.
    symclear();
    return 0;
}
