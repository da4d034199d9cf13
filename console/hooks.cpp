// The console's default hooks.
#include "console/osd.h"

static int columnsforwidth(int width) { return width / 8 - 1; }
static int rowsforheight(int height) { return height / 8; }
static void clearnothing(int columns, int rows) {}
static int32_t notime() { return 0; }
static void ignorevisibility(int visible) {}

// Characters, text and the cursor are drawn only through hooks a caller has set: there is no
// text routine in the engine for the defaults to use.
constexpr OSDHooks osddefaulthooks = {
    nullptr, nullptr, nullptr, columnsforwidth, rowsforheight, clearnothing, notime, ignorevisibility,
};
OSDHooks osdhooks = osddefaulthooks;
