// The game's screen: the view window and its border, the views drawn each frame, and the
// overlays over them.
#pragma once

#include <cstdint>

#include "game/player/players.h"

constexpr int32_t STATUSBARHEIGHT = 32;
constexpr int16_t BORDERTILE = 37;
constexpr int16_t STATUSFONTTILE = 73;
constexpr int16_t DEATHTILE = 74;
constexpr int16_t LEVELSTARTTILE = 75;
constexpr int16_t STATUSBARTILE = 87;
constexpr int16_t WEAPONTILE = 102;
constexpr int16_t STATUSFILLTILE = 160;      // 8 pixels wide
constexpr int16_t STATUSHALFFILLTILE = 161;  // 4 pixels wide
constexpr int16_t CACHEACTIVITYTILE = 49;
constexpr int16_t ROLLTILE = 9214;           // the view drawn here, then turned onto the screen
constexpr int16_t TWOPANELSKYTILE = 89;
constexpr int16_t EIGHTPANELSKYTILE = 93;
constexpr int16_t POOLSURFACETILE = 34;    // 128 x 128, colours 192..223

extern int16_t viewsize;          // width of the 3D view; screen width + 1 fills the screen
extern int32_t chasedistance;     // chase camera distance 0..65536, -1 while the chase view is off
extern int32_t chaseangle;        // the chase camera's orbit angle
extern int32_t chaseupdatetick;   // tickcount of the last chase distance update
extern bool halfresolution;       // a rolled view is drawn at half resolution (F5)
extern int32_t viewpriority[MAXPLAYERS];  // how long each player has waited for a view
extern bool viewchosen[MAXPLAYERS];       // the player has a view this frame
extern int32_t cacheallocationsseen;      // the cache's allocation count at the last frame

// Sets the video mode from the configuration, the view window for the full width and draws
// the status bar. A refused mode writes "Error setting video mode.\n", shuts the game down and
// ends the process with exit code 0.
void setupscreen();

// One world tick of the chase view while it is on: the camera backs away at 1024 units per timer
// tick up to 65536, and keypad 0 and . orbit it (twice as fast with a Shift held).
void advancechaseview();
// Sets the view window for the current viewsize.
void setviewsizewindow();
// Fills the screen around the view window, above the status bar, with the border pattern.
void drawviewborder();
// The same within the rows top..bottom only.
void drawviewborderrows(int32_t top, int32_t bottom);
// Composes and presents one frame seen by player p, `fraction` (16.16) of the way between the
// last two ticks, then handles the display hot keys.
void drawgamescreen(int p, int32_t fraction);
