// The sprite sector and status lists and the operations that keep them consistent.
#include "world/spritelists.h"

#include "world/spritegrid.h"

int16_t sectorfirstsprite[SECTORLIMIT + 1];
int16_t sectornextsprite[SPRITELIMIT];
int16_t sectorprevsprite[SPRITELIMIT];
int16_t statusfirstsprite[STATUSLIMIT + 1];
int16_t statusnextsprite[SPRITELIMIT];
int16_t statusprevsprite[SPRITELIMIT];

namespace {

// The sector and status lists work alike; each is a view of its arrays, its limit and the
// sprite field that names the list.
struct SpriteList {
    int16_t *first;
    int16_t *next;
    int16_t *prev;
    int limit;  // also the index of the free list's head
    int16_t SpriteRec::*field;
};

constexpr SpriteList sectorlist = {sectorfirstsprite, sectornextsprite, sectorprevsprite, SECTORLIMIT,
                                   &SpriteRec::sector};
constexpr SpriteList statuslist = {statusfirstsprite, statusnextsprite, statusprevsprite, STATUSLIMIT,
                                   &SpriteRec::status};

bool validsprite(int sprite) { return sprite >= 0 && sprite < SPRITELIMIT; }

// The list number a sprite claims, or -1 when it is free or the field holds no list.
int listof(const SpriteList &list, int sprite) {
    const int number = sprites[sprite].*list.field;
    return number >= 0 && number < list.limit ? number : -1;
}

// Takes the free head into the head of list `number`; the caller has checked the number.
int insertinto(const SpriteList &list, int number) {
    const int sprite = list.first[list.limit];
    if (sprite < 0) return -1;
    const int16_t nextfree = list.next[sprite];
    list.first[list.limit] = nextfree;
    if (nextfree >= 0) list.prev[nextfree] = -1;
    const int16_t oldhead = list.first[number];
    list.prev[sprite] = -1;
    list.next[sprite] = oldhead;
    if (oldhead >= 0) list.prev[oldhead] = static_cast<int16_t>(sprite);
    list.first[number] = static_cast<int16_t>(sprite);
    sprites[sprite].*list.field = static_cast<int16_t>(number);
    return sprite;
}

// Unlinks the sprite from its list and pushes it onto the free head.
void unlinkfrom(const SpriteList &list, int sprite, int number) {
    const int16_t next = list.next[sprite];
    const int16_t prev = list.prev[sprite];
    if (list.first[number] == sprite) list.first[number] = next;
    if (prev >= 0) list.next[prev] = next;
    if (next >= 0) list.prev[next] = prev;
    const int16_t freehead = list.first[list.limit];
    if (freehead >= 0) list.prev[freehead] = static_cast<int16_t>(sprite);
    list.prev[sprite] = -1;
    list.next[sprite] = freehead;
    list.first[list.limit] = static_cast<int16_t>(sprite);
    sprites[sprite].*list.field = static_cast<int16_t>(list.limit);
}

int movesprite(const SpriteList &list, int sprite, int number) {
    if (!validsprite(sprite) || number < 0 || number >= list.limit) return -1;
    const int current = listof(list, sprite);
    if (current < 0 || listof(statuslist, sprite) < 0) return -1;
    if (current == number) return 0;
    const bool sectorlist = list.first == sectorfirstsprite;
    unlinkfrom(list, sprite, current);
    if (sectorlist) leavespritegrid(sprite);
    insertinto(list, number);
    if (sectorlist) enterspritegrid(sprite);
    return 0;
}

}  // namespace

void resetspritelists() {
    for (int16_t &head : sectorfirstsprite) head = -1;
    for (int16_t &head : statusfirstsprite) head = -1;
    for (int i = 0; i < SPRITELIMIT; ++i) {
        const int16_t prev = static_cast<int16_t>(i - 1);
        const int16_t next = static_cast<int16_t>(i + 1 < SPRITELIMIT ? i + 1 : -1);
        sectorprevsprite[i] = statusprevsprite[i] = prev;
        sectornextsprite[i] = statusnextsprite[i] = next;
        // A free slot keeps nothing of what it held, so that a restarted world is the same.
        sprites[i] = SpriteRec{};
        sprites[i].sector = SECTORLIMIT;
        sprites[i].status = STATUSLIMIT;
    }
    sectorfirstsprite[SECTORLIMIT] = 0;
    statusfirstsprite[STATUSLIMIT] = 0;
    resetspritegrid();
}

int addsprite(int sector, int status) {
    if (sector < 0 || sector >= SECTORLIMIT || status < 0 || status >= STATUSLIMIT) return -1;
    if (statusfirstsprite[STATUSLIMIT] < 0) return -1;
    insertinto(statuslist, status);
    const int sprite = insertinto(sectorlist, sector);
    if (sprite >= 0) enterspritegrid(sprite);
    return sprite;
}

int removesprite(int sprite) {
    if (!validsprite(sprite)) return -1;
    const int status = listof(statuslist, sprite);
    const int sector = listof(sectorlist, sprite);
    if (status < 0 || sector < 0) return -1;
    unlinkfrom(statuslist, sprite, status);
    unlinkfrom(sectorlist, sprite, sector);
    leavespritegrid(sprite);
    return 0;
}

int movespritetosector(int sprite, int sector) { return movesprite(sectorlist, sprite, sector); }

int movespritetostatus(int sprite, int status) { return movesprite(statuslist, sprite, status); }
