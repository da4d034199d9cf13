// Game state: the player list walk, the move queues, the recording, interpolation and the message area.
#include <gtest/gtest.h>

#include <string>

#include "game/interpolation.h"
#include "game/loop.h"
#include "game/screen/messages.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/recording.h"
#include "system/timer.h"
#include "world/mapseen.h"
#include "world/spritelists.h"

namespace {

// Sets up the list firstplayer -> ... in the order given.
void makeplayerlist(std::initializer_list<int16_t> order) {
    // Every slot is unlinked first, so that links left by an earlier list cannot join the new one;
    // -1 ends the walk.
    for (int16_t &next : nextplayer) next = -1;
    firstplayer = -1;
    // While no player is linked yet, previous is -1 and the number goes into firstplayer; after
    // that it goes into the slot of the player before. {3, 0, 7} gives firstplayer 3,
    // nextplayer[3] = 0 and nextplayer[0] = 7.
    int16_t previous = -1;
    for (int16_t p : order) {
        (previous < 0 ? firstplayer : nextplayer[previous]) = p;
        previous = p;
    }
    playercount = static_cast<int16_t>(order.size());
}

// Empty means that a player's fill index equals the shared play index, so both go back to 0
// together.
void clearqueues() {
    for (int32_t &fill : movequeuefill) fill = 0;
    movequeueplay = 0;
}

// A move recognisable by its number: forward wraps at 8 bits, so 200 is stored as -56, while
// buttons holds three times the number, 600, and tells apart moves whose forward is the same.
MoveRec moveof(int value) {
    return {static_cast<int8_t>(value), static_cast<int8_t>(-value), 0, 0, static_cast<uint16_t>(value * 3)};
}

TEST(PlayerList, TheWalkFollowsTheListAndSurvivesADamagedOne) {
    int16_t order[MAXPLAYERS];
    makeplayerlist({3, 0, 7});
    ASSERT_EQ(playerorder(order), 3);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[2], 7);
    nextplayer[7] = 3;  // a cycle
    EXPECT_EQ(playerorder(order), MAXPLAYERS);
    nextplayer[7] = 99;  // a number outside the slots
    EXPECT_EQ(playerorder(order), 3);
    makeplayerlist({});
    EXPECT_EQ(playerorder(order), 0);
}

TEST(MoveQueues, MovesComeOutInOrderAcrossTheWrap) {
    EXPECT_EQ(sizeof(MoveRec), 6u);
    makeplayerlist({0, 2});
    clearqueues();
    // Fill and drain in bursts of up to 255 outstanding moves, several times round the ring.
    int queued = 0;
    int played = 0;
    // A burst has to stay shorter than the ring: with as many moves outstanding as there are
    // places, the fill index would meet the play index again and the queue would look empty.
    for (int burst : {255, 1, 200, 255, 100, 37}) {
        for (int i = 0; i < burst; ++i, ++queued) {
            playermove[0] = moveof(queued);
            playermove[2] = moveof(queued + 1);
            queueplayermoves();
        }
        ASSERT_EQ(movequeuefill[0], queued % MOVEQUEUEDEPTH);
        while (movequeueplay != movequeuefill[0]) {
            takeplayermoves();
            ASSERT_EQ(tickmove[0].forward, static_cast<int8_t>(played));
            // Player 2 was given the number after player 0's, so a mix-up of the two queues shows:
            // for move 10 its buttons are 33, not 30.
            ASSERT_EQ(tickmove[2].buttons, static_cast<uint16_t>((played + 1) * 3));
            ++played;
        }
    }
    EXPECT_EQ(played, queued);
    EXPECT_EQ(movequeuefill[1], 0);  // players off the list are left alone
    tickcount = 42;
    queueplayermoves();
    EXPECT_EQ(lastsampletick, 42);  // drawing interpolates from the newest sample
    tickcount = 0;
}

TEST(Recording, StoresTheFirstTwoPlayersAndOverwritesTheLastPairWhenFull) {
    // The columns of a recorded pair follow the list, not the slot numbers: player 1 comes first
    // here and lands in column 0.
    makeplayerlist({1, 0});
    recordingon = 1;
    recordedcount = 0;
    tickmove[1] = moveof(5);
    tickmove[0] = moveof(9);
    recordtickmoves();
    EXPECT_EQ(recordedcount, 1);
    EXPECT_EQ(recordedmoves[0][0].forward, 5);
    EXPECT_EQ(recordedmoves[0][1].forward, 9);

    recordedcount = RECORDINGLIMIT - 2;
    // The first tick fills the next to last pair with 20 and raises the count to RECORDINGLIMIT -
    // 1. The other three all write the last pair, where 21 and 22 are lost and 23 stays, and the
    // count no longer moves.
    for (int tick = 0; tick < 4; ++tick) {
        tickmove[1] = moveof(20 + tick);
        recordtickmoves();
    }
    EXPECT_EQ(recordedcount, RECORDINGLIMIT - 1);
    EXPECT_EQ(recordedmoves[RECORDINGLIMIT - 2][0].forward, 20);
    EXPECT_EQ(recordedmoves[RECORDINGLIMIT - 1][0].forward, 23);

    // Three players, or recording off: nothing is stored.
    recordedcount = 10;
    makeplayerlist({0, 1, 2});
    recordtickmoves();
    makeplayerlist({0});
    recordingon = 0;
    recordtickmoves();
    EXPECT_EQ(recordedcount, 10);
    recordingon = 1;
}

TEST(Interpolation, DrawingSeesInBetweenValuesAndGetsTheTrueOnesBack) {
    interpolationcount = 0;
    int32_t height = 1000;
    int32_t coordinate = -50;
    ASSERT_EQ(registerinterpolation(&height), 0);
    ASSERT_EQ(registerinterpolation(&coordinate), 1);
    height = 2000;
    coordinate = -150;
    // The fraction is in 65536ths, so 16384 is a quarter of the way from the value at
    // registration: 1000 + 1000 / 4 = 1250 and -50 - 100 / 4 = -75.
    applyinterpolations(16384);
    EXPECT_EQ(height, 1250);
    EXPECT_EQ(coordinate, -75);
    restoreinterpolations();
    EXPECT_EQ(height, 2000);
    EXPECT_EQ(coordinate, -150);
    rememberinterpolations();
    applyinterpolations(65535);
    EXPECT_EQ(height, 2000);
    restoreinterpolations();

    // The step is shifted down, not divided: a fall from 0 to -1 is at -1 halfway, and a
    // fall of 3 is at -2 (not -1) a half of the way.
    height = 0;
    coordinate = 0;
    rememberinterpolations();
    height = -1;
    coordinate = -3;
    // -3 * 32768 is -98304, and shifted down by 16 bits that gives -2, where a division would give
    // -1.
    applyinterpolations(32768);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(coordinate, -2);
    restoreinterpolations();

    // A registered value keeps its entry; a new one needs a free entry.
    interpolationcount = INTERPOLATIONLIMIT - 1;
    EXPECT_EQ(registerinterpolation(&height), 0);
    int32_t spare = 0, another = 0;
    EXPECT_EQ(registerinterpolation(&spare), INTERPOLATIONLIMIT - 1);
    EXPECT_EQ(registerinterpolation(&another), -1);
    // The entries point at locals of this test; emptying the list keeps later calls from reading
    // or writing through them once they are gone.
    interpolationcount = 0;
}

TEST(Interpolation, SpritePositionsRefreshByStatus) {
    resetspritelists();
    const struct {
        int status;
        int period;  // ticks between refreshes; 0 never
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {6, 2}, {7, 4}, {10, 16}, {11, 0}, {12, 0}, {13, 0}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.status);
        const int sprite = addsprite(0, test.status);
        int refreshes = 0;
        // 32 is a multiple of each period listed, so the count comes out exact whatever the
        // sprite's phase: 8 refreshes for a period of 4, 2 for a period of 16.
        for (int32_t tick = 1; tick <= 32; ++tick) {
            sprites[sprite].x = tick;
            spriteprevious[sprite].x = 0;
            rememberspritepositions(tick);
            if (spriteprevious[sprite].x == tick) {
                ++refreshes;
                if (test.period != 0) {
                    // A sprite's number sets its phase: with period 4, sprite 5 is refreshed on
                    // ticks 1, 5, 9 and so on, so sprites of one status do not all refresh on the
                    // same tick.
                    EXPECT_EQ((tick - sprite) % test.period, 0);
                }
            }
        }
        EXPECT_EQ(refreshes, test.period == 0 ? 0 : 32 / test.period);
    }
}

TEST(Players, PreviousValuesAreCopiedForListedPlayersOnly) {
    makeplayerlist({2});
    players[2].x = 11;
    players[2].angle = 300;
    players[2].mapzoom = 768;
    players[2].sector = 4;
    players[5].x = 99;
    players[5].previousx = 0;
    rememberplayerpositions();
    rememberplayersectors();
    EXPECT_EQ(players[2].previousx, 11);
    EXPECT_EQ(players[2].previousangle, 300);
    EXPECT_EQ(players[2].previousmapzoom, 768);
    EXPECT_EQ(players[2].previoussector, 4);
    EXPECT_EQ(players[5].previousx, 0);
}

TEST(Players, LevelStartCopiesTheStartAndSpawningGivesOneSpriteEach) {
    resetspritelists();
    clearmapseen();
    markseen(mapsectorseen, 6);
    players[0] = {};
    players[0].x = 1024;
    players[0].y = -2048;
    players[0].z = -8192;
    players[0].angle = 512;
    players[0].sector = 6;
    players[9].sprite = 77;
    players[9].health = -1;
    movequeuefill[4] = 17;
    movequeueplay = 9;
    tickmove[3] = moveof(4);
    resetplayersforlevel();
    for (const PlayerRec &player : players) {
        EXPECT_EQ(player.sprite, -1);
        EXPECT_EQ(player.health, PLAYERSTARTHEALTH);
        EXPECT_EQ(player.sector, 6);
        EXPECT_EQ(player.previousy, -2048);
        EXPECT_EQ(player.previousmapzoom, PLAYERSTARTMAPZOOM);
        EXPECT_EQ(player.drinkwall, -1);
    }
    EXPECT_EQ(movequeuefill[4], 0);
    EXPECT_EQ(movequeueplay, 0);
    EXPECT_EQ(tickmove[3].forward, 0);

    spawnplayer(2);
    const int sprite = players[2].sprite;
    ASSERT_GE(sprite, 0);
    const SpriteRec &body = sprites[sprite];
    EXPECT_EQ(body.sector, 6);
    EXPECT_EQ(body.status, PLAYERSTATUS);
    // z grows downward: the player's z is at eye height, and adding the eye height gives the
    // sprite's z at his feet.
    EXPECT_EQ(body.z, -8192 + PLAYEREYEHEIGHT);
    EXPECT_EQ(body.flags, 0x0101);
    EXPECT_EQ(body.palette, 2);
    EXPECT_EQ(body.ownerid, 4098);
    EXPECT_EQ(body.tile, PLAYERTILE);
    EXPECT_EQ(spriteprevious[sprite].z, body.z);
    EXPECT_TRUE(isseen(mapspriteseen, sprite));
    spawnplayer(2);  // already has one
    EXPECT_EQ(statusfirstsprite[PLAYERSTATUS], sprite);
    EXPECT_EQ(statusnextsprite[sprite], -1);
    // A player standing outside every sector gets no sprite.
    players[5].sector = -1;
    spawnplayer(5);
    EXPECT_EQ(players[5].sprite, -1);
}

TEST(Messages, TheMessageIsCutToTheAreaAndTimedByItsLength) {
    tickcount = 1000;
    showmessage("Game saved.");
    EXPECT_STREQ(messagetext, "Game saved.");
    EXPECT_EQ(messagelength, 11);
    // A message stays for 360 ticks and 16 more for each character kept: 1000 + 360 + 176 = 1536.
    EXPECT_EQ(messageuntil, 1000 + 360 + 16 * 11);
    const std::string longtext(300, 'x');
    showmessage(longtext.c_str());
    EXPECT_EQ(messagelength, MESSAGELIMIT);
    EXPECT_EQ(std::string(messagetext), longtext.substr(0, MESSAGELIMIT));
    tickcount = 0;
}

}  // namespace
