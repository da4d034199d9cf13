// The move recorder behind "-record": moves go to the file as they are run, the counts at the end.
#include "game/demo/record.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/osd.h"
#include "game/commandline.h"
#include "game/demo/demofile.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"

// Writes a provisional header, appends the moves of each tick as it runs, and at the end reads
// them back to rewrite the whole file with its final count and checksum. The state is shared by
// the three steps: the player order and clock saved at the start are what each later tick is
// checked against. An open demorecordfile is what marks a recording as running.
std::FILE* demorecordfile = nullptr;
std::string demorecordpath;
DemoHeader demorecordheader{};
int16_t demorecordorder[MAXPLAYERS];
int32_t demorecordplayers = 0;
int32_t demorecordticks = -1;
int32_t demorecordclock = 0;

namespace {

void closewithmessage(const char* message) {
    std::fclose(demorecordfile);
    demorecordfile = nullptr;
    demorecordticks = -1;
    OSD_PrintText("%s", message);
}

}  // namespace

int startdemorecording(const char* path) {
    // An earlier recording is finished first, because the order, header and path it still needs
    // are overwritten below.
    if (demorecordfile) finishdemorecording();
    demorecordplayers = playerorder(demorecordorder);
    demorecordheader = DemoHeader{};
    demorecordheader.playercount = static_cast<uint8_t>(demorecordplayers);
    // The header holds a place in the list, not a player number: with players 0, 2 and 3 and local
    // player 2, it stores 1.
    for (int k = 0; k < demorecordplayers; k++)
        if (demorecordorder[k] == localplayer) demorecordheader.localindex = static_cast<uint8_t>(k);
    demorecordheader.mapcrc = mapfilecrc(mapname);
    std::snprintf(demorecordheader.mapname, DEMOMAPNAMELIMIT, "%s", mapname);
    // Opened for reading too, since finishdemorecording reads the moves back from it.
    demorecordfile = std::fopen(path, "w+b");
    if (!demorecordfile) {
        std::string message = std::string("Cannot record to \"") + path + "\": it cannot be created.\n";
        OSD_PrintText("%s", message.c_str());
        return -1;
    }
    demorecordpath = path;
    // Encoding without moves still adds a checksum after the header. Only the header's bytes are
    // written, so the first move lands right at DEMOHEADERBYTES.
    const std::vector<uint8_t> header = encodedemo(demorecordheader, {});
    std::fwrite(header.data(), 1, DEMOHEADERBYTES, demorecordfile);
    demorecordticks = 0;
    demorecordclock = gameclock;
    return 0;
}

void recorddemotick() {
    if (!demorecordfile) return;
    int16_t order[MAXPLAYERS];
    const int count = playerorder(order);
    // The counts are compared first, so the memory comparison covers only entries filled in both
    // lists.
    if (count != demorecordplayers || std::memcmp(order, demorecordorder, sizeof(int16_t) * count) != 0) {
        finishdemorecording();
        OSD_PrintText("Recording ended: the player list changed.\n");
        return;
    }
    // The clock must already include the tick being recorded: the first call expects the starting
    // clock plus one TICKSPERMOVE.
    if (gameclock != demorecordclock + (demorecordticks + 1) * TICKSPERMOVE) {
        finishdemorecording();
        OSD_PrintText("Recording ended: the game was loaded or restarted.\n");
        return;
    }
    if (demorecordticks >= DEMOTICKLIMIT) {
        finishdemorecording();
        OSD_PrintText("Recording ended: it is as long as a recording can be.\n");
        return;
    }
    for (int k = 0; k < count; k++) {
        const MoveRec& m = tickmove[order[k]];
        // Packed byte by byte so the file does not depend on the layout of MoveRec; buttons 0x1234
        // become 0x34, 0x12.
        const uint8_t bytes[DEMOMOVEBYTES] = {static_cast<uint8_t>(m.forward), static_cast<uint8_t>(m.strafe),
                                              static_cast<uint8_t>(m.turn), m.spare,
                                              static_cast<uint8_t>(m.buttons), static_cast<uint8_t>(m.buttons >> 8)};
        std::fwrite(bytes, 1, DEMOMOVEBYTES, demorecordfile);
    }
    demorecordticks++;
}

void finishdemorecording() {
    if (!demorecordfile) return;
    // The file is read back whole so that the checksum covers the final header.
    std::vector<MoveRec> moves;
    std::vector<uint8_t> body(static_cast<size_t>(demorecordticks) * demorecordplayers * DEMOMOVEBYTES);
    // Switching a stdio stream from writing to reading needs a flush or a seek between them. The
    // expected size comes from the tick count, so missing bytes show up as a short read.
    bool ok = std::fflush(demorecordfile) == 0 && std::fseek(demorecordfile, DEMOHEADERBYTES, SEEK_SET) == 0 &&
              std::fread(body.data(), 1, body.size(), demorecordfile) == body.size();
    if (ok) {
        moves.resize(body.size() / DEMOMOVEBYTES);
        for (size_t i = 0; i < moves.size(); i++) {
            const uint8_t* p = &body[i * DEMOMOVEBYTES];
            moves[i] = MoveRec{static_cast<int8_t>(p[0]), static_cast<int8_t>(p[1]), static_cast<int8_t>(p[2]), p[3],
                               static_cast<uint16_t>(p[4] | p[5] << 8)};
        }
        demorecordheader.tickcount = demorecordticks;
        const std::vector<uint8_t> file = encodedemo(demorecordheader, moves);
        // The seek is needed again before writing after the read, and it takes the rewrite back to
        // the provisional header.
        ok = std::fseek(demorecordfile, 0, SEEK_SET) == 0 &&
             std::fwrite(file.data(), 1, file.size(), demorecordfile) == file.size() && std::fflush(demorecordfile) == 0;
    }
    if (!ok) {
        closewithmessage(("Recording \"" + demorecordpath + "\" could not be written completely.\n").c_str());
        return;
    }
    // Built before closing, because closewithmessage resets the tick count to -1.
    const std::string message = "Recorded " + std::to_string(demorecordticks) + " ticks to \"" + demorecordpath + "\".\n";
    closewithmessage(message.c_str());
}
