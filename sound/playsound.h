// Playing one effect from the wave bank at a pitch and a volume (effects are not positional).
#pragma once

#include <cstdint>

constexpr int SOUNDSLOTCOUNT = 16;
constexpr int32_t SOUNDBASEPITCH = 4096;   // plays a wave at its own rate
constexpr int32_t SOUNDFULLVOLUME = 256;   // what the game passes for a sound at full volume
extern int32_t soundslots[SOUNDSLOTCOUNT];  // the channel handle of a sound started earlier; -1 free

// Plays the last wave whose name begins with `name` (a-z and "{" fold to upper case; at most 16
// characters compared) at `pitch` (4096 = the base rate of 11025 Hz) and `volume` (0..255; above
// 255 plays at full volume). A free channel slot is taken, else the longest-playing one outside
// slot 0. Silent while the sound is off or when no wave matches.
void playsound(const char *name, int32_t pitch, int32_t volume);

// playsound with the volume (a * b) >> 1, passed on unchanged even above 255.
void playsoundmix(const char *name, int32_t pitch, int32_t a, int32_t b);

// The wave table entry `name` selects (the last one it begins), or -1.
int findwave(const char *name);

// Every slot free.
void freesoundslots();
