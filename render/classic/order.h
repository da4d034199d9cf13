// Which of two walls or runs is in front, for the front-to-back scan.
#pragma once

#include <cstdint>

#include "render/classic/scene.h"

// 0: scan a's wall is in front of scan b's; 1: b's is in front; -1: on one line; -2: they cross.
int comparewalls(int32_t a, int32_t b);
// -1: the runs share no column; otherwise comparewalls of their first overlapping scans.
int compareruns(int32_t a, int32_t b);

extern bool runmarked[SCANLIMIT];  // runs already known not to be the closest, during closestrun

// The run that no other run hides, by two passes of pairwise comparisons; `compare` answers as
// compareruns does (the polygonal traversal passes its own comparison of the same runs).
int32_t closestrun(int (*compare)(int32_t, int32_t));
// Takes a run out of the list; the last run moves into its place.
void removerun(int32_t run);
