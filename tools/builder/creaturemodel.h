// The creature as an MD2 model: a soft body with stubby legs and its skin, built by code.
#pragma once

#include <cstdint>
#include <vector>

#include "render/polygon/md2format.h"

constexpr int CREATURESKINSIZE = 64;  // the skin is square

// Frames "stand1".."stand4" (breathing) and "crawl1".."crawl8" (a crawling cycle), one skin named
// `skinname`.
Md2Source creaturemodel(const char* skinname);

// The skin: CREATURESKINSIZE² RGB triples, row by row.
std::vector<uint8_t> creatureskin();
