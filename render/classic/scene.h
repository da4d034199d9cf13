// State of one scene: wall scans, runs, open column spans, gathered sprites, masked walls and
// the wall clip records that the masked pass reads.
#pragma once

#include <cstdint>

#include "render/classic/view.h"
#include "world/records.h"

constexpr int SCANLIMIT = 2048;          // wall scans per scene, and runs per scene
constexpr int SPRITESCANSLOT = SCANLIMIT - 1;  // scan slot the masked pass projects wall sprites into
constexpr int SCENESPRITELIMIT = 1024;   // sprite copies per scene
constexpr int PORTALSTACKLIMIT = 256;    // sectors pushed by one gathersector call
constexpr int CLIPBUFFERLIMIT = 51200;   // column rows of all wall clip records of a scene
constexpr int MASKEDWALLLIMIT = 2048;    // masked walls per scene

// Wall scans, one per visible wall, in parallel arrays indexed by scan number.
extern int16_t scansector[SCANLIMIT];   // sector whose wall this is
extern int16_t scanwall[SCANLIMIT];     // wall index
extern int32_t leftcol[SCANLIMIT], rightcol[SCANLIMIT];      // view columns covered, inclusive
extern int32_t leftdepth[SCANLIMIT], rightdepth[SCANLIMIT];  // depth at the clipped ends (>= 256)
extern int32_t lat1[SCANLIMIT], depth1[SCANLIMIT];  // camera space of the wall's start
extern int32_t lat2[SCANLIMIT], depth2[SCANLIMIT];  // camera space of the wall's end
extern int16_t scannext[SCANLIMIT];     // next scan of the same run, -1 at its end
extern int32_t scancount;

// Runs of consecutive walls of one loop covering increasing columns.
extern int16_t runfirst[SCANLIMIT], runlast[SCANLIMIT];
extern int16_t runcount;

// Per view column: rows opentop <= y < openbottom are still to be drawn.
extern int16_t opentop[VIEWCOLUMNLIMIT], openbottom[VIEWCOLUMNLIMIT];
extern int16_t opencolumns;  // columns still live (opentop <= openbottom)
// Per view column along the current run: first row below the ceiling, first row of the floor,
// and the edges of a portal's upper and lower wall parts.
extern int16_t ceilingedge[VIEWCOLUMNLIMIT], flooredge[VIEWCOLUMNLIMIT];
extern int16_t upperwalledge[VIEWCOLUMNLIMIT], lowerwalledge[VIEWCOLUMNLIMIT];

extern uint8_t visitedsectors[(SECTORLIMIT + 7) >> 3];  // sectors gathered this scene
extern SpriteRec scenesprites[SCENESPRITELIMIT];  // copies; ownerid holds the world sprite's index
extern int32_t scenespritecount;
extern int16_t maskedwalls[MASKEDWALLLIMIT];  // scans of masked portal middles, front to back
extern int32_t maskedwallcount;

// Wall clip records: kind 0 hides everything behind the scan's columns, kind 1 what lies above
// the stored rows, kind 2 what lies below them.
constexpr int CLIPRECORDLIMIT = SCANLIMIT * 2;
extern int32_t clipscan[CLIPRECORDLIMIT];
extern uint8_t clipkind[CLIPRECORDLIMIT];
extern int32_t clipstart[CLIPRECORDLIMIT];  // first entry in clipbuffer (kinds 1 and 2)
extern int32_t clipcount;
extern int16_t clipbuffer[CLIPBUFFERLIMIT];
extern int32_t clipbufferused;

extern bool camunderceiling, camoverfloor;  // the camera is inside its sector's height range

// Starts an empty scene: no scans, runs, masked walls, clip records or sprite copies.
void resetscene();
// True when the sector's bit is set in visitedsectors.
bool sectorvisited(int32_t sector);
// Adds a clip record for the scan; kinds 1 and 2 copy the scan's columns of `rows` and are
// dropped when the buffer or the record table is full. Returns false when dropped.
bool addcliprecord(int32_t scan, uint8_t kind, const int16_t* rows);
// Splits the sector's scans firstscan.. (each linked to the next scan of its loop) into runs of
// consecutive walls. Scan t, of the wall after scan s's, stays in s's run when continues(s, t).
void splitruns(int32_t firstscan, bool (*continues)(int32_t s, int32_t t));
