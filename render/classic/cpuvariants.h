// Choice between the pixel routines for older processors and for the P6 family and later.
#pragma once

// True once `selectcpuvariants` chose the P6 variants. Both variants write the same pixels, so
// the choice only records what the processor offers.
extern bool p6variants;

// Chooses the P6 variants when the processor reports family 6 or higher, unless the start-up
// cleared `optimisedroutines` (TORVEX_NOP6).
void selectcpuvariants();
