// The MD2 model file: its layout, a whole-file check, and an encoder for our own models.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr char MD2MAGIC[4] = {'I', 'D', 'P', '2'};
constexpr int32_t MD2VERSION = 8;
constexpr int MD2HEADERBYTES = 68;     // 17 little-endian int32 fields
constexpr int MD2SKINNAMEBYTES = 64;   // per skin, NUL-terminated, relative to the model's directory
constexpr int MD2FRAMENAMEBYTES = 16;  // per frame, NUL-terminated
constexpr int MD2FRAMEHEADERBYTES = 40;  // scale (3 floats), translate (3 floats), name
constexpr int MD2VERTEXBYTES = 4;      // x, y, z as bytes, then a normal index

// What a model file may hold at most; beyond these it is refused as damaged.
constexpr int32_t MD2SKINLIMIT = 32;
constexpr int32_t MD2VERTEXLIMIT = 4096;
constexpr int32_t MD2FRAMELIMIT = 1024;
constexpr int32_t MD2COMMANDWORDLIMIT = 1 << 20;

// The header fields the engine uses, in file order of their offsets.
struct Md2Header {
    int32_t framebytes;
    int32_t skincount;
    int32_t vertexcount;
    int32_t commandwordcount;
    int32_t framecount;
    int32_t skinoffset;
    int32_t frameoffset;
    int32_t commandoffset;
};

// Checks a whole file before anything of it is kept: magic and version, every count within its
// limit, every offset and size inside the file, frames large enough for their vertices, a GL
// command stream that ends inside its words with vertex indices below the vertex count, and
// skin names terminated within their 64 bytes that neither start at the root nor climb with
// "..". Fills `header` and returns true, or returns false with the reason in `error`.
bool checkmd2(const uint8_t* data, size_t size, Md2Header& header, std::string& error);

// One frame of a model being written: its placement of the vertex bytes and its name.
struct Md2FrameSource {
    float scale[3];
    float translate[3];
    std::string name;
    std::vector<uint8_t> vertices;  // 4 bytes per vertex: x, y, z, normal index
};

struct Md2Source {
    int32_t skinwidth, skinheight;
    std::vector<std::string> skins;
    int32_t vertexcount;
    std::vector<Md2FrameSource> frames;
    std::vector<int32_t> commands;  // the GL command words, ending with 0
};

// The file of a model: header, skin names, frames and commands (no texture coordinate or
// triangle lists, which the engine does not read).
std::vector<uint8_t> encodemd2(const Md2Source& model);

// A GL command word holding a texture coordinate.
int32_t md2floatword(float value);
