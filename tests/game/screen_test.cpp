// The game's screen composed from the demo level in an in-memory frame: the status bar and its
// texts, split views, the chase camera, the line map and the pool; frames are saved as
// pictures (the checked ones copied to tests/render/frames/screen-*) and their checksums pinned.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/osd.h"
#include "game/app.h"
#include "game/effects/effects.h"
#include "game/player/input.h"
#include "game/interpolation.h"
#include "game/level.h"
#include "game/player/chatline.h"
#include "game/screen/messages.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "game/screen/screen.h"
#include "game/screen/parts.h"
#include "game/screen/statusbar.h"
#include "game/net/synccheck.h"
#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/random.h"
#include "geometry/sectorsearch.h"
#include "pictures/crc32.h"
#include "resources/cache.h"
#include "render/classic/camera.h"
#include "render/classic/frame.h"
#include "render/classic/scene.h"
#include "render/classic/sky.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "system/input.h"
#include "system/system.h"
#include "sound/config.h"
#include "system/timer.h"
#include "system/video.h"
#include "tests/support/demolevel.h"
#include "tools/builder/pngwriter.h"
#include "world/mapseen.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"
#include "world/tiles.h"
#include "world/voxels.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int WIDTH = 320, HEIGHT = 200, PITCH = WIDTH + 4;

struct DemoScreen : ::testing::Test {
    char previous[PATH_MAX] = {};
    std::vector<uint8_t> frame = std::vector<uint8_t>(PITCH * HEIGHT + PITCH, 0);

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
        resetvoxels();
        if (loadvoxel(0, "voxel000.dmq") == 0) tilevoxel[120] = 0;
        if (loadvoxel(1, "voxel001.dmq") == 0) tilevoxel[110] = 1;
        makesingleplayerlist();
        ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
        spawnplayer(0);
        buildgametables();
        useframe(frame, WIDTH, HEIGHT, PITCH);
        modedepth = 8;
        chasedistance = -1;
        shadedistance = skyshadedistance = 512;  // the engine's start values, whatever ran before
        skytype = 2;
        skyyoffset = 0;
        halfresolution = false;
        viewsize = WIDTH;
        setviewsizewindow();
        drawstatusbar();
    }
    void TearDown() override {
        framebase = nullptr;
        gamemodeset = false;
        modedepth = 0;
        chasedistance = -1;
        resetvoxels();
        makesingleplayerlist();
        ASSERT_EQ(chdir(previous), 0);
    }
    uint32_t checksum() const {
        uint32_t crc = 0;
        for (int y = 0; y < HEIGHT; y++) crc = crc32(frame.data() + y * PITCH, WIDTH, crc);
        return crc;
    }
    void save(const std::string& name) const {
        const std::string directory = std::string(TORVEX_TEST_OUTPUT_DIR) + "/screen";
        std::filesystem::create_directories(directory);
        saveframe(directory + "/" + name + ".png", frame.data(), WIDTH, HEIGHT, PITCH);
    }
    // Stands player 0 in `sector` some way off (x, y), looking at it; false without a spot.
    bool lookat(int32_t tx, int32_t ty, int16_t sector) {
        PlayerRec& me = players[0];
        for (int32_t distance : {1200, 900, 600, 400, 250}) {
            for (int32_t direction = 0; direction < 2048; direction += 128) {
                const int32_t x = tx + (sinetable[(direction + 512) & 2047] * distance >> 14);
                const int32_t y = ty + (sinetable[direction] * distance >> 14);
                if (pointinsector(x, y, sector) <= 0) continue;
                int32_t ceiling = 0, floor = 0;
                sectorheightsat(sector, x, y, ceiling, floor);
                me.x = me.previousx = x;
                me.y = me.previousy = y;
                me.z = me.previousz = floor - PLAYEREYEHEIGHT;
                me.angle = me.previousangle = static_cast<int16_t>(vectorangle(tx - x, ty - y));
                me.horizon = me.previoushorizon = 100;
                me.sector = sector;
                return true;
            }
        }
        return false;
    }
    std::vector<uint8_t> region(int x0, int y0, int x1, int y1) const {
        std::vector<uint8_t> pixels;
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) pixels.push_back(frame[y * PITCH + x]);
        }
        return pixels;
    }
};

// Frames looked at and found right; a change of the pixels written changes the checksum.
TEST_F(DemoScreen, ComposedFrames) {
    gameclock = 1000;  // past the level-start picture
    drawgamescreen(0, 65536);
    save("start");
    const uint32_t start = checksum();

    chasedistance = 65536;
    drawgamescreen(0, 65536);
    save("chase");
    const uint32_t chase = checksum();
    chasedistance = -1;

    players[0].viewmode = 1;
    drawgamescreen(0, 65536);
    save("linemap");
    const uint32_t linemap = checksum();
    players[0].viewmode = 3;

    // Insert twice: three players on this machine share the screen in quarters.
    for (int added = 0; added < 2; added++) {
        keystate[0xD2] = 1;
        drawgamescreen(0, 65536);
    }
    EXPECT_EQ(playercount, 3);
    // Two views are drawn per frame; the third player's turn comes in the next.
    for (int frames = 0; frames < 3; frames++) drawgamescreen(0, 65536);
    save("split");
    const uint32_t split = checksum();
    keystate[0xD3] = 1;  // Delete: the last one leaves
    drawgamescreen(0, 65536);
    EXPECT_EQ(playercount, 2);

    EXPECT_EQ(start, 0x7b97e57cu) << std::hex << start;
    EXPECT_EQ(chase, 0x721d28efu) << std::hex << chase;
    EXPECT_EQ(linemap, 0x11d33768u) << std::hex << linemap;
    EXPECT_EQ(split, 0xfc457b94u) << std::hex << split;
}

// Split views share the four quarters of the whole screen: the third player's quarter reaches
// the bottom row, where the status bar was.
TEST_F(DemoScreen, SplitViewsUseTheWholeScreenInQuarters) {
    gameclock = 1000;
    for (int added = 0; added < 2; added++) {
        keystate[0xD2] = 1;
        drawgamescreen(0, 65536);
    }
    ASSERT_EQ(playercount, 3);
    for (int frames = 0; frames < 3; frames++) drawgamescreen(0, 65536);
    const std::vector<uint8_t> bottom = region(0, HEIGHT - 32, WIDTH / 2 - 1, HEIGHT - 1);
    const auto black = std::count(bottom.begin(), bottom.end(), 0);
    EXPECT_LT(black, static_cast<long>(bottom.size()) / 4);
    EXPECT_EQ(viewbottom, HEIGHT - 32 - 1);  // the single view's window is back afterwards
}

// Starting a level sets the screen up before the players are reset, then draws the status
// texts again, so the bar shows the new level's records (full health), not the old ones.
TEST(LevelStart, TheStatusBarShowsTheResetPlayersAfterTheScreenIsSetUp) {
    char previous[PATH_MAX] = {};
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    makesingleplayerlist();
    startsystem();
    forcemodeset = true;
    resolutionindex = 0;
    bppsetting = 8;
    modefullscreen = 0;
    players[0].deaths = 7;
    const PlayerRec before = players[0];
    const int32_t clockbefore = gameclock;
    loadlevel("vozuzaro.map");
    EXPECT_EQ(players[0].deaths, 0);
    const PlayerRec after = players[0];
    const int32_t clockafter = gameclock;
    auto statusbar = [] {
        lockframe();
        std::vector<uint8_t> rows;
        for (int y = screenheight - 32; y < screenheight; y++) {
            rows.insert(rows.end(), framebase + rowoffsets[y], framebase + rowoffsets[y] + screenwidth);
        }
        unlockframe();
        return rows;
    };
    const std::vector<uint8_t> drawn = statusbar();
    auto panelof = [&](const PlayerRec& player, int32_t clock) {
        players[0] = player;
        gameclock = clock;
        lockframe();
        drawstatuspanel(0);
        unlockframe();
        players[0] = after;
        gameclock = clockafter;
        return statusbar();
    };
    EXPECT_EQ(players[0].health, PLAYERSTARTHEALTH);
    EXPECT_EQ(panelof(after, clockafter), drawn);
    EXPECT_NE(panelof(before, clockbefore), drawn);
    stopsystem();
    gamemodeset = false;
    makesingleplayerlist();
    ASSERT_EQ(chdir(previous), 0);
}

// The line being typed is drawn over the view, where it can be read.
TEST_F(DemoScreen, ChatLineShowsOverTheView) {
    gameclock = 1000;
    std::strcpy(typedtext, "HELLO");
    typedlength = 5;
    typingmessage = true;
    drawgamescreen(0, 65536);
    typingmessage = false;
    typedlength = 0;
    typedtext[0] = 0;
    const std::vector<uint8_t> top = region(0, 0, 6 * 8 - 1, 7);
    EXPECT_GT(std::count(top.begin(), top.end(), lookuptables[0][183]), 10);
}

// Over a reduced view the message and chat lines are written on the border; when they end
// the border under them is whole again.
TEST_F(DemoScreen, BorderIsRefilledWhereTextsEnded) {
    gameclock = 1000;
    viewsize = WIDTH * 3 / 4;
    setviewsizewindow();
    drawviewborder();
    const std::vector<uint8_t> border = region(0, 0, WIDTH - 1, HEIGHT - 33);
    auto borderwhole = [&] {
        const std::vector<uint8_t> now = region(0, 0, WIDTH - 1, HEIGHT - 33);
        int broken = 0;
        for (int y = 0; y < HEIGHT - 32; y++) {
            for (int x = 0; x < WIDTH; x++) {
                const bool inview = x >= viewleft && x <= viewright && y >= viewtop && y <= viewbottom;
                broken += !inview && now[y * WIDTH + x] != border[y * WIDTH + x];
            }
        }
        return broken;
    };
    showmessage("A MESSAGE THAT RUNS OVER THE BORDER AND ON");
    drawgamescreen(0, 65536);
    EXPECT_GT(borderwhole(), 0);  // the message is on the border
    messageuntil = tickcount - 1;
    drawgamescreen(0, 65536);  // it ends here
    drawgamescreen(0, 65536);
    EXPECT_EQ(borderwhole(), 0);

    std::strcpy(typedtext, "TYPED WORDS");
    typedlength = 11;
    typingmessage = true;
    drawgamescreen(0, 65536);
    EXPECT_GT(borderwhole(), 0);
    typedlength = 2;  // rubbed out: what was behind the letters is back
    typedtext[2] = 0;
    drawgamescreen(0, 65536);
    typingmessage = false;
    typedlength = 0;
    typedtext[0] = 0;
    drawgamescreen(0, 65536);
    EXPECT_EQ(borderwhole(), 0);
    viewsize = WIDTH;
    setviewsizewindow();
}

// On the filled map of view mode 2 the upright sprites show while the sector the viewed player
// walks in is seen, whatever sector the camera stands in.
TEST_F(DemoScreen, FilledMapSpritesFollowTheWalkedSector) {
    players[0].viewmode = 2;
    CameraRec camera = interpolatedcamera(0, 65536);
    camera.mapzoom = 2048;
    const int16_t walked = players[0].sector;
    int16_t elsewhere = -1;
    for (int16_t s = 0; s < sectortotal && elsewhere < 0; s++) {
        if (s != walked) elsewhere = s;
    }
    ASSERT_GE(elsewhere, 0);
    auto seen = [](int16_t s, bool on) {
        if (on) {
            mapsectorseen[s >> 3] |= static_cast<uint8_t>(1 << (s & 7));
        } else {
            mapsectorseen[s >> 3] &= static_cast<uint8_t>(~(1 << (s & 7)));
        }
    };
    for (int32_t i = 0; i < SPRITELIMIT; i++) mapspriteseen[i >> 3] |= static_cast<uint8_t>(1 << (i & 7));
    auto mapframe = [&](int16_t camerasector) {
        std::fill(frame.begin(), frame.end(), 0);
        camera.sector = camerasector;
        drawlinemap(0, camera, 65536);
        return region(viewleft, viewtop, viewright, viewbottom);
    };
    seen(walked, true);
    seen(elsewhere, false);
    const std::vector<uint8_t> withsprites = mapframe(walked);
    EXPECT_EQ(mapframe(elsewhere), withsprites);  // a chase camera in a sector not seen
    seen(walked, false);
    seen(elsewhere, true);
    EXPECT_NE(mapframe(elsewhere), withsprites);
    players[0].viewmode = 3;
}

// A failed sync check shows its warning at (68, 84) in colour 31, and nothing else changes.
TEST_F(DemoScreen, OutOfSyncWarningWhileTheCheckFails) {
    gameclock = 1000;
    drawgamescreen(0, 65536);
    const std::vector<uint8_t> insync = frame;
    syncerrorflag = 1;
    drawgamescreen(0, 65536);
    syncerrorflag = 0;
    int changed = 0, warning = 0;
    for (int y = 0; y < HEIGHT; y++) {
        for (int x = 0; x < WIDTH; x++) {
            const uint8_t now = frame[y * PITCH + x];
            if (now == insync[y * PITCH + x]) continue;
            changed++;
            EXPECT_TRUE(x >= 68 && x < 68 + 12 * 8 && y >= 84 && y < 92) << x << "," << y;
            warning += now == 31;
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(warning, changed);
}

TEST_F(DemoScreen, StatusTextsOnlyWhileTheBarShows) {
    const std::vector<uint8_t> bar = region(0, HEIGHT - 32, WIDTH - 1, HEIGHT - 1);
    players[0].health = 42;
    drawstatuspanel(0);
    save("statuspanel");
    EXPECT_NE(region(0, HEIGHT - 32, WIDTH - 1, HEIGHT - 1), bar);

    viewsize = WIDTH + 1;  // the view fills the screen: nothing is written over it
    const std::vector<uint8_t> full = region(0, HEIGHT - 32, WIDTH - 1, HEIGHT - 1);
    players[0].health = 7;
    players[0].ammob = 9;
    drawstatuspanel(0);
    players[0].flightend = gameclock + 120 * 50;
    updateflightfield(0);
    EXPECT_EQ(region(0, HEIGHT - 32, WIDTH - 1, HEIGHT - 1), full);
}

TEST_F(DemoScreen, FlightFieldShowsSecondsAndBigBeyond999) {
    struct Case {
        int32_t ticksleft;
        int32_t seconds;
        const char* text;
    };
    const Case cases[] = {{-500, 0, "FT:  0"}, {120 * 37, 37, "FT: 37"}, {120 * 999, 999, "FT:999"},
                          {120 * 1000, 1000, "FT:BIG"}};
    for (const Case& c : cases) {
        players[0].flightend = gameclock + c.ticksleft;
        EXPECT_EQ(flightseconds(0), c.seconds) << c.text;
        drawstatustext(WIDTH - 56, HEIGHT - 20, "XXXXXX", STATUSFONTTILE);
        drawstatuspanel(0);
        const std::vector<uint8_t> shown = region(WIDTH - 56, HEIGHT - 20, WIDTH - 9, HEIGHT - 13);
        drawstatustext(WIDTH - 56, HEIGHT - 20, c.text, STATUSFONTTILE);
        EXPECT_EQ(region(WIDTH - 56, HEIGHT - 20, WIDTH - 9, HEIGHT - 13), shown) << c.text;
    }
}

// Backing away from a wall right behind him, the chase camera stops in front of it, inside
// the player's room.
TEST_F(DemoScreen, ChaseCameraStopsInFrontOfAWall) {
    PlayerRec& me = players[0];
    const SectorRec& room = sectors[me.sector];
    const WallRec& wall = walls[room.firstwall];
    const WallRec& next = walls[wall.nextpoint];
    // Stand 200 units in front of the middle of the first wall, looking away from it.
    const int32_t mx = (wall.x + next.x) / 2, my = (wall.y + next.y) / 2;
    const int32_t angle = vectorangle(next.x - wall.x, next.y - wall.y);
    const int32_t inward = (angle + 512) & 2047;
    CameraRec camera{};
    camera.x = mx + (sinetable[(inward + 512) & 2047] * 200 >> 14);
    camera.y = my + (sinetable[inward] * 200 >> 14);
    camera.z = me.z;
    camera.angle = static_cast<int16_t>(inward);
    camera.horizon = 100;
    camera.sector = me.sector;
    ASSERT_GT(pointinsector(camera.x, camera.y, me.sector), 0);
    chasedistance = 65536;
    chasecamera(0, camera);
    EXPECT_LT(chasedistance, 65536);
    EXPECT_GT(pointinsector(camera.x, camera.y, me.sector), 0);
}

// Each world tick the chase camera backs away by 1024 a timer tick up to 65536, and the keypad
// orbits it by the elapsed ticks << 2, << 3 with a Shift held; while off nothing changes.
TEST(ChaseView, BacksAwayAndOrbitsWithTheElapsedTicks) {
    struct Case {
        int32_t distance, elapsed, key;
        bool shift;
        int32_t distanceafter, angleafter;
    } const cases[] = {
        {0, 3, 0, false, 3072, 0},
        {65000, 3, 0, false, 65536, 0},
        {0, 3, KEYCODE_KEYPAD0, false, 3072, -12},
        {0, 3, KEYCODE_KEYPADDOT, true, 3072, 24},
        {-1, 3, KEYCODE_KEYPADDOT, false, -1, 0},
    };
    for (const Case& c : cases) {
        std::memset(keystate, 0, sizeof keystate);
        if (c.key != 0) keystate[c.key] = 1;
        keystate[KEYCODE_LEFTSHIFT] = c.shift;
        chasedistance = c.distance;
        chaseangle = 0;
        chaseupdatetick = 1000;
        tickcount = 1000 + c.elapsed;
        advancechaseview();
        EXPECT_EQ(chasedistance, c.distanceafter) << c.distance << " " << c.key;
        EXPECT_EQ(chaseangle, c.angleafter) << c.distance << " " << c.key;
    }
    std::memset(keystate, 0, sizeof keystate);
    chasedistance = -1;
}

// A sprite copy lies the fraction of its move from the previous position, the quotient cut
// toward zero: half of a 3-unit step is 1 unit forward and 1 unit back alike.
TEST(SpriteInterpolation, HalfwayRoundsTowardZeroBothWays) {
    struct Case {
        int32_t previous, current, fraction, expected;
    } const cases[] = {
        {100, 103, 32768, 101},
        {100, 97, 32768, 99},
        {100, 97, 65536, 97},
        {-5, -8, 21845, -5},
    };
    constexpr int32_t SPRITE = 7;
    const SpriteRec savedsprite = sprites[SPRITE];
    for (const Case& c : cases) {
        sprites[SPRITE] = SpriteRec{};
        sprites[SPRITE].x = sprites[SPRITE].y = c.current;
        sprites[SPRITE].status = 1;  // refreshed every tick
        spriteprevious[SPRITE] = {c.previous, c.previous, 0};
        scenesprites[0] = sprites[SPRITE];
        scenesprites[0].ownerid = SPRITE;
        scenesprites[0].sector = -1;
        scenespritecount = 1;
        interpolatescenesprites(CameraRec{}, c.fraction);
        EXPECT_EQ(scenesprites[0].x, c.expected) << c.previous << " -> " << c.current;
        EXPECT_EQ(scenesprites[0].y, c.expected) << c.previous << " -> " << c.current;
    }
    scenespritecount = 0;
    sprites[SPRITE] = savedsprite;
}

// The map turns with the view, so the viewed player's own arrow always points up.
TEST_F(DemoScreen, OwnArrowPointsUpInViewModeOne) {
    const int32_t own = players[0].sprite;
    ASSERT_GE(own, 0);
    mapspriteseen[own >> 3] |= static_cast<uint8_t>(1 << (own & 7));
    std::vector<int> first;
    for (int16_t angle : {0, 300, 1024, 1700}) {
        players[0].angle = players[0].previousangle = angle;
        players[0].viewmode = 1;
        std::fill(frame.begin(), frame.end(), 0);
        CameraRec camera = interpolatedcamera(0, 65536);
        drawlinemap(0, camera, 65536);
        std::vector<int> arrow;
        for (int i = 0; i < PITCH * HEIGHT; i++) {
            if (frame[i] == lookuptables[0][31]) arrow.push_back(i);
        }
        ASSERT_FALSE(arrow.empty()) << angle;
        // The tip is the topmost pixel, in the centre column above the centre row.
        EXPECT_EQ(arrow.front() % PITCH, WIDTH / 2) << angle;
        EXPECT_LT(arrow.front() / PITCH, HEIGHT / 2) << angle;
        if (first.empty()) first = arrow;
        EXPECT_EQ(arrow, first) << "the arrow turned at angle " << angle;
    }
    players[0].viewmode = 3;
}

// A walk past the level's features, each seen from a spot in its own sector: a masked and a
// translucent wall, and each sprite kind. The frames are kept for a person to look at; each
// feature's tile must have been drawn.
TEST_F(DemoScreen, EveryKindOfMaskedItemShowsInTheLevel) {
    gameclock = 1000;
    struct Feature {
        std::string name;
        int32_t x, y;    // what to look at
        int16_t sector;  // where to stand
        int16_t tile;    // marked as drawn when it shows; -1 for voxel models
    };
    std::vector<Feature> features;
    auto have = [&](const std::string& name) {
        for (const Feature& f : features) {
            if (f.name == name) return true;
        }
        return false;
    };
    for (int32_t s = 0; s < sectortotal; s++) {
        for (int32_t w = sectors[s].firstwall; w < sectors[s].firstwall + sectors[s].wallcount; w++) {
            const WallRec& wall = walls[w];
            if (wall.othersector < 0 || (wall.flags & WALL_MASKED) == 0 || (wall.flags & WALL_BLOCKINGPORTAL) != 0) continue;
            const std::string name = (wall.flags & WALL_TRANSLUCENT) != 0 ? "translucent-wall" : "masked-wall";
            const WallRec& next = walls[wall.nextpoint];
            if (!have(name)) features.push_back({name, (wall.x + next.x) / 2, (wall.y + next.y) / 2, static_cast<int16_t>(s), wall.maskedtile});
        }
    }
    for (int32_t i = 0; i < SPRITELIMIT; i++) {
        const SpriteRec& sprite = sprites[i];
        if (sprite.sector < 0 || sprite.sector >= sectortotal || sprite.status >= STATUSLIMIT || i == players[0].sprite) continue;
        const int kind = sprite.flags & SPRITE_KINDMASK;
        std::string name = kind == SPRITE_KIND_WALL ? "wall-sprite" : kind == SPRITE_KIND_FLOOR ? "floor-sprite" : "face-sprite";
        if (kind == SPRITE_KIND_FACE && (sprite.flags & SPRITE_TRANSLUCENT) != 0) name = "translucent-sprite";
        const bool voxel = kind == SPRITE_KIND_FACE && tilevoxel[sprite.tile] >= 0;
        if (voxel) name = "voxel";
        if (!have(name)) features.push_back({name, sprite.x, sprite.y, sprite.sector, static_cast<int16_t>(voxel ? -1 : sprite.tile)});
    }
    EXPECT_GE(features.size(), 6u);
    for (const Feature& f : features) {
        const bool placed = lookat(f.x, f.y, f.sector);
        ASSERT_TRUE(placed) << f.name;
        if (f.tile >= 0) tilesdrawn[f.tile >> 3] &= static_cast<uint8_t>(~(1 << (f.tile & 7)));
        drawgamescreen(0, 65536);
        save("tour-" + f.name);
        if (f.tile >= 0) {
            EXPECT_NE(tilesdrawn[f.tile >> 3] & (1 << (f.tile & 7)), 0) << f.name;
        }
    }
}

// Wall and floor mirrors, the pool and a rolled view at both resolutions: each drawn twice, as
// a player walking up to them would see them (the first frame marks what the second mirrors).
TEST_F(DemoScreen, MirrorsPoolAndRolledViews) {
    gameclock = 1000;
    auto sectorofwall = [](int32_t w) {
        for (int32_t s = 0; s < sectortotal; s++) {
            if (w >= sectors[s].firstwall && w < sectors[s].firstwall + sectors[s].wallcount) return static_cast<int16_t>(s);
        }
        return static_cast<int16_t>(-1);
    };
    auto centre = [](int32_t s, int32_t& x, int32_t& y) {
        int64_t sx = 0, sy = 0;
        for (int32_t w = sectors[s].firstwall; w < sectors[s].firstwall + sectors[s].wallcount; w++) {
            sx += walls[w].x;
            sy += walls[w].y;
        }
        x = static_cast<int32_t>(sx / sectors[s].wallcount);
        y = static_cast<int32_t>(sy / sectors[s].wallcount);
    };
    int shown = 0;
    if (mirrorcount > 0) {
        const WallRec& wall = walls[mirrors[0].wall];
        const WallRec& next = walls[wall.nextpoint];
        ASSERT_TRUE(lookat((wall.x + next.x) / 2, (wall.y + next.y) / 2, sectorofwall(mirrors[0].wall)));
        drawgamescreen(0, 65536);
        drawgamescreen(0, 65536);
        save("tour-mirror");
        shown++;
    }
    for (int32_t s = 0; s < sectortotal; s++) {
        const int16_t floortile = sectors[s].floortile;
        if (floortile != FLOORMIRRORTILE && floortile != POOLSURFACETILE) continue;
        int32_t x, y;
        centre(s, x, y);
        if (!lookat(x, y, static_cast<int16_t>(s))) continue;
        players[0].horizon = players[0].previoushorizon = 160;  // looking down at the floor
        drawgamescreen(0, 65536);
        drawgamescreen(0, 65536);
        save(floortile == POOLSURFACETILE ? "tour-pool" : "tour-floormirror");
        shown++;
    }
    EXPECT_GE(shown, 2);
    makesingleplayerlist();
    ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
    spawnplayer(0);
    for (const bool half : {false, true}) {
        halfresolution = half;
        localroll = 200;
        drawgamescreen(0, 65536);
        save(half ? "roll-half" : "roll");
    }
    // Rolled and looking fully up in the courtyard: the turned view shows the sky farthest
    // above the horizon, saved to see that none of the sky tile's land wraps round into it.
    constexpr int16_t COURTYARD = 38;
    int32_t x, y;
    centre(COURTYARD, x, y);
    ASSERT_TRUE(lookat(x, y, COURTYARD));
    players[0].horizon = players[0].previoushorizon = 200;
    for (const bool half : {false, true}) {
        halfresolution = half;
        localroll = previouslocalroll = 330;
        drawgamescreen(0, 65536);  // marks the sky tile drawn, so the game picks its width
        drawgamescreen(0, 65536);
        save(half ? "roll-half-courtyard-look-up" : "roll-courtyard-look-up");
    }
    halfresolution = false;
    localroll = previouslocalroll = 0;
}

// Seen from many places and angles, the start hall's wall mirror is drawn whole: every pixel
// of the view is written each frame, so a frame drawn over two different fills comes out the
// same. Undrawn pixels along the mirror's edges would keep the fill (in the game, the last
// frame's pixels).
TEST_F(DemoScreen, WallMirrorIsDrawnWholeFromObliqueViews) {
    ASSERT_GT(mirrorcount, 0);
    gameclock = 1000;
    const WallRec& wall = walls[mirrors[0].wall];
    const WallRec& next = walls[wall.nextpoint];
    const int32_t mx = (wall.x + next.x) / 2, my = (wall.y + next.y) / 2;
    const int32_t inward = (vectorangle(next.x - wall.x, next.y - wall.y) + 512) & 2047;
    int16_t room = -1;
    for (int32_t s = 0; s < sectortotal; s++) {
        if (mirrors[0].wall >= sectors[s].firstwall && mirrors[0].wall < sectors[s].firstwall + sectors[s].wallcount) {
            room = static_cast<int16_t>(s);
        }
    }
    ASSERT_GE(room, 0);
    int views = 0, faultyviews = 0, undrawn = 0;
    for (int i = 0; i < 300; i++) {
        const int32_t distance = 250 + (i % 10) * 110;
        const int32_t side = ((i / 10) % 15 - 7) * 50;  // -350 .. 350 around the normal
        const int32_t direction = (inward + side) & 2047;
        PlayerRec& me = players[0];
        const int32_t x = mx + (sinetable[(direction + 512) & 2047] * distance >> 14);
        const int32_t y = my + (sinetable[direction] * distance >> 14);
        if (pointinsector(x, y, room) <= 0) continue;
        int32_t ceiling = 0, floor = 0;
        sectorheightsat(room, x, y, ceiling, floor);
        // Looking at a point along the mirror, not always its middle.
        const int32_t tx = mx + (next.x - wall.x) * ((i / 150) * 2 - 1) / 4;
        const int32_t ty = my + (next.y - wall.y) * ((i / 150) * 2 - 1) / 4;
        me.x = me.previousx = x;
        me.y = me.previousy = y;
        me.z = me.previousz = floor - PLAYEREYEHEIGHT - (i % 3) * 1024;
        me.angle = me.previousangle = static_cast<int16_t>(vectorangle(tx - x, ty - y));
        me.horizon = me.previoushorizon = 90 + (i % 5) * 5;
        me.sector = room;
        drawgamescreen(0, 65536);  // marks the mirror drawn
        std::fill(frame.begin(), frame.end(), 0);
        cacheallocationsseen = cacheallocations;  // no cache activity mark in either frame
        drawgamescreen(0, 65536);
        const std::vector<uint8_t> first = region(viewleft, viewtop, viewright, viewbottom);
        std::fill(frame.begin(), frame.end(), 255);
        cacheallocationsseen = cacheallocations;
        drawgamescreen(0, 65536);
        const std::vector<uint8_t> second = region(viewleft, viewtop, viewright, viewbottom);
        if (i == 3 || i == 291) save("mirror-oblique-" + std::to_string(i));
        int differing = 0;
        for (size_t k = 0; k < first.size(); k++) differing += first[k] != second[k];
        views++;
        faultyviews += differing > 0;
        undrawn += differing;
    }
    EXPECT_GT(views, 100);
    EXPECT_EQ(faultyviews, 0) << undrawn << " undrawn pixels in " << faultyviews << " of " << views << " views";
}

// The console, when open, is drawn over the composed frame through its default hooks.
TEST_F(DemoScreen, ConsoleOverlayShowsOverTheFrame) {
    gameclock = 1000;
    drawgamescreen(0, 65536);
    const std::vector<uint8_t> closed = region(0, 0, WIDTH - 1, HEIGHT - 1);
    OSD_PrintText("Halvoric console check\n");
    OSD_SetScreenSize(WIDTH, HEIGHT);
    OSD_SetVisible(1);
    drawgamescreen(0, 65536);
    OSD_SetVisible(0);
    save("console");
    EXPECT_NE(region(0, 0, WIDTH - 1, HEIGHT - 1), closed);
}

// The pool keeps to its colours and never draws from the world's random numbers.
TEST_F(DemoScreen, PoolRipplesStayInTheirColoursAndLeaveTheWorldsRandomAlone) {
    std::vector<uint8_t> pool(128 * 128, 200);
    const uint32_t seed = randomseed;
    for (int frameindex = 0; frameindex < 40; frameindex++) animatepool(pool.data());
    EXPECT_EQ(randomseed, seed);
    for (uint8_t pixel : pool) {
        EXPECT_GE(pixel, 192);
        EXPECT_LE(pixel, 225);
    }
}

}  // namespace

#endif
