// Translation of the platform's key numbers to set-1 scan codes.
#pragma once

#include <SDL.h>

// The set-1 code (E0-prefixed keys at 0x80 + code) of an SDL scancode, or 0 for keys without one.
int keycodefromscancode(SDL_Scancode scancode);
