// Prints the transport's throughput over loopback between two processes (datagrams and
// delivered packets per second) and the cost of a 16-player game's network service per tick on
// the master beside the cost of the world tick itself (demo level directory as the argument,
// "data" by default).
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "bench/support/demodata.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/net/gamepackets.h"
#include "game/net/gamereceive.h"
#include "game/net/sampling.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "net/address.h"
#include "net/peers.h"
#include "net/socket.h"
#include "net/stats.h"
#include "net/transport.h"
#include "sound/config.h"
#include "system/timer.h"

namespace {

constexpr double THROUGHPUTSECONDS = 2.0;
constexpr int32_t SERVICETICKS = 4000;
constexpr int SERVICEPLAYERS = 16;

double seconds(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int32_t freeport() {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    socklen_t length = sizeof local;
    bind(probe, reinterpret_cast<sockaddr*>(&local), sizeof local);
    getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length);
    close(probe);
    return ntohs(local.sin_port);
}

// This process as player `self` of two, the other at `otherport`.
void startpair(int32_t port, int32_t otherport, int self) {
    netport = port;
    startmultiplayer(true);
    netidentifier = self;
    const NetAddress me = loopbackat(port), other = loopbackat(otherport);
    addpeeraddress(&me, self);
    addpeeraddress(&other, 1 - self);
}

struct ReceiverReport {
    int32_t delivered, datagrams;
};

void throughput() {
    const int32_t senderport = freeport(), receiverport = freeport();
    int report[2];
    if (pipe(report) != 0) return;
    starttimer(140);
    const pid_t child = fork();
    if (child == 0) {
        startpair(receiverport, senderport, 1);
        const char listening = 1;
        if (write(report[1], &listening, 1) != 1) _exit(1);
        ReceiverReport counts{0, 0};
        const double end = seconds(CLOCK_MONOTONIC) + THROUGHPUTSECONDS + 0.5;
        int sender;
        uint8_t buffer[PACKETLIMIT];
        while (seconds(CLOCK_MONOTONIC) < end) {
            advanceticks();
            while (receivepacket(&sender, buffer) > 0) counts.delivered++;
            socketwait(1);
        }
        counts.datagrams = netstats.receivedpackets;
        if (write(report[1], &counts, sizeof counts) != sizeof counts) _exit(1);
        _exit(0);
    }
    char listening = 0;
    if (read(report[0], &listening, 1) != 1) return;
    startpair(senderport, receiverport, 0);
    uint8_t packet[32] = {PACKET_CHAT};
    int32_t sent = 0;
    const double start = seconds(CLOCK_MONOTONIC);
    int sender;
    uint8_t buffer[PACKETLIMIT];
    while (seconds(CLOCK_MONOTONIC) - start < THROUGHPUTSECONDS) {
        advanceticks();
        while (transmitfits(1, sizeof packet)) {
            transmitpacket(1, packet, sizeof packet);
            sent++;
        }
        receivepacket(&sender, buffer);
    }
    const double elapsed = seconds(CLOCK_MONOTONIC) - start;
    ReceiverReport counts{0, 0};
    if (read(report[0], &counts, sizeof counts) != sizeof counts) counts = {0, 0};
    waitpid(child, nullptr, 0);
    std::printf("loopback, 32-byte packets:      %10.0f datagrams sent per second\n", netstats.sentpackets / elapsed);
    std::printf("                                %10.0f datagrams received per second\n", counts.datagrams / elapsed);
    std::printf("                                %10.0f packets delivered per second (%d queued)\n",
                counts.delivered / elapsed, sent);
    stopmultiplayer();
}

// A bare socket standing in for one slave: it sends a move packet and acknowledges everything.
struct SlaveSocket {
    int socket;
    int32_t port;
    uint16_t sequence;
};

void sendslavedatagram(SlaveSocket& slave, uint16_t acknowledgement, int8_t forward) {
    DatagramWriterRec writer;
    begindatagram(writer);
    const uint8_t move[3] = {PACKET_SLAVEMOVE, MOVEFIELD_FORWARD, static_cast<uint8_t>(forward)};
    uint8_t encoded[16];
    appendencoded(writer, encoded, encodereliable(0, slave.sequence++, move, 3, encoded));
    appendacknowledgement(writer, acknowledgement);
    const NetAddress master = loopbackat(netport);
    sendto(slave.socket, writer.bytes, static_cast<size_t>(sealdatagram(writer)), 0,
           reinterpret_cast<const sockaddr*>(&master.ipv4), sizeof master.ipv4);
}

void drain(const SlaveSocket& slave) {
    uint8_t bytes[DATAGRAMLIMIT];
    while (recv(slave.socket, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
    }
}

void service() {
    netport = 0;
    startmultiplayer(true);
    netgameflag = 1;
    netidentifier = 0;
    const NetAddress me = loopbackat(netport);
    addpeeraddress(&me, 0);
    SlaveSocket slaves[SERVICEPLAYERS];
    for (int p = 1; p < SERVICEPLAYERS; p++) {
        SlaveSocket& slave = slaves[p];
        slave.socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        bind(slave.socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        getsockname(slave.socket, reinterpret_cast<sockaddr*>(&local), &length);
        slave.port = ntohs(local.sin_port);
        slave.sequence = 0;
        const NetAddress address = loopbackat(slave.port);
        addpeeraddress(&address, p);
    }
    if (setuplevel("vozuzaro.map") != 0) {
        std::printf("the demo level did not load\n");
        return;
    }
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++) spawnplayer(order[k]);
    double network = 0, world = 0;
    for (int32_t tick = 0; tick < SERVICETICKS; tick++) {
        for (int p = 1; p < SERVICEPLAYERS; p++)
            sendslavedatagram(slaves[p], netpeers[p].nextsend, static_cast<int8_t>((tick * 7 + p) % 100));
        socketwait(5);
        tickcount += TICKSPERMOVE;
        const double networkstart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        receivegamepackets();
        localmove = {static_cast<int8_t>(tick % 50), 0, 10, 0, BUTTON_RUN};
        sendmastermoves();
        flushtransport();
        const double worldstart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        while (movequeueplay != movequeuefill[0]) runtick();
        world += seconds(CLOCK_PROCESS_CPUTIME_ID) - worldstart;
        network += worldstart - networkstart;
        for (int p = 1; p < SERVICEPLAYERS; p++) drain(slaves[p]);
    }
    std::printf("16-player game, master:         %10.1f us network service per tick\n", network / SERVICETICKS * 1e6);
    std::printf("                                %10.1f us world tick\n", world / SERVICETICKS * 1e6);
    std::printf("                                %10.1f %% of the world tick\n", 100.0 * network / world);
    stopmultiplayer();
    for (int p = 1; p < SERVICEPLAYERS; p++) close(slaves[p].socket);
}

}  // namespace

int main(int count, char** arguments) {
    if (!opendemodata(count, arguments)) return 1;
    throughput();
    service();
    return 0;
}
