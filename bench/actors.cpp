// Prints the cost of a world tick on the generated demo level (its directory is the first
// argument, "data" by default; the second sets the ticks of each run, 20000 by default) as it
// starts, with every monster awake, and with every monster awake and creatures filling the
// sprite lists to their limit (topped up every 256 ticks, untimed): world ticks per second, the
// actors present (every sprite that acts or counts down) and the cost per actor, and the range
// of sprites in use.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>

#include "bench/support/demodata.h"
#include "game/actors/actors.h"
#include "game/actors/creatures.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "geometry/random.h"
#include "geometry/sectorsearch.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

int ticks = 20000;  // per run; the second argument sets it (shorter runs suit callgrind)

int inuse() {
    int count = 0;
    for (const SpriteRec &s : sprites) count += s.status < STATUSLIMIT;
    return count;
}

int actors() {
    int count = 0;
    for (const int status : {STATUS_MONSTER, STATUS_SLEEPER, STATUS_PROJECTILE, STATUS_CREATURE, STATUS_PUFF,
                             STATUS_SPLASH, STATUS_FLASH, STATUS_SPARK, STATUS_DEBRIS, STATUS_TAKENPICKUP})
        for (int i = statusfirstsprite[status]; i >= 0; i = statusnextsprite[i]) count++;
    return count;
}

void wakeeveryone() {
    while (statusfirstsprite[STATUS_SLEEPER] >= 0) movespritetostatus(statusfirstsprite[STATUS_SLEEPER], STATUS_MONSTER);
}

// Full-grown breeding creatures (never volatile) at random points of the level's open sectors
// until the sprite lists are full.
void fillwithcreatures() {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int attempts = 0; attempts < 1000000 && statusfirstsprite[STATUSLIMIT] >= 0; attempts++) {
        const int s = static_cast<int>(next() % sectortotal);
        const SectorRec &room = sectors[s];
        if (room.floorheight - room.ceilingheight < 12288 || room.wallcount <= 0) continue;
        const WallRec &a = walls[room.firstwall];
        const WallRec &b = walls[a.nextpoint];
        const int32_t x = a.x + static_cast<int32_t>((int64_t{b.x} - a.x) * (next() & 255) / 256) + (next() & 511) - 256;
        const int32_t y = a.y + static_cast<int32_t>((int64_t{b.y} - a.y) * (next() & 255) / 256) + (next() & 511) - 256;
        int16_t sector = static_cast<int16_t>(s);
        locatesector(x, y, sector);
        if (sector != s) continue;
        const int i = addsprite(s, STATUS_CREATURE);
        if (i < 0) break;
        SpriteRec &c = sprites[i];
        c.x = x;
        c.y = y;
        c.z = room.floorheight;
        c.tile = CREATURETILE;
        c.flags = SPRITE_BLOCKING | SPRITE_TRANSLUCENT | SPRITE_HITTABLE;
        c.scalex = c.scaley = CREATUREFULLSIZE;
        c.clipradius = 32;
        c.primarytag = static_cast<int16_t>(GENE_BREEDS | GENE_BLIND | (next() & 0x17));
        c.angle = static_cast<int16_t>(next() & 2047);
        c.ownerid = -1;
    }
}

// Runs `ticks` world ticks with the player circling and firing now and then, timed in blocks of
// 256 ticks; `refill` (untimed) runs before each block.
template <typename Refill>
void run(const char *what, Refill refill) {
    double seconds = 0, actorticks = 0;
    int fewest = SPRITELIMIT, most = 0;
    for (int t = 0; t < ticks;) {
        refill();
        const int present = actors();
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 256 && t < ticks; k++, t++) {
            playermove[0] = {60, 0, 20, 0, static_cast<uint16_t>(BUTTON_RUN | ((t & 63) < 8 ? BUTTON_FIRE : 0))};
            queueplayermoves();
            runtick();
            actorticks += present;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int now = inuse();
        fewest = now < fewest ? now : fewest;
        most = now > most ? now : most;
    }
    std::printf("%-30s %8.0f ticks/s %8.2f us/tick %6.0f actors %7.1f ns/actor  sprites in use %d..%d\n", what,
                ticks / seconds, seconds * 1e6 / ticks, actorticks / ticks, seconds * 1e9 / actorticks, fewest, most);
}

}  // namespace

int main(int count, char **arguments) {
    if (count > 2) ticks = std::max(1, std::atoi(arguments[2]));
    if (!opendemodata(count, arguments)) return 1;
    if (!startdemolevel()) return 1;
    run("demo level as it starts", [] {});
    startdemolevel();
    wakeeveryone();
    run("every monster awake", [] {});
    startdemolevel();
    wakeeveryone();
    run("creatures at the sprite limit", [] { fillwithcreatures(); });
    return 0;
}
