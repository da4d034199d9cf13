// Replacement pictures, palette tints and models drawn by OpenGL against Mesa on a private Xvfb
// display: a wall replaced by a picture at twice the tile's width, a borrowed palette-0 picture
// tinted by its palette, greyscale by a tint's effects, a missing picture falling back to the
// tile, a sprite drawn as a model card that faces the camera or turns its back to it, a skin
// with a transparent half, and the demo level with its definitions.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/enginecommands.h"
#include "console/glsettings.h"
#include "definitions/deffile.h"
#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "render/classic/masked.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/scan.h"
#include "render/classic/spans.h"
#include "render/classic/view.h"
#include "render/polygon/glview.h"
#include "render/polygon/md2format.h"
#include "render/polygon/models.h"
#include "render/polygon/replacements.h"
#include "render/polygon/texturecache.h"
#include "render/polygon/traversal.h"
#include "resources/groupfiles.h"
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
#include "tools/builder/bytewriter.h"
#include "tools/builder/pngwriter.h"
#include "tools/builder/tgawriter.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200;
constexpr int TOLERANCE = 10;  // Mesa may draw into 5-6-5 bits with dithering
constexpr uint8_t LEFTHALF[3] = {200, 40, 40}, RIGHTHALF[3] = {40, 40, 200}, SKIN[3] = {0, 230, 230};

const char* childdirectory() { return std::getenv("TORVEX_ON_XOPENGLEXTRAS"); }

TEST(PolygonOpenGLExtras, RunsAgainstMesaOnAnXServer) {
    if (!xvfbinstalled()) GTEST_SKIP() << "Xvfb is not installed: the OpenGL tests need it (apt-get install xvfb)";
    XChildRun run;
    ASSERT_NO_FATAL_FAILURE(runonxvfb("xopenglextras", "OnXOpenGLExtras.*", "TORVEX_ON_XOPENGLEXTRAS", run));
    expectallpassed(run);
}

// A picture `width` × `height` whose left half and right half have one colour each.
bool writehalves(const char* name, int width, int height) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < 3; c++) rgb.push_back(x < width / 2 ? LEFTHALF[c] : RIGHTHALF[c]);
    return writepngrgb(name, width, height, rgb.data());
}

// A flat card 0.4 model units square standing on the model's origin, facing along the model's x
// axis, wound clockwise as seen from in front; its one skin is a flat colour.
bool writecard(const char* name, const char* skin) {
    Md2Source card{};
    card.skinwidth = card.skinheight = 8;
    card.skins = {std::string("skins/") + skin};
    card.vertexcount = 4;
    // Seen from in front the model's +y is on the right.
    card.frames.push_back({{1, 1, 1}, {0, -20, 0}, "face", {0, 0, 40, 0, 0, 40, 40, 0, 0, 40, 0, 0, 0, 0, 0, 0}});
    card.frames.push_back({{1, 1, 1}, {0, -20, 0}, "narrow", {0, 10, 40, 0, 0, 30, 40, 0, 0, 30, 0, 0, 0, 10, 0, 0}});
    card.commands = {-4, md2floatword(0), md2floatword(0), 0, md2floatword(1), md2floatword(0), 1,
                     md2floatword(1), md2floatword(1), 2, md2floatword(0), md2floatword(1), 3, 0};
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 64; i++) rgb.insert(rgb.end(), SKIN, SKIN + 3);
    std::filesystem::create_directories("skins");
    return writebytesfile(name, encodemd2(card)) && writepngrgb(std::string("skins/") + skin, 8, 8, rgb.data());
}

struct OnXOpenGLExtras : ::testing::Test {
    void SetUp() override {
        if (childdirectory() == nullptr) GTEST_SKIP() << "runs inside PolygonOpenGLExtras.RunsAgainstMesaOnAnXServer";
        if (!systemstarted) {
            ASSERT_EQ(startsystem(), 0);
            registersystemconsolesymbols();
            registerengineconsolesymbols();
        }
        buildbrightnesstables();
        gamemodeset = false;
        ASSERT_EQ(setgraphicsmode(0, WIDTH, HEIGHT, 32), 0);
        ASSERT_EQ(rendermode, 3);
        ASSERT_NE(glcontext, nullptr);
        savednofog = nofog;
        nofog = 1;  // colours the same at every distance
        resetreplacements();
        resetmodels();
    }
    void TearDown() override {
        if (childdirectory() == nullptr) return;
        nofog = savednofog;
        resetreplacements();
        resetmodels();
        usemodels = 1;
    }
    // Draws the one-room fixture from its west end looking east and keeps the frame.
    void drawroom() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawscene(100, 1024, FIXTUREEYE, 0, 100, 0);
        drawmasked();
        pixels.assign(static_cast<size_t>(WIDTH) * HEIGHT * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + x) * 4]; }
    // Pixels of row y within `tolerance` of the colour.
    int countrow(int y, const uint8_t* colour, int tolerance = TOLERANCE) const {
        int count = 0;
        for (int x = 0; x < WIDTH; x++) count += near(at(x, y), colour, tolerance) ? 1 : 0;
        return count;
    }
    int countall(const uint8_t* colour, int tolerance = TOLERANCE) const {
        int count = 0;
        for (int y = 0; y < HEIGHT; y++) count += countrow(y, colour, tolerance);
        return count;
    }
    static bool near(const uint8_t* pixel, const uint8_t* colour, int tolerance) {
        for (int c = 0; c < 3; c++)
            if (std::abs(pixel[c] - colour[c]) > tolerance) return false;
        return true;
    }
    void save(const std::string& name) const {
        const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
        std::filesystem::create_directories(directory);
        std::vector<uint8_t> rgb;
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < WIDTH; x++) rgb.insert(rgb.end(), at(x, y), at(x, y) + 3);
        writepngrgb(directory + "/" + name + ".png", WIDTH, HEIGHT, rgb.data());
    }
    void loadroom() {
        framebase = nullptr;
        rendermode = 3;  // the harness chose the classic renderer
        setbrightnesslevel(0, basepalette, 0);
        MapStart start{};
        ASSERT_EQ(loadfixture(fixtureoneroom(), start), 0);
        resettexturecache();
    }
    // Binds the sprite tile to the model's "face" frame, and stands its sprites unshaded at
    // scale 64 in the middle of the room's length, their face to the camera.
    void standcard(const char* model) {
        ASSERT_EQ(loadmodelfile(model, 1.0f, 0), 0);
        ASSERT_EQ(assignmodelframe(0, "face", 76), 0);
        for (SpriteRec& s : sprites)
            if (s.tile == 76) {
                s.x = 1024;
                s.angle = 1024;
                s.scalex = s.scaley = 64;
                s.shade = 0;
            }
    }
    int32_t savednofog = 0;
    std::vector<uint8_t> pixels;
};

// Green walls, floor and ceiling in the harness palette: never red or blue.
uint8_t green(int, int) { return 12 * 8 + 6; }

TEST_F(OnXOpenGLExtras, AReplacedWallShowsItsPictureScaledTintedAndGreyed) {
    RenderHarness harness(WIDTH, HEIGHT, WIDTH + 4);
    for (int tile = 1; tile <= 3; tile++) harness.settile(tile, 64, 64, green);
    loadroom();
    ASSERT_TRUE(writehalves("wall128.png", 128, 64));
    const int row = 100;  // the far wall across the view's middle

    drawroom();
    const uint8_t tilecolour[3] = {at(160, row)[0], at(160, row)[1], at(160, row)[2]};
    EXPECT_EQ(countrow(row, LEFTHALF) + countrow(row, RIGHTHALF), 0) << "the tile art before any picture";

    // Twice the tile's width: each repetition of the tile shows both halves of the picture.
    ASSERT_EQ(definereplacement(1, 0, 0, 0, 64, 64, "wall128.png"), 0);
    resettexturecache();
    drawroom();
    save("opengl-replaced-wall");
    const int left = countrow(row, LEFTHALF), right = countrow(row, RIGHTHALF);
    std::printf("row %d: %d left-half and %d right-half pixels\n", row, left, right);

    EXPECT_GT(left, WIDTH / 4);
    EXPECT_GT(right, WIDTH / 4);
    EXPECT_LT(std::abs(left - right), WIDTH / 8) << "halves of each repetition, not one half stretched";
    const int record = findreplacement(1, 0);
    ASSERT_GE(record, 0);
    EXPECT_EQ(replacements[record].picturewidth, 128);
    EXPECT_DOUBLE_EQ(replacements[record].xscale, 2.0);
    EXPECT_DOUBLE_EQ(replacements[record].yscale, 1.0);

    // Pictures go up compressed when the implementation offers it and the setting is on.
    for (int32_t compress : {1, 0}) {
        glusetexcompr = compress;
        resettexturecache();
        glBindTexture(GL_TEXTURE_2D, textureobject[gettexture(1, 0, 0, 0)]);
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        std::printf("glusetexcompr %d: internal format 0x%x (compression %s)\n", compress, format,
                    glhascompression ? "offered" : "not offered");
        if (compress == 0 || !glhascompression) EXPECT_EQ(format, GL_RGBA8);
        else EXPECT_NE(format, GL_RGBA8);
    }
    glusetexcompr = 1;

    // Palette 5 has no picture of its own: palette 0's, coloured by palette 5's tint.
    uint8_t identity[256];
    for (int c = 0; c < 256; c++) identity[c] = static_cast<uint8_t>(c);
    makelookup(5, identity, 0, 0, 0, true);
    settint(5, 255, 128, 0, 0);
    for (int w = 0; w < walltotal; w++) walls[w].palette = 5;
    drawroom();
    save("opengl-tinted-wall");
    const uint8_t tinted[3] = {LEFTHALF[0], static_cast<uint8_t>(LEFTHALF[1] * 128 / 255), 0};
    EXPECT_GT(countrow(row, tinted), WIDTH / 4) << "red kept, green halved, blue gone";
    EXPECT_EQ(countrow(row, LEFTHALF), 0);

    // A tint with effects takes only a picture of its own palette, greyed by them.
    settint(5, 255, 255, 255, TINTGREYSCALE);
    drawroom();
    EXPECT_TRUE(near(at(160, row), tilecolour, TOLERANCE)) << "no palette-5 picture: the tile art";
    ASSERT_EQ(definereplacement(1, 5, 0, 0, 64, 64, "wall128.png"), 0);
    resettexturecache();  // definitions come before the first drawing
    drawroom();
    save("opengl-greyscale-wall");
    const uint8_t greyleft[3] = {200, 200, 200}, greyright[3] = {200, 200, 200};
    EXPECT_GT(countrow(row, greyleft) + countrow(row, greyright), WIDTH / 2) << "each texel at its brightest component";

    // A picture that is not there is reported and the tile drawn in its place.
    for (int w = 0; w < walltotal; w++) walls[w].palette = 0;
    ASSERT_EQ(definereplacement(1, 0, 0, 0, 64, 64, "absent.png"), 0);
    resettexturecache();
    startlogcapture();
    drawroom();
    const std::string log = finishlogcapture();
    EXPECT_NE(log.find("WARNING: absent.png not found!\n"), std::string::npos) << log;
    EXPECT_TRUE(near(at(160, row), tilecolour, TOLERANCE));
    tints[5] = {255, 255, 255, 0};
}

TEST_F(OnXOpenGLExtras, ASpriteBoundToAModelIsDrawnAsTheModelFacingItsAngle) {
    RenderHarness harness(WIDTH, HEIGHT, WIDTH + 4);
    for (int tile = 1; tile <= 3; tile++) harness.settile(tile, 64, 64, green);
    harness.settile(76, 32, 32, [](int, int) -> uint8_t { return 4 * 8 + 7; });
    loadroom();
    ASSERT_TRUE(writecard("card.md2", "card.png"));
    std::string error;
    const int model = loadmodelfile("card.md2", 1.0f, 0, &error);
    ASSERT_EQ(model, 0) << error;
    ASSERT_EQ(assignmodelframe(model, "face", 76), 0);
    int sprite = -1;
    for (int i = 0; i < SPRITELIMIT; i++)
        if (sprites[i].tile == 76 && sprites[i].status != STATUSLIMIT) sprite = i;
    ASSERT_GE(sprite, 0);
    sprites[sprite].x = 1024;
    sprites[sprite].y = 1024;
    sprites[sprite].z = FIXTUREFLOOR;
    sprites[sprite].scalex = sprites[sprite].scaley = 64;
    sprites[sprite].shade = 0;
    sprites[sprite].flags = 0;

    // Angle 1024 turns the card's face west, toward the camera.
    sprites[sprite].angle = 1024;
    drawroom();
    save("opengl-model-card");
    const int facing = countall(SKIN);
    // 0.4 units × 16 × scale 64 = 410 world units square at 924 units from the eye.
    std::printf("card facing the camera: %d skin pixels\n", facing);
    EXPECT_GT(facing, 3000);
    EXPECT_TRUE(near(at(160, 120), SKIN, TOLERANCE)) << "the card stands on the floor below the eye";
    EXPECT_FALSE(near(at(160, 80), SKIN, TOLERANCE)) << "and reaches no higher than the eye";
    startlogcapture();
    drawroom();
    EXPECT_EQ(finishlogcapture(), "") << "the skin is made once";

    // Turned away, the card shows its back, which is culled.
    sprites[sprite].angle = 0;
    drawroom();
    EXPECT_EQ(countall(SKIN), 0);

    // With models off the flat sprite is back.
    sprites[sprite].angle = 1024;
    usemodels = 0;
    drawroom();
    save("opengl-model-off");
    EXPECT_EQ(countall(SKIN), 0);
    usemodels = 1;

    // Halfway between a wide and a narrow frame the card is three quarters as wide. At one
    // 65536th of a frame per millisecond, a start 32768 ms back is half a frame, whatever the
    // few milliseconds between two scenes add.
    drawroom();
    const int wide = countrow(120, SKIN);
    ASSERT_EQ(addmodelanimation(model, "face", "narrow", 1, 0), 0);
    drawroom();  // the animation starts
    EXPECT_EQ(countrow(120, SKIN), wide);
    spriteanimstart[sprite] = scenetime - 32768;
    drawroom();
    save("opengl-model-halfway");
    const int halfway = countrow(120, SKIN);
    std::printf("row 120: %d skin pixels wide, %d halfway\n", wide, halfway);
    EXPECT_NEAR(halfway, wide * 3 / 4, 3);
}

TEST_F(OnXOpenGLExtras, ASkinWithTransparencyLeavesTheWorldVisibleThroughIt) {
    RenderHarness harness(WIDTH, HEIGHT, WIDTH + 4);
    for (int tile = 1; tile <= 3; tile++) harness.settile(tile, 64, 64, green);
    loadroom();
    ASSERT_TRUE(writecard("holed.md2", "holed.png"));
    // The same skin as a 32-bit TGA whose left half is transparent, under the name the model gives.
    PictureSource skin{8, 8, {}};
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) skin.argb.push_back(x < 4 ? 0x00000000u : (0xFF000000u | SKIN[0] << 16 | SKIN[1] << 8 | SKIN[2]));
    ASSERT_TRUE(writebytesfile("skins/holed.png", encodetga(skin, {2, 32, false})));
    ASSERT_NO_FATAL_FAILURE(standcard("holed.md2"));
    drawroom();
    save("opengl-model-holed");
    EXPECT_EQ(models[0].skinalpha[0], 1);
    const int row = countrow(120, SKIN);
    std::printf("row 120: %d skin pixels through a half-transparent skin\n", row);
    // The opaque half of the 70 pixels the card spans, less the texel where filtering blends.
    EXPECT_GT(row, 20);
    EXPECT_LE(row, 36);
    EXPECT_FALSE(near(at(140, 120), SKIN, TOLERANCE)) << "the world through the transparent half";
}

TEST_F(OnXOpenGLExtras, AModelWithoutItsSkinIsReportedOnceAndDrawnUntextured) {
    RenderHarness harness(WIDTH, HEIGHT, WIDTH + 4);
    for (int tile = 1; tile <= 3; tile++) harness.settile(tile, 64, 64, green);
    loadroom();
    ASSERT_TRUE(writecard("bare.md2", "card.png"));
    std::filesystem::remove("skins/card.png");
    ASSERT_NO_FATAL_FAILURE(standcard("bare.md2"));
    startlogcapture();
    drawroom();
    drawroom();
    const std::string log = finishlogcapture();
    EXPECT_EQ(log, "Failed loading skin file \"skins/card.png\"\n");
    const uint8_t white[3] = {255, 255, 255};
    EXPECT_GT(countall(white), 3000) << "untextured: the shade colour alone";
}

}  // namespace

#ifdef TORVEX_DATA_DIR
// The demo level with its definitions: the start's view with a creature and a pod placed before
// it, drawn as models at two moments of their animations, then as flat sprites with models off,
// and flat again with the creature mutated into palette 16, whose tint colours its picture.
TEST_F(OnXOpenGLExtras, TheDemoLevelDrawsItsDefinitionsAndModels) {
    char previous[PATH_MAX];
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    setbrightnesslevel(0, basepalette, 0);
    settranslucencytable(blendtable);
    setflatspanshade(lookuptables[0]);
    ASSERT_EQ(addgroupfile("pictures.zip"), 0);
    startlogcapture();
    ASSERT_EQ(loaddeffile("halvoric.def"), 0);
    EXPECT_EQ(finishlogcapture(), "") << "the generated definitions load without a complaint";
    ASSERT_GT(replacementcount, 0);
    ASSERT_EQ(models.size(), 2u);
    MapStart start{};
    ASSERT_EQ(loadmapfile("vozuzaro.map", 0, start), 0);
    resettexturecache();
    nofog = savednofog;

    const double c = sinetable[(start.angle + 512) & 2047] / 16384.0, s = sinetable[start.angle & 2047] / 16384.0;
    const int16_t tiles[2] = {115, 114};  // the creature and its pod
    int placed[2] = {-1, -1};
    for (int i = 0; i < 2; i++) {
        const int32_t x = start.x + static_cast<int32_t>(c * 1100 - s * (i == 0 ? -220 : 260));
        const int32_t y = start.y + static_cast<int32_t>(s * 1100 + c * (i == 0 ? -220 : 260));
        int16_t sector = start.sector;
        locatesector(x, y, sector);
        ASSERT_GE(sector, 0);
        placed[i] = addsprite(sector, 0);
        ASSERT_GE(placed[i], 0);
        SpriteRec& sprite = sprites[placed[i]];
        sprite.x = x;
        sprite.y = y;
        sprite.z = floorheightat(sector, x, y);
        sprite.tile = tiles[i];
        sprite.scalex = sprite.scaley = 64;
        sprite.flags = 0;
        sprite.shade = 0;
        sprite.palette = 0;
        sprite.angle = static_cast<int16_t>((start.angle + 1024 + 300) & 2047);  // three-quarters toward the camera
    }
    const int32_t eye = floorheightat(start.sector, start.x, start.y) - (40 << 8);
    constexpr int FRAMES = 4, ROW = WIDTH * FRAMES + 4 * (FRAMES - 1);
    std::vector<uint8_t> side(static_cast<size_t>(ROW) * HEIGHT * 3, 0);
    std::vector<uint8_t> frames[FRAMES];
    for (int f = 0; f < FRAMES; f++) {
        usemodels = f < 2 ? 1 : 0;
        if (f == 1)
            for (int sprite : placed) spriteanimstart[sprite] -= 250;  // a quarter second on
        if (f == 3) {
            uint8_t shifted[256];  // the game's palette 16: every colour 32 on
            for (int i = 0; i < 256; i++) shifted[i] = static_cast<uint8_t>((i + 32) & 255);
            makelookup(16, shifted, 0, 0, 0, true);
            sprites[placed[0]].palette = 16;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawscene(start.x, start.y, eye, start.angle, 100, start.sector);
        drawmasked();
        frames[f].resize(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, frames[f].data());
        for (int r = 0; r < HEIGHT; r++)
            for (int x = 0; x < WIDTH; x++)
                std::copy_n(&frames[f][(static_cast<size_t>(HEIGHT - 1 - r) * WIDTH + x) * 4], 3,
                            &side[(static_cast<size_t>(r) * ROW + f * (WIDTH + 4) + x) * 3]);
    }
    usemodels = 1;
    const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/render";
    std::filesystem::create_directories(directory);
    writepngrgb(directory + "/opengl-demolevel-models.png", ROW, HEIGHT, side.data());
    auto differing = [&](int a, int b) {
        int count = 0;
        for (size_t i = 0; i < frames[a].size(); i += 4)
            count += std::abs(frames[a][i] - frames[b][i]) + std::abs(frames[a][i + 1] - frames[b][i + 1]) +
                                 std::abs(frames[a][i + 2] - frames[b][i + 2]) > 3 * TOLERANCE;
        return count;
    };
    const int moved = differing(0, 1), flat = differing(0, 2);
    std::printf("pixels changed by a quarter second of animation: %d; by models off: %d\n", moved, flat);
    EXPECT_GT(moved, 20) << "the creature crawls and the pod breathes";
    EXPECT_GT(flat, moved) << "flat sprites in place of the models";
    int64_t green[2] = {0, 0};
    for (int f = 2; f < 4; f++)
        for (size_t i = 1; i < frames[f].size(); i += 4) green[f - 2] += frames[f][i];
    std::printf("green of the flat frames: %lld in palette 0, %lld with the creature in palette 16\n",
                static_cast<long long>(green[0]), static_cast<long long>(green[1]));
    EXPECT_LT(green[1], green[0]) << "the tint takes green from the creature's picture";
    for (int sprite : placed) removesprite(sprite);

    // The den's own creature and pod, seen from the den, with models on and off.
    int creature = -1;
    for (int i = 0; i < SPRITELIMIT; i++)
        if (sprites[i].status != STATUSLIMIT && sprites[i].tile == 115) creature = i;
    ASSERT_GE(creature, 0);
    const SpriteRec& seen = sprites[creature];
    const double dx = 1800.0 - seen.x, dy = 14600.0 - seen.y, length = std::sqrt(dx * dx + dy * dy);
    const int32_t camerax = seen.x + static_cast<int32_t>(dx / length * 1000), cameray = seen.y + static_cast<int32_t>(dy / length * 1000);
    int16_t camerasector = seen.sector;
    locatesector(camerax, cameray, camerasector);
    ASSERT_GE(camerasector, 0);
    const int16_t facing = static_cast<int16_t>(std::lround(std::atan2(-dy, -dx) * 1024.0 / 3.14159265358979) & 2047);
    std::vector<uint8_t> den(static_cast<size_t>(WIDTH * 2 + 4) * HEIGHT * 3, 0);
    for (int f = 0; f < 2; f++) {
        usemodels = 1 - f;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawscene(camerax, cameray, floorheightat(camerasector, camerax, cameray) - (40 << 8), facing, 110, camerasector);
        drawmasked();
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, frames[f].data());
        for (int r = 0; r < HEIGHT; r++)
            for (int x = 0; x < WIDTH; x++)
                std::copy_n(&frames[f][(static_cast<size_t>(HEIGHT - 1 - r) * WIDTH + x) * 4], 3,
                            &den[(static_cast<size_t>(r) * (WIDTH * 2 + 4) + f * (WIDTH + 4) + x) * 3]);
    }
    usemodels = 1;
    writepngrgb(directory + "/opengl-demolevel-den.png", WIDTH * 2 + 4, HEIGHT, den.data());
    EXPECT_GT(differing(0, 1), 100) << "the den's creature and pods as models, then flat";
    ASSERT_EQ(chdir(previous), 0);
}
#endif
