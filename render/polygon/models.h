// Polygon models: MD2 files bound to tiles, their frames and animations, and their skins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/records.h"
#include "world/tiles.h"

// A named run of frames played per sprite.
struct ModelAnimRec {
    int32_t startframe, endframe;  // frame indices, start <= end
    int32_t rate;                  // frames per second × 65.536, truncated: 1/65536 frame per millisecond
    int32_t flags;                 // MODELANIM_ONCE, or 0 to loop
    int32_t next;                  // the next animation of the model in the pool, -1 at the end
};
constexpr int32_t MODELANIM_ONCE = 1;  // play once and hold the last frame

// One loaded model; the model number is its index in `models`. Frames, commands, skin names and
// animations sit in `modelpool` at the offsets kept here, so the pool may move when it grows.
struct ModelRec {
    int32_t skincount, framecount, vertexcount, commandwordcount, framebytes;
    int32_t frameoffset;    // frames as read, framecount × framebytes bytes
    int32_t commandoffset;  // GL command words as read
    int32_t skinnameoffset; // skincount × 64 bytes of names
    std::string directory;  // the file name up to and including its last '/' or '\'
    std::vector<uint32_t> skintextures;  // per skin its OpenGL texture, 0 while not loaded
    std::vector<uint8_t> skinalpha;      // per skin: its picture has alpha other than 255
    std::vector<float> skinextent;       // per skin: picture width, height ÷ texture width, height
    int32_t shadeoffset;
    float basefactor;  // 0.01
    float scale;       // from "definemodel"
    int32_t firstanimation;  // pool offset of the most recently added animation, -1 for none
    // Scratch of the sprite being drawn.
    int32_t currentframe, nextframe;
    float interpolation;
};

constexpr int MODELGROWTH = 10;                // records added to `models` at a time
constexpr int32_t MODELPOOLSTART = 262144;     // bytes of the pool at first use; it doubles when full

extern std::vector<ModelRec> models;     // loaded models, by model number
extern std::vector<uint8_t> modelpool;   // frames, commands, names and animations of every model
extern int32_t modelpoolused;            // bytes of the pool in use
extern int32_t modelvertexlimit;         // largest vertex count of any loaded model

// Per tile the model and frame it is drawn as, (-1, -1) while unbound.
struct TileModelRec {
    int16_t model;
    int16_t frame;
};
extern TileModelRec tilemodel[TILELIMIT];

// Per sprite the animation it plays: its start frame and when it began (milliseconds).
extern int16_t spriteanimframe[SPRITELIMIT];
extern int32_t spriteanimstart[SPRITELIMIT];

// Frees every model and the pool and unbinds every tile.
void resetmodels();

// Reads an MD2 file through the resource files and checks it whole; returns the model number,
// or -1 with the reason in `error` (the record is not kept).
int loadmodelfile(const char* name, float scale, int32_t shadeoffset, std::string* error = nullptr);

// Binds the model's frame of that name (compared exactly) to the tile: 0; -1 unknown model; -2 tile
// outside 0..9215; -3 no frame of that name.
int assignmodelframe(int model, const char* framename, int tile);

// Adds an animation from the first frame named `startname` to the first frame named `endname`
// at or after it: 0; -1 unknown model; -2 start not found; -3 end not found; -4 out of memory.
int addmodelanimation(int model, const char* startname, const char* endname, int32_t rate, int32_t flags);

// The animation of the model whose start frame is `frame` (in list order), or null.
const ModelAnimRec* findmodelanimation(int model, int32_t frame);

// The frame name stored for frame `frame` of the model (16 bytes, NUL-terminated).
const char* modelframename(int model, int32_t frame);

// Which frames a sprite shows at `scenetime`: the animation's frame choice with its loop and
// hold rules, updating the sprite's animation start and frame. Fills the model's current and
// next frame and their interpolation factor.
void choosemodelframes(int model, int32_t frame, int sprite, int32_t scenetime);
