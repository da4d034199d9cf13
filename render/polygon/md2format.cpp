// Checking and writing MD2 model files.
#include "render/polygon/md2format.h"

#include <cstring>

namespace {

// Checks MD2 files and writes them, handling integers byte by byte in little-endian order whatever
// the host uses. checkmd2 works from the outside in: size, magic and version, counts, block
// ranges, then the names and commands inside the blocks; each step relies on the ones before it,
// so their order matters. The first failure goes through fail, which stores the reason. encodemd2
// computes all offsets first and then appends the blocks in exactly that order.
int32_t get32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// The low byte goes first: 0x12345678 is written as 78 56 34 12.
void put32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A block of `count` items of `itembytes` at `offset` lies inside the file.
bool inside(size_t size, int32_t offset, int64_t count, int64_t itembytes) {
    if (offset < 0 || count < 0) return false;
    // Computed in 64 bits, because 1024 frames of a huge framebytes would overflow 32. An empty
    // block still needs an offset within the file.
    const int64_t end = static_cast<int64_t>(offset) + count * itembytes;
    return end <= static_cast<int64_t>(size);
}

bool fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

// A command is a count followed by that many triples of s, t and vertex index; a negative count
// stands for its absolute value and zero ends the stream. One triangle thus takes 1 + 9 words,
// plus 1 for the end. sendcommands uses the indices without a check of its own.
bool checkcommands(const uint8_t* words, int32_t wordcount, int32_t vertexcount, std::string& error) {
    int32_t at = 0;
    while (at < wordcount) {
        const int32_t count = get32(words + 4 * static_cast<size_t>(at));
        at++;
        if (count == 0) return true;
        // Widened before negating, since the lowest int32 has no positive counterpart.
        const int64_t vertices = count < 0 ? -static_cast<int64_t>(count) : count;
        // Covers the whole command at once, so the loop below can read its triples without testing
        // the end again.
        if (vertices * 3 > wordcount - at) return fail(error, "a GL command runs past the end of the commands");
        for (int64_t v = 0; v < vertices; v++) {
            const int32_t index = get32(words + 4 * static_cast<size_t>(at + 2));
            if (index < 0 || index >= vertexcount) return fail(error, "a GL command names a vertex the model lacks");
            at += 3;
        }
    }
    return fail(error, "the GL commands do not end");
}

bool checkskinname(const char* name, std::string& error) {
    // Must come first: the loop below stops at nothing but the NUL.
    if (std::memchr(name, 0, MD2SKINNAMEBYTES) == nullptr) return fail(error, "a skin name is not terminated");
    if (name[0] == '/' || name[0] == '\\') return fail(error, "a skin name starts at the root");
    const char* part = name;
    for (const char* p = name;; p++) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            // Only a whole part equal to ".." is refused: "a/../b" and "a/.." fail, while "a..b"
            // passes. The NUL closes the last part just as a slash would.
            if (p - part == 2 && part[0] == '.' && part[1] == '.') return fail(error, "a skin name climbs out with \"..\"");
            if (*p == 0) return true;
            part = p + 1;
        }
    }
}

}  // namespace

bool checkmd2(const uint8_t* data, size_t size, Md2Header& header, std::string& error) {
    // The reads below reach byte 63, so the header has to be complete before any of them.
    if (size < MD2HEADERBYTES) return fail(error, "shorter than its header");
    if (std::memcmp(data, MD2MAGIC, 4) != 0) return fail(error, "not an MD2 model");
    if (get32(data + 4) != MD2VERSION) return fail(error, "version " + std::to_string(get32(data + 4)) + ", not 8");
    // Filled locally, so that the caller's header stays untouched when a check fails.
    Md2Header read{};
    read.framebytes = get32(data + 16);
    read.skincount = get32(data + 20);
    read.vertexcount = get32(data + 24);
    read.commandwordcount = get32(data + 36);
    read.framecount = get32(data + 40);
    read.skinoffset = get32(data + 44);
    read.frameoffset = get32(data + 56);
    read.commandoffset = get32(data + 60);
    if (read.skincount < 0 || read.skincount > MD2SKINLIMIT) return fail(error, "a skin count outside 0..32");
    if (read.vertexcount < 1 || read.vertexcount > MD2VERTEXLIMIT) return fail(error, "a vertex count outside 1..4096");
    if (read.framecount < 1 || read.framecount > MD2FRAMELIMIT) return fail(error, "a frame count outside 1..1024");
    if (read.commandwordcount < 1 || read.commandwordcount > MD2COMMANDWORDLIMIT)
        return fail(error, "a GL command count outside 1.." + std::to_string(MD2COMMANDWORDLIMIT));
    // 100 vertices need at least 40 + 400 = 440 bytes. Larger frames are accepted, so the step
    // from frame to frame is framebytes and not this minimum. The test also rules out a negative
    // size before it is multiplied below.
    if (read.framebytes < MD2FRAMEHEADERBYTES + MD2VERTEXBYTES * read.vertexcount)
        return fail(error, "frames too small for their vertices");
    if (!inside(size, read.skinoffset, read.skincount, MD2SKINNAMEBYTES)) return fail(error, "skin names outside the file");
    if (!inside(size, read.frameoffset, read.framecount, read.framebytes)) return fail(error, "frames outside the file");
    if (!inside(size, read.commandoffset, read.commandwordcount, 4)) return fail(error, "GL commands outside the file");
    for (int32_t s = 0; s < read.skincount; s++) {
        const auto* name = reinterpret_cast<const char*>(data + read.skinoffset + static_cast<size_t>(s) * MD2SKINNAMEBYTES);
        if (!checkskinname(name, error)) return false;
    }
    for (int32_t f = 0; f < read.framecount; f++) {
        const uint8_t* frame = data + read.frameoffset + static_cast<size_t>(f) * read.framebytes;
        // The name follows the six floats of scale and translate, 24 bytes in.
        if (std::memchr(frame + 24, 0, MD2FRAMENAMEBYTES) == nullptr) return fail(error, "a frame name is not terminated");
    }
    if (!checkcommands(data + read.commandoffset, read.commandwordcount, read.vertexcount, error)) return false;
    header = read;
    return true;
}

// Copies the bits without converting the number, so 1.0f becomes 0x3F800000.
int32_t md2floatword(float value) {
    static_assert(sizeof(float) == 4);
    int32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

std::vector<uint8_t> encodemd2(const Md2Source& model) {
    const auto skincount = static_cast<int32_t>(model.skins.size());
    const auto framecount = static_cast<int32_t>(model.frames.size());
    // With 1 skin, 10 vertices and 2 frames, a frame takes 80 bytes, frames start at 132 and
    // commands at 292.
    const int32_t framebytes = MD2FRAMEHEADERBYTES + MD2VERTEXBYTES * model.vertexcount;
    const int32_t skinoffset = MD2HEADERBYTES;
    const int32_t frameoffset = skinoffset + skincount * MD2SKINNAMEBYTES;
    const int32_t commandoffset = frameoffset + framecount * framebytes;
    const auto commandcount = static_cast<int32_t>(model.commands.size());
    const int32_t end = commandoffset + commandcount * 4;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(end));
    for (char c : MD2MAGIC) out.push_back(static_cast<uint8_t>(c));
    // Sixteen fields that with the magic make up 68 bytes, in the positions checkmd2 reads. The
    // two zero counts are the absent lists, whose offsets point at the file's end.
    for (int32_t field : {MD2VERSION, model.skinwidth, model.skinheight, framebytes, skincount, model.vertexcount,
                          int32_t{0}, int32_t{0}, commandcount, framecount, skinoffset, end, end, frameoffset,
                          commandoffset, end})
        put32(out, field);
    for (const std::string& skin : model.skins) {
        // At most 63 characters are copied into the zeroed array, so a longer name is cut and
        // still terminated.
        char name[MD2SKINNAMEBYTES] = {};
        std::memcpy(name, skin.data(), skin.size() < MD2SKINNAMEBYTES ? skin.size() : MD2SKINNAMEBYTES - 1);
        out.insert(out.end(), name, name + MD2SKINNAMEBYTES);
    }
    for (const Md2FrameSource& frame : model.frames) {
        for (float v : frame.scale) put32(out, md2floatword(v));
        for (float v : frame.translate) put32(out, md2floatword(v));
        char name[MD2FRAMENAMEBYTES] = {};
        std::memcpy(name, frame.name.data(), frame.name.size() < MD2FRAMENAMEBYTES ? frame.name.size() : MD2FRAMENAMEBYTES - 1);
        out.insert(out.end(), name, name + MD2FRAMENAMEBYTES);
        std::vector<uint8_t> vertices = frame.vertices;
        // Padded with zeros or cut to the size the header promises; otherwise every later offset
        // would be wrong.
        vertices.resize(static_cast<size_t>(MD2VERTEXBYTES) * model.vertexcount);
        out.insert(out.end(), vertices.begin(), vertices.end());
    }
    for (int32_t word : model.commands) put32(out, word);
    return out;
}
