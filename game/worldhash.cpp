// The world hash: every part of the world state mixed field by field, so padding never counts.
#include "game/worldhash.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "console/osd.h"
#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/effects/usesector.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "geometry/random.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

// Condenses the world state into one 64-bit number: each part runs through a Hasher of its own,
// and the part results are then hashed in enum order. worldparthash picks the part, worldhash
// gathers them all, and the console command prints the outcome. Counts, field order and list order
// all feed the result, so changing any of them changes the hash of an unchanged world. Animated
// values are pointers, which worldvaluereference turns into numbers first, and
// worldvaluefromreference turns back.
constexpr uint64_t HASHSTART = 0xCBF29CE484222325ull;
constexpr uint64_t HASHPRIME = 0x100000001B3ull;

struct Hasher {
    uint64_t value = HASHSTART;

    // Multiplying by an odd number and folding the high half down can both be undone, so from one
    // value two different words never give the same result. The fold carries high bits to low
    // ones, which the multiplication alone cannot do.
    void add(uint64_t word) {
        value ^= word;
        value *= HASHPRIME;
        value ^= value >> 32;
    }
    // The comma fold adds from left to right, so argument order matters. Signed fields are
    // sign-extended: -1 adds the same word whether it is 16 or 32 bits wide.
    template <typename... Fields> void fields(Fields... values) { (add(static_cast<uint64_t>(values)), ...); }

    // Records without padding are mixed as their bytes, eight at a time, little-endian.
    template <typename T> void bytes(const T* records, int count) {
        static_assert(std::has_unique_object_representations_v<T>, "a record with padding needs a field list");
        const auto* data = reinterpret_cast<const uint8_t*>(records);
        const size_t size = sizeof(T) * static_cast<size_t>(count > 0 ? count : 0);
        size_t i = 0;
        // A word read whole rather than byte by byte: the hash runs every tick of a recorded game,
        // and unoptimised sanitizer builds pay for every single access.
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
            add(word);
        }
        uint64_t tail = 0;
        // Walks down from the last byte, so the first leftover byte ends up lowest. With 12 bytes,
        // i stops at 8 and bytes 11 to 8 are shifted in.
        for (size_t b = size; b > i; b--) tail = tail << 8 | data[b - 1];
        // The size tells runs of zeros apart: three zero bytes add 3, four add 4. An empty run
        // still adds one word, 0.
        add(tail ^ size);
    }
};

void hashclocks(Hasher& h) { h.fields(gameclock, randomseed); }

// The fields are listed by hand, so one added to PlayerRec goes unnoticed until it is named here
// too.
void hashplayer(Hasher& h, const PlayerRec& p) {
    h.fields(p.x, p.y, p.z, p.angle, p.sector, p.previoussector, p.horizon, p.verticalvelocity,
             p.mapzoom, p.sprite, p.deaths, p.health, p.ammob, p.ammom, p.ammog, p.flightend,
             p.previousbuttons, p.viewmode, p.moving, p.lastfire, p.drinkwall, p.drinktimer,
             p.pooltimer, p.reserved1, p.reserved2, p.reserved3, p.reserved4);
}

void hashplayers(Hasher& h) {
    h.fields(firstplayer, playercount);
    // Takes every slot, not just playercount of them, so stale data in an unused slot counts as
    // well.
    for (int i = 0; i < MAXPLAYERS; i++) {
        h.add(static_cast<uint64_t>(nextplayer[i]));
        hashplayer(h, players[i]);
    }
    h.bytes(tickmove, MAXPLAYERS);
}

void hashspritelists(Hasher& h) {
    // The extra entry is the head of the free list. Links are mixed as they stand, so the same
    // sprites chained in another order hash differently.
    h.bytes(sectorfirstsprite, SECTORLIMIT + 1);
    h.bytes(sectornextsprite, SPRITELIMIT);
    h.bytes(sectorprevsprite, SPRITELIMIT);
    h.bytes(statusfirstsprite, STATUSLIMIT + 1);
    h.bytes(statusnextsprite, SPRITELIMIT);
    h.bytes(statusprevsprite, SPRITELIMIT);
}

// The raw count goes in before it is clamped, so a count out of range still shows while reading
// stays inside the array. With a limit of 8, a count of 10 adds 10 and then mixes 8 records.
template <typename T> void hashlist(Hasher& h, const T* list, int32_t count, int limit) {
    h.add(static_cast<uint64_t>(count));
    h.bytes(list, count < 0 ? 0 : count > limit ? limit : count);
}

void hasheffects(Hasher& h) {
    hashlist(h, poolsectors, poolcount, POOLLIMIT);
    hashlist(h, warpsectors, warpcount, WARPLIMIT);
    hashlist(h, scrollsectors, scrollsectorcount, SCROLLSECTORLIMIT);
    hashlist(h, scrollwalls, scrollwallcount, SCROLLWALLLIMIT);
    hashlist(h, spinners, spinnercount, SPINNERLIMIT);
    hashlist(h, floormirrors, floormirrorcount, FLOORMIRRORLIMIT);
    hashlist(h, mirrors, mirrorcount, MIRRORLIMIT);
    h.add(static_cast<uint64_t>(platformcount));
    for (int i = 0; i < platformcount && i < PLATFORMLIMIT; i++) {
        const PlatformRec& p = platforms[i];
        h.fields(p.sector, p.dx, p.dy, p.minx, p.miny, p.maxx, p.maxy, p.basefloor);
    }
    h.add(static_cast<uint64_t>(swingdoorcount));
    for (int i = 0; i < swingdoorcount && i < SWINGDOORLIMIT; i++) {
        const SwingDoorRec& d = swingdoors[i];
        h.fields(d.sector, d.wall[0], d.wall[1], d.wall[2], d.wall[3], d.wall[4], d.pivotx, d.pivoty);
        for (int k = 0; k < 3; k++) h.fields(d.homex[k], d.homey[k]);
        h.fields(d.angle, d.speed, d.closedangle, d.openangle, d.direction);
    }
    h.add(static_cast<uint64_t>(carouselcount));
    for (int i = 0; i < carouselcount && i < CAROUSELLIMIT; i++) {
        const CarouselRec& c = carousels[i];
        h.fields(c.sector, c.centrex, c.centrey, c.wallcount, c.angle);
        // Goes through all the slots rather than the first wallcount, so values left in the others
        // count too.
        for (int k = 0; k < CAROUSELWALLLIMIT; k++) h.fields(c.homex[k], c.homey[k]);
    }
    h.add(static_cast<uint64_t>(traincount));
    for (int i = 0; i < traincount && i < TRAINLIMIT; i++) {
        const TrainRec& t = trains[i];
        h.fields(t.sectorcount, t.stopcount, t.stop, t.minx, t.miny, t.maxx, t.maxy, t.positionx,
                 t.velocity, t.stoptimer);
        // These arrays are also mixed at full length, whatever sectorcount and stopcount say.
        h.bytes(t.sector, TRAINSECTORLIMIT);
        h.bytes(t.stopx, TRAINSTOPLIMIT);
    }
    h.fields(lastuse.nearsector, lastuse.nearwall, lastuse.nearsprite, lastuse.neardistance);
}

void hashanimations(Hasher& h) {
    h.add(static_cast<uint64_t>(animationcount));
    for (int i = 0; i < animationcount && i < ANIMATIONLIMIT; i++) {
        const AnimationRec& a = animations[i];
        h.fields(worldvaluereference(a.value), a.goal, a.velocity, a.acceleration);
    }
}

// Indexed by WorldPart, so the order must follow the enum; a part without a name here would leave
// a null pointer.
constexpr const char* PARTNAMES[WORLDPARTCOUNT] = {"clocks", "players", "sectors", "walls",
                                                   "sprites", "sprite lists", "effects", "animations"};

int printworldhash(const CommandArgs*) {
    char line[64];
    std::snprintf(line, sizeof line, "World hash: %016" PRIx64 "\n", worldhash());
    OSD_PrintText("%s", line);
    return 0;
}

}  // namespace

const char* worldpartname(int part) { return part >= 0 && part < WORLDPARTCOUNT ? PARTNAMES[part] : "?"; }

uint64_t worldparthash(int part) {
    Hasher h;
    switch (part) {
    case WORLDPART_CLOCKS: hashclocks(h); break;
    case WORLDPART_PLAYERS: hashplayers(h); break;
    case WORLDPART_SECTORS:
        h.add(static_cast<uint64_t>(sectortotal));
        h.bytes(sectors, sectortotal < 0 ? 0 : sectortotal > SECTORLIMIT ? SECTORLIMIT : sectortotal);
        break;
    case WORLDPART_WALLS:
        h.add(static_cast<uint64_t>(walltotal));
        h.bytes(walls, walltotal < 0 ? 0 : walltotal > WALLLIMIT ? WALLLIMIT : walltotal);
        break;
    case WORLDPART_SPRITES: h.bytes(sprites, SPRITELIMIT); break;
    case WORLDPART_SPRITELISTS: hashspritelists(h); break;
    case WORLDPART_EFFECTS: hasheffects(h); break;
    case WORLDPART_ANIMATIONS: hashanimations(h); break;
    // An unknown part mixes nothing and yields HASHSTART.
    default: break;
    }
    return h.value;
}

uint64_t worldhashofparts(const uint64_t parts[WORLDPARTCOUNT]) {
    Hasher h;
    for (int part = 0; part < WORLDPARTCOUNT; part++) h.add(parts[part]);
    return h.value;
}

uint64_t worldhash() {
    uint64_t parts[WORLDPARTCOUNT];
    for (int part = 0; part < WORLDPARTCOUNT; part++) parts[part] = worldparthash(part);
    return worldhashofparts(parts);
}

uint32_t worldvaluereference(const int32_t* value) {
    // Compared as integers, because ordering pointers into different arrays has no specified
    // result in C++.
    const auto address = reinterpret_cast<uintptr_t>(value);
    const auto sectorbase = reinterpret_cast<uintptr_t>(&sectors[0]);
    const auto wallbase = reinterpret_cast<uintptr_t>(&walls[0]);
    if (address >= sectorbase && address < sectorbase + sizeof sectors) {
        // The division finds the record that holds the address; the comparisons below then turn
        // away its other fields. The floor height of sector 5 gives 11, and y of wall 3 gives
        // 0x40000007.
        const uintptr_t index = (address - sectorbase) / sizeof(SectorRec);
        if (value == &sectors[index].ceilingheight) return static_cast<uint32_t>(index * 2);
        if (value == &sectors[index].floorheight) return static_cast<uint32_t>(index * 2 + 1);
    }
    if (address >= wallbase && address < wallbase + sizeof walls) {
        const uintptr_t index = (address - wallbase) / sizeof(WallRec);
        if (value == &walls[index].x) return static_cast<uint32_t>(0x40000000u + index * 2);
        if (value == &walls[index].y) return static_cast<uint32_t>(0x40000000u + index * 2 + 1);
    }
    return 0xFFFFFFFFu;
}

int32_t* worldvaluefromreference(uint32_t reference) {
    if (reference < 2u * SECTORLIMIT) {
        SectorRec& sector = sectors[reference / 2];
        return reference % 2 == 0 ? &sector.ceilingheight : &sector.floorheight;
    }
    // The first test keeps the unsigned subtraction from wrapping round for smaller references.
    if (reference >= 0x40000000u && reference - 0x40000000u < 2u * WALLLIMIT) {
        WallRec& wall = walls[(reference - 0x40000000u) / 2];
        // The wall base is even, so the reference's own parity still picks the field: 0x40000007
        // is wall 3, odd, hence y.
        return reference % 2 == 0 ? &wall.x : &wall.y;
    }
    return nullptr;
}

void registerworldhashcommand() {
    OSD_RegisterFunction("worldhash", 0, "worldhash: print the hash of the world state", printworldhash);
}
