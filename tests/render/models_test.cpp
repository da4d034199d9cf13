// Polygon models: MD2 files checked whole before use, frames bound by exact name, animations
// choosing frames with their loop and hold rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "render/polygon/md2format.h"
#include "render/polygon/models.h"
#include "tests/support/logcapture.h"
#include "tools/builder/creaturemodel.h"

namespace {

// A model of `frames` frames named f0, f1, ... (and "F0" last, differing only in case), three
// vertices and one triangle fan.
Md2Source smallmodel(int frames) {
    // Frame f0 gets index 0 and the capital F0 the last one, so smallmodel(20) holds 21 frames
    // with F0 at 20. The commands are a count, then s, t and vertex index for each corner; the
    // negative count marks a fan and the closing 0 ends the list, eleven words in all.
    Md2Source model{};
    model.skinwidth = model.skinheight = 8;
    model.skins = {"skins/hide.png"};
    model.vertexcount = 3;
    for (int f = 0; f < frames; f++)
        model.frames.push_back({{1, 1, 1}, {0, 0, 0}, "f" + std::to_string(f), {0, 0, 0, 0, 9, 0, 0, 0, 0, 9, 0, 0}});
    model.frames.push_back({{1, 1, 1}, {0, 0, 0}, "F0", {}});
    model.commands = {-3, md2floatword(0), md2floatword(0), 0, md2floatword(1), md2floatword(0), 1,
                      md2floatword(0), md2floatword(1), 2, 0};
    return model;
}

// The stream is a temporary, so the file is flushed and closed before the path is returned.
// Opening it truncates, so a shorter model written under the same name keeps no tail of an earlier
// one.
std::string writemodel(const std::vector<uint8_t>& bytes, const char* name) {
    const std::string path = makescratchdirectory("models") + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Writes little-endian, the byte order of MD2 files. Going through unsigned keeps a negative
// value's bits: -1 becomes four 0xFF bytes. Nothing grows, so at + 3 must already lie inside the
// vector.
void put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Loaded models are global state; resetting them around each test lets the first load return index
// 0, as the tests below expect.
class Models : public ::testing::Test {
protected:
    void SetUp() override { resetmodels(); }
    void TearDown() override { resetmodels(); }
};

}  // namespace

TEST_F(Models, DamagedFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> good = encodemd2(smallmodel(4));
    Md2Header header{};
    std::string error;
    ASSERT_TRUE(checkmd2(good.data(), good.size(), header, error)) << error;
    // Copied out because the loop hands the same header to checkmd2 again with damaged bytes,
    // while the damage functions still need the good file's offsets.
    const int32_t commandoffset = header.commandoffset, skinoffset = header.skinoffset;
    const int32_t commandwords = header.commandwordcount;
    // Each case gives the exact error text for one change. A frame size of 40 covers only scale,
    // translation and name (12 + 12 + 16), with no room for three vertices of four bytes. Byte
    // commandoffset + 12 is the fourth command word, the first corner's vertex index, and 3 is one
    // past the last vertex.
    struct Case {
        const char* reason;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"version 7, not 8", [](auto& b) { put32(b, 4, 7); }},
        {"not an MD2 model", [](auto& b) { b[0] = 'X'; }},
        {"shorter than its header", [](auto& b) { b.resize(60); }},
        {"a skin count outside 0..32", [](auto& b) { put32(b, 20, -1); }},
        {"a vertex count outside 1..4096", [](auto& b) { put32(b, 24, 70000); }},
        {"a frame count outside 1..1024", [](auto& b) { put32(b, 40, 0); }},
        {"frames too small for their vertices", [](auto& b) { put32(b, 16, 40); }},
        {"frames outside the file", [](auto& b) { put32(b, 56, 0x7FFFFFF0); }},
        {"GL commands outside the file", [](auto& b) { b.resize(b.size() - 4); }},
        {"skin names outside the file", [](auto& b) { put32(b, 44, -64); }},
        {"a GL command names a vertex the model lacks", [&](auto& b) { put32(b, commandoffset + 12, 3); }},
        {"a GL command runs past the end of the commands", [&](auto& b) { put32(b, commandoffset, 40); }},
        {"the GL commands do not end", [&](auto& b) { put32(b, 36, commandwords - 1); }},
        {"a skin name is not terminated", [&](auto& b) { std::memset(&b[skinoffset], 'a', MD2SKINNAMEBYTES); }},
        {"a skin name climbs out with \"..\"", [&](auto& b) { std::memcpy(&b[skinoffset], "x/../../s.png", 14); }},
        {"a skin name starts at the root", [&](auto& b) { std::memcpy(&b[skinoffset], "/etc/s.png", 11); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage from adding up.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        error.clear();
        EXPECT_FALSE(checkmd2(bad.data(), bad.size(), header, error)) << c.reason;
        EXPECT_EQ(error, c.reason);
        const std::string path = writemodel(bad, "bad.md2");
        EXPECT_EQ(loadmodelfile(path.c_str(), 1, 0), -1) << c.reason;
    }
    EXPECT_TRUE(models.empty());
}

TEST_F(Models, FramesBindByExactNameAndAnimationsResolveFromTheStart) {
    const std::string path = writemodel(encodemd2(smallmodel(20)), "small.md2");
    std::string error;
    const int model = loadmodelfile(path.c_str(), 2.5f, 3, &error);
    ASSERT_EQ(model, 0) << error;
    EXPECT_EQ(models[0].directory, path.substr(0, path.rfind('/') + 1));
    EXPECT_EQ(models[0].framecount, 21);
    EXPECT_EQ(assignmodelframe(model, "F0", 7), 0);
    EXPECT_EQ(tilemodel[7].frame, 20);  // "F0" is not "f0"
    EXPECT_EQ(assignmodelframe(model, "f0", 8), 0);
    EXPECT_EQ(tilemodel[8].frame, 0);
    // Each refusal has its own code: -1 for a model index that is not loaded, -2 for the tile
    // number, -3 for an unknown frame name. The other arguments are valid each time, so only one
    // can be the cause.
    EXPECT_EQ(assignmodelframe(1, "f0", 8), -1);
    EXPECT_EQ(assignmodelframe(model, "f0", 9216), -2);
    EXPECT_EQ(assignmodelframe(model, "f99", 8), -3);
    EXPECT_EQ(addmodelanimation(model, "f5", "f2", 655, 0), -3);  // the end must follow the start
    EXPECT_EQ(addmodelanimation(model, "nothing", "f2", 655, 0), -2);
    EXPECT_EQ(addmodelanimation(model, "f10", "f19", 655, 0), 0);
    ASSERT_NE(findmodelanimation(model, 10), nullptr);
    EXPECT_EQ(findmodelanimation(model, 10)->endframe, 19);
    // Lookup goes by the start frame alone: 11 lies inside f10 to f19 but starts nothing.
    EXPECT_EQ(findmodelanimation(model, 11), nullptr);
}

TEST_F(Models, AnimationsLoopHoldAndBlendByTheSceneTime) {
    const std::string path = writemodel(encodemd2(smallmodel(30)), "anim.md2");
    const int model = loadmodelfile(path.c_str(), 1, 0);
    ASSERT_EQ(model, 0);
    // The speed is frames per millisecond in 16.16 fixed point: 655 * 1000 / 65536 is about 9.99,
    // so ten frames take slightly more than 1000 ms.
    ASSERT_EQ(addmodelanimation(model, "f10", "f19", 655, 0), 0);  // 10 frames a second, looping
    ASSERT_EQ(addmodelanimation(model, "f20", "f24", 655, MODELANIM_ONCE), 0);
    const ModelRec& m = models[model];

    // The first sight of the start frame starts the animation without blending.
    choosemodelframes(model, 10, 5, 1000);
    EXPECT_EQ(m.currentframe, 10);
    EXPECT_EQ(m.interpolation, 0.0f);
    // Expected values count from a start at 1000. After 350 ms, 350 * 655 = 229250 units: the high
    // part, 3, gives frame 13, and the low 16 bits, 32642, a blend of about 0.498 towards 14.
    // After 2550 ms, two loops of 655360 come off 1670250, leaving about 5.49 frames, so 15
    // towards 16.
    struct Step {
        int32_t time;
        int current, next;
        float interpolation;
    } steps[] = {
        {1000 + 350, 13, 14, (350 * 655 & 65535) / 65536.0f},
        {1000 + 960, 19, 10, (960 * 655 & 65535) / 65536.0f},  // between the last frame and the wrap
        {1000 + 1050, 10, 11, ((1050 * 655 - 655360) & 65535) / 65536.0f},
        {1000 + 2550, 15, 16, ((2550 * 655 - 2 * 655360) & 65535) / 65536.0f},
    };
    for (const Step& s : steps) {
        const int32_t started = spriteanimstart[5];
        choosemodelframes(model, 10, 5, s.time);
        const int32_t elapsed = s.time - started;
        EXPECT_EQ(m.currentframe, s.current) << "at " << elapsed << " ms";
        EXPECT_EQ(m.nextframe, s.next) << "at " << elapsed << " ms";
        EXPECT_NEAR(m.interpolation, s.interpolation, 1e-6) << "at " << elapsed << " ms";
        // Within the first two loops the stored start has to stay put. The step at 2550 ms is
        // beyond that limit, 1670250 against 1310720, so there the start may move and is not
        // checked.
        if (elapsed * 655 < 2 * 655360) {
            EXPECT_EQ(spriteanimstart[5], started);
        }
    }

    // Played once, the last frame holds.
    choosemodelframes(model, 20, 6, 0);
    choosemodelframes(model, 20, 6, 100000);
    // The five frames last about 500 ms, so at 100000 ms the animation must rest on f24 instead of
    // wrapping to f20.
    EXPECT_EQ(m.currentframe, 24);
    EXPECT_EQ(m.interpolation, 0.0f);

    // A frame that starts no animation is shown as it is.
    choosemodelframes(model, 3, 7, 5000);
    EXPECT_EQ(m.currentframe, 3);
    EXPECT_EQ(m.nextframe, 3);
    EXPECT_EQ(m.interpolation, 0.0f);
}

TEST_F(Models, TheGeneratedCreatureLoadsFromTheDefaultData) {
    const std::string path = std::string(TORVEX_DATA_DIR) + "/creature.md2";
    std::string error;
    const int model = loadmodelfile(path.c_str(), 1, 0, &error);
    ASSERT_GE(model, 0) << error;
    EXPECT_EQ(models[model].skincount, 1);
    // Both ends are found by name and the end must follow the start, so success also shows the
    // order of the frames.
    EXPECT_EQ(addmodelanimation(model, "stand1", "stand4", 262, 0), 0);
    EXPECT_EQ(addmodelanimation(model, "crawl1", "crawl8", 655, 0), 0);
    EXPECT_EQ(std::string(modelframename(model, 4)), "crawl1");
}

// Front faces are clockwise on screen: seen from outside, every triangle of the creature runs
// clockwise, so its normal by the right-hand rule points into the body.
TEST(CreatureModel, EveryTriangleIsWoundClockwiseSeenFromOutside) {
    const Md2Source creature = creaturemodel("creature.png");
    const Md2FrameSource& frame = creature.frames[0];
    // A vertex is four bytes: three coordinates, scaled and moved into model space here, and a
    // fourth that this test does not read.
    auto position = [&](int32_t index, double* p) {
        for (int axis = 0; axis < 3; axis++)
            p[axis] = frame.vertices[static_cast<size_t>(index) * 4 + axis] * frame.scale[axis] + frame.translate[axis];
    };
    int triangles = 0;
    for (size_t at = 0; creature.commands[at] != 0;) {
        // A positive count is a strip, a negative one a fan; its size is the number of corners,
        // each three words long with the vertex index last.
        const int32_t count = creature.commands[at++];
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < std::abs(count); i++, at += 3) indices.push_back(creature.commands[at + 2]);
        // Outward is judged from the mean of this command's own corners, so the test relies on
        // each command's surface wrapping around that point.
        double centre[3] = {0, 0, 0};
        for (int32_t index : indices) {
            double p[3];
            position(index, p);
            for (int axis = 0; axis < 3; axis++) centre[axis] += p[axis] / indices.size();
        }
        for (size_t i = 0; i + 2 < indices.size(); i++) {
            // Strips alternate their order so that every triangle keeps the strip's winding.
            int32_t corner[3] = {indices[i], indices[i + 1], indices[i + 2]};
            if (count > 0 && i % 2 == 1) std::swap(corner[0], corner[1]);
            if (count < 0) corner[0] = indices[0], corner[1] = indices[i + 1], corner[2] = indices[i + 2];
            double a[3], b[3], c[3];
            position(corner[0], a);
            position(corner[1], b);
            position(corner[2], c);
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double normal[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
            if (length < 1e-3) continue;  // the poles' collapsed triangles
            double outward = 0;
            // Dot product of the normal with the line from the centre to the triangle's middle; a
            // negative result means that the normal points inward.
            for (int axis = 0; axis < 3; axis++) outward += normal[axis] * ((a[axis] + b[axis] + c[axis]) / 3 - centre[axis]);
            EXPECT_LT(outward, 0.0) << "triangle " << i << " of the command at word " << at;
            triangles++;
        }
    }
    // Keeps the test from passing when few or no triangles were really checked.
    EXPECT_GT(triangles, 100);
}
