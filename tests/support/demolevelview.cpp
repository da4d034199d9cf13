// The demo level drawn into a frame in memory.
#include "tests/support/demolevelview.h"

#include <unistd.h>

#include "render/classic/pixelbatch.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/demolevel.h"
#include "world/mapfile.h"
#include "world/palette.h"

// Gives each test a frame of pitch × height bytes that the engine draws into between SetUp and
// TearDown. The size is fixed here, before the engine is given its address.
DemoLevelView::DemoLevelView(int width, int height, int pitch)
    : width(width), height(height), pitch(pitch), frame(static_cast<size_t>(pitch) * height) {}

void DemoLevelView::SetUp() {
    MapStart start{};
    ASSERT_NO_FATAL_FAILURE(loaddemomap(previous, start));
    settranslucencytable(blendtable);
    useframe(frame, width, height, pitch);
}

void DemoLevelView::TearDown() {
    rendermode = 0;
    setviewroll(0);
    // The frame dies with the fixture, so the engine must not keep its address.
    framebase = nullptr;
    gamemodeset = false;
    ASSERT_EQ(chdir(previous), 0);
}
