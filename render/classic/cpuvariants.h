// Choice between the pixel routines for older processors and for the P6 family and later.
#pragma once

// True once `selectcpuvariants` chose the P6 variants. Both variants write the same pixels, so
// the choice only records what the processor offers.
extern bool p6variants;
// True once `selectcpuvariants` chose the wide variants of the busiest loops (walls, flat spans),
// which step eight lanes in one register on processors with AVX2. They write the same pixels as
// the four-lane loops, which run until the choice is made.
extern bool widevariants;

// Chooses the P6 variants when the processor reports family 6 or higher, and the wide ones when
// it has AVX2, unless the start-up cleared `optimisedroutines` (TORVEX_NOP6).
void selectcpuvariants();
