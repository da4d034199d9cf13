// The join protocol, host and joiner.
#include "game/net/joinrequests.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "game/commandline.h"
#include "game/loop.h"
#include "game/net/gamepackets.h"
#include "game/net/joinmessages.h"
#include "game/net/netgame.h"
#include "game/version.h"
#include "net/peers.h"
#include "net/transport.h"
#include "system/startup.h"
#include "system/timer.h"

// Runs the join exchange one step per call of servejoinrequests, which picks the host's or the
// joiner's side by netrole. The host answers a message, gives out identifiers from nextidentifier
// and adds the new peers. The joiner moves netrole from ROLE_ASKINGINFO through ROLE_ASKINGJOIN to
// ROLE_ACCEPTED, each move caused by an answer from hostaddress, and meanwhile repeats its request
// by tickcount and gameclock. Identifiers are also player slots, so both sides keep them below
// MAXPLAYERS. A malformed or unexpected message is dropped with 0; -1 ends the joining.
static void tracenothing(const char*) {}
void (*jointracehook)(const char* step) = tracenothing;

constexpr int32_t JOINMESSAGELIMIT = 255;  // bytes of a join message read

bool safemapname(const char* name) {
    if (name[0] == '\0' || name[0] == '/') return false;
    for (const char* c = name; *c; c++) {
        // Bytes above 0x7E are refused whether char is signed or not: as signed values those from
        // 0x80 are negative and fall below 0x20.
        if (*c < 0x20 || *c > 0x7E || *c == '\\') return false;
        const bool partstart = c == name || c[-1] == '/';
        // Only a whole ".." part counts: "a/../b" is refused, "a..b" and "..b" pass. Each
        // character is read only after the one before it matched, so the test never goes past the
        // terminating NUL.
        if (partstart && c[0] == '.' && c[1] == '.' && (c[2] == '/' || c[2] == '\0')) return false;
    }
    return true;
}

static void answer(const NetAddress& to, const uint8_t* message, int32_t length, const char* step) {
    jointracehook(step);
    sendoutofband(to, message, length);
}

static void answertype(const NetAddress& to, uint8_t type, const char* step) { answer(to, &type, 1, step); }

// The accepted answer for player p: his identifier and every other player but the host.
static void answeraccepted(const NetAddress& to, int p) {
    JoinAcceptedRec accepted{};
    accepted.identifier = netpeers[p].identifier;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++) {
        const int other = order[k];
        // The host is left out because the joiner adds it himself in acceptjoin, as identifier 0
        // at hostaddress.
        if (other == p || other == localplayer) continue;
        accepted.others[accepted.othercount] = netpeers[other].identifier;
        accepted.addresses[accepted.othercount] = netpeers[other].address;
        accepted.othercount++;
    }
    uint8_t message[PACKETLIMIT];
    answer(to, message, writejoinaccepted(accepted, message), "responding MSG_RSP_JOINACCEPTED");
}

static void servejoiner(const NetAddress& from) {
    jointracehook("got MSG_CMD_JOINGAME");
    const int known = findpeer(from);
    // A known joiner asking again gets his acceptance again, since the first answer may have been
    // lost. This comes before the tests for a started or full game, which would otherwise turn
    // away a player who already has his place.
    if (known >= 0 && known != localplayer) {
        answeraccepted(from, known);
    } else if (known >= 0) {
        return;
    } else if (gamestarted) {
        answertype(from, MSG_RSP_GAMEINPROG, "responding MSG_RSP_GAMEINPROG");
    } else if (playercount >= playerswanted || nextidentifier >= MAXPLAYERS) {
        // Identifiers are not given out twice here, so the slots can run out while playercount is
        // still below playerswanted.
        answertype(from, MSG_RSP_GAMEFULL, "responding MSG_RSP_GAMEFULL");
    } else {
        const int32_t identifier = nextidentifier++;
        uint8_t packet[PACKETLIMIT];
        // Sent before the newcomer becomes a peer, so it reaches only those who joined earlier; he
        // learns about them from his acceptance instead.
        transmitpacket(-1, packet, writeplayerjoined(identifier, from, packet));
        if (addpeeraddress(&from, identifier) != 0) return;
        reportmessage("A player just joined.\n");
        answeraccepted(from, identifier);
    }
}

static int servehost() {
    NetAddress from;
    uint8_t message[PACKETLIMIT];
    int32_t length = JOINMESSAGELIMIT;
    // length goes in as the most bytes to read and comes back as the size of the message.
    if (receiveoutofband(&from, message, &length) != 1) return 0;
    if (message[0] == MSG_CMD_GETGAMEINFO) {
        jointracehook("got MSG_CMD_GETGAMEINFO");
        if (length >= 2 && message[1] == JOINPROTOCOLVERSION) {
            uint8_t info[PACKETLIMIT];
            answer(from, info, writegameinfo(gamename, playerswanted, mapname, info), "responding MSG_RSP_GAMEINFO");
        } else {
            answertype(from, MSG_RSP_BADPROTO, "responding MSG_RSP_BADPROTO");
        }
    } else if (message[0] == MSG_CMD_JOINGAME) {
        servejoiner(from);
    }
    // Nothing a joiner sends counts as a failure, so the host keeps waiting whatever arrives.
    return 0;
}

static bool loopbackaddress(const NetAddress& address) {
    // The first byte of an IPv4 address is the top one once in host order, and 127 there marks the
    // whole loopback block.
    return address.kind == ADDRESS_IPV4 && (ntohl(address.ipv4.sin_addr.s_addr) >> 24) == 127;
}

NetAddress addressfromhost(const NetAddress& seenbyhost) {
    NetAddress address = seenbyhost;
    // With the host on this machine too, the player's datagrams come from the address the host saw.
    if (loopbackaddress(address) && hostaddress.kind == ADDRESS_IPV4 && !loopbackaddress(hostaddress))
        address.ipv4.sin_addr = hostaddress.ipv4.sin_addr;
    return address;
}

// Packet 6 from the host: a player who joined after this machine.
static void readannouncement() {
    int sender;
    uint8_t packet[PACKETLIMIT];
    const int32_t length = receivepacket(&sender, packet);
    // The length is tested first, as sender and packet mean something only once a packet has come.
    // Only the peer with identifier 0, the host, may announce players.
    if (length <= 0 || packet[0] != PACKET_PLAYERJOINED || netpeers[sender].identifier != 0) return;
    int32_t identifier;
    NetAddress address;
    if (!readplayerjoined(packet, length, &identifier, &address)) return;
    address = addressfromhost(address);
    if (addpeeraddress(&address, identifier) == 0) reportmessage("A player just joined.\n");
}

static int acceptgameinfo(const uint8_t* message, int32_t length) {
    GameInfoRec info;
    // An unreadable answer is ignored and the request goes on being repeated; a readable one that
    // does not fit ends the joining.
    if (!readgameinfo(message, length, &info)) return 0;
    if (std::memcmp(info.gamename, gamename, GAMENAMEBYTES) != 0 || info.playerswanted < 2 ||
        info.playerswanted > MAXPLAYERS) {
        reportmessage("Host is not running a Halvoric game.\n");
        return -1;
    }
    // Checked before anything is stored, so a refused game leaves mapname, playerswanted and
    // netrole unchanged.
    if (!safemapname(info.mapname)) {
        reportmessage("Host named a map outside the game's folder.\n");
        return -1;
    }
    std::snprintf(mapname, sizeof mapname, "%s", info.mapname);
    playerswanted = info.playerswanted;
    netrole = ROLE_ASKINGJOIN;
    reportmessage("Game is a %d player game in map %s.\n", static_cast<int>(playerswanted), mapname);
    // Makes the join request due at once. servejoining reaches its request test later in the same
    // call, so it goes out without waiting another 140 ticks.
    gameclock = 0;
    tickcount = REQUESTTICKS;
    return 0;
}

static int acceptjoin(const uint8_t* message, int32_t length) {
    JoinAcceptedRec accepted;
    if (!readjoinaccepted(message, length, &accepted)) return 0;
    // Identifiers name player slots: each must be a free one, and none may be the host's.
    bool used[MAXPLAYERS] = {true};
    // The whole message is checked before any peer is added. A bad one changes nothing, and the
    // role stays ROLE_ASKINGJOIN so that the request is repeated.
    if (accepted.identifier <= 0 || accepted.identifier >= MAXPLAYERS) return 0;
    used[accepted.identifier] = true;
    for (int32_t k = 0; k < accepted.othercount; k++) {
        const int32_t other = accepted.others[k];
        // For a joiner given 2, the others 1 and 3 pass; a 0 (the host), a 2 (himself) or a second
        // 1 rejects the message.
        if (other <= 0 || other >= MAXPLAYERS || used[other]) return 0;
        used[other] = true;
    }
    reportmessage("Join accepted.\n");
    addpeeraddress(&hostaddress, 0);
    netidentifier = accepted.identifier;
    addpeer("localhost", netidentifier);
    for (int32_t k = 0; k < accepted.othercount; k++) {
        const NetAddress address = addressfromhost(accepted.addresses[k]);
        addpeeraddress(&address, accepted.others[k]);
        reportmessage("A player is already waiting.\n");
    }
    netrole = ROLE_ACCEPTED;
    return 0;
}

static int servejoining() {
    if (gamestarted) return 0;
    // Done on every step, also after acceptance, because that is how this machine hears of players
    // who join after it.
    readannouncement();
    NetAddress from;
    uint8_t message[PACKETLIMIT];
    int32_t length = JOINMESSAGELIMIT;
    // A message from any other address is read and dropped.
    if (receiveoutofband(&from, message, &length) == 1 && sameaddress(from, hostaddress)) {
        switch (message[0]) {
        case MSG_RSP_BADPROTO: reportmessage("Host is using a different protocol version.\n"); return -1;
        case MSG_RSP_NOTRUNNING: reportmessage("Host is not running a game.\n"); return -1;
        case MSG_RSP_GAMEINPROG: reportmessage("Game is in progress.\n"); return -1;
        case MSG_RSP_GAMEFULL: reportmessage("Game is full.\n"); return -1;
        case MSG_RSP_GAMEINFO:
            // The role test keeps a late copy of this answer from setting an accepted joiner back
            // to ROLE_ASKINGJOIN.
            if (netrole == ROLE_ASKINGINFO && acceptgameinfo(message, length) != 0) return -1;
            break;
        case MSG_RSP_JOINACCEPTED:
            // Only the first valid acceptance counts; a repeated one would add the same peers
            // again.
            if (netrole == ROLE_ASKINGJOIN) return acceptjoin(message, length);
            break;
        default: break;
        }
    }
    if ((netrole == ROLE_ASKINGINFO || netrole == ROLE_ASKINGJOIN) && tickcount - gameclock >= REQUESTTICKS) {
        const uint8_t request[2] = {netrole == ROLE_ASKINGINFO ? MSG_CMD_GETGAMEINFO : MSG_CMD_JOINGAME,
                                    JOINPROTOCOLVERSION};
        // Only the information request carries the protocol version; the join request is its type
        // byte alone.
        sendoutofband(hostaddress, request, netrole == ROLE_ASKINGINFO ? 2 : 1);
        gameclock = tickcount;
    }
    return 0;
}

int servejoinrequests() {
    if (netrole == ROLE_HOST) return servehost();
    // Relies on the three joining roles having consecutive values, 1 to 3.
    if (netrole >= ROLE_ASKINGINFO && netrole <= ROLE_ACCEPTED) return servejoining();
    if (netrole == ROLE_RUNNING) return 0;
    return -1;
}
