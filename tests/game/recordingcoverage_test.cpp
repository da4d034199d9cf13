// What the recorded games of the regression suite do together, read from the world between
// their ticks: every weapon fired, deaths and respawns, every mechanism of the demo level
// operated or ridden, creatures bred to the sprite limit, split screens of several sizes, a save
// and a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/actors/actors.h"
#include "game/demo/demofile.h"
#include "game/effects/animations.h"
#include "game/effects/effects.h"
#include "game/player/players.h"
#include "game/worldhash.h"
#include "tests/support/recordedworld.h"
#include "tests/support/recordingscripts.h"
#include "tests/support/xdisplay.h"
#include "world/records.h"
#include "world/spritelists.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int PLAYEROWNER = 4096;  // a player's shots are owned by 4096 + the player

struct Coverage {
    std::set<int> weapons;            // fired by players
    int deaths = 0;
    int respawns = 0;
    std::set<std::string> mechanisms;  // "operated 6", "rode 12", "warped", ...
    int creatures = 0;                 // most creatures at once
    int sprites = 0;                   // most sprites in use at once
    int fullticks = 0;                 // ticks that took every free sprite slot (see measure)
};

int weaponofshot(int16_t tile) {
    switch (tile) {
    case SMALLSHOTTILE: return 1;
    case GRENADETILE: return 2;
    case LARGESHOTTILE: return 3;
    case SEEKERTILE: return 4;
    default: return -1;
    }
}

int sectorofwall(int wall) {
    for (int s = 0; s < sectortotal; s++)
        if (wall >= sectors[s].firstwall && wall < sectors[s].firstwall + sectors[s].wallcount) return s;
    return -1;
}

// The sector a running animation belongs to: the one of the height or of the wall it moves.
int animatedsector(const AnimationRec& animation) {
    const uint32_t reference = worldvaluereference(animation.value);
    if (reference == 0xFFFFFFFFu) return -1;
    if (reference < 0x40000000u) return static_cast<int>(reference / 2);
    return sectorofwall(static_cast<int>((reference - 0x40000000u) / 2));
}

bool ontrain(int16_t sector) {
    for (int t = 0; t < traincount; t++)
        for (int k = 0; k < trains[t].sectorcount; k++)
            if (trains[t].sector[k] == sector && (trains[t].velocity > 2 || trains[t].velocity < -2)) return true;
    return false;
}

void lookatplayers(int count, Coverage& c, int32_t lastfire[], int32_t health[]) {
    for (int p = 0; p < count; p++) {
        const PlayerRec& me = players[p];
        if (me.lastfire != lastfire[p]) c.weapons.insert(0);
        if (health[p] >= 0 && me.health < 0) c.deaths++;
        if (health[p] < 0 && me.health >= 0) c.respawns++;
        lastfire[p] = me.lastfire;
        health[p] = me.health;
        if (me.sector < 0) continue;
        const int16_t tag = sectors[me.sector].primarytag;
        if (tag == SECTOR_PLATFORM || tag == SECTOR_CAROUSEL) c.mechanisms.insert("rode " + std::to_string(tag));
        if (tag == SECTOR_LIFT && findanimation(&sectors[me.sector].floorheight) >= 0) c.mechanisms.insert("rode 7");
        if (ontrain(me.sector)) c.mechanisms.insert("rode 15");
        if (tag == SECTOR_WARP && me.previoussector != me.sector) c.mechanisms.insert("warped");
        if (tag == SECTOR_TRIGGERENTRY && me.previoussector != me.sector) c.mechanisms.insert("entered 2");
        if (tag == SECTOR_POOL) c.mechanisms.insert("swam");
        if (me.drinkwall >= 0) c.mechanisms.insert("drank");
    }
}

Coverage measure(int listed, const std::vector<MoveRec>& moves) {
    Coverage c;
    startrecordedworld(listed, moves);
    std::vector<int16_t> tags(static_cast<size_t>(sectortotal));
    for (int s = 0; s < sectortotal; s++) tags[s] = sectors[s].primarytag;
    int32_t lastfire[MAXPLAYERS], health[MAXPLAYERS];
    for (int p = 0; p < MAXPLAYERS; p++) {
        lastfire[p] = players[p].lastfire;
        health[p] = players[p].health;
    }
    std::set<int> shots;  // the players' projectiles in flight at the last tick
    std::vector<bool> wasfree(SPRITELIMIT);
    for (int i = 0; i < SPRITELIMIT; i++) wasfree[i] = sprites[i].status == STATUSLIMIT;
    while (runrecordedtick()) {
        std::set<int> flying;
        for (int i = statusfirstsprite[STATUS_PROJECTILE]; i >= 0; i = statusnextsprite[i]) {
            if (sprites[i].ownerid < PLAYEROWNER || sprites[i].ownerid >= PLAYEROWNER + MAXPLAYERS) continue;
            flying.insert(i);
            if (shots.count(i) == 0 && weaponofshot(sprites[i].tile) >= 0) c.weapons.insert(weaponofshot(sprites[i].tile));
        }
        shots.swap(flying);
        lookatplayers(listed, c, lastfire, health);
        for (int s = 0; s < sectortotal; s++)
            if (sectors[s].primarytag != tags[s]) {
                c.mechanisms.insert("fired " + std::to_string(tags[s]));
                tags[s] = sectors[s].primarytag;
            }
        for (int a = 0; a < animationcount; a++) {
            const int s = animatedsector(animations[a]);
            if (s >= 0) c.mechanisms.insert("operated " + std::to_string(sectors[s].primarytag));
        }
        for (int d = 0; d < swingdoorcount; d++)
            if (swingdoors[d].speed != 0) c.mechanisms.insert("operated " + std::to_string(SECTOR_SWINGDOORS));
        // The sprite lists are at their limit in a tick that takes every slot that was free
        // before it: the creatures' births, early in the tick, emptied the free list, and what
        // is free after it was freed later in the tick (debris and shots that ended).
        int creatures = 0, used = 0;
        bool refilled = true;
        for (int i = 0; i < SPRITELIMIT; i++) {
            const bool slotfree = sprites[i].status == STATUSLIMIT;
            used += !slotfree;
            creatures += sprites[i].status == STATUS_CREATURE;
            if (slotfree && wasfree[i]) refilled = false;
            wasfree[i] = slotfree;
        }
        c.fullticks += refilled;
        c.creatures = std::max(c.creatures, creatures);
        c.sprites = std::max(c.sprites, used);
    }
    return c;
}

}  // namespace

TEST(RecordedGames, TogetherTheRecordingsCoverWhatTheSuiteIsFor) {
    Coverage all;
    std::set<int> splits;
    int saves = 0;
    std::ostringstream table;
    std::vector<RecordingScript> scripts(RECORDINGSCRIPTS, RECORDINGSCRIPTS + RECORDINGSCRIPTCOUNT);
    std::vector<std::vector<MoveRec>> moves;
    for (const RecordingScript& script : scripts) moves.push_back(recordingmoves(script));
    for (int i = 0; i < STOREDRECORDINGCOUNT; i++) {
        const std::string bytes = readwholefile(std::string(TORVEX_SOURCE_DIR) + "/tests/recordings/" +
                                                STOREDRECORDINGS[i] + ".hvd");
        DemoHeader header{};
        std::string error;
        moves.emplace_back();
        ASSERT_TRUE(decodedemo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header, moves.back(), error))
            << STOREDRECORDINGS[i] << ": " << error;
        scripts.push_back({STOREDRECORDINGS[i], RECORD_RANDOM, header.playercount, header.tickcount, 0});
    }
    for (size_t i = 0; i < scripts.size(); i++) {
        const RecordingScript& script = scripts[i];
        Coverage c;
        ASSERT_NO_FATAL_FAILURE(c = measure(script.players, moves[i]));
        table << script.name << ": " << script.players << " players, weapons";
        for (int w : c.weapons) table << " " << w;
        table << "; " << c.deaths << " deaths, " << c.respawns << " respawns; at most " << c.creatures
              << " creatures and " << c.sprites << " sprites, " << c.fullticks << " ticks at the sprite limit;";
        for (const std::string& m : c.mechanisms) table << " " << m << ",";
        table << "\n";
        all.weapons.insert(c.weapons.begin(), c.weapons.end());
        all.mechanisms.insert(c.mechanisms.begin(), c.mechanisms.end());
        all.deaths += c.deaths;
        all.respawns += c.respawns;
        all.creatures = std::max(all.creatures, c.creatures);
        all.fullticks = std::max(all.fullticks, c.fullticks);
        splits.insert(script.players);
        saves += script.saveat > 0;
    }
    for (int w = 0; w <= 4; w++) EXPECT_EQ(all.weapons.count(w), 1u) << "nobody fires weapon " << w << "\n" << table.str();
    EXPECT_GT(all.deaths, 0) << table.str();
    EXPECT_GT(all.respawns, 0) << table.str();
    // Every kind of mechanism the demo level has: doors, the lift, the split, centre and leaf
    // doors and the swinging door are operated; the lift, the platform, the carousel and the
    // train are ridden; the warps, both triggers, the pool and the fountain are used.
    for (const char* m : {"operated 6", "operated 7", "operated 8", "operated 9", "operated 13", "operated 16",
                          "rode 7", "rode 12", "rode 14", "rode 15", "warped", "fired 1", "entered 2", "swam", "drank"})
        EXPECT_EQ(all.mechanisms.count(m), 1u) << "no recording has " << m << "\n" << table.str();
    EXPECT_GE(all.creatures, 300) << table.str();
    // Creatures bred to the sprite limit live at it for a while.
    EXPECT_GE(all.fullticks, 200) << "no recording breeds creatures to the sprite limit\n" << table.str();
    for (int players = 1; players <= 4; players++) EXPECT_EQ(splits.count(players), 1u) << players << " players";
    EXPECT_GT(saves, 0);
    EXPECT_GT(STOREDRECORDINGCOUNT, 0) << "no network game";
    std::printf("%s", table.str().c_str());
}

#endif
