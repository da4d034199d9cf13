// Per-batch parameters of the pixel routines.
#include "render/classic/pixelbatch.h"

// Holds the one parameter record shared by the pixel routines; each setter changes a single field.
PixelBatch pixelbatch{};

void setframepitch(int32_t pitch) { pixelbatch.pitch = pitch; }

void settranslucencytable(const uint8_t* table) { pixelbatch.blendtable = table; }

void settransnormal() { pixelbatch.transreverse = false; }

void settransreverse() { pixelbatch.transreverse = true; }
