// Starting a network game: hosting or joining until every player wanted is there.
#include "game/net/joining.h"

#include <cstring>

#include "game/loop.h"
#include "game/net/joinrequests.h"
#include "game/net/netgame.h"
#include "net/peers.h"
#include "net/socket.h"
#include "net/transport.h"
#include "sound/config.h"
#include "system/events.h"
#include "system/input.h"
#include "system/keyboard.h"
#include "system/startup.h"
#include "system/timer.h"

// Takes a checked network script to the point where playercount reaches playerswanted, or gives
// the net game up. startnetgame sets the role and starts the transport, then stays in the host's
// or the joiner's loop; each round pumps events, looks for an abort, runs one step of
// servejoinrequests and waits briefly on the socket. netgameflag is the shared sign of failure:
// clearing it ends either loop, and startnetgame then puts netrole back to ROLE_NONE.
constexpr int32_t JOINWAITMILLISECONDS = 1;  // the joining loops wait this long for a datagram

// Escape or a closed window ends the joining; true when it did.
static bool abortjoining() {
    if (!quitrequested && !keystate[KEY_ESCAPE]) return false;
    quitrequested = false;
    keystate[KEY_ESCAPE] = 0;
    netgameflag = 0;
    reportmessage("Aborting multiplayer game.\n");
    return true;
}

static void hostgame() {
    netidentifier = 0;
    // The host itself takes identifier 0, so the first joiner gets 1.
    nextidentifier = 1;
    if (addpeer("localhost", 0) != 0) {
        netgameflag = 0;
        return;
    }
    reportmessage("Waiting for %d players to join...\n", static_cast<int>(playerswanted - 1));
    while (netgameflag != 0 && playercount < playerswanted) {
        pumpevents();
        if (abortjoining()) return;
        if (servejoinrequests() == -1) netgameflag = 0;
        socketwait(JOINWAITMILLISECONDS);
    }
}

static void joingame() {
    if (resolvehost(hostname, &hostaddress) != 0) {
        reportmessage("Failed resolving %s.\n", hostname);
        netgameflag = 0;
        return;
    }
    // Makes the first request due at once: 140 - 0 already reaches REQUESTTICKS in servejoining.
    gameclock = 0;
    tickcount = REQUESTTICKS;
    while (netgameflag != 0) {
        pumpevents();
        if (abortjoining()) return;
        // Being accepted is not enough: players who join later are still announced by the host,
        // and servejoinrequests must keep running to add them.
        if (netrole == ROLE_ACCEPTED && playercount >= playerswanted) {
            netrole = ROLE_RUNNING;
            return;
        }
        if (servejoinrequests() == -1) netgameflag = 0;
        socketwait(JOINWAITMILLISECONDS);
    }
}

void startnetgame(const NetScriptRec& script) {
    // A port out of range, or the 0 of a script that names none, leaves netport as it was.
    if (script.port > 0 && script.port <= 65535) netport = script.port;
    playerswanted = script.playerswanted;
    std::snprintf(hostname, sizeof hostname, "%s", script.host);
    netrole = script.role == NETROLE_HOST ? ROLE_HOST : ROLE_ASKINGINFO;
    std::memset(readystate, 0, sizeof readystate);
    startmultiplayer(true);
    if (!networkon) {
        netgameflag = 0;
        return;
    }
    if (netrole == ROLE_HOST)
        hostgame();
    else
        joingame();
    if (netgameflag == 0) netrole = ROLE_NONE;
}
