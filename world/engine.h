// Engine start-up and shut-down, and the game's service callback.
#pragma once

extern bool optimisedroutines;  // the pixel routines may use their P6 variants; TORVEX_NOP6 clears it
extern void (*gameservicehook)();  // the game's move sampler, run during long loads and draws; may be null

// Runs gameservicehook when the game has set one.
void callgameservice();

// TORVEX_NOP6 equal to "TRUE" in any letter case prints "Disabling P6 optimizations.\n" and
// clears optimisedroutines.
void checkp6setting();

// Brings the engine into a state where a map can be loaded and drawn. Ends the program with
// exit code 1 when the system layer cannot start.
void engineinit();

// Releases what engineinit and the loaders acquired: system layer, art file, cache block,
// lookup and blend tables.
void engineshutdown();
