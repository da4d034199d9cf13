// The console's own symbols: "listsymbols", "help" and "osdrows".
#pragma once

// Registers the three; OSD_Start calls it.
void registerbuiltins();
