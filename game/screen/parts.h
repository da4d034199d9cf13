// The steps of drawgamescreen, each in the file named after it.
#pragma once

#include <cstdint>

#include "game/screen/pool.h"

// The camera of one view, between the last two ticks.
struct CameraRec {
    int32_t x, y, z;
    int16_t angle;
    int32_t horizon;
    int16_t sector;
    int32_t mapzoom;
};

// views.cpp
CameraRec interpolatedcamera(int p, int32_t fraction);
// Several local players: the chosen players' views in quarters or sixteenths of the screen.
void drawsplitviews(int viewed, int32_t fraction);
// The one view of player p: roll, mirrors, sky, chase camera and the main scene.
void drawsingleview(int p, CameraRec& camera, int32_t fraction);
// A sprite coordinate `fraction` / 65536 of the way from its previous value, the quotient
// truncated toward zero whichever way the sprite moves.
int32_t spritebetween(int32_t previous, int32_t current, int32_t fraction);
// The scene's sprite copies placed between ticks, shaded by their sectors.
void interpolatescenesprites(const CameraRec& camera, int32_t fraction);
// Keeps the sector when it holds the point, else its portal neighbours, else the last sector
// that does, else -1.
int16_t refindsector(int32_t x, int32_t y, int32_t z, int16_t sector);
// Moves the camera back along its view until a wall or sprite stops it.
void chasecamera(int p, CameraRec& camera);

// overlays.cpp
void drawweapon(int p);
void drawdeathpicture(int p);
void drawviewoverlays(int p);
// Rows (first, one past the last) the chat line and the message line took in the last frame;
// equal when none was drawn. Over a reduced view the border under them is refilled each frame.
extern int32_t chatrows[2];
extern int32_t messagerows[2];
void clearbordertexts();
void drawchatline();
void drawmessageline();
void drawviewtexts();
void changeviewsize();

// linemap.cpp: the line map of view modes 1 and 2.
void drawlinemap(int p, const CameraRec& camera, int32_t fraction);

// hotkeys.cpp
void handlescreenkeys();
// Full screen on or off in the same mode, as Shift+F4 and Alt+Enter ask.
void togglefullscreen();
