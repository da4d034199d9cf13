// Lit shapes for sprites: balls and glows shaded inside one ramp.
#pragma once

#include "tools/makedata/canvas.h"

// An ellipse shaded as a ball lit from the upper left, ramp levels low (rim) .. high (highlight).
void shadedball(Canvas& canvas, int cx, int cy, int rx, int ry, int ramp, int low, int high);
// A soft glow: levels fall from `high` at the centre to `low` at the radius.
void glow(Canvas& canvas, int cx, int cy, int radius, int ramp, int low, int high);
// A dark outline around every opaque pixel that borders a transparent one.
void outline(Canvas& canvas, uint8_t colour);
