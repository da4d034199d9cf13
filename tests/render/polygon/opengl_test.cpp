// The OpenGL back end and its texture cache against Mesa on a private Xvfb display: entries
// per wrap set, padding, refills after a brightness change, anisotropy, fog, mode switches
// between 8 and 32 bits, and frames of the demo level in all four modes saved side by side.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "console/enginecommands.h"
#include "console/glsettings.h"
#include "console/osd.h"
#include "game/app.h"
#include "game/effects/effects.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "game/screen/pool.h"
#include "game/screen/screen.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/sky.h"
#include "render/classic/spans.h"
#include "render/classic/surface.h"
#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "render/polygon/models.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "render/polygon/texturecache.h"
#include "system/environment.h"
#include "system/frame.h"
#include "system/glcontext.h"
#include "system/system.h"
#include "system/video.h"
#include "tests/support/demolevel.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/logcapture.h"
#include "tests/support/renderharness.h"
#include "tests/support/xchildrun.h"
#include "tests/support/xdisplay.h"
#include "tools/builder/pngwriter.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

// One test in the ordinary run starts a child run on a private X display, and the environment
// variable read here tells the fixture which run it is in: where it is unset, the fixture's tests
// skip. In the child each test gets a fresh 32-bit mode, puts flat or striped tiles or the demo
// level in place, and then either asks the texture cache for entries or draws a scene. Results are
// read back from OpenGL as texels or pixels and checked, or saved as pictures. Engine settings are
// globals shared by the tests, so a test that changes fog, stereo, roll or the clear colour sets
// it back before it ends.
const char* childdirectory() { return std::getenv("TORVEX_ON_XOPENGL"); }

// The dot in the filter matters: OnXOpenGL.* takes this fixture's tests and not those of
// OnXOpenGLExtras, which need a different variable. A fatal failure while starting the child ends
// the test before the result in run is examined.
TEST(PolygonOpenGL, RunsAgainstMesaOnAnXServer) {
    if (!xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the OpenGL tests need it (apt-get install xvfb)";
    XChildRun run;
    ASSERT_NO_FATAL_FAILURE(runonxvfb("xopengl", "OnXOpenGL.*", "TORVEX_ON_XOPENGL", run));
    expectallpassed(run);
}

// The OpenGL mode of every test below: a 32-bit window on the test's X server.
struct OnXOpenGL : ::testing::Test {
    // The engine is started once per process, on the first test that gets here, while the graphics
    // mode is set again for every test, so a test may leave another size or depth behind. A skip
    // or a failed assertion here keeps the test's body from running.
    void SetUp() override {
        if (childdirectory() == nullptr) GTEST_SKIP() << "runs inside PolygonOpenGL.RunsAgainstMesaOnAnXServer";
        if (!systemstarted) {
            ASSERT_EQ(startsystem(), 0);
            registersystemconsolesymbols();
            registerengineconsolesymbols();
#ifdef TORVEX_DATA_DIR
            // The brightness curves come with the tables.
            char previous[PATH_MAX];
            // The table reader is given no path, so the working directory moves to the data just
            // for that call and is put back for whatever uses relative names later.
            ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
            ASSERT_EQ(chdir(TORVEX_DATA_DIR), 0);
            readtablesfile();
            ASSERT_EQ(chdir(previous), 0);
#endif
        }
        gamemodeset = false;
        resetmodels();  // as the engine's start does: no tile is bound to a model
        ASSERT_EQ(setgraphicsmode(0, 320, 200, 32), 0);
        // A return of 0 from the mode call is not enough: the tests call OpenGL directly, which
        // needs a current context, and they expect the 32-bit mode to have selected renderer 3.
        ASSERT_EQ(rendermode, 3);
        ASSERT_NE(glcontext, nullptr);
    }
    // Level 0 of the texture in RGBA.
    static std::vector<uint8_t> readtexture(int32_t entry, int width, int height) {
        // Width and height must be those of the stored texture, padding included. glGetTexImage is
        // told no buffer size and writes the whole level, so the tile's own 100 in place of 128
        // would run past the vector. Texel (x, y) is then at (y * width + x) * 4, and the texture
        // stays bound afterwards.
        std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
        glBindTexture(GL_TEXTURE_2D, textureobject[entry]);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
};

// The third argument of gettexture separates the two uses of a tile, 0 for the wall and 1 for the
// sprite. Both are asked for the same tile, and the columns beyond its 100 texels show how each
// was padded.
TEST_F(OnXOpenGL, OneTileAsWallAndSpriteHasTwoEntriesAndPaddingFollowsTheSet) {
    RenderHarness harness(320, 200, 324);
    // 100 texels wide: column x shows colour x / 4 (never 255).
    harness.settile(40, 100, 64, [](int x, int) -> uint8_t { return static_cast<uint8_t>(x / 4 + 1); });
    framebase = nullptr;
    rendermode = 3;  // the harness chose the classic renderer
    // Emptying the cache after the tile is defined makes the count of exactly 2 below mean these
    // two entries and no leftovers.
    resettexturecache();
    const int32_t wall = gettexture(40, 0, 0, 0), sprite = gettexture(40, 0, 1, 0);
    EXPECT_NE(wall, sprite);
    EXPECT_EQ(texturecount, 2);
    EXPECT_EQ(gettexture(40, 0, 0, 0), wall) << "found again, not made again";
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, textureobject[wall]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    // The width of 100 is rounded up to the next power of two, 128; the height of 64 already is
    // one. That leaves columns 100 to 127 as padding.
    EXPECT_EQ(width, 128);
    const auto repeating = readtexture(wall, 128, 64), clamped = readtexture(sprite, 128, 64);
    // Row 10 stands for every row, since the tile's colour depends on x alone. In the repeating
    // texture column 103 must equal column 3 (colour 3 / 4 + 1 = 1) and column 127 must equal
    // column 27 (colour 7), so a wall wraps without a gap.
    for (int x = 100; x < 128; x++) {
        for (int c = 0; c < 4; c++) {
            EXPECT_EQ(repeating[(10 * 128 + x) * 4 + c], repeating[(10 * 128 + x - 100) * 4 + c]) << x;
        }
        EXPECT_EQ(clamped[(10 * 128 + x) * 4 + 3], 0) << "transparent beside the tile " << x;
    }
    // Column 120 is 21 columns past the last opaque one, 99. The three components are combined
    // with OR, so the result is 0 only if each of them is 0.
    EXPECT_EQ(clamped[(10 * 128 + 120) * 4 + 0] | clamped[(10 * 128 + 120) * 4 + 1] | clamped[(10 * 128 + 120) * 4 + 2], 0)
        << "black where no opaque texel is near";
    EXPECT_EQ(repeating[(10 * 128 + 5) * 4 + 3], 255);
}

// The upload counter shows when work is done: a brightness change alone leaves it as it was, and
// the next gettexture raises it by one while entry and texture object stay the same.
TEST_F(OnXOpenGL, ABrightnessChangeRefillsTheSameTextureObjectOnNextUse) {
    RenderHarness harness(320, 200, 324);
    harness.settile(41, 64, 64, [](int, int) -> uint8_t { return 207; });
    framebase = nullptr;
    rendermode = 3;  // the harness chose the classic renderer
    resettexturecache();
    setbrightnesslevel(0, basepalette, 0);
    const int32_t entry = gettexture(41, 0, 0, 0);
    const uint32_t object = textureobject[entry];
    // All texels have colour 207, so the red of the first one stands for the whole texture. It has
    // to be read before the brightness changes, because the refill overwrites the same object.
    const uint8_t before = readtexture(entry, 64, 64)[0];
    const int32_t uploads = textureuploads;
    setbrightnesslevel(8, basepalette, 0);
    EXPECT_EQ(textureuploads, uploads) << "nothing happens until the texture is used";
    EXPECT_EQ(gettexture(41, 0, 0, 0), entry);
    EXPECT_EQ(textureuploads, uploads + 1);
    EXPECT_EQ(textureobject[entry], object);
    EXPECT_EQ(texturecount, 1);
    EXPECT_GT(readtexture(entry, 64, 64)[0], before);
    setbrightnesslevel(0, basepalette, 2);  // keeps textures
    gettexture(41, 0, 0, 0);
    EXPECT_EQ(textureuploads, uploads + 1);
    // Brightness has not changed since the last look-up, so a further upload can come only from
    // this call.
    invalidatetiletexture(41, -1, 1);
    gettexture(41, 0, 0, 0);
    EXPECT_EQ(textureuploads, uploads + 2) << "the tile's pixels were rewritten";
}

TEST_F(OnXOpenGL, AnisotropyZeroBecomesTheMaximumWhenFiltersAreApplied) {
    // With a maximum of 1 the setting has just one value to take, and zero turning into the
    // maximum could not be told from no filtering, so the test ends here as passed.
    if (!(glmaxanisotropy > 1.0f)) {
        std::printf("this Mesa offers no anisotropic filtering (maximum %.1f)\n", static_cast<double>(glmaxanisotropy));
        return;
    }
    std::printf("maximum anisotropy %.1f\n", static_cast<double>(glmaxanisotropy));
    RenderHarness harness(320, 200, 324);
    harness.settile(42, 64, 64, [](int, int) -> uint8_t { return 20; });
    framebase = nullptr;
    rendermode = 3;  // the harness chose the classic renderer
    resettexturecache();
    // The texture exists before the command runs, so the parameter read back below shows that the
    // command reached textures already made and not just later ones.
    const int32_t entry = gettexture(42, 0, 0, 0);
    EXPECT_EQ(OSD_ExecuteLine("gltextureanisotropy 0"), 0);
    EXPECT_EQ(textureanisotropy, static_cast<int32_t>(glmaxanisotropy));
    GLfloat applied = 0.0f;
    glBindTexture(GL_TEXTURE_2D, textureobject[entry]);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &applied);
    // The setting is a whole number, so the expected value goes through the same truncation: a
    // maximum of 16.0 stays 16, while 2.5 would be applied as 2.
    EXPECT_EQ(applied, static_cast<GLfloat>(static_cast<int32_t>(glmaxanisotropy)));
    textureanisotropy = 1;
}

// A long corridor seen along its length: the far end's colour against the near wall's.
TEST_F(OnXOpenGL, WithoutFogTheShadeIsTheSameAtEveryDistance) {
    RenderHarness harness(320, 200, 324);
    // Walls, floor and ceiling share one flat colour, so a difference between two pixels comes
    // from shade or fog and not from the tile art.
    harness.settile(1, 64, 64, [](int, int) -> uint8_t { return 207; });
    harness.settile(2, 64, 64, [](int, int) -> uint8_t { return 207; });
    harness.settile(3, 64, 64, [](int, int) -> uint8_t { return 207; });
    framebase = nullptr;
    rendermode = 3;
    setbrightnesslevel(0, basepalette, 0);
    MapStart start{};
    ASSERT_EQ(loadfixture(fixtureoneroom(), start), 0);
    auto brightness = [](int x, int y) {
        uint8_t pixel[4] = {};
        // Callers count rows from the top and OpenGL from the bottom: row 195 is read as row 4.
        glReadPixels(x, 199 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return pixel[0] + pixel[1] + pixel[2];
    };
    const int32_t saved = nofog;
    for (int32_t fogless : {1, 0}) {
        nofog = fogless;
        resettexturecache();
        glClear(GL_COLOR_BUFFER_BIT);
        // Both passes use the same visrange, which leaves nofog as the one setting that differs
        // between them.
        sectors[0].visrange = 200;
        drawscene(100, 1024, FIXTUREEYE, 0, 100, 0);  // the far wall 1948 away, the floor near
        const int far = brightness(160, 100), near = brightness(160, 195);
        std::printf("fog %d: far %d near %d\n", fogless == 0, far, near);
        if (fogless != 0) {
            EXPECT_EQ(far, near) << "the same colour and shade everywhere";
            EXPECT_GT(far, 0);
        } else {
            EXPECT_LT(far, near) << "fog darkens the far wall";
        }
    }
    // The checks in the loop are EXPECT, not ASSERT, so a failed one still reaches this line and
    // later tests get their fog setting back.
    nofog = saved;
}

// Down the middle of the floor of that corridor, one colour everywhere: fog must fall as
// exp(-c / (row - horizon)) from row to row, with no step or bulge where a polygon's fog is
// interpolated between its vertices.
TEST_F(OnXOpenGL, FogFallsExponentiallyWithDepthAcrossOneFloor) {
    RenderHarness harness(320, 200, 324);
    for (int16_t tile : {1, 2, 3}) harness.settile(tile, 64, 64, [](int, int) -> uint8_t { return 207; });
    framebase = nullptr;
    rendermode = 3;
    setbrightnesslevel(0, basepalette, 0);
    MapStart start{};
    ASSERT_EQ(loadfixture(fixtureoneroom(), start), 0);
    std::vector<uint8_t> column(200 * 4);
    // Draws the scene with or without fog and returns the middle column as red + green + blue per
    // row, top row first. The pixel buffer is shared between calls, so each call builds its own
    // vector for the result.
    auto drawcolumn = [&](int32_t fogless) {
        nofog = fogless;
        resettexturecache();
        glClear(GL_COLOR_BUFFER_BIT);
        sectors[0].visrange = 200;
        drawscene(100, 1024, FIXTUREEYE, 0, 100, 0);
        glReadPixels(160, 0, 1, 200, GL_RGBA, GL_UNSIGNED_BYTE, column.data());
        std::vector<int> brightness(200);
        for (int row = 0; row < 200; row++) {
            const uint8_t* p = &column[(199 - row) * 4];  // OpenGL counts rows from the bottom
            brightness[row] = p[0] + p[1] + p[2];
        }
        return brightness;
    };
    const int32_t saved = nofog;
    const std::vector<int> clear = drawcolumn(1), fogged = drawcolumn(0);
    nofog = saved;
    // The floor starts below the far wall, whose rows all have the colour of the horizon's; the
    // row where they meet may hold either.
    int first = 101;
    while (first < 199 && fogged[first] == fogged[100]) first++;
    // The loop stops on the first row that differs from the horizon's, which may mix wall and
    // floor; the next row is certain to be past that meeting.
    first++;
    // This also guards the indexing: if no row differed, first would now be 200, one past the end
    // of both vectors, and the assertion returns before they are read.
    ASSERT_LT(first, 150) << "the floor reaches far";
    ASSERT_GT(clear[first], 0);
    // On a flat floor depth is proportional to 1 / (row + 0.5 - 100), with 100 the horizon and 0.5
    // the pixel's centre, so one row fixes c for all the others. If row 110 gave 150 fogged
    // against 300 clear, c would be ln 2 * 10.5 = 7.28, and row 120 should then show 300 *
    // exp(-7.28 / 20.5), about 210.
    const double c = -std::log(static_cast<double>(fogged[first]) / clear[first]) * (first + 0.5 - 100);
    // The two bounds keep the comparison meaningful: with almost no fog any curve would fit, and
    // with almost no light left rounding would hide the shape.
    EXPECT_GT(std::exp(-c / (first + 0.5 - 100)), 0.1) << "the far floor is still visible";
    EXPECT_LT(std::exp(-c / (first + 0.5 - 100)), 0.7) << "the far floor is fogged";
    int worst = 0;
    for (int row = first; row < 200; row++) {
        const double expected = clear[row] * std::exp(-c / (row + 0.5 - 100));
        worst = std::max(worst, static_cast<int>(std::lround(std::fabs(expected - fogged[row]))));
    }
    std::printf("floor rows %d..199: at most %d off the exponential (red + green + blue)\n", first, worst);
    EXPECT_LE(worst, 4);
}

TEST_F(OnXOpenGL, RedBlueStereoAlternatesChannelsAndMovesTheCamera) {
    RenderHarness harness(320, 200, 324);
    harness.settile(1, 64, 64, [](int, int) -> uint8_t { return 207; });
    framebase = nullptr;
    rendermode = 3;
    MapStart start{};
    ASSERT_EQ(loadfixture(fixtureoneroom(), start), 0);
    glredbluemode = 1;
    int32_t lastx = 0;
    for (int frame = 0; frame < 4; frame++) {
        // Angle 512 is a quarter of the 2048-step circle, so camsin is at its peak of 16384 and
        // the sideways step is 16384 / 1024 = 16, all of it along x.
        drawscene(1024, 1024, FIXTUREEYE, 512, 100, 0);  // looking along +y: sideways is x
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        // Which eye comes first depends on the frames drawn earlier, so the low bit of stereoframe
        // is read after the draw instead of assuming a starting eye.
        const bool red = (stereoframe & 1) != 0;
        EXPECT_EQ(mask[0] != 0, red) << frame;
        EXPECT_EQ(mask[1] != 0, !red) << frame;
        EXPECT_EQ(mask[2] != 0, !red) << frame;
        EXPECT_EQ(camx - 1024, red ? 16 : -16) << "camsin / 1024 to the side";
        if (frame > 0) {
            // One eye is at 1040 and the other at 1008, which add up to 2048; the same eye twice
            // would leave 32 or -32.
            EXPECT_EQ(camx + lastx - 2048, 0) << "the eyes alternate";
        }
        lastx = camx;
    }
    glredbluemode = 0;
    // The mask is examined after one more scene drawn with stereo off. glClear obeys the colour
    // mask too, so a channel left masked would also spoil the clears of later tests.
    drawscene(1024, 1024, FIXTUREEYE, 512, 100, 0);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2]) << "every channel again once switched off";
    EXPECT_EQ(camx, 1024);
}

TEST_F(OnXOpenGL, EightAndThirtyTwoBitsSwitchRenderModesAndRebuildTextures) {
    RenderHarness harness(320, 200, 324);
    harness.settile(43, 16, 16, [](int, int) -> uint8_t { return 9; });
    framebase = nullptr;
    rendermode = 3;
    // An entry has to exist before the switch, or the count of 0 after it would prove nothing.
    gettexture(43, 0, 0, 0);
    EXPECT_GE(texturecount, 1);
    ASSERT_EQ(setgraphicsmode(0, 320, 200, 8), 0);
    EXPECT_EQ(rendermode, 0) << "back to 8 bits is the classic renderer";
    EXPECT_EQ(glcontext, nullptr);
    EXPECT_EQ(texturecount, 0) << "the context's textures went with it";
    // Choosing another renderer first means that the 3 expected below must come from the 32-bit
    // mode call and cannot be left over.
    setrendermode(2);
    ASSERT_EQ(setgraphicsmode(0, 640, 480, 32), 0);
    EXPECT_EQ(rendermode, 3);
    EXPECT_EQ(texturecount, 0);
    const int32_t entry = gettexture(43, 0, 0, 0);
    EXPECT_EQ(texturecount, 1);
    EXPECT_NE(textureobject[entry], 0u);
    startlogcapture();
    OSD_ExecuteLine("glinfo");
    const std::string log = finishlogcapture();
    EXPECT_NE(log.find(" Renderer: "), std::string::npos) << log;
    EXPECT_NE(log.find(glrenderer), std::string::npos) << log;
    EXPECT_EQ(log.find("Not in OpenGL mode"), std::string::npos) << log;
    std::printf("%s", log.c_str());
}

#ifdef TORVEX_DATA_DIR
// The demo level from the same places in all four modes, side by side as one picture.
TEST_F(OnXOpenGL, DemoLevelFramesInEveryMode) {
    char previous[PATH_MAX];
    MapStart start;
    ASSERT_NO_FATAL_FAILURE(loaddemomap(previous, start));
    setbrightnesslevel(0, basepalette, 0);
    settranslucencytable(blendtable);
    setflatspanshade(lookuptables[0]);
    constexpr int WIDTH = 640, HEIGHT = 480, PITCH = WIDTH + 4;
    std::vector<uint8_t> frame(PITCH * HEIGHT);
    ASSERT_EQ(setgraphicsmode(0, WIDTH, HEIGHT, 32), 0);
    resettexturecache();
    skytilebits = 1;
    struct Place {
        const char* name;
        int16_t sector;
        int16_t angle;
        int32_t horiz;
    };
    const Place places[] = {{"start", 0, 256, 100}, {"start-door", 0, 0, 100}, {"start-back", 0, 1024, 100}, {"courtyard", 38, 0, 100}, {"terrace", 14, 1024, 100},
                            {"ramp", 17, 0, 120}, {"lavahall", 46, 0, 90}};
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);
    for (const Place& place : places) {
        int64_t sx = 0, sy = 0;
        const SectorRec& s = sectors[place.sector];
        // The camera stands at the mean of the sector's wall corners: corners at x 0, 0, 1024 and
        // 1024 give 512. In a sector that is not convex this point can lie outside it, which is
        // why locatesector is asked for the sector that really holds it.
        for (int w = s.firstwall; w < s.firstwall + s.wallcount; w++) {
            sx += walls[w].x;
            sy += walls[w].y;
        }
        const int32_t x = static_cast<int32_t>(sx / s.wallcount), y = static_cast<int32_t>(sy / s.wallcount);
        int16_t sector = place.sector;
        locatesector(x, y, sector);
        ASSERT_GE(sector, 0);
        // Heights grow downward, so subtracting 40 << 8 = 10240 puts the eye above the floor.
        const int32_t z = floorheightat(sector, x, y) - (40 << 8);
        // Four panels of 640 with three gaps of 4 make 2572 pixels. Panel m starts at m * 644, so
        // the last one covers 1932 to 2571 and ends exactly at the row's end.
        constexpr int PANELS = 4, SIDEWIDTH = WIDTH * PANELS + 4 * (PANELS - 1);
        std::vector<uint8_t> side(static_cast<size_t>(SIDEWIDTH) * HEIGHT * 3, 0);
        std::vector<uint8_t> back(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        for (int mode = 0; mode < PANELS; mode++) {
            rendermode = mode;
            drawingtotile = mode != 3;  // the 8-bit renderers draw into memory beside the window
            if (mode != 3) {
                framebase = frame.data();
                framepitch = PITCH;
                framebytes = PITCH * HEIGHT;
                for (int r = 0; r <= HEIGHT; r++) rowoffsets[r] = r * PITCH;
            } else {
                framebase = nullptr;
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            setscreensize(WIDTH, HEIGHT);
            drawscene(x, y, z, place.angle, place.horiz, sector);
            drawmasked();
            if (mode == 3) glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
            for (int r = 0; r < HEIGHT; r++) {
                for (int c = 0; c < WIDTH; c++) {
                    uint8_t* out = &side[(static_cast<size_t>(r) * SIDEWIDTH + mode * (WIDTH + 4) + c) * 3];
                    if (mode == 3) {
                        std::copy_n(&back[(static_cast<size_t>(HEIGHT - 1 - r) * WIDTH + c) * 4], 3, out);
                    } else {
                        // The 8-bit frames hold palette indices, which go through the display
                        // palette to become comparable with the OpenGL panel's colours.
                        const PaletteEntryRec& colour = displaypalette[frame[r * PITCH + c]];
                        out[0] = colour.red;
                        out[1] = colour.green;
                        out[2] = colour.blue;
                    }
                }
            }
        }
        writepngrgb(directory + "/polygon-opengl-" + place.name + ".png", SIDEWIDTH, HEIGHT, side.data());
    }
    drawingtotile = false;
    // Three of the panels point framebase into a vector that is freed when this test returns. The
    // OpenGL panel clears it only because it comes last; this line keeps that true for any order
    // of panels.
    framebase = nullptr;
    rendermode = 3;
    std::printf("texture cache: %d entries, %d look-ups\n", texturecount, texturelookups);
    ASSERT_EQ(chdir(previous), 0);
}

// Random cameras over the demo level in OpenGL, pitched and rolled, some outside every sector:
// nothing reaches past the view window (and the sanitizers watch the back end).
TEST_F(OnXOpenGL, RandomCamerasDrawOnlyInsideTheViewWindow) {
    char previous[PATH_MAX];
    MapStart start;
    ASSERT_NO_FATAL_FAILURE(loaddemomap(previous, start));
    setbrightnesslevel(0, basepalette, 0);
    ASSERT_EQ(chdir(previous), 0);
    constexpr int WIDTH = 320, HEIGHT = 200;
    std::vector<uint8_t> back(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    // The seed is fixed, so with the same compiler and library the same 40 views come up in each
    // run and a failing view number can be drawn again.
    std::mt19937 random(1224);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    int drawn = 0;
    for (int view = 0; view < 40; view++) {
        const int32_t left = pick(0, WIDTH / 3), top = pick(0, HEIGHT / 3);
        // Both limits belong to the window, so it is at least 17 pixels each way, and it ends at
        // least one pixel short of the screen's right and bottom edges, where stray drawing can
        // show.
        setviewwindow(left, top, pick(left + 16, WIDTH - 2), pick(top + 16, HEIGHT - 2));
        int16_t sector = static_cast<int16_t>(pick(0, sectortotal - 1));
        int32_t x = walls[sectors[sector].firstwall].x + pick(-2048, 2048);
        int32_t y = walls[sectors[sector].firstwall].y + pick(-2048, 2048);
        locatesector(x, y, sector);
        // Without a sector there is no floor to measure from, and sectors must not be indexed with
        // a negative number, so the height is then picked from a wide range.
        const int32_t z = sector >= 0 ? sectors[sector].floorheight - pick(0, 80 << 8) : pick(-100000, 100000);
        setviewroll(pick(0, 1) == 0 ? pick(0, 2047) : 0);
        glViewport(0, 0, WIDTH, HEIGHT);
        // Stereo drawing or an earlier view may have limited the channels, and glClear writes only
        // the enabled ones. The magenta must cover the whole screen for the count below to work.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        invalidateglview();
        drawscene(x, y, z, static_cast<int16_t>(pick(0, 2047)), pick(-200, 400), sector);
        drawmasked();
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        long outside = 0, inside = 0;
        for (int r = 0; r < HEIGHT; r++) {
            const int row = HEIGHT - 1 - r;  // OpenGL counts rows from the bottom
            for (int c = 0; c < WIDTH; c++) {
                const uint8_t* p = &back[(static_cast<size_t>(row) * WIDTH + c) * 4];
                // A pixel counts as drawn when it is no longer the exact magenta of the clear.
                const bool written = !(p[0] == 255 && p[1] == 0 && p[2] == 255);
                if (r >= viewtop && r <= viewbottom && c >= viewleft && c <= viewright) {
                    inside += written;
                } else {
                    outside += written;
                }
            }
        }
        // Adds one when more than half of the window was drawn; the product is taken in 64 bits.
        drawn += inside * 2 > int64_t{viewwidth} * viewheight;
        ASSERT_EQ(outside, 0) << "view " << view << " camera " << x << "," << y << "," << z << " sector " << sector;
    }
    // A renderer that drew nothing would pass every check for stray pixels, so some views must
    // have filled their windows.
    EXPECT_GT(drawn, 10) << "views that drew most of their window";
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    setviewroll(0);
    setviewwindow(0, 0, WIDTH - 1, HEIGHT - 1);
}

// The game's own screen in OpenGL: the player's view at the start, turned four ways, with the
// game's mirrors, lookups and status bar.
TEST_F(OnXOpenGL, TheGameScreenDrawsThroughOpenGL) {
    char previous[PATH_MAX];
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    makesingleplayerlist();
    ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
    spawnplayer(0);
    buildgametables();
    gameclock = 1000;
    ASSERT_EQ(setgraphicsmode(0, 640, 480, 32), 0);
    viewsize = 640;
    setviewsizewindow();
    PlayerRec& me = players[0];
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    me.x = me.previousx = 1400;
    std::vector<uint8_t> rgb(640 * 480 * 3), picture(rgb.size());
    for (int step = 0; step < 4; step++) {
        // The four angles are 1300, 1500, 1700 and 1900. Current and previous values are set
        // together, here and for the position, so the view has no movement between them to show.
        me.angle = me.previousangle = static_cast<int16_t>((step * 200 + 1300) & 2047);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawgamescreen(0, 65536);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        for (int r = 0; r < 480; r++) std::copy_n(&rgb[(479 - r) * 640 * 3], 640 * 3, &picture[r * 640 * 3]);
        writepngrgb(directory + "/polygon-opengl-game-" + std::to_string(step) + ".png", 640, 480, picture.data());
        long black = 0;
        // A pixel is black only if all three components are 0. The limit below is a quarter of the
        // 307200 pixels, 76800.
        for (size_t i = 0; i < picture.size(); i += 3) black += (picture[i] | picture[i + 1] | picture[i + 2]) == 0;
        // The doorway ahead is a blocking portal whose masked tile is all transparent: drawn as
        // colour 255 (black in the game's palette) in every renderer.
        EXPECT_LT(black, 640L * 480 / 4) << step;
    }
    // Facing the first wall mirror from 1024 units in front of its middle.
    ASSERT_GT(mirrorcount, 0);
    const WallRec& mirror = walls[mirrors[0].wall];
    const WallRec& end = walls[mirror.nextpoint];
    const int32_t mx = (mirror.x + end.x) / 2, my = (mirror.y + end.y) / 2;
    const double length = std::hypot(end.x - mirror.x, end.y - mirror.y);
    // The room lies in front of the wall, along (-dy, dx).
    me.x = me.previousx = mx - static_cast<int32_t>((end.y - mirror.y) * 1024 / length);
    me.y = me.previousy = my + static_cast<int32_t>((end.x - mirror.x) * 1024 / length);
    int16_t sector = me.sector;
    locatesector(me.x, me.y, sector);
    ASSERT_GE(sector, 0);
    me.sector = sector;
    me.z = me.previousz = floorheightat(sector, me.x, me.y) - (40 << 8);
    int16_t best = 0;
    int64_t bestdot = INT64_MIN;
    // Tries each of the 2048 angles and keeps the one whose direction, cosine from the table 512
    // steps on, has the largest dot product with the vector to the mirror. From (512, 1024) toward
    // (512, 0) that vector is (0, -1024), which gives 1536, where the sine is lowest. On a tie the
    // smaller angle stays.
    for (int a = 0; a < 2048; a++) {
        const int64_t dot = int64_t{mx - me.x} * sinetable[(a + 512) & 2047] + int64_t{my - me.y} * sinetable[a];
        if (dot > bestdot) {
            bestdot = dot;
            best = static_cast<int16_t>(a);
        }
    }
    me.angle = me.previousangle = best;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawgamescreen(0, 65536);
    drawgamescreen(0, 65536);  // the mirror is seen in the first frame, drawn from the second
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    for (int r = 0; r < 480; r++) std::copy_n(&rgb[(479 - r) * 640 * 3], 640 * 3, &picture[r * 640 * 3]);
    writepngrgb(directory + "/polygon-opengl-mirror.png", 640, 480, picture.data());
    // The mirror draws through the game's darker table in place of palette 0's; each table keeps
    // its own textures, so frames after the first upload nothing.
    const int32_t uploads = textureuploads;
    drawgamescreen(0, 65536);
    EXPECT_EQ(textureuploads, uploads);
    ASSERT_EQ(chdir(previous), 0);
}
#endif

}  // namespace
