// The console settings of the polygonal renderer that the engine start registers: texture
// compression, red/blue stereo, texture filtering and anisotropy, and models.
#pragma once

// Registers "glusetexcompr", "glredbluemode", "gltexturemode", "gltextureanisotropy" and
// "usemodels", in that order.
void registerengineconsolesymbols();
