// Render counts and stage times.
#include "render/classic/renderstats.h"

// Time is charged to a stage when it is left, so nested stages split it without counting any
// twice; with no clock, stages still change but their times stay at zero.
RenderStatsRec renderstats;
uint64_t (*renderstageclock)() = nullptr;

void resetrenderstats() {
    renderstats = RenderStatsRec{};
    if (renderstageclock != nullptr) renderstats.stagestart = renderstageclock();
}

int32_t enterrenderstage(int32_t stage) {
    if (renderstageclock != nullptr) {
        const uint64_t now = renderstageclock();
        renderstats.stagetime[renderstats.stage] += now - renderstats.stagestart;
        renderstats.stagestart = now;
    }
    const int32_t previous = renderstats.stage;
    renderstats.stage = stage;
    return previous;
}
