// Loading MD2 models into the pool, binding their frames to tiles and choosing animation frames.
#include "render/polygon/models.h"

#include <cstring>

#include "render/polygon/md2format.h"
#include "resources/groupfiles.h"

// Loads MD2 models into one shared byte pool and works out which frames a sprite shows at a given
// time. loadmodelfile copies a checked file into the pool and returns the model number that the
// other functions take; assignmodelframe ties a tile to a named frame, and addmodelanimation links
// frame runs into a list per model. choosemodelframes finds the run starting at the given frame
// and leaves two frames and a blend factor in the model record. resetmodels has to run before the
// first load, because the static tables begin as zeros and zero is a valid model and frame number.
std::vector<ModelRec> models;
std::vector<uint8_t> modelpool;
int32_t modelpoolused = 0;
int32_t modelvertexlimit = 0;
TileModelRec tilemodel[TILELIMIT];
int16_t spriteanimframe[SPRITELIMIT];
int32_t spriteanimstart[SPRITELIMIT];

namespace {

constexpr int32_t MODELFILELIMIT = 64 << 20;  // bytes of one model file

// Room for `bytes` more in the pool, doubling it as needed; the offset of the room or -1.
int32_t poolallocate(int64_t bytes) {
    // Every block starts on an 8-byte boundary, so records read in place are aligned.
    modelpoolused = (modelpoolused + 7) & ~7;
    // The sum is made in 64 bits, so a huge request is refused here instead of wrapping to a small
    // offset.
    const int64_t needed = static_cast<int64_t>(modelpoolused) + bytes;
    if (bytes < 0 || needed > INT32_MAX) return -1;
    if (needed > static_cast<int64_t>(modelpool.size())) {
        // Sizes are 262144 doubled: a need of 600000 bytes from an empty pool gives 1048576. The
        // largest size that passes the check below is 2^30, so a need above that fails.
        int64_t size = modelpool.empty() ? MODELPOOLSTART : static_cast<int64_t>(modelpool.size());
        while (size < needed) size *= 2;
        if (size > INT32_MAX) return -1;
        // The resize may move the bytes, so a pointer into the pool taken before this call must
        // not be used after it.
        modelpool.resize(static_cast<size_t>(size));
    }
    const int32_t at = modelpoolused;
    modelpoolused = static_cast<int32_t>(needed);
    return at;
}

bool validmodel(int model) { return model >= 0 && model < static_cast<int>(models.size()); }

// A negative `from` searches from frame 0. The name sits at byte 24 of a frame, after its six
// floats of scale and translation. A searched name of 16 or more characters matches nothing, as
// the stored field needs room for its NUL.
int32_t findframe(const ModelRec& m, const char* name, int32_t from) {
    for (int32_t f = from < 0 ? 0 : from; f < m.framecount; f++) {
        const char* stored = reinterpret_cast<const char*>(&modelpool[m.frameoffset + static_cast<size_t>(f) * m.framebytes + 24]);
        if (std::strncmp(stored, name, MD2FRAMENAMEBYTES) == 0 && std::strlen(name) < MD2FRAMENAMEBYTES) return f;
    }
    return -1;
}

// An empty file counts as read and leaves `bytes` empty; a short read fails. The handle is closed
// on both outcomes once it has been opened.
bool readwhole(const char* name, std::vector<uint8_t>& bytes) {
    const int handle = openresource(name, 0);
    if (handle < 0) return false;
    const int32_t length = resourcelength(handle);
    bool ok = length >= 0 && length <= MODELFILELIMIT;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        ok = readresource(handle, bytes.data(), length) == length;
    }
    closeresource(handle);
    return ok;
}

}  // namespace

// The skin texture numbers go with the records and no OpenGL call is made here, so
// deletemodelskins has to run earlier if the textures are to be freed.
void resetmodels() {
    models.clear();
    models.shrink_to_fit();
    modelpool.clear();
    modelpool.shrink_to_fit();
    modelpoolused = 0;
    modelvertexlimit = 0;
    for (TileModelRec& t : tilemodel) t = {-1, -1};
    // No frame has index -1, so the first animated draw of a sprite is taken as a new start in
    // choosemodelframes.
    for (int16_t& f : spriteanimframe) f = -1;
    for (int32_t& s : spriteanimstart) s = 0;
}

int loadmodelfile(const char* name, float scale, int32_t shadeoffset, std::string* error) {
    std::string reason;
    std::vector<uint8_t> bytes;
    Md2Header header{};
    if (!readwhole(name, bytes)) reason = "it cannot be read";
    else checkmd2(bytes.data(), bytes.size(), header, reason);
    // An empty reason is the only sign of success; the header may be used only past this point.
    if (!reason.empty()) {
        if (error) *error = reason;
        return -1;
    }
    const int64_t framebytes = static_cast<int64_t>(header.framecount) * header.framebytes;
    const int64_t commandbytes = static_cast<int64_t>(header.commandwordcount) * 4;
    const int64_t namebytes = static_cast<int64_t>(header.skincount) * MD2SKINNAMEBYTES;
    // Kept so that a refusal after the allocation can hand the room back.
    const int32_t poolmark = modelpoolused;
    // One block holds frames, then commands, then skin names, so a single failure check covers the
    // three copies below.
    const int32_t at = poolallocate(framebytes + commandbytes + namebytes);
    if (at < 0) {
        if (error) *error = "there is no memory left for it";
        return -1;
    }
    ModelRec m{};
    m.skincount = header.skincount;
    m.framecount = header.framecount;
    m.vertexcount = header.vertexcount;
    m.commandwordcount = header.commandwordcount;
    m.framebytes = header.framebytes;
    m.frameoffset = at;
    m.commandoffset = static_cast<int32_t>(at + framebytes);
    m.skinnameoffset = static_cast<int32_t>(at + framebytes + commandbytes);
    std::memcpy(&modelpool[m.frameoffset], &bytes[header.frameoffset], static_cast<size_t>(framebytes));
    std::memcpy(&modelpool[m.commandoffset], &bytes[header.commandoffset], static_cast<size_t>(commandbytes));
    std::memcpy(&modelpool[m.skinnameoffset], &bytes[header.skinoffset], static_cast<size_t>(namebytes));
    const char* slash = nullptr;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\') slash = p;
    // "models/gun/gun.md2" gives "models/gun/"; a bare file name gives an empty directory.
    // getmodelskin puts this in front of the skin names.
    m.directory = slash ? std::string(name, static_cast<size_t>(slash - name + 1)) : std::string();
    m.skintextures.assign(static_cast<size_t>(m.skincount), 0);
    m.skinalpha.assign(static_cast<size_t>(m.skincount), 0);
    m.skinextent.assign(static_cast<size_t>(m.skincount) * 2, 1.0f);
    m.shadeoffset = shadeoffset;
    m.basefactor = 0.01f;
    m.scale = scale;
    m.firstanimation = -1;
    if (models.size() == models.capacity()) models.reserve(models.size() + MODELGROWTH);
    // TileModelRec keeps the model number in 16 signed bits, so the highest number handed out is
    // 32766.
    if (models.size() >= static_cast<size_t>(INT16_MAX)) {
        modelpoolused = poolmark;
        if (error) *error = "too many models";
        return -1;
    }
    models.push_back(m);
    if (m.vertexcount > modelvertexlimit) modelvertexlimit = m.vertexcount;
    return static_cast<int>(models.size()) - 1;
}

int assignmodelframe(int model, const char* framename, int tile) {
    if (!validmodel(model)) return -1;
    if (tile < 0 || tile >= TILELIMIT) return -2;
    const int32_t frame = findframe(models[model], framename, 0);
    if (frame < 0) return -3;
    tilemodel[tile] = {static_cast<int16_t>(model), static_cast<int16_t>(frame)};
    return 0;
}

int addmodelanimation(int model, const char* startname, const char* endname, int32_t rate, int32_t flags) {
    if (!validmodel(model)) return -1;
    const int32_t start = findframe(models[model], startname, 0);
    if (start < 0) return -2;
    // The search begins at the start frame itself, so equal names make a run of one frame and
    // `end` cannot come before `start`.
    const int32_t end = findframe(models[model], endname, start);
    if (end < 0) return -3;
    // Allocated after both names are found, so a wrong name uses no pool space.
    const int32_t at = poolallocate(sizeof(ModelAnimRec));
    if (at < 0) return -4;
    const ModelAnimRec animation{start, end, rate, flags, models[model].firstanimation};
    std::memcpy(&modelpool[at], &animation, sizeof animation);
    // The new record goes to the head of the list. Where two animations share a start frame,
    // findmodelanimation therefore returns the later one.
    models[model].firstanimation = at;
    return 0;
}

// The result points into the pool and holds only until the pool next grows or is reset.
const ModelAnimRec* findmodelanimation(int model, int32_t frame) {
    if (!validmodel(model)) return nullptr;
    for (int32_t at = models[model].firstanimation; at >= 0;) {
        const auto* animation = reinterpret_cast<const ModelAnimRec*>(&modelpool[at]);
        if (animation->startframe == frame) return animation;
        at = animation->next;
    }
    return nullptr;
}

const char* modelframename(int model, int32_t frame) {
    if (!validmodel(model) || frame < 0 || frame >= models[model].framecount) return "";
    return reinterpret_cast<const char*>(&modelpool[models[model].frameoffset + static_cast<size_t>(frame) * models[model].framebytes + 24]);
}

void choosemodelframes(int model, int32_t frame, int sprite, int32_t scenetime) {
    if (!validmodel(model)) return;
    ModelRec& m = models[model];
    // The still pose is set first, so the early returns below leave a valid frame with no
    // blending.
    m.currentframe = m.nextframe = frame;
    m.interpolation = 0;
    const ModelAnimRec* animation = findmodelanimation(model, frame);
    if (!animation || sprite < 0 || sprite >= SPRITELIMIT) return;
    // The start frame identifies the running animation. A different one restarts the clock, and
    // this call shows its first frame unblended.
    if (spriteanimframe[sprite] != frame) {
        spriteanimframe[sprite] = static_cast<int16_t>(frame);
        spriteanimstart[sprite] = scenetime;
        return;
    }
    // Elapsed time is in 1/65536 frames. For frames 5 to 8 at rate 655 (10 per second), 250 ms
    // gives 163750: frame 5 + 2 = 7, next 8, blend 32678 / 65536, about 0.5. At 350 ms the frame
    // is 8 and the next wraps to 5.
    int64_t elapsed = static_cast<int64_t>(scenetime - spriteanimstart[sprite]) * animation->rate;
    const int64_t length = static_cast<int64_t>(animation->endframe - animation->startframe + 1) * 65536;
    // A scene time before the stored start would give a negative frame, so the animation begins
    // again now.
    if (elapsed < 0) {
        elapsed = 0;
        spriteanimstart[sprite] = scenetime;
    }
    // Moves the start on by one run length (262144 / 655 = 400 ms in the example) to keep the
    // elapsed time from growing without end. At least one full length remains, so an animation
    // played once stays on its last frame.
    if (elapsed >= 2 * length && animation->rate != 0)
        spriteanimstart[sprite] += static_cast<int32_t>(length / animation->rate);
    if ((animation->flags & MODELANIM_ONCE) == 0) {
        if (elapsed >= length) elapsed -= length;
        if (elapsed >= length) elapsed %= length;
    } else if (elapsed > length - 65536) {
        // Stops exactly on the last frame with a zero fraction, so the wrapped next frame below
        // adds nothing to the pose.
        elapsed = length - 65536;
    }
    m.currentframe = animation->startframe + static_cast<int32_t>(elapsed >> 16);
    m.nextframe = m.currentframe + 1 > animation->endframe ? animation->startframe : m.currentframe + 1;
    m.interpolation = static_cast<float>(elapsed & 65535) / 65536.0f;
}
