// Where each feature of the demo level is, read back from the built records.
#include <map>
#include <set>

#include "tools/makedata/level_review.h"

namespace {

// Turns a built map into lines of text, one for each tag or feature found, listing the sectors
// where it occurs. levelfeaturenotes walks the sectors, walls and sprites once, collecting sector
// numbers into sets keyed by tag number or by label, and then prints the sets through joined.
// Walls hold no sector number of their own here, so sectorofwall finds it from the wall ranges.
// Since sets and maps are ordered, duplicates vanish and the same map gives the same text. Tile
// and tag numbers are written out as literals, so renumbering them elsewhere means changing them
// here too.
std::string joined(const std::set<int>& places) {
    std::string text;
    for (int place : places) {
        text += (text.empty() ? "" : " ") + std::to_string(place);
    }
    return text.empty() ? "-" : text;
}

// Searches the sectors for the one whose wall range holds this index. The range excludes its end:
// firstwall 8 with wallcount 4 owns walls 8 to 11, and 12 belongs elsewhere. A wall in no range
// gives -1, which the caller would list like a sector number.
int sectorofwall(const BuiltMap& map, int wall) {
    for (size_t s = 0; s < map.sectors.size(); ++s) {
        const SectorRec& sector = map.sectors[s];
        if (wall >= sector.firstwall && wall < sector.firstwall + sector.wallcount) {
            return static_cast<int>(s);
        }
    }
    return -1;
}

// Names the tag for the notes. Unlisted numbers share the default text, but the caller groups by
// number, so two unknown tags still give two separate lines.
const char* sectortagname(int tag) {
    switch (tag) {
        case 1: return "sector tag 1 one-shot trigger";
        case 2: return "sector tag 2 entry trigger";
        case 4: return "sector tag 4 pool";
        case 6: return "sector tag 6 door";
        case 7: return "sector tag 7 lift";
        case 8: return "sector tag 8 split door";
        case 9: return "sector tag 9 centre sliding door";
        case 10: return "sector tag 10 warp";
        case 11: return "sector tag 11 scrolling walls";
        case 12: return "sector tag 12 floating platform";
        case 13: return "sector tag 13 swinging door";
        case 14: return "sector tag 14 carousel";
        case 15: return "sector tag 15 train";
        case 16: return "sector tag 16 leaf sliding door";
        default: return "sector tag (other)";
    }
}

// The labels say "in sector" because the numbers printed after them are the sectors owning the
// walls, not wall indices.
const char* walltagname(int tag) {
    switch (tag) {
        case 1: return "wall tag 1 scrolling up (in sector)";
        case 2: return "wall tag 2 switch (in sector)";
        case 3: return "wall tag 3 platform marker (in sector)";
        case 4: return "wall tag 4 swinging leaf (in sector)";
        case 5: return "wall tag 5 train stop (in sector)";
        case 6: return "wall tag 6 sliding leaf (in sector)";
        case 7: return "wall tag 7 fountain (in sector)";
        case 8: return "wall tag 8 shots bounce (in sector)";
        default: return "wall tag (other, in sector)";
    }
}

// Here too the numbers that follow are sectors, including after the default label.
const char* spritetagname(int tag) {
    switch (tag) {
        case 1: return "sprite tag 1 pod (in sector)";
        case 2: return "sprite tag 2 turret (in sector)";
        case 3: return "sprite tag 3 spinning (in sector)";
        case 4: return "sprite tag 4 switch (in sector)";
        case 5: return "sprite tag 5 target (in sector)";
        default: return "sprite tag (other, sprites)";
    }
}

}  // namespace

// The lines come out in a fixed order: the start sector, then sector, wall and sprite tags by
// rising number, then the features sorted by label. A feature that never occurs has no entry and
// gets no line.
std::vector<std::string> levelfeaturenotes(const BuiltMap& map) {
    std::map<int, std::set<int>> sectortags;
    std::map<int, std::set<int>> walltags;
    std::map<int, std::set<int>> spritetags;
    std::map<std::string, std::set<int>> features;
    for (size_t s = 0; s < map.sectors.size(); ++s) {
        const SectorRec& sector = map.sectors[s];
        const int number = static_cast<int>(s);
        // Zero means untagged and is left out here, as it is for walls and sprites below.
        if (sector.primarytag != 0) sectortags[sector.primarytag].insert(number);
        if ((sector.ceilingflags & PLANE_SKY) && sector.ceilingtile == 89)
            features["sky, two panels (tile 89)"].insert(number);
        if ((sector.ceilingflags & PLANE_SKY) && sector.ceilingtile == 93)
            features["sky, eight panels (tile 93)"].insert(number);
        if (sector.floortile == 34) features["pool surface (floor tile 34)"].insert(number);
        if (sector.floortile == 166) features["floor mirror (floor tile 166)"].insert(number);
        if (sector.floorflags & PLANE_SLOPED) features["sloped floor"].insert(number);
        if (sector.ceilingflags & PLANE_SLOPED) features["sloped ceiling"].insert(number);
    }
    for (size_t w = 0; w < map.walls.size(); ++w) {
        const WallRec& wall = map.walls[w];
        const int sector = sectorofwall(map, static_cast<int>(w));
        if (wall.primarytag != 0) walltags[wall.primarytag].insert(sector);
        // A mirror also has the blocking flag, so it is tested first and the else keeps it out of
        // the plain blocking portals. Requiring othersector to be at least 0 limits both to walls
        // that really join another sector.
        if (wall.maskedtile == 165 && (wall.flags & WALL_BLOCKINGPORTAL) && wall.othersector >= 0)
            features["wall mirror (masked 165, blocking) in sector"].insert(sector);
        else if ((wall.flags & WALL_BLOCKINGPORTAL) && wall.othersector >= 0)
            features["blocking portal in sector"].insert(sector);
        // Separates bars from glass: barredwindow sets the masked flag alone and lands here, while
        // a glass pane is also translucent and is counted by the next test instead.
        if ((wall.flags & WALL_MASKED) && !(wall.flags & WALL_TRANSLUCENT) && wall.othersector >= 0)
            features["masked wall in sector"].insert(sector);
        if ((wall.flags & WALL_TRANSLUCENT) && wall.othersector >= 0)
            features["translucent wall in sector"].insert(sector);
        if (wall.tile == 48) features["wall tile 48 (shot target) in sector"].insert(sector);
        // Goes by the picture alone, so a wall showing a switch is listed even if it has no switch
        // tag.
        if (wall.maskedtile == 15 || wall.maskedtile == 66 || wall.maskedtile == 146)
            features["switch picture " + std::to_string(wall.maskedtile) + " in sector"].insert(
                sector);
    }
    for (const SpriteRec& sprite : map.sprites) {
        const int number = sprite.sector;
        // Tags on monsters (110) and creatures (115) are skipped, so they do not show up under the
        // sprite tag labels; both still appear by tile in the switch below.
        if (sprite.primarytag != 0 && sprite.tile != 110 && sprite.tile != 115)
            spritetags[sprite.primarytag].insert(number);
        // The kind is a field of bits inside flags, so it is masked out before being compared.
        const int kind = sprite.flags & SPRITE_KINDMASK;
        if (kind == SPRITE_KIND_FACE) features["face sprites in sector"].insert(number);
        if (kind == SPRITE_KIND_WALL) features["wall-aligned sprites in sector"].insert(number);
        if (kind == SPRITE_KIND_FLOOR) features["floor-aligned sprites in sector"].insert(number);
        switch (sprite.tile) {
            case 110:
                // Any status other than 1 counts as sleeping.
                features[sprite.status == 1 ? "awake monsters (tile 110) in sector"
                                            : "sleeping monsters (tile 110) in sector"].insert(number);
                break;
            case 114: features["pods (tile 114) in sector"].insert(number); break;
            case 115: features["creatures (tile 115) in sector"].insert(number); break;
            case 162: features["bumpers (tile 162) in sector"].insert(number); break;
            case 76: case 77: case 78: case 79: case 101: case 148: case 168: case 171:
                features["pickup " + std::to_string(sprite.tile) + " in sector"].insert(number);
                break;
            default: break;
        }
    }
    std::vector<std::string> notes;
    notes.push_back("start: sector " + std::to_string(map.start.sector));
    // The label is wrapped in std::string because two character pointers cannot be joined with +.
    for (const auto& [tag, places] : sectortags)
        notes.push_back(std::string(sectortagname(tag)) + ": " + joined(places));
    for (const auto& [tag, places] : walltags)
        notes.push_back(std::string(walltagname(tag)) + ": " + joined(places));
    for (const auto& [tag, places] : spritetags)
        notes.push_back(std::string(spritetagname(tag)) + ": " + joined(places));
    for (const auto& [name, places] : features) notes.push_back(name + ": " + joined(places));
    return notes;
}
