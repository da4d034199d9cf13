// The join protocol on loopback: this process hosts or joins, bare sockets play the others.
#include <gtest/gtest.h>

#include <cstring>

#include "game/commandline.h"
#include "game/loop.h"
#include "game/net/gamepackets.h"
#include "game/net/joinmessages.h"
#include "game/net/joinrequests.h"
#include "game/net/netgame.h"
#include "net/peers.h"
#include "net/socket.h"
#include "net/transport.h"
#include "sound/config.h"
#include "system/timer.h"
#include "tests/support/logcapture.h"
#include "tests/support/rawpeer.h"

namespace {

// The out-of-band message of the next datagram that reaches `peer`, empty when none came.
std::vector<uint8_t> rawmessage(const RawPeerRec& peer) {
    const std::vector<uint8_t> bytes = rawreceive(peer, 300);
    static DatagramRec datagram;
    // A datagram with several messages, or with one that belongs to the reliable channel, also
    // counts as none.
    if (readdatagram(bytes.data(), static_cast<int32_t>(bytes.size()), &datagram) != DATAGRAM_VALID ||
        datagram.count != 1 || (datagram.subpackets[0].flags & SUBPACKET_OUTOFBAND) == 0)
        return {};
    // Copied out because the static datagram is overwritten by the next call.
    return {datagram.subpackets[0].data, datagram.subpackets[0].data + datagram.subpackets[0].length};
}

// Lets the host answer what waits.
void serve(int times) {
    for (int k = 0; k < times; k++) {
        socketwait(50);
        servejoinrequests();
    }
}

// Sets this process up as a host already in the game as player 0, so that bare sockets can ask to
// join it. The globals are set anew for each test because the tests run in one process.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system choose a free one. The tests learn it through transportaddress().
        netport = 0;
        startmultiplayer(true);
        ASSERT_TRUE(networkon);
        netgameflag = 1;
        netrole = ROLE_HOST;
        // Counts the host too, so two joiners fill the game.
        playerswanted = 3;
        gamestarted = 0;
        netidentifier = 0;
        // The host itself has identifier 0.
        nextidentifier = 1;
        std::snprintf(mapname, sizeof mapname, "vozuzaro.map");
        // The host takes the first place in the peer list, which the player counts below include.
        ASSERT_EQ(addpeer("localhost", 0), 0);
    }
    void TearDown() override {
        stopmultiplayer();
        netgameflag = 0;
        netrole = ROLE_NONE;
    }
};

}  // namespace

TEST_F(HostTest, GameInformationAndProtocolVersion) {
    RawPeerRec joiner;
    ASSERT_TRUE(openrawpeer(joiner));
    // The byte after the command is the protocol version. Version 0 is answered with the game
    // information, version 1 further down with a refusal.
    rawsendoutofband(joiner, transportaddress(), {MSG_CMD_GETGAMEINFO, 0});
    serve(1);
    const std::vector<uint8_t> info = rawmessage(joiner);
    GameInfoRec read{};
    ASSERT_TRUE(readgameinfo(info.data(), static_cast<int32_t>(info.size()), &read));
    EXPECT_EQ(std::string(read.gamename, 8), "Halvoric");
    EXPECT_EQ(read.playerswanted, 3);
    EXPECT_STREQ(read.mapname, "vozuzaro.map");
    // The 11 bytes around the name are the message type, eight letters of the game's name, the
    // number of players and the length of the map name. The name has 12 letters, so 23 bytes come
    // in total, without a closing zero.
    EXPECT_EQ(info.size(), std::strlen("vozuzaro.map") + 11);
    rawsendoutofband(joiner, transportaddress(), {MSG_CMD_GETGAMEINFO, 1});
    serve(1);
    EXPECT_EQ(rawmessage(joiner), std::vector<uint8_t>{MSG_RSP_BADPROTO});
    closerawpeer(joiner);
}

TEST_F(HostTest, LostAnswerIsAskedAgainAndGetsTheSameIdentifierAndTheFourthOfThreeIsTurnedAway) {
    RawPeerRec joiners[3];
    for (RawPeerRec& joiner : joiners) ASSERT_TRUE(openrawpeer(joiner));
    JoinAcceptedRec accepted{};
    rawsendoutofband(joiners[0], transportaddress(), {MSG_CMD_JOINGAME});
    serve(1);
    // Has to be read although it is replaced below: left in the socket, it would be taken for the
    // answer to the second request.
    std::vector<uint8_t> answer = rawmessage(joiners[0]);  // as if it were lost on the way
    rawsendoutofband(joiners[0], transportaddress(), {MSG_CMD_JOINGAME});
    serve(1);
    answer = rawmessage(joiners[0]);
    ASSERT_TRUE(readjoinaccepted(answer.data(), static_cast<int32_t>(answer.size()), &accepted));
    // The host knows the joiner again by his address. A second entry would have given him
    // identifier 2 and a playercount of 3.
    EXPECT_EQ(accepted.identifier, 1);
    EXPECT_EQ(accepted.othercount, 0);
    EXPECT_EQ(playercount, 2);

    rawsendoutofband(joiners[1], transportaddress(), {MSG_CMD_JOINGAME});
    serve(1);
    answer = rawmessage(joiners[1]);
    ASSERT_TRUE(readjoinaccepted(answer.data(), static_cast<int32_t>(answer.size()), &accepted));
    EXPECT_EQ(accepted.identifier, 2);
    // The others are neither the host nor the joiner himself, so the second joiner is told of the
    // first alone, with the address at which to reach him.
    ASSERT_EQ(accepted.othercount, 1);
    EXPECT_EQ(accepted.others[0], 1);
    EXPECT_TRUE(sameaddress(accepted.addresses[0], joiners[0].address));
    EXPECT_EQ(playercount, 3);

    rawsendoutofband(joiners[2], transportaddress(), {MSG_CMD_JOINGAME});
    serve(1);
    // The host and two joiners make up the three wanted.
    EXPECT_EQ(rawmessage(joiners[2]), std::vector<uint8_t>{MSG_RSP_GAMEFULL});
    EXPECT_EQ(playercount, 3);
    gamestarted = 1;
    // With a fourth place open the game is no longer full, so the refusal must come from its
    // having started.
    playerswanted = 4;
    rawsendoutofband(joiners[2], transportaddress(), {MSG_CMD_JOINGAME});
    serve(1);
    EXPECT_EQ(rawmessage(joiners[2]), std::vector<uint8_t>{MSG_RSP_GAMEINPROG});
    for (RawPeerRec& joiner : joiners) closerawpeer(joiner);
}

namespace {

// This process joins a bare socket playing the host.
class JoinerTest : public ::testing::Test {
protected:
    RawPeerRec host;
    void SetUp() override {
        ASSERT_TRUE(openrawpeer(host));
        netport = 0;
        startmultiplayer(true);
        ASSERT_TRUE(networkon);
        netgameflag = 1;
        netrole = ROLE_ASKINGINFO;
        gamestarted = 0;
        hostaddress = host.address;
        gameclock = 0;
        // A whole request interval has passed since gameclock, so the first servejoinrequests
        // sends its request at once.
        tickcount = REQUESTTICKS;
        startlogcapture();
    }
    void TearDown() override {
        stopmultiplayer();
        netgameflag = 0;
        netrole = ROLE_NONE;
        // The host's game information replaced the map name; the next test starts with the default.
        std::snprintf(mapname, sizeof mapname, "vozuzaro.map");
        closerawpeer(host);
    }
    // The joiner's next request reaching the host.
    std::vector<uint8_t> request() {
        servejoinrequests();
        return rawmessage(host);
    }
    // Returns what servejoinrequests returned: 0 while the join goes on, -1 once it has been
    // refused.
    int answerwith(const std::vector<uint8_t>& message) {
        rawsendoutofband(host, transportaddress(), message);
        socketwait(200);
        return servejoinrequests();
    }
};

std::vector<uint8_t> gameinfo(const char* game, int players, const char* map) {
    uint8_t bytes[PACKETLIMIT];
    const int32_t length = writegameinfo(game, players, map, bytes);
    return {bytes, bytes + length};
}

}  // namespace

TEST_F(JoinerTest, JoinsThroughInformationAndAcceptanceWithTheOtherPlayers) {
    EXPECT_EQ(request(), (std::vector<uint8_t>{MSG_CMD_GETGAMEINFO, 0}));
    // One call both reads the information and sends the join request, which is why the request can
    // be read from the host's socket without another serve.
    EXPECT_EQ(answerwith(gameinfo("Halvoric", 4, "other.map")), 0);
    EXPECT_EQ(netrole, ROLE_ASKINGJOIN);
    EXPECT_STREQ(mapname, "other.map");
    EXPECT_EQ(playerswanted, 4);
    EXPECT_EQ(rawmessage(host), std::vector<uint8_t>{MSG_CMD_JOINGAME});  // at once, not 140 ticks later
    JoinAcceptedRec accepted{};
    // Identifier 2 with player 1 as the one other: together with the host, player 0, that makes
    // three players.
    accepted.identifier = 2;
    accepted.othercount = 1;
    accepted.others[0] = 1;
    uint8_t bytes[PACKETLIMIT];
    const int32_t length = writejoinaccepted(accepted, bytes);
    EXPECT_EQ(answerwith({bytes, bytes + length}), 0);
    EXPECT_EQ(netrole, ROLE_ACCEPTED);
    EXPECT_EQ(playercount, 3);
    EXPECT_EQ(localplayer, 2);
    EXPECT_EQ(firstplayer, 0);
    EXPECT_TRUE(sameaddress(netpeers[0].address, host.address));
    // The acceptance carried an empty address for player 1, which must stay empty and not turn
    // into the host's.
    EXPECT_EQ(netpeers[1].address.kind, ADDRESS_NONE);
    // A repeated acceptance adds nobody.
    EXPECT_EQ(answerwith({bytes, bytes + length}), 0);
    EXPECT_EQ(playercount, 3);
    const std::string log = finishlogcapture();
    EXPECT_NE(log.find("Game is a 4 player game in map other.map.\n"), std::string::npos);
    EXPECT_NE(log.find("Join accepted.\n"), std::string::npos);
    EXPECT_NE(log.find("A player is already waiting.\n"), std::string::npos);
}

TEST_F(JoinerTest, RefusalsEndTheJoinWithTheirMessage) {
    struct Case {
        std::vector<uint8_t> answer;
        const char* message;
    } cases[] = {
        {{MSG_RSP_GAMEFULL}, "Game is full.\n"},
        {{MSG_RSP_GAMEINPROG}, "Game is in progress.\n"},
        {{MSG_RSP_BADPROTO}, "Host is using a different protocol version.\n"},
        {{MSG_RSP_NOTRUNNING}, "Host is not running a game.\n"},
        {gameinfo("Othergam", 4, "a.map"), "Host is not running a Halvoric game.\n"},
        {gameinfo("Halvoric", 4, "../../secret.map"), "Host named a map outside the game's folder.\n"},
        {gameinfo("Halvoric", 4, "/etc/passwd"), "Host named a map outside the game's folder.\n"},
    };
    for (const Case& c : cases) {
        // Each case starts again from asking for information, since the case before ended the
        // join.
        netrole = ROLE_ASKINGINFO;
        std::snprintf(mapname, sizeof mapname, "vozuzaro.map");
        startlogcapture();
        // The wrong game name has eight letters like the right one, so it is refused for its
        // letters and not for its length.
        EXPECT_EQ(answerwith(c.answer), -1) << c.message;
        EXPECT_NE(finishlogcapture().find(c.message), std::string::npos) << c.message;
        // The map name may be taken over only after the whole answer has been accepted.
        EXPECT_STREQ(mapname, "vozuzaro.map");
    }
    // The same answer from another address is not the host's.
    RawPeerRec stranger;
    ASSERT_TRUE(openrawpeer(stranger));
    rawsendoutofband(stranger, transportaddress(), {MSG_RSP_GAMEFULL});
    socketwait(200);
    EXPECT_EQ(servejoinrequests(), 0);
    closerawpeer(stranger);
}

TEST(JoinMessages, DamagedAcceptancesAndMapNamesAreRefused) {
    JoinAcceptedRec accepted{};
    // Byte 3 announces three other players, but just two bytes follow it.
    const uint8_t tooshort[] = {MSG_RSP_JOINACCEPTED, 1, 0, 3, 1, 0};
    EXPECT_FALSE(readjoinaccepted(tooshort, sizeof tooshort, &accepted));
    // Fifteen others are refused even with two bytes for each of them behind the count.
    uint8_t toomany[4 + 2 * 15] = {MSG_RSP_JOINACCEPTED, 1, 0, 15};
    EXPECT_FALSE(readjoinaccepted(toomany, sizeof toomany, &accepted));
    // The map name is announced with nine letters and the message ends after one. Reading on would
    // run past the buffer.
    const uint8_t longname[] = {MSG_RSP_GAMEINFO, 'H', 'a', 'l', 'v', 'o', 'r', 'i', 'c', 2, 9, 'a'};
    GameInfoRec info;
    EXPECT_FALSE(readgameinfo(longname, sizeof longname, &info));
    for (const char* name : {"vozuzaro.map", "maps/e1.old", "a..b.map"}) EXPECT_TRUE(safemapname(name)) << name;
    // Two dots are refused as a whole part of the path, at its start, in its middle or alone, but
    // allowed inside a name such as a..b.map. An absolute path, a backslash, a line break and an
    // empty name are refused as well.
    for (const char* name : {"", "/x.map", "../x.map", "maps/../../x", "a\\b", "a\nb", ".."}) EXPECT_FALSE(safemapname(name)) << name;
}

// The host names other players as he sees them; one on the host's own loopback is reached at the
// host's address instead, which a third machine can reach too.
TEST(JoinAddresses, PlayersOnTheHostsLoopbackAreReachedAtTheHostsAddress) {
    // Takes address and port in the machine's own byte order, so that the cases can be read as
    // plain numbers, and converts them to network order.
    const auto ipv4 = [](uint32_t address, uint16_t port) {
        sockaddr_in socketaddress{};
        socketaddress.sin_family = AF_INET;
        socketaddress.sin_addr.s_addr = htonl(address);
        socketaddress.sin_port = htons(port);
        return addressfromsocket(socketaddress);
    };
    // hostaddress is a global that addressfromhost reads, so it is put back at the end for the
    // tests that follow.
    const NetAddress saved = hostaddress;
    hostaddress = ipv4(0x0A000005, 19014);  // 10.0.0.5
    struct Case {
        NetAddress seen, reached;
    } cases[] = {
        {ipv4(0x7F000001, 20000), ipv4(0x0A000005, 20000)},  // 127.0.0.1: on the host's machine
        {ipv4(0x7F000101, 20001), ipv4(0x0A000005, 20001)},  // 127.0.1.1 too
        {ipv4(0xC0A80107, 19014), ipv4(0xC0A80107, 19014)},  // 192.168.1.7: as the host sees him
    };
    for (const Case& c : cases) EXPECT_TRUE(sameaddress(addressfromhost(c.seen), c.reached));
    // An empty address has to stay empty, or a player without one would seem to be reachable at
    // the host.
    EXPECT_EQ(addressfromhost(NetAddress{}).kind, ADDRESS_NONE);
    // A host on this machine's loopback shares it: the player is where the host saw him.
    hostaddress = ipv4(0x7F000101, 19014);
    EXPECT_TRUE(sameaddress(addressfromhost(ipv4(0x7F000001, 20000)), ipv4(0x7F000001, 20000)));
    hostaddress = saved;
}
