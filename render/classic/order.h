// Which of two walls or runs is in front, for the front-to-back scan.
#pragma once

#include <cstdint>

// 0: scan a's wall is in front of scan b's; 1: b's is in front; -1: on one line; -2: they cross.
int comparewalls(int32_t a, int32_t b);
// -1: the runs share no column; otherwise comparewalls of their first overlapping scans.
int compareruns(int32_t a, int32_t b);
