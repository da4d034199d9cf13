// Saving through a temporary file and a rename; loading into scratch state, checked before use.
#include "game/save/savefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/osd.h"
#include "game/interpolation.h"
#include "game/save/saveformat.h"
#include "game/loop.h"
#include "game/player/players.h"
#include "game/screen/messages.h"
#include "resources/groupfiles.h"
#include "resources/packed.h"
#include "system/timer.h"
#include "world/byteformat.h"
#include "world/palette.h"

namespace {

constexpr int SAVESEARCHMODE = 0;  // a loose file first, then the group files

SaveImage runningimage;  // the running game as written by the last save
SaveImage loadedimage;   // a save read back, not yet checked

// Makes the rename itself durable: the directory entry reaches the disk too.
bool syncdirectory() {
    const int directory = open(".", O_RDONLY | O_DIRECTORY);
    if (directory < 0) return false;
    const bool synced = fsync(directory) == 0;
    close(directory);
    return synced;
}

int refusesave(const char *reason) {
    std::remove(SAVETEMPORARYNAME);
    char text[MESSAGELIMIT + 1];
    std::snprintf(text, sizeof text, "Game not saved: %s", reason);
    showmessage(text);
    OSD_PrintText("%s\n", text);
    return -1;
}

}  // namespace

void writesaveimage(const SaveImage &image, FILE *file) {
    for (int row = 0; row < SAVEROWCOUNT; ++row)
        writepacked(saveimageentry(image, row, 0), saverows[row].size, saverowrecords(image, row), file);
    uint8_t check[SAVECHECKBYTES];
    writele32(check, static_cast<int32_t>(saveimagecrc(image)));
    writepacked(check, SAVECHECKBYTES, 1, file);
}

const char *readsaveimage(int handle, SaveImage &image) {
    for (int row = 0; row < SAVEROWCOUNT; ++row) {
        const int32_t records = saverowrecords(image, row);
        if (records < 0) return "a record count beyond its limit";
        if (readpacked(saveimageentry(image, row, 0), saverows[row].size, records, handle) != records)
            return "the file ends early or a block is damaged";
    }
    uint8_t check[SAVECHECKBYTES];
    if (readpacked(check, SAVECHECKBYTES, 1, handle) != 1) return "the file ends before its check";
    if (static_cast<uint32_t>(readle32(check)) != saveimagecrc(image)) return SAVECHECKMISMATCH;
    return nullptr;
}

int writesavefile() {
    capturesavestate(runningimage);
    FILE *file = std::fopen(SAVETEMPORARYNAME, "wb");
    if (file == nullptr) return refusesave(std::strerror(errno));
    writesaveimage(runningimage, file);
    errno = 0;
    bool written = std::fflush(file) == 0 && std::ferror(file) == 0 && fsync(fileno(file)) == 0;
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) return refusesave(error != 0 ? std::strerror(error) : "write error");
    if (std::rename(SAVETEMPORARYNAME, SAVEFILENAME) != 0) return refusesave(std::strerror(errno));
    // The save is in place; a directory that cannot be synced only delays when it is durable.
    syncdirectory();
    showmessage("Game saved.");
    return 0;
}

void loadsaveimage(const SaveImage &image) {
    int16_t order[MAXPLAYERS];
    // The players of the saved list get their colours before the world is replaced.
    playercount = static_cast<int16_t>(saveimagevalue(image, SAVEROW_PLAYERCOUNT, 0));
    firstplayer = static_cast<int16_t>(saveimagevalue(image, SAVEROW_FIRSTPLAYER, 0));
    for (int p = 0; p < MAXPLAYERS; ++p) nextplayer[p] = static_cast<int16_t>(saveimagevalue(image, SAVEROW_NEXTPLAYER, p));
    int count = playerorder(order);
    for (int k = 0; k < count; ++k) spawnplayer(order[k]);

    applysavestate(image);
    setbrightnesslevel(brightnesslevel, basepalette, 0);
    interpolationcount = 0;
    interpolationfixedcount = 0;
    count = playerorder(order);
    for (int k = 0; k < count; ++k) spawnplayer(order[k]);
    // Drawing starts from the loaded positions, not from where the running game stood.
    for (PlayerRec &player : players) rememberplayerposition(player);
    for (int i = 0; i < SPRITELIMIT; ++i) spriteprevious[i] = {sprites[i].x, sprites[i].y, sprites[i].z};
    tickcount = gameclock;
    inputclock = gameclock;
    // The tick counter staggers actors' updates; a level counts it from 0 with the game clock.
    worldticks = gameclock / TICKSPERMOVE;
}

int readsavefile() {
    const int handle = openresource(SAVEFILENAME, SAVESEARCHMODE);
    if (handle < 0) return -1;
    const char *reason = readsaveimage(handle, loadedimage);
    closeresource(handle);
    if (reason == nullptr) reason = checksaveimage(loadedimage);
    if (reason != nullptr) {
        showmessage("Save file is damaged; not loaded.");
        OSD_PrintText("Save file is damaged; not loaded: %s\n", reason);
        return -1;
    }
    loadsaveimage(loadedimage);
    showmessage("Game loaded.");
    return 0;
}
