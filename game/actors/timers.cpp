// Puffs, splashes, flashes, sparks and debris: their timers, flights and bounces.
#include "game/actors/timers.h"

#include "game/actors/actors.h"
#include "game/loop.h"
#include "geometry/heights.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"

namespace {

constexpr int16_t EFFECTTIMERSTEP = 3;
constexpr int32_t PUFFRISE = 192;
constexpr int16_t SPARKTIMERSTEP = 12;
constexpr int32_t SPARKGRAVITY = 1536;
constexpr int32_t SPARKPLANEGAP = 1024;  // a spark bounces this far from a floor or ceiling
constexpr int32_t DEBRISGRAVITY = 768;

// Walks a status list, remembering each next sprite first since the current one may leave it.
template <typename Step>
void eachinstatus(int status, Step step) {
    int steps = 0;
    for (int i = statusfirstsprite[status]; i >= 0 && steps < SPRITELIMIT; ++steps) {
        const int next = statusnextsprite[i];
        step(i);
        i = next;
    }
}

// Counts the timer down; true (and the sprite is gone) once it falls below 0.
bool expired(int i, int16_t step) {
    SpriteRec &s = sprites[i];
    s.primarytag = static_cast<int16_t>(s.primarytag - step);
    if (s.primarytag >= 0) return false;
    removesprite(i);
    return true;
}

// The floor and ceiling of the sprite's sector under it; false outside every sector.
bool planesat(const SpriteRec &s, int32_t &ceilingz, int32_t &floorz) {
    if (s.sector < 0 || s.sector >= sectortotal) return false;
    sectorheightsat(s.sector, s.x, s.y, ceilingz, floorz);
    return true;
}

}  // namespace

void runtimedeffects() {
    eachinstatus(STATUS_PUFF, [](int i) {
        if (!expired(i, EFFECTTIMERSTEP)) sprites[i].z -= PUFFRISE;
    });
    eachinstatus(STATUS_SPLASH, [](int i) {
        if (!expired(i, EFFECTTIMERSTEP))
            sprites[i].tile = static_cast<int16_t>(SPLASHTILE + ((63 - sprites[i].primarytag) >> 4));
    });
    eachinstatus(STATUS_FLASH, [](int i) { expired(i, EFFECTTIMERSTEP); });
}

void runsparks() {
    eachinstatus(STATUS_SPARK, [](int i) {
        SpriteRec &s = sprites[i];
        s.scalex = s.scaley = static_cast<uint8_t>(s.primarytag >> 2);
        if (expired(i, SPARKTIMERSTEP) || ((worldticks - i) & 3) != 0) return;
        s.x += (s.velx * 3) >> 2;
        s.y += (s.vely * 3) >> 2;
        notespritemoved(i);
        s.z += (s.velz * 3) >> 2;
        s.velz = static_cast<int16_t>(s.velz + SPARKGRAVITY);
        int32_t ceilingz, floorz;
        if (!planesat(s, ceilingz, floorz)) return;
        if (s.z < ceilingz + SPARKPLANEGAP) {
            s.z = ceilingz + SPARKPLANEGAP;
            s.velz = static_cast<int16_t>(-(s.velz >> 1));
        } else if (s.z > floorz - SPARKPLANEGAP) {
            s.z = floorz - SPARKPLANEGAP;
            s.velz = static_cast<int16_t>(-(s.velz >> 1));
        }
    });
}

void rundebris() {
    eachinstatus(STATUS_DEBRIS, [](int i) {
        SpriteRec &s = sprites[i];
        s.scalex = s.scaley = static_cast<uint8_t>(s.primarytag >> 2);
        if (expired(i, EFFECTTIMERSTEP) || ((worldticks - i) & 3) != 0) return;
        s.x += 3 * s.velx;
        s.y += 3 * s.vely;
        notespritemoved(i);
        s.z += 3 * s.velz;
        s.velz = static_cast<int16_t>(s.velz + DEBRISGRAVITY);
        int32_t ceilingz, floorz;
        if (!planesat(s, ceilingz, floorz)) return;
        if (s.z > ceilingz && s.z < floorz) return;
        s.z = s.z <= ceilingz ? ceilingz : floorz;
        s.velx = static_cast<int16_t>(s.velx - (s.velx >> 2));
        s.vely = static_cast<int16_t>(s.vely - (s.vely >> 2));
        s.velz = static_cast<int16_t>(-(s.velz >> 1));
    });
}
