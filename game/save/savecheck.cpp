// The checks a save image passes before it replaces the running game: every count within its
// limit and every index that a later walk follows inside the world it brings.
#include <cstring>

#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/player/players.h"
#include "game/save/saveformat.h"
#include "game/worldhash.h"
#include "render/classic/sky.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tables.h"

namespace {

// Judges a save image without changing the running game and answers with the first reason to
// refuse it, or null. checksaveimage hands one Checker through five passes; the world pass comes
// first because it stores the sector and wall counts that bound the sector and wall indexes in the
// later ones. Counts are tested before the entries they cover, and list links before they are
// followed, so a damaged image cannot lead the checks themselves outside its rows.
constexpr int32_t SKYBITSLIMIT = 8;  // 2^8 pieces fill skytileoffsets

// The rows in file order, by name, for the checks below.
enum : int {
    // Each value is the row's index in saverows, counted from 0, and must agree with the order in
    // which savestate.cpp moves the rows. Adding or dropping a row shifts every later number here,
    // and no static_assert in this file notices.
    ROW_LOCALPLAYER = 1,
    ROW_PLAYERSECTOR = 11,
    ROW_PLAYERPREVIOUSSECTOR = 12,
    ROW_PLAYERSPRITE = 13,
    ROW_SECTORFIRST = 33,
    ROW_SECTORPREV = 34,
    ROW_SECTORNEXT = 35,
    ROW_STATUSFIRST = 36,
    ROW_STATUSPREV = 37,
    ROW_STATUSNEXT = 38,
    ROW_LOCALWEAPON = 42,
    ROW_SECONDWEAPON = 51,
    ROW_MAPNAME = 55,
    ROW_VIEWEDPLAYER = 56,
    ROW_BRIGHTNESS = 58,
    ROW_USESECTOR = 59,
    ROW_USEWALL = 60,
    ROW_USESPRITE = 61,
    ROW_SPINNERS = 65,
    ROW_SPINNERCOUNT = 66,
    ROW_WARPS = 67,
    ROW_WARPCOUNT = 68,
    ROW_SCROLLSECTORS = 69,
    ROW_SCROLLSECTORCOUNT = 70,
    ROW_SCROLLWALLS = 71,
    ROW_SCROLLWALLCOUNT = 72,
    ROW_POOLS = 73,
    ROW_POOLCOUNT = 74,
    ROW_PLATFORMSECTORS = 75,
    ROW_PLATFORMCOUNT = 78,
    ROW_SWINGDOORCOUNT = 84,
    ROW_SWINGDOORWALLS = 85,
    ROW_SWINGDOORSECTORS = 86,
    ROW_CAROUSELSECTORS = 94,
    ROW_CAROUSELCOUNT = 96,
    ROW_TRAINSECTORS = 101,
    ROW_TRAINSECTORCOUNTS = 102,
    ROW_TRAINCOUNT = 103,
    ROW_TRAINSTOPCOUNTS = 105,
    ROW_TRAINSTOPS = 111,
    ROW_DRINKWALLS = 114,
    ROW_SHADECOUNT = 125,
    ROW_SKYBITS = 131,
    ROW_MIRRORWALLS = 133,
    ROW_MIRRORSECTORS = 134,
};

// Both counts stay 0 until checkworld fills them. Before that, sector() and wall() have the empty
// range 0..-1 and refuse every index but an allowed -1.
struct Checker {
    const SaveImage &image;
    int32_t sectorcount = 0, wallcount = 0;

    int32_t value(int row, int32_t index = 0) const { return saveimagevalue(image, row, index); }
    bool within(int row, int32_t index, int32_t low, int32_t high) const {
        const int32_t v = value(row, index);
        return v >= low && v <= high;
    }
    // Entries 0 .. count - 1 of a list row, where the count row holds count, within low..high.
    bool list(int row, int countrow, int32_t low, int32_t high, int32_t per = 1) const {
        const int32_t count = value(countrow);
        // per is the number of entries each counted item owns. Swinging doors own 5 walls each, so
        // 32 doors fill all 160 entries, and 33 are refused before an entry is read. A count of 0
        // passes.
        if (count < 0 || count * per > saverows[row].capacity) return false;
        for (int32_t i = 0; i < count * per; ++i)
            if (!within(row, i, low, high)) return false;
        return true;
    }
    // With 100 sectors the accepted range is 0..99, or -1..99 when none allows -1 for no sector.
    bool sector(int row, int32_t index, bool none = false) const { return within(row, index, none ? -1 : 0, sectorcount - 1); }
    bool wall(int row, int32_t index, bool none = false) const { return within(row, index, none ? -1 : 0, wallcount - 1); }
};

// Walks the player list for exactly count steps, marking each player met, and then holds the other
// player rows against those marks. It needs the counts checkworld stored.
const char *checkplayers(const Checker &c) {
    const int32_t count = c.value(SAVEROW_PLAYERCOUNT);
    if (count < 1 || count > MAXPLAYERS) return "player count outside 1..16";
    bool listed[MAXPLAYERS] = {};
    int32_t p = c.value(SAVEROW_FIRSTPLAYER);
    for (int32_t k = 0; k < count; ++k) {
        // The range test has to come before listed[p] is read. Meeting a marked player again means
        // the links form a loop.
        if (p < 0 || p >= MAXPLAYERS || listed[p]) return "player list broken";
        listed[p] = true;
        p = c.value(SAVEROW_NEXTPLAYER, p);
    }
    // After count steps the link must be the end mark: with count 2, first player 0 and links 0 to
    // 1 to -1, p is -1 here. A list that is too short has already failed above, when -1 turned up
    // as a player.
    if (p != -1) return "player list longer than the player count";
    for (const int row : {ROW_LOCALPLAYER, ROW_VIEWEDPLAYER}) {
        const int32_t q = c.value(row);
        if (q < 0 || q >= MAXPLAYERS || !listed[q]) return "local or viewed player not in the list";
    }
    for (int32_t q = 0; q < MAXPLAYERS; ++q) {
        // All 16 slots are tested, listed or not, because loading copies every slot into the game.
        if (!c.sector(ROW_PLAYERSECTOR, q, true) || !c.sector(ROW_PLAYERPREVIOUSSECTOR, q, true) ||
            !c.wall(ROW_DRINKWALLS, q, true))
            return "player sector or wall outside the world";
        const int32_t sprite = c.value(ROW_PLAYERSPRITE, q);
        if (sprite < -1 || sprite >= SPRITELIMIT) return "player sprite outside the sprite table";
        // Only a listed player needs a sprite in use; an unlisted slot may still hold the number
        // of a sprite freed since. The range test above keeps the decode inside the sprite row.
        if (sprite >= 0 && listed[q]) {
            SpriteRec body;
            decodesprite(saveimageentry(c.image, SAVEROW_SPRITES, sprite), body);
            if (body.status == STATUSLIMIT) return "player sprite is free";
        }
    }
    return nullptr;
}

// Takes the Checker by non-const reference to store the two counts. They are tested against the
// table limits before the loops use them to step through the sector and wall rows.
const char *checkworld(Checker &c) {
    c.sectorcount = c.value(SAVEROW_SECTORTOTAL);
    c.wallcount = c.value(SAVEROW_WALLTOTAL);
    if (c.sectorcount < 1 || c.sectorcount > SECTORLIMIT) return "sector count outside the limit";
    if (c.wallcount < 1 || c.wallcount > WALLLIMIT) return "wall count outside the limit";
    for (int32_t s = 0; s < c.sectorcount; ++s) {
        SectorRec sector;
        decodesector(saveimageentry(c.image, SAVEROW_SECTORS, s), sector);
        // A sector needs at least one wall, and its run may end exactly at the count: of 10 walls,
        // first wall 6 with 4 walls passes and with 5 is refused.
        if (sector.firstwall < 0 || sector.wallcount < 1 || sector.firstwall + sector.wallcount > c.wallcount)
            return "sector walls outside the world";
    }
    for (int32_t w = 0; w < c.wallcount; ++w) {
        WallRec wall;
        decodewall(saveimageentry(c.image, SAVEROW_WALLS, w), wall);
        // nextpoint must name a wall, while otherwall and othersector may be -1. Each reference is
        // tested by itself, not whether the two agree.
        if (wall.nextpoint < 0 || wall.nextpoint >= c.wallcount || wall.otherwall < -1 ||
            wall.otherwall >= c.wallcount || wall.othersector < -1 || wall.othersector >= c.sectorcount)
            return "wall reference outside the world";
    }
    return nullptr;
}

// One family of sprite lists (by sector or by status): every sprite in exactly one list, the
// list it names, with links both ways and no loop; free sprites in the free list.
const char *checkspritelists(const Checker &c, int firstrow, int prevrow, int nextrow, int32_t lists,
                             int32_t freelist, bool bysector) {
    // Static, so the table stays off the stack; it is shared by both calls from checksprites and
    // must be cleared at the start of each.
    static bool seen[SPRITELIMIT];
    std::memset(seen, 0, sizeof seen);
    int32_t visited = 0;
    for (int32_t list = 0; list <= lists; ++list) {
        // The step after the last ordinary list jumps to the free list. With 100 sectors the walk
        // covers lists 0 to 99 and then 1024; the break below ends the loop there.
        if (list == lists) list = freelist;
        int32_t previous = -1;
        for (int32_t i = c.value(firstrow, list); i != -1; i = c.value(nextrow, i)) {
            // A sprite already seen is either a loop or a member of two lists. Refusing it also
            // bounds the walk, since no sprite can be visited twice.
            if (i < 0 || i >= SPRITELIMIT || seen[i]) return "sprite list broken";
            seen[i] = true;
            ++visited;
            // The back link must name the sprite just left, and the first sprite of a list must
            // have -1.
            if (c.value(prevrow, i) != previous) return "sprite list links disagree";
            SpriteRec sprite;
            decodesprite(saveimageentry(c.image, SAVEROW_SPRITES, i), sprite);
            const int32_t own = bysector ? sprite.sector : sprite.status;
            if (own != list) return "sprite in the wrong list";
            previous = i;
        }
        if (list == freelist) break;
    }
    // No sprite is counted twice, so reaching SPRITELIMIT means that every one was met.
    return visited == SPRITELIMIT ? nullptr : "sprite missing from the lists";
}

// Checks each sprite's own fields first, then that both families of lists agree with them.
const char *checksprites(const Checker &c) {
    for (int32_t i = 0; i < SPRITELIMIT; ++i) {
        SpriteRec sprite;
        decodesprite(saveimageentry(c.image, SAVEROW_SPRITES, i), sprite);
        const bool isfree = sprite.status == STATUSLIMIT;
        // A free sprite carries both marks, status STATUSLIMIT and sector SECTORLIMIT. One without
        // the other would put it in the free list of one family and an ordinary list of the other.
        if (isfree != (sprite.sector == SECTORLIMIT)) return "sprite half free";
        if (!isfree && (sprite.status < 0 || sprite.status >= STATUSLIMIT || sprite.sector < 0 ||
                        sprite.sector >= c.sectorcount))
            return "sprite sector or status outside the world";
    }
    const int32_t sectorlists = c.sectorcount;
    // checkspritelists skips the heads between the last sector and the free list, so they must be
    // empty here or their sprites would go unnoticed.
    for (int32_t list = sectorlists; list < SECTORLIMIT; ++list)
        if (c.value(ROW_SECTORFIRST, list) != -1) return "sprites listed in a sector beyond the world";
    if (const char *reason =
            checkspritelists(c, ROW_SECTORFIRST, ROW_SECTORPREV, ROW_SECTORNEXT, sectorlists, SECTORLIMIT, true))
        return reason;
    return checkspritelists(c, ROW_STATUSFIRST, ROW_STATUSPREV, ROW_STATUSNEXT, STATUSLIMIT, STATUSLIMIT, false);
}

// Tests the lists that name sectors, walls or sprites, then the values that need more than one
// range. Only entries below each count are looked at.
const char *checkeffects(const Checker &c) {
    const int32_t lastsprite = SPRITELIMIT - 1, lastsector = c.sectorcount - 1, lastwall = c.wallcount - 1;
    if (!c.list(ROW_SPINNERS, ROW_SPINNERCOUNT, 0, lastsprite) || !c.list(ROW_WARPS, ROW_WARPCOUNT, 0, lastsector) ||
        !c.list(ROW_SCROLLSECTORS, ROW_SCROLLSECTORCOUNT, 0, lastsector) ||
        !c.list(ROW_SCROLLWALLS, ROW_SCROLLWALLCOUNT, 0, lastwall) || !c.list(ROW_POOLS, ROW_POOLCOUNT, 0, lastsector) ||
        !c.list(ROW_PLATFORMSECTORS, ROW_PLATFORMCOUNT, 0, lastsector) ||
        !c.list(ROW_SWINGDOORSECTORS, ROW_SWINGDOORCOUNT, 0, lastsector) ||
        !c.list(ROW_SWINGDOORWALLS, ROW_SWINGDOORCOUNT, 0, lastwall, 5) ||
        !c.list(ROW_CAROUSELSECTORS, ROW_CAROUSELCOUNT, 0, lastsector) ||
        !c.list(ROW_TRAINSECTORCOUNTS, ROW_TRAINCOUNT, 1, TRAINSECTORLIMIT) ||
        !c.list(ROW_TRAINSTOPCOUNTS, ROW_TRAINCOUNT, 0, TRAINSTOPLIMIT) ||
        !c.list(ROW_MIRRORWALLS, SAVEROW_MIRRORCOUNT, 0, lastwall) ||
        !c.list(ROW_MIRRORSECTORS, SAVEROW_MIRRORCOUNT, 0, lastsector))
        return "sector effect list beyond its limit or outside the world";
    // The lists above have already bounded the train count and each train's sector count, so t *
    // TRAINSECTORLIMIT + k stays within the block of train t.
    for (int32_t t = 0; t < c.value(ROW_TRAINCOUNT); ++t) {
        for (int32_t k = 0; k < c.value(ROW_TRAINSECTORCOUNTS, t); ++k)
            if (!c.sector(ROW_TRAINSECTORS, t * TRAINSECTORLIMIT + k)) return "train sector outside the world";
        if (!c.within(ROW_TRAINSTOPS, t, 0, TRAINSTOPLIMIT - 1)) return "train stop outside its stops";
    }
    if (!c.sector(ROW_USESECTOR, 0, true) || !c.wall(ROW_USEWALL, 0, true) ||
        !c.within(ROW_USESPRITE, 0, -1, lastsprite))
        return "use search result outside the world";
    const int32_t animations = c.value(SAVEROW_ANIMATIONCOUNT);
    if (animations < 0 || animations > ANIMATIONLIMIT) return "animation count beyond its limit";
    for (int32_t i = 0; i < animations; ++i) {
        // Sector values are numbered from 0 and wall values from 0x40000000, two for each record.
        // With 100 sectors and 10 walls, 0..199 and 0x40000000..0x40000013 pass. Taken as
        // unsigned, a stored -1 becomes 0xFFFFFFFF and fails both tests.
        const auto reference = static_cast<uint32_t>(c.value(SAVEROW_ANIMATIONTARGETS, i));
        const bool sectorvalue = reference < 2u * static_cast<uint32_t>(c.sectorcount);
        const bool wallvalue =
            reference >= 0x40000000u && reference - 0x40000000u < 2u * static_cast<uint32_t>(c.wallcount);
        if (!sectorvalue && !wallvalue) return "animation target outside the world";
    }
    return nullptr;
}

const char *checksettings(const Checker &c) {
    if (!c.within(ROW_LOCALWEAPON, 0, 0, 7) || !c.within(ROW_SECONDWEAPON, 0, 0, 2))
        return "weapon selection outside its range";
    bool terminated = false;
    // One zero anywhere in the 80 bytes is enough: text reading stops there, whatever follows it.
    for (int32_t i = 0; i < saverows[ROW_MAPNAME].capacity; ++i) terminated |= c.value(ROW_MAPNAME, i) == 0;
    if (!terminated) return "map name without an end";
    if (!c.within(ROW_BRIGHTNESS, 0, 0, BRIGHTNESSLEVELS - 1)) return "brightness outside its levels";
    // The shade tables are as large as the palette file made them: a save may ask for no more.
    if (!c.within(ROW_SHADECOUNT, 0, 1, shadecount)) return "shade count beyond the shade tables";
    if (!c.within(ROW_SKYBITS, 0, 0, SKYBITSLIMIT)) return "sky pieces beyond the piece table";
    return nullptr;
}

}  // namespace

// The reasons are string literals, so the caller may keep the pointer after the image is gone. A
// null result is what applysavestate relies on, since it uses loaded indexes without testing them
// again.
const char *checksaveimage(const SaveImage &image) {
    Checker c{image};
    if (const char *reason = checkworld(c)) return reason;
    if (const char *reason = checkplayers(c)) return reason;
    if (const char *reason = checksprites(c)) return reason;
    if (const char *reason = checkeffects(c)) return reason;
    return checksettings(c);
}
