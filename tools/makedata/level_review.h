// Review material for the demo level: where each feature is, and the top-down plan picture.
#pragma once

#include <string>
#include <vector>

#include "tools/builder/mapbuilder.h"

// One line per feature of the built map with the sectors (and walls or sprites) that hold
// it, found from the records themselves: tags, skies, the pool, mirrors, special walls,
// slopes and sprite kinds.
std::vector<std::string> levelfeaturenotes(const BuiltMap& map);

// Draws the map from above: sectors filled by kind and height, walls by kind, sector numbers
// and tags, wall and sprite tags, the start, and `notes` as a legend beside the plan.
// False (with a message on standard error) when the picture cannot be written.
bool writelevelplan(const std::string& path, const BuiltMap& map,
                    const std::vector<std::string>& notes);
