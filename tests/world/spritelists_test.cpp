// The sprite lists: fixed edge cases and a random walk of add, remove and move checked step by step.
#include "world/spritelists.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The sprites of one list in walking order; fails the test if the walk does not end.
std::vector<int> walk(const int16_t *first, const int16_t *next, int head) {
    // The size test ends a circular chain: a sound list holds at most SPRITELIMIT sprites, so a
    // longer walk has met one twice. The range test comes before next is read again, so a wild
    // link is not followed out of the array.
    std::vector<int> order;
    for (int i = first[head]; i >= 0; i = next[i]) {
        if (i >= SPRITELIMIT || order.size() > SPRITELIMIT) {
            ADD_FAILURE() << "list " << head << " is broken";
            break;
        }
        order.push_back(i);
    }
    return order;
}

// Checks one family of lists (sector or status) against the sprites' fields; returns a fault or "".
std::string checklists(const int16_t *first, const int16_t *next, const int16_t *prev, int limit,
                       int16_t SpriteRec::*field) {
    // Counts how often each sprite turns up over all limit + 1 lists. The list at head limit holds
    // the free sprites, so used and free ones together must give exactly 1 for every number.
    std::vector<int> seen(SPRITELIMIT, 0);
    for (int head = 0; head <= limit; ++head) {
        int previous = -1;
        for (int i : walk(first, next, head)) {
            // previous starts at -1 for each list, so the first sprite must carry exactly -1 as
            // its back link, not just a negative number.
            if (prev[i] != previous) return "prev link of " + std::to_string(i);
            if (sprites[i].*field != head) return "field of " + std::to_string(i);
            ++seen[i];
            previous = i;
        }
    }
    // A count of 0 is a sprite lost from the lists, and 2 or more is one linked into several.
    for (int i = 0; i < SPRITELIMIT; ++i)
        if (seen[i] != 1) return "sprite " + std::to_string(i) + " is in " + std::to_string(seen[i]) + " lists";
    return "";
}

void expectconsistent() {
    EXPECT_EQ(checklists(sectorfirstsprite, sectornextsprite, sectorprevsprite, SECTORLIMIT, &SpriteRec::sector), "");
    EXPECT_EQ(checklists(statusfirstsprite, statusnextsprite, statusprevsprite, STATUSLIMIT, &SpriteRec::status), "");
    // Both free lists must hold the same sprites in the same order, because one number is taken
    // for both families and their heads have to agree on it.
    EXPECT_EQ(walk(sectorfirstsprite, sectornextsprite, SECTORLIMIT),
              walk(statusfirstsprite, statusnextsprite, STATUSLIMIT));
    // A sprite is free in both families or in neither. The assertion leaves only this helper, so a
    // caller that wants to stop has to ask for the failure itself.
    for (int i = 0; i < SPRITELIMIT; ++i)
        ASSERT_EQ(sprites[i].sector == SECTORLIMIT, sprites[i].status == STATUSLIMIT) << i;
}

TEST(SpriteLists, AllocationRunsInOrderUntilFull) {
    resetspritelists();
    expectconsistent();
    for (int i = 0; i < SPRITELIMIT; ++i) ASSERT_EQ(addsprite(i % SECTORLIMIT, i % 7), i);
    // Both numbers are valid here, so the refusal can only come from the empty free list.
    EXPECT_EQ(addsprite(0, 0), -1);
    expectconsistent();
    EXPECT_EQ(removesprite(7), 0);
    // The sprite is already free, and linking it into the free list a second time would corrupt
    // the list.
    EXPECT_EQ(removesprite(7), -1);
    // Sprite 7 is the only free one and must come back. It was in sector 7 with status 7 % 7 = 0,
    // so the 3s below show that both fields were written anew.
    EXPECT_EQ(addsprite(3, 3), 7);
    EXPECT_EQ(sprites[7].sector, 3);
    EXPECT_EQ(sprites[7].status, 3);
    expectconsistent();
}

TEST(SpriteLists, BadNumbersChangeNothing) {
    resetspritelists();
    const int sprite = addsprite(5, 2);
    // SECTORLIMIT and STATUSLIMIT are real list heads, those of the free lists, but must not be
    // accepted as places for a live sprite.
    for (auto [sector, status] : {std::pair{SECTORLIMIT, 0}, std::pair{0, STATUSLIMIT}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_EQ(addsprite(sector, status), -1);
    EXPECT_EQ(addsprite(0, 0), 1);  // nothing was taken from the free lists
    // 40000 does not fit an int16_t and would become -25536, so the check has to come before any
    // narrowing.
    for (int bad : {-1, SECTORLIMIT, 40000}) EXPECT_EQ(movespritetosector(sprite, bad), -1);
    for (int bad : {-1, STATUSLIMIT}) EXPECT_EQ(movespritetostatus(sprite, bad), -1);
    // 9 is within range but free, since only sprites 0 and 1 were taken. The target 0 is valid,
    // which leaves the sprite number as the cause of the refusal.
    for (int bad : {-1, SPRITELIMIT, 9}) {
        EXPECT_EQ(removesprite(bad), -1);
        EXPECT_EQ(movespritetosector(bad, 0), -1);
        EXPECT_EQ(movespritetostatus(bad, 0), -1);
    }
    EXPECT_EQ(sprites[sprite].sector, 5);
    EXPECT_EQ(sprites[sprite].status, 2);
    expectconsistent();
}

TEST(SpriteLists, MovingPutsTheSpriteFirstAndStayingChangesNothing) {
    resetspritelists();
    // Each new sprite goes to the head of its list, so sector 1 reads 3, 2, 1, 0 and sprite 4 is
    // alone in sector 2.
    for (int i = 0; i < 4; ++i) addsprite(1, 0);
    addsprite(2, 0);
    const std::vector<int> before = walk(sectorfirstsprite, sectornextsprite, 1);
    EXPECT_EQ(before, (std::vector<int>{3, 2, 1, 0}));
    // Moving to the sector it is already in succeeds, but must not bring the sprite to the front.
    EXPECT_EQ(movespritetosector(1, 1), 0);
    EXPECT_EQ(walk(sectorfirstsprite, sectornextsprite, 1), before);
    // Sprite 1 is in the middle of its list, so its neighbours 2 and 0 have to be joined to each
    // other.
    EXPECT_EQ(movespritetosector(1, 2), 0);
    EXPECT_EQ(walk(sectorfirstsprite, sectornextsprite, 2), (std::vector<int>{1, 4}));
    EXPECT_EQ(walk(sectorfirstsprite, sectornextsprite, 1), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(movespritetostatus(2, 9), 0);
    EXPECT_EQ(walk(statusfirstsprite, statusnextsprite, 9), (std::vector<int>{2}));
    EXPECT_EQ(sprites[2].status, 9);
    expectconsistent();
}

// Random operations concentrated on few lists, with the whole structure checked after each.
TEST(SpriteLists, RandomOperationsKeepEveryInvariant) {
    resetspritelists();
    // The fixed seed makes each run repeat the same steps, so a reported step number can be
    // reproduced.
    std::mt19937 random(20261222);
    std::vector<int> live;
    for (int step = 0; step < 2000; ++step) {
        const int operation = static_cast<int>(random() % 10);
        // Six sectors, 0 to 1000 in steps of 200, and five statuses keep the lists long enough for
        // changes in the middle.
        const int sector = static_cast<int>(random() % 6) * 200;
        const int status = static_cast<int>(random() % 5);
        const int pick = live.empty() ? -1 : static_cast<int>(random() % live.size());
        // Four draws in ten add and two remove, so the number of live sprites tends to grow. With
        // none live, pick is -1 and adding is the only branch that does not use it.
        if (operation < 4 || live.empty()) {
            // Read before the call, which changes the head. An empty free list gives -1 here, the
            // same value addsprite returns when full.
            const int expected = sectorfirstsprite[SECTORLIMIT];
            const int sprite = addsprite(sector, status);
            ASSERT_EQ(sprite, expected);
            if (sprite >= 0) {
                EXPECT_EQ(sectorfirstsprite[sector], sprite);
                EXPECT_EQ(statusfirstsprite[status], sprite);
                live.push_back(sprite);
            }
        } else if (operation < 6) {
            // A removed sprite goes to the front of the free list and is the next one handed out.
            ASSERT_EQ(removesprite(live[pick]), 0);
            EXPECT_EQ(sectorfirstsprite[SECTORLIMIT], live[pick]);
            live.erase(live.begin() + pick);
        } else if (operation < 8) {
            ASSERT_EQ(movespritetosector(live[pick], sector), 0);
            EXPECT_EQ(sprites[live[pick]].sector, sector);
        } else {
            ASSERT_EQ(movespritetostatus(live[pick], status), 0);
            EXPECT_EQ(sprites[live[pick]].status, status);
        }
        expectconsistent();
        // Stops at the first broken step, as later ones would only repeat the damage.
        if (HasFailure()) FAIL() << "after step " << step;
    }
}

}  // namespace
