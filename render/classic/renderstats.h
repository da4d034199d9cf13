// What the classic renderer drew and where its time went: counts for the benchmarks, and stage
// times when a clock is given.
#pragma once

#include <cstdint>

// The stages a frame's time is split into; the time outside every stage goes to "other".
enum RenderStage : int32_t {
    RENDERSTAGE_OTHER,
    RENDERSTAGE_SCAN,    // the sector scan, wall order and edge projection
    RENDERSTAGE_WALLS,
    RENDERSTAGE_FLATPLANES,
    RENDERSTAGE_SLOPEDPLANES,
    RENDERSTAGE_SKY,
    RENDERSTAGE_MASKED,  // sprites, voxel models and masked walls
    RENDERSTAGE_2D,      // tiles, text and lines drawn on the screen
    RENDERSTAGECOUNT
};

struct RenderStatsRec {
    int64_t walls, sectors, planes, sprites;  // drawn since the last reset
    uint64_t stagetime[RENDERSTAGECOUNT];     // clock units spent in each stage
    uint64_t stagestart;                      // clock reading at the last change of stage
    int32_t stage;                            // the stage running now
};

extern RenderStatsRec renderstats;     // counts and times since the last resetrenderstats
extern uint64_t (*renderstageclock)();  // read at every change of stage; null: stages are not timed

void resetrenderstats();
// Makes `stage` the one running and returns the one it replaced, for leaving it again.
int32_t enterrenderstage(int32_t stage);

// A stage for the rest of a scope.
struct RenderStageScope {
    int32_t previous;
    explicit RenderStageScope(int32_t stage) : previous(enterrenderstage(stage)) {}
    ~RenderStageScope() { enterrenderstage(previous); }
    RenderStageScope(const RenderStageScope&) = delete;
    RenderStageScope& operator=(const RenderStageScope&) = delete;
};
