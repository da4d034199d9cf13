// The in-game packets: their layouts, whom they are believed from, the sync check and the
// change of master.
#include <gtest/gtest.h>

#include <cstring>

#include "game/loop.h"
#include "game/net/gamepackets.h"
#include "game/net/gamereceive.h"
#include "game/net/masterswitch.h"
#include "game/net/synccheck.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/screen/messages.h"
#include "system/keyboard.h"
#include "system/timer.h"

namespace {

// Leaves out the member between turn and buttons, which the packets in these tests don't carry.
bool samemove(const MoveRec& a, const MoveRec& b) {
    return a.forward == b.forward && a.strafe == b.strafe && a.turn == b.turn && a.buttons == b.buttons;
}

// Players 0, 1 and 2 in that order; this machine is `local`.
void makelist(int local) {
    firstplayer = 0;
    // The players form a linked list through nextplayer, starting at firstplayer and ended by -1.
    nextplayer[0] = 1;
    nextplayer[1] = 2;
    nextplayer[2] = -1;
    playercount = 3;
    localplayer = static_cast<int16_t>(local);
    // Clears the slots of absent players too, because these globals keep their values from one
    // test to the next.
    for (int p = 0; p < MAXPLAYERS; p++) {
        playermove[p] = lastbroadcastmove[p] = tickmove[p] = {};
        movequeuefill[p] = 0;
    }
    movequeueplay = 0;
    resetsyncpositions();
    syncerrorflag = 0;
}

}  // namespace

TEST(GamePackets, MasterMovesCarryOnlyChangedFieldsAndRefuseShortPackets) {
    // Flags and fields follow this order, not the player numbers: player 2 comes second.
    const int16_t order[3] = {0, 2, 1};
    MoveRec moves[MAXPLAYERS] = {}, last[MAXPLAYERS] = {};
    moves[0] = {5, 0, 0, 0, 0};
    moves[2] = {0, -3, 7, 0, 0x0801};
    const uint8_t sync[3] = {11, 22, 33};
    uint8_t packet[PACKETLIMIT];
    int32_t used = 0;
    const int32_t length = writemastermoves(order, 3, moves, last, sync, 3, &used, packet);
    EXPECT_EQ(used, 3);
    // One type byte, two flag bytes for three players at four bits each, one byte for player 0's
    // forward, four for player 2 (strafe, turn and two of buttons) and three sync bytes make 11.
    EXPECT_EQ(length, 1 + 2 + 1 + 4 + 3);
    EXPECT_EQ(packet[1], 0x01 | 0x0E << 4);  // player 0 forward, player 2 strafe turn buttons
    // The third in the order is player 1, who changed nothing.
    EXPECT_EQ(packet[2], 0);
    MoveRec read[MAXPLAYERS] = {};
    const uint8_t* syncbytes;
    int32_t synccount;
    ASSERT_TRUE(readmastermoves(packet, length, order, 3, read, &syncbytes, &synccount));
    for (int p = 0; p < 3; p++) EXPECT_TRUE(samemove(read[p], moves[p])) << p;
    EXPECT_EQ(synccount, 3);
    EXPECT_EQ(syncbytes[2], 33);
    MoveRec untouched[MAXPLAYERS] = {};
    // Six bytes break off in the middle of player 2's fields, which start at byte 4 and need four.
    // His move must stay as it was instead of being half filled.
    EXPECT_FALSE(readmastermoves(packet, 6, order, 3, untouched, &syncbytes, &synccount));
    EXPECT_TRUE(samemove(untouched[2], MoveRec{}));
    // Two bytes end inside the flags.
    EXPECT_FALSE(readmastermoves(packet, 2, order, 3, untouched, &syncbytes, &synccount));
    // Nothing changed since: the flags only.
    EXPECT_EQ(writemastermoves(order, 3, moves, last, sync, 0, &used, packet), 3);

    // The two differ in strafe and in the low byte of buttons, 0x34 against 0x00. The high byte
    // 0x12 is the same and is not sent, so the packet is type, flags, strafe and low byte.
    MoveRec slave = {1, 2, 3, 0, 0x1234}, sent = {1, 0, 3, 0, 0x1200};
    const int32_t slavelength = writeslavemove(slave, &sent, packet);
    EXPECT_EQ(slavelength, 4);
    EXPECT_EQ(packet[1], MOVEFIELD_STRAFE | SLAVEFIELD_BUTTONSLOW);
    // The reader has to start from the move the writer compared with, because unsent fields keep
    // their old values.
    MoveRec applied = {1, 0, 3, 0, 0x1200};
    ASSERT_TRUE(readslavemove(packet, slavelength, &applied));
    EXPECT_TRUE(samemove(applied, slave));
    MoveRec kept = {};
    // The last byte is cut off. Strafe is there, yet it isn't applied either.
    EXPECT_FALSE(readslavemove(packet, 3, &kept));
    EXPECT_TRUE(samemove(kept, MoveRec{}));
}

TEST(GamePackets, MovesAreBelievedOnlyFromWhomTheyMayCome) {
    makelist(1);
    // The flags say that player 0's forward changed, and 9 is its new value.
    const uint8_t master[4] = {PACKET_MASTERMOVES, 0x01, 0, 9};
    EXPECT_FALSE(handlegamepacket(2, master, 4));  // a slave posing as the master
    EXPECT_EQ(movequeuefill[0], 0);
    EXPECT_TRUE(handlegamepacket(0, master, 4));
    EXPECT_EQ(movequeuefill[0], 1);
    EXPECT_EQ(movequeue[0][0].forward, 9);
    const uint8_t slave[3] = {PACKET_SLAVEMOVE, MOVEFIELD_FORWARD, 44};
    handlegamepacket(2, slave, 3);  // this machine is not the master
    EXPECT_EQ(playermove[2].forward, 0);
    // Makes this machine player 0 and thereby the master, with empty queues, so the same slave
    // packet now counts.
    makelist(0);
    handlegamepacket(2, slave, 3);
    EXPECT_EQ(playermove[2].forward, 44);
    EXPECT_FALSE(handlegamepacket(1, master, 4));  // the master takes no master moves
    EXPECT_EQ(movequeuefill[0], 0);
    const uint8_t chat[4] = {PACKET_CHAT, 'h', 'i', '!'};
    handlegamepacket(1, chat, 4);
    EXPECT_STREQ(messagetext, "hi!");
    keystate[KEY_ESCAPE] = 0;
    // A quit shows up as a pressed Escape key, which is cleared again below so that later tests
    // don't find it down.
    const uint8_t quit[2] = {PACKET_QUIT, 1};
    handlegamepacket(1, quit, 2);
    EXPECT_EQ(keystate[KEY_ESCAPE], 1);
    keystate[KEY_ESCAPE] = 0;
}

TEST(SyncCheck, ComparesOnlyPositionsBothSidesProduced) {
    makelist(1);
    for (uint8_t value : {1, 2, 3}) appendlocalsync(value);
    const uint8_t first[2] = {1, 2};
    receivesyncbytes(first, 2);
    EXPECT_EQ(synccompareposition, 2);
    EXPECT_EQ(syncerrorflag, 0);
    // The master's bytes are now 1 2 3 9 9 against the local 1 2 3, so comparing stops at position
    // 3.
    const uint8_t ahead[3] = {3, 9, 9};  // the master's bytes 4 and 5 wait for this machine's ticks
    receivesyncbytes(ahead, 3);
    EXPECT_EQ(synccompareposition, 3);
    EXPECT_EQ(syncerrorflag, 0);
    appendlocalsync(4);
    // No new bytes come in. The call just compares what is already waiting: the local 4 against
    // the master's 9.
    receivesyncbytes(nullptr, 0);
    EXPECT_EQ(synccompareposition, 4);
    EXPECT_NE(syncerrorflag, 0);
    appendlocalsync(9);
    receivesyncbytes(nullptr, 0);
    EXPECT_EQ(syncerrorflag, 0) << "the flag tells of the last comparison";
    // A side a whole ring ahead: the bytes it overwrote are not compared.
    for (int k = 0; k < 300; k++) appendlocalsync(static_cast<uint8_t>(k));
    // By now 305 local bytes have been written, so positions below 305 - SYNCRINGBYTES have been
    // overwritten and comparing has to skip them.
    receivesyncbytes(nullptr, 0);
    EXPECT_GE(synccompareposition, localsyncwrite - SYNCRINGBYTES);
}

TEST(MasterSwitch, OneClaimantBecomesFirstAndTwoChangeNothing) {
    struct Case {
        const char* what;
        std::vector<int> claimants;
        int16_t first;
        std::vector<int16_t> order;
    } cases[] = {
        {"nobody", {}, 0, {0, 1, 2}},
        {"two at once", {1, 2}, 0, {0, 1, 2}},
        {"the master himself", {0}, 0, {0, 1, 2}},
        {"the last player", {2}, 2, {2, 0, 1}},
        {"the second", {1}, 1, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        makelist(1);
        gameclock = 300;
        tickcount = 320;
        // Three moves are queued for each player, 9 - 6. A switch sets the fill back to the play
        // position and so discards them, and takes tickcount back to gameclock.
        movequeuefill[0] = movequeuefill[1] = movequeuefill[2] = 9;
        movequeueplay = 6;
        for (int p : c.claimants) tickmove[p].buttons = BUTTON_CLAIMMASTER;
        checkmasterswitch();
        int16_t order[MAXPLAYERS];
        const int count = playerorder(order);
        EXPECT_EQ(std::vector<int16_t>(order, order + count), c.order) << c.what;
        const bool switched = c.first != 0;
        EXPECT_EQ(tickcount, switched ? 300 : 320) << c.what;
        EXPECT_EQ(movequeuefill[2], switched ? 6 : 9) << c.what;
        if (switched) {
            // The number is this machine's place in the new order, not its player number. With
            // player 2 first the order is 2 0 1, so local player 1 comes third.
            EXPECT_STREQ(messagetext, c.first == 1 ? "Player 1 (Master)" : "Player 3 (Slave)") << c.what;
            // makelist left the two equal, so the switch itself must have set them apart.
            EXPECT_NE(lastbroadcastmove[2].buttons, playermove[2].buttons) << c.what;
        }
    }
}
