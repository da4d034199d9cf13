// Prints the transport's throughput over loopback between two processes (datagrams and
// delivered packets per second) and the cost of a 16-player game's network service per tick on
// the master beside the cost of the world tick itself: in all, of our own code alone, and the
// floor that the bare socket calls of that traffic set on this machine. Arguments: the demo level
// directory ("data" by default), then "throughput" or "service" for one part alone, or "ours" to
// run our own code's service alone and print no figures (for an instruction count of servicetick).
#include <arpa/inet.h>
#include <sys/uio.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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

void openslaves(SlaveSocket* slaves) {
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
    }
}

void closeslaves(SlaveSocket* slaves) {
    for (int p = 1; p < SERVICEPLAYERS; p++) close(slaves[p].socket);
}

// The move datagram of a slave that acknowledges `acknowledgement`; its length.
int32_t writeslavedatagram(SlaveSocket& slave, uint16_t acknowledgement, int8_t forward, DatagramWriterRec& writer) {
    begindatagram(writer);
    const uint8_t move[3] = {PACKET_SLAVEMOVE, MOVEFIELD_FORWARD, static_cast<uint8_t>(forward)};
    uint8_t encoded[16];
    appendencoded(writer, encoded, encodereliable(0, slave.sequence++, move, 3, encoded));
    appendacknowledgement(writer, acknowledgement);
    return sealdatagram(writer);
}

void sendslavedatagram(SlaveSocket& slave, int32_t masterport, uint16_t acknowledgement, int8_t forward) {
    DatagramWriterRec writer;
    const int32_t length = writeslavedatagram(slave, acknowledgement, forward, writer);
    const NetAddress master = loopbackat(masterport);
    sendto(slave.socket, writer.bytes, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&master.ipv4),
           sizeof master.ipv4);
}

// Puts the datagram where the transport finds what the socket gave it, as if it had come.
void fakeslavedatagram(SlaveSocket& slave, uint16_t acknowledgement, int8_t forward) {
    DatagramWriterRec writer;
    const int32_t length = writeslavedatagram(slave, acknowledgement, forward, writer);
    const int32_t k = receivebatch.count++;
    std::memcpy(receivebatch.bytes[k], writer.bytes, static_cast<size_t>(length));
    receivebatch.lengths[k] = length;
    receivebatch.addresses[k] = loopbackat(slave.port);
}

void drain(const SlaveSocket& slave) {
    uint8_t bytes[DATAGRAMLIMIT];
    while (recv(slave.socket, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
    }
}

// What a 16-player master cannot avoid, on this kernel: the slaves' datagrams taken in one call
// and one datagram of the master's size sent to each slave in one call, with no transport at all.
// Returns the CPU time per tick.
double socketfloor(int32_t datagrambytes) {
    SlaveSocket slaves[SERVICEPLAYERS];
    openslaves(slaves);
    const int master = socket(AF_INET, SOCK_DGRAM, 0);
    NetAddress local = loopbackat(0);
    socklen_t length = sizeof local.ipv4;
    bind(master, reinterpret_cast<const sockaddr*>(&local.ipv4), sizeof local.ipv4);
    getsockname(master, reinterpret_cast<sockaddr*>(&local.ipv4), &length);
    const int32_t masterport = ntohs(local.ipv4.sin_port);
    constexpr int BATCH = SERVICEPLAYERS;
    static uint8_t inbytes[BATCH][DATAGRAMLIMIT];
    static uint8_t outbytes[DATAGRAMLIMIT];
    sockaddr_in senders[BATCH], targets[BATCH];
    iovec invectors[BATCH], outvectors[BATCH];
    mmsghdr inmessages[BATCH], outmessages[BATCH];
    for (int k = 0; k < BATCH; k++) {
        invectors[k] = {inbytes[k], sizeof inbytes[k]};
        outvectors[k] = {outbytes, static_cast<size_t>(datagrambytes)};
        targets[k] = loopbackat(k + 1 < SERVICEPLAYERS ? slaves[k + 1].port : 0).ipv4;
        outmessages[k] = {};
        outmessages[k].msg_hdr.msg_name = &targets[k];
        outmessages[k].msg_hdr.msg_namelen = sizeof targets[k];
        outmessages[k].msg_hdr.msg_iov = &outvectors[k];
        outmessages[k].msg_hdr.msg_iovlen = 1;
    }
    double spent = 0;
    for (int32_t tick = 0; tick < SERVICETICKS; tick++) {
        for (int p = 1; p < SERVICEPLAYERS; p++) sendslavedatagram(slaves[p], masterport, 0, 0);
        for (int k = 0; k < BATCH; k++) {
            inmessages[k] = {};
            inmessages[k].msg_hdr.msg_name = &senders[k];
            inmessages[k].msg_hdr.msg_namelen = sizeof senders[k];
            inmessages[k].msg_hdr.msg_iov = &invectors[k];
            inmessages[k].msg_hdr.msg_iovlen = 1;
        }
        const double start = seconds(CLOCK_PROCESS_CPUTIME_ID);
        const int got = recvmmsg(master, inmessages, BATCH, MSG_DONTWAIT, nullptr);
        const int sent = sendmmsg(master, outmessages, SERVICEPLAYERS - 1, 0);
        spent += seconds(CLOCK_PROCESS_CPUTIME_ID) - start;
        if (got != SERVICEPLAYERS - 1 || sent != SERVICEPLAYERS - 1) std::printf("floor: %d in, %d out\n", got, sent);
        for (int p = 1; p < SERVICEPLAYERS; p++) drain(slaves[p]);
    }
    close(master);
    closeslaves(slaves);
    return spent / SERVICETICKS;
}

struct ServiceCost {
    double network, world;    // CPU seconds per tick
    int32_t datagrambytes;    // of the master's datagrams
};

// One tick of the master's network service: the slaves' moves read, the broadcast written, all
// that is due sent. Kept apart so that an instruction count can take it alone.
[[gnu::noinline]] void servicetick(int32_t tick) {
    receivegamepackets();
    localmove = {static_cast<int8_t>(tick % 50), 0, 10, 0, BUTTON_RUN};
    sendmastermoves();
    flushtransport();
}

[[gnu::noinline]] void worldtick() {
    while (movequeueplay != movequeuefill[0]) runtick();
}

// The master of a 16-player game on the demo level, the slaves bare sockets that each send a move
// and acknowledge everything every tick. Without the socket, the same datagrams are handed to
// the transport as if the socket had given them, and what it sends goes nowhere: what is left is
// the cost of our own code.
ServiceCost service(bool oversocket) {
    netport = 0;
    startmultiplayer(true);
    netgameflag = 1;
    netidentifier = 0;
    const NetAddress me = loopbackat(netport);
    addpeeraddress(&me, 0);
    SlaveSocket slaves[SERVICEPLAYERS];
    openslaves(slaves);
    for (int p = 1; p < SERVICEPLAYERS; p++) {
        const NetAddress address = loopbackat(slaves[p].port);
        addpeeraddress(&address, p);
    }
    if (!oversocket) closenetsocket();
    if (setuplevel("vozuzaro.map") != 0) {
        std::printf("the demo level did not load\n");
        return {0, 0, 0};
    }
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    for (int k = 0; k < count; k++) spawnplayer(order[k]);
    const int32_t sentbefore = netstats.sentbytes, sentpacketsbefore = netstats.sentpackets;
    double network = 0, world = 0;
    for (int32_t tick = 0; tick < SERVICETICKS; tick++) {
        for (int p = 1; p < SERVICEPLAYERS; p++) {
            const int8_t forward = static_cast<int8_t>((tick * 7 + p) % 100);
            if (oversocket)
                sendslavedatagram(slaves[p], netport, netpeers[p].nextsend, forward);
            else
                fakeslavedatagram(slaves[p], netpeers[p].nextsend, forward);
        }
        if (oversocket) socketwait(5);
        tickcount += TICKSPERMOVE;
        const double networkstart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        servicetick(tick);
        const double worldstart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        worldtick();
        world += seconds(CLOCK_PROCESS_CPUTIME_ID) - worldstart;
        network += worldstart - networkstart;
        if (oversocket)
            for (int p = 1; p < SERVICEPLAYERS; p++) drain(slaves[p]);
    }
    const int32_t datagrambytes = (netstats.sentbytes - sentbefore) / (netstats.sentpackets - sentpacketsbefore);
    stopmultiplayer();
    closeslaves(slaves);
    return {network / SERVICETICKS, world / SERVICETICKS, datagrambytes};
}

// What one interval costs that holds nothing but the two clock readings that bound it.
double clockcost() {
    constexpr int READINGS = 10000;
    double spent = 0;
    for (int k = 0; k < READINGS; k++) {
        const double start = seconds(CLOCK_PROCESS_CPUTIME_ID);
        spent += seconds(CLOCK_PROCESS_CPUTIME_ID) - start;
    }
    return spent / READINGS;
}

void servicecosts() {
    const ServiceCost total = service(true);
    const ServiceCost ours = service(false);
    const double floor = socketfloor(total.datagrambytes);
    const int32_t datagrams = 2 * (SERVICEPLAYERS - 1);
    std::printf("16-player game, master:         %10.1f us network service per tick\n", total.network * 1e6);
    std::printf("                                %10.1f us world tick\n", total.world * 1e6);
    std::printf("                                %10.1f %% of the world tick\n", 100.0 * total.network / total.world);
    std::printf("                                %10.2f us per datagram in or out (%d per tick)\n",
                total.network / datagrams * 1e6, datagrams);
    std::printf("our code alone (no socket):     %10.1f us per tick\n", ours.network * 1e6);
    std::printf("                                %10.1f %% of the world tick (%.1f us)\n", 100.0 * ours.network / ours.world,
                ours.world * 1e6);
    const double clock = clockcost();
    std::printf("                                %10.2f us of it reading the clock\n", clock * 1e6);
    std::printf("our code's share of the tick:   %10.1f %% (%.2f us a tick, the clock reading taken off)\n",
                100.0 * (ours.network - clock) / ours.world, (ours.network - clock) * 1e6);
    std::printf("floor, bare batched calls:      %10.1f us per tick (%d in, %d out of %d bytes)\n", floor * 1e6,
                SERVICEPLAYERS - 1, SERVICEPLAYERS - 1, total.datagrambytes);
    std::printf("                                %10.1f %% of the world tick\n", 100.0 * floor / total.world);
    std::printf("                                %10.1f us service above the floor\n", (total.network - floor) * 1e6);
}

}  // namespace

int main(int count, char** arguments) {
    if (!opendemodata(count, arguments)) return 1;
    const char* only = count > 2 ? arguments[2] : nullptr;
    if (!only || std::strcmp(only, "throughput") == 0) throughput();
    if (!only || std::strcmp(only, "service") == 0) servicecosts();
    if (only && std::strcmp(only, "ours") == 0) service(false);
    return 0;
}
