// The running game's saved state and the save image, row by row in the file's order, both ways.
#include <algorithm>
#include <type_traits>

#include "game/commandline.h"
#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/effects/usesector.h"
#include "game/loop.h"
#include "game/player/input.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/save/saveformat.h"
#include "game/worldhash.h"
#include "geometry/random.h"
#include "pictures/crc32.h"
#include "render/classic/camera.h"
#include "render/classic/frame.h"
#include "render/classic/sky.h"
#include "system/timer.h"
#include "world/byteformat.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

namespace {

// Copies the saved state between the game's globals and a byte image, and gives the access to that
// image which the file code and the checks share. One template, exchange, lists the rows once for
// both directions, so saving and loading cannot drift apart in order. Saving runs it through
// capturesavestate; loading runs it through applysavestate, which then derives what the file does
// not hold. Rows are found by index through saverows, so the order of the statements in exchange
// is the file layout itself.
constexpr int SWINGDOORPOINTS = 8;  // per door in the file: the pivot, three home points, four spare

// The sector, wall and sprite rows go through the map file's own encoders and decoders, so a
// record in the image must have exactly the map's record size.
static_assert(saverows[SAVEROW_SECTORS].size == MAPSECTORBYTES && saverows[SAVEROW_WALLS].size == MAPWALLBYTES &&
              saverows[SAVEROW_SPRITES].size == MAPSPRITEBYTES);
// The image must have room for full tables: the record loops below run up to these limits without
// testing the index.
static_assert(saverows[SAVEROW_SECTORS].capacity == SECTORLIMIT && saverows[SAVEROW_WALLS].capacity == WALLLIMIT &&
              saverows[SAVEROW_SPRITES].capacity == SPRITELIMIT);
// The loop over animation targets runs to ANIMATIONLIMIT, while the rows are sized by
// ANIMATIONSLOTS.
static_assert(ANIMATIONSLOTS == ANIMATIONLIMIT);
// A table with too few rows still compiles, its tail filled with zeros; the last countrow would
// then be 0 instead of 132. Two rows in the wrong order are not noticed here.
static_assert(saverows[SAVEROWCOUNT - 1].countrow == SAVEROW_MIRRORCOUNT, "every row of the table is given");

// Moves every row between the image and the running game: Load reads the image into the game,
// otherwise the game is written into the image.
template <bool Load>
struct Exchange {
    // Const when loading, so a statement that would write to the image in that direction does not
    // compile.
    std::conditional_t<Load, const SaveImage, SaveImage> &image;

    template <typename T>
    void at(int row, int32_t index, T &value) const {
        // Loading sign-extends the entry and then narrows it to T, which also restores unsigned
        // fields: a uint8_t 200 is stored as 0xC8, read as -56 and cast back to 200.
        if constexpr (Load) {
            value = static_cast<T>(saveimagevalue(image, row, index));
        } else {
            uint8_t *entry = saveimageentry(image, row, index);
            const auto bits = static_cast<int32_t>(value);
            // The row's size decides the width, not the type of the variable; a value wider than
            // its row keeps only its low bytes. The default case is for rows of 4 bytes, so
            // records and moves must use their own functions.
            switch (saverows[row].size) {
                case 1: entry[0] = static_cast<uint8_t>(bits); break;
                case 2: writele16(entry, static_cast<int16_t>(bits)); break;
                default: writele32(entry, bits); break;
            }
        }
    }
    // Every entry of a row from one field of a table.
    template <typename F>
    void each(int row, F field) const {
        // Runs over the full capacity, not a count, so unused slots are carried too. field must
        // return a reference, because loading assigns through it, and must accept every index
        // below the capacity.
        for (int32_t i = 0; i < saverows[row].capacity; ++i) at(row, i, field(i));
    }
    // A move takes 6 bytes: three signed speeds, the spare byte and the buttons as a little-endian
    // 16-bit value. A turn of -3 is stored as 0xFD, and the cast to int8_t makes it -3 again.
    void move(int row, int32_t index, MoveRec &move) const {
        if constexpr (Load) {
            const uint8_t *entry = saveimageentry(image, row, index);
            move.forward = static_cast<int8_t>(entry[0]);
            move.strafe = static_cast<int8_t>(entry[1]);
            move.turn = static_cast<int8_t>(entry[2]);
            move.spare = entry[3];
            move.buttons = static_cast<uint16_t>(readle16(entry + 4));
        } else {
            uint8_t *entry = saveimageentry(image, row, index);
            entry[0] = static_cast<uint8_t>(move.forward);
            entry[1] = static_cast<uint8_t>(move.strafe);
            entry[2] = static_cast<uint8_t>(move.turn);
            entry[3] = move.spare;
            writele16(entry + 4, static_cast<int16_t>(move.buttons));
        }
    }
    template <typename Rec, typename Decode, typename Encode>
    void records(int row, Rec *table, int32_t count, Decode decode, Encode encode) const {
        // Records from count onward are left as they were at the destination, in the game's table
        // as well as in the image.
        for (int32_t i = 0; i < count; ++i) {
            if constexpr (Load) {
                decode(saveimageentry(image, row, i), table[i]);
            } else {
                encode(table[i], saveimageentry(image, row, i));
            }
        }
    }
};

template <bool Load>
void exchange(const Exchange<Load> &x) {
    // row must advance exactly once for each table row. Most statements do it with row++; the
    // written-out loops pass row unchanged and step it afterwards. One step missed or added would
    // shift all the rows that follow.
    int row = 0;
    x.at(row++, 0, playercount);
    x.at(row++, 0, localplayer);
    x.at(row++, 0, firstplayer);
    x.each(row++, [](int p) -> int16_t & { return nextplayer[p]; });
    x.each(row++, [](int p) -> int32_t & { return players[p].x; });
    x.each(row++, [](int p) -> int32_t & { return players[p].y; });
    x.each(row++, [](int p) -> int32_t & { return players[p].z; });
    x.each(row++, [](int p) -> int32_t & { return players[p].horizon; });
    x.each(row++, [](int p) -> int32_t & { return players[p].mapzoom; });
    x.each(row++, [](int p) -> int32_t & { return players[p].verticalvelocity; });
    x.each(row++, [](int p) -> int16_t & { return players[p].angle; });
    x.each(row++, [](int p) -> int16_t & { return players[p].sector; });
    x.each(row++, [](int p) -> int16_t & { return players[p].previoussector; });
    x.each(row++, [](int p) -> int16_t & { return players[p].sprite; });
    x.each(row++, [](int p) -> int16_t & { return players[p].deaths; });
    x.each(row++, [](int p) -> int32_t & { return players[p].lastfire; });
    x.each(row++, [](int p) -> int32_t & { return players[p].health; });
    x.each(row++, [](int p) -> int16_t & { return players[p].ammog; });
    x.each(row++, [](int p) -> int16_t & { return players[p].ammom; });
    x.each(row++, [](int p) -> int16_t & { return players[p].ammob; });
    x.each(row++, [](int p) -> int32_t & { return players[p].flightend; });
    x.each(row++, [](int p) -> uint16_t & { return players[p].previousbuttons; });
    x.each(row++, [](int p) -> uint8_t & { return players[p].viewmode; });
    x.each(row++, [](int p) -> uint8_t & { return players[p].moving; });
    x.each(row++, [](int p) -> int16_t & { return players[p].reserved1; });
    x.each(row++, [](int p) -> int16_t & { return players[p].reserved2; });
    x.each(row++, [](int p) -> int32_t & { return players[p].reserved3; });
    x.each(row++, [](int p) -> int32_t & { return players[p].reserved4; });

    x.at(row++, 0, sectortotal);
    // When loading, sectortotal already holds the saved count, because the line above has just
    // read it; the two must stay in this order. The minimum of 1 matches saverowrecords, which
    // puts one record in the file even for a count of 0.
    x.records(row++, sectors, std::max<int32_t>(sectortotal, 1), decodesector, encodesector);
    x.at(row++, 0, walltotal);
    x.records(row++, walls, std::max<int32_t>(walltotal, 1), decodewall, encodewall);
    x.records(row++, sprites, SPRITELIMIT, decodesprite, encodesprite);
    x.each(row++, [](int i) -> int16_t & { return sectorfirstsprite[i]; });
    x.each(row++, [](int i) -> int16_t & { return sectorprevsprite[i]; });
    x.each(row++, [](int i) -> int16_t & { return sectornextsprite[i]; });
    x.each(row++, [](int i) -> int16_t & { return statusfirstsprite[i]; });
    x.each(row++, [](int i) -> int16_t & { return statusprevsprite[i]; });
    x.each(row++, [](int i) -> int16_t & { return statusnextsprite[i]; });

    x.at(row++, 0, localforwardspeed);
    x.at(row++, 0, localstrafespeed);
    x.at(row++, 0, localturnspeed);
    x.at(row++, 0, localweapon);
    // These two moves are stored field by field, in turns, local before last sent, and not as
    // whole 6-byte moves like the ones further down.
    x.at(row++, 0, localmove.forward);
    x.at(row++, 0, lastsentmove.forward);
    x.at(row++, 0, localmove.strafe);
    x.at(row++, 0, lastsentmove.strafe);
    x.at(row++, 0, localmove.turn);
    x.at(row++, 0, lastsentmove.turn);
    x.at(row++, 0, localmove.buttons);
    x.at(row++, 0, lastsentmove.buttons);
    x.at(row++, 0, secondweapon);
    x.move(row++, 0, secondlocalmove);
    // One row holds the moves of all players, so row is stepped after the loop and not inside it.
    for (int p = 0; p < MAXPLAYERS; ++p) x.move(row, p, tickmove[p]);
    ++row;
    for (int p = 0; p < MAXPLAYERS; ++p) x.move(row, p, lastbroadcastmove[p]);
    ++row;
    x.each(row++, [](int i) -> char & { return mapname[i]; });
    x.at(row++, 0, viewedplayer);
    x.at(row++, 0, previousmousebuttons);
    x.at(row++, 0, brightnesslevel);
    x.at(row++, 0, lastuse.nearsector);
    x.at(row++, 0, lastuse.nearwall);
    x.at(row++, 0, lastuse.nearsprite);
    x.at(row++, 0, gameclock);
    int32_t reserved = 0;  // written as 0, never read back
    x.at(row++, 0, reserved);
    x.at(row++, 0, lastuse.neardistance);

    x.each(row++, [](int i) -> int16_t & { return spinners[i]; });
    x.at(row++, 0, spinnercount);
    x.each(row++, [](int i) -> int16_t & { return warpsectors[i]; });
    x.at(row++, 0, warpcount);
    x.each(row++, [](int i) -> int16_t & { return scrollsectors[i]; });
    x.at(row++, 0, scrollsectorcount);
    x.each(row++, [](int i) -> int16_t & { return scrollwalls[i]; });
    x.at(row++, 0, scrollwallcount);
    x.each(row++, [](int i) -> int16_t & { return poolsectors[i]; });
    x.at(row++, 0, poolcount);

    x.each(row++, [](int i) -> int16_t & { return platforms[i].sector; });
    x.each(row++, [](int i) -> int16_t & { return platforms[i].dx; });
    x.each(row++, [](int i) -> int16_t & { return platforms[i].dy; });
    x.at(row++, 0, platformcount);
    x.each(row++, [](int i) -> int32_t & { return platforms[i].minx; });
    x.each(row++, [](int i) -> int32_t & { return platforms[i].miny; });
    x.each(row++, [](int i) -> int32_t & { return platforms[i].maxx; });
    x.each(row++, [](int i) -> int32_t & { return platforms[i].maxy; });
    x.each(row++, [](int i) -> int32_t & { return platforms[i].basefloor; });

    x.at(row++, 0, swingdoorcount);
    // The 160 entries are 32 doors of 5 walls in sequence: entry 13 is wall 3 of door 2.
    x.each(row++, [](int i) -> int16_t & { return swingdoors[i / 5].wall[i % 5]; });
    x.each(row++, [](int i) -> int16_t & { return swingdoors[i].sector; });
    x.each(row++, [](int i) -> int16_t & { return swingdoors[i].openangle; });
    x.each(row++, [](int i) -> int16_t & { return swingdoors[i].closedangle; });
    x.each(row++, [](int i) -> int16_t & { return swingdoors[i].direction; });
    x.each(row++, [](int i) -> int16_t & { return swingdoors[i].angle; });
    x.each(row++, [](int i) -> int16_t & { return swingdoors[i].speed; });
    int32_t spare = 0;
    // Two rows of the same shape, first all x values, then all y values.
    for (const bool ys : {false, true}) {
        for (int32_t i = 0; i < SWINGDOORLIMIT * SWINGDOORPOINTS; ++i) {
            SwingDoorRec &door = swingdoors[i / SWINGDOORPOINTS];
            const int k = i % SWINGDOORPOINTS;
            // The unused places are written as 0; whatever loading reads into them is dropped.
            spare = 0;
            // Place 0 is the pivot, 1 to 3 are the home points and 4 to 7 are unused. Entry 10 is
            // place 2 of door 1, so it goes to homex[1] or homey[1]; entry 13 is place 5 and goes
            // to spare.
            int32_t &point = k == 0 ? (ys ? door.pivoty : door.pivotx)
                             : k <= 3 ? (ys ? door.homey[k - 1] : door.homex[k - 1])
                                      : spare;
            x.at(row, i, point);
        }
        ++row;
    }

    x.each(row++, [](int i) -> int16_t & { return carousels[i].sector; });
    x.each(row++, [](int i) -> int16_t & { return carousels[i].angle; });
    x.at(row++, 0, carouselcount);
    // The wall points of all carousels lie in one row, CAROUSELWALLLIMIT entries to each, so
    // changing that limit changes the meaning of the index.
    x.each(row++, [](int i) -> int32_t & { return carousels[i / CAROUSELWALLLIMIT].homex[i % CAROUSELWALLLIMIT]; });
    x.each(row++, [](int i) -> int32_t & { return carousels[i / CAROUSELWALLLIMIT].homey[i % CAROUSELWALLLIMIT]; });
    x.each(row++, [](int i) -> int32_t & { return carousels[i].centrex; });
    x.each(row++, [](int i) -> int32_t & { return carousels[i].centrey; });

    // Flattened in the same way: train t owns the entries from t * TRAINSECTORLIMIT, the rule by
    // which checkeffects finds its sectors.
    x.each(row++, [](int i) -> int16_t & { return trains[i / TRAINSECTORLIMIT].sector[i % TRAINSECTORLIMIT]; });
    x.each(row++, [](int i) -> int16_t & { return trains[i].sectorcount; });
    x.at(row++, 0, traincount);
    x.each(row++, [](int i) -> int32_t & { return trains[i / TRAINSTOPLIMIT].stopx[i % TRAINSTOPLIMIT]; });
    x.each(row++, [](int i) -> int16_t & { return trains[i].stopcount; });
    x.each(row++, [](int i) -> int32_t & { return trains[i].minx; });
    x.each(row++, [](int i) -> int32_t & { return trains[i].miny; });
    x.each(row++, [](int i) -> int32_t & { return trains[i].maxx; });
    x.each(row++, [](int i) -> int32_t & { return trains[i].maxy; });
    x.each(row++, [](int i) -> int32_t & { return trains[i].positionx; });
    x.each(row++, [](int i) -> int16_t & { return trains[i].stop; });
    x.each(row++, [](int i) -> int32_t & { return trains[i].velocity; });
    x.each(row++, [](int i) -> int32_t & { return trains[i].stoptimer; });

    x.each(row++, [](int p) -> int16_t & { return players[p].drinkwall; });
    x.each(row++, [](int p) -> int16_t & { return players[p].drinktimer; });
    x.each(row++, [](int p) -> int16_t & { return players[p].pooltimer; });

    // Animation targets as references any build understands; slots past the count hold none.
    for (int32_t i = 0; i < ANIMATIONLIMIT; ++i) {
        AnimationRec &animation = animations[i];
        if constexpr (Load) {
            const auto reference = static_cast<uint32_t>(saveimagevalue(x.image, row, i));
            // The count comes straight from the image, because its row lies after this one and
            // animationcount still holds the running game's value at this point.
            const bool running = i < saveimagevalue(x.image, SAVEROW_ANIMATIONCOUNT, 0);
            // checkeffects tests only the targets below the count, so the others must not be
            // turned into pointers. They become null.
            animation.value = running ? worldvaluefromreference(reference) : nullptr;
        } else {
            // A pointer means nothing in another run of the program, so the file gets a number for
            // the value it points at. The local variable is there because at() takes a reference.
            auto reference = static_cast<int32_t>(worldvaluereference(animation.value));
            x.at(row, i, reference);
        }
    }
    ++row;
    x.each(row++, [](int i) -> int32_t & { return animations[i].goal; });
    x.each(row++, [](int i) -> int32_t & { return animations[i].velocity; });
    x.each(row++, [](int i) -> int32_t & { return animations[i].acceleration; });
    x.at(row++, 0, animationcount);

    int32_t ticks = tickcount;  // written for the record; loading takes the time from gameclock
    x.at(row++, 0, ticks);
    x.at(row++, 0, framecount);
    x.at(row++, 0, randomseed);
    // checksettings has compared the saved count with the old value of this variable, so that
    // check must run before this line replaces it.
    x.at(row++, 0, shadecount);
    x.at(row++, 0, shadedistance);
    x.at(row++, 0, skyshadedistance);
    x.at(row++, 0, skytype);
    x.at(row++, 0, skyyoffset);
    x.each(row++, [](int i) -> int16_t & { return skytileoffsets[i]; });
    x.at(row++, 0, skytilebits);
    x.at(row++, 0, mirrorcount);
    // mirrorcount is already the loaded value here. A count of 0 still moves one entry, as
    // saverowrecords expects, and the upper bound keeps the loops inside the mirror table.
    const int32_t mirrorentries = std::clamp<int32_t>(mirrorcount, 1, MIRRORLIMIT);
    for (int32_t i = 0; i < mirrorentries; ++i) x.at(row, i, mirrors[i].wall);
    ++row;
    for (int32_t i = 0; i < mirrorentries; ++i) x.at(row, i, mirrors[i].sector);
    ++row;
}

}  // namespace

// Covers the same records that writesaveimage writes, row by row, so entries past a count do not
// affect the result. Both the writer and the reader call it, and the reader does so only after all
// rows are in the image.
uint32_t saveimagecrc(const SaveImage &image) {
    uint32_t crc = 0;
    for (int row = 0; row < SAVEROWCOUNT; ++row) {
        const int32_t records = saverowrecords(image, row);
        // Each call continues from the crc of the rows before it. A row with a bad count gives -1
        // and is skipped, which keeps a negative number from becoming a huge size_t.
        if (records > 0) crc = crc32(saveimageentry(image, row, 0), static_cast<size_t>(records) * saverows[row].size, crc);
    }
    return crc;
}

// The count row must already be filled in the image. That holds while a file is read, since rows
// 28, 30 and 132 come before the rows that depend on them. For sectors a count of 0 gives 1, 1024
// gives 1024, and 1025 or a negative count gives -1.
int32_t saverowrecords(const SaveImage &image, int row) {
    const SaveRowRec &layout = saverows[row];
    if (layout.countrow < 0) return layout.capacity;
    const int32_t count = saveimagevalue(image, layout.countrow, 0);
    if (count < 0 || count > layout.capacity) return -1;
    return std::max(count, 1);
}

// Adds up the sizes of all earlier rows at full capacity, so a row's place never depends on the
// counts. Entry 2 of row 3 lies at byte 6 + 2 * 2 = 10. Neither row nor index is tested here;
// callers must keep both in range.
const uint8_t *saveimageentry(const SaveImage &image, int row, int32_t index) {
    return image.bytes + saverowoffset(row) + index * saverows[row].size;
}

uint8_t *saveimageentry(SaveImage &image, int row, int32_t index) {
    return image.bytes + saverowoffset(row) + index * saverows[row].size;
}

// The sign extension is what keeps -1 as the mark for none: bytes FF FF in a 2-byte row give -1,
// not 65535.
int32_t saveimagevalue(const SaveImage &image, int row, int32_t index) {
    const uint8_t *entry = saveimageentry(image, row, index);
    switch (saverows[row].size) {
        case 1: return static_cast<int8_t>(entry[0]);
        case 2: return readle16(entry);
        default: return readle32(entry);
    }
}

void capturesavestate(SaveImage &image) { exchange(Exchange<false>{image}); }

// Expects an image that checksaveimage has passed, since the loaded carousel sectors are used as
// indexes at once. The exchange must come first: the grid and the carousel wall counts are both
// worked out from the tables it fills. A sector with more than CAROUSELWALLLIMIT walls is cut to
// that limit, the number of home points kept for each carousel.
void applysavestate(const SaveImage &image) {
    exchange(Exchange<true>{image});
    // The collision grid is not saved: it follows from the sector lists just read.
    rebuildspritegrid();
    // The file keeps no wall count for carousels: they turn their sector's first walls, as set up.
    for (int32_t i = 0; i < carouselcount; ++i)
        carousels[i].wallcount =
            static_cast<int16_t>(std::clamp<int>(sectors[carousels[i].sector].wallcount, 0, CAROUSELWALLLIMIT));
}
