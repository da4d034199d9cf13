// State of one scene.
#include "render/classic/scene.h"

#include <cstring>

// Holds the arrays that gathering, run drawing and the masked pass share, with the counts that say
// how much of them is in use. Scans are appended sector by sector and linked into loops, then
// splitruns cuts the loops into runs. While the runs are drawn, addcliprecord saves the rows that
// walls leave open.
int16_t scansector[SCANLIMIT];
int16_t scanwall[SCANLIMIT];
int32_t leftcol[SCANLIMIT], rightcol[SCANLIMIT];
int32_t leftdepth[SCANLIMIT], rightdepth[SCANLIMIT];
int32_t lat1[SCANLIMIT], depth1[SCANLIMIT];
int32_t lat2[SCANLIMIT], depth2[SCANLIMIT];
int16_t scannext[SCANLIMIT];
int32_t scancount;

int16_t runfirst[SCANLIMIT], runlast[SCANLIMIT];
int16_t runcount;

int16_t opentop[VIEWCOLUMNLIMIT], openbottom[VIEWCOLUMNLIMIT];
int16_t opencolumns;
int16_t ceilingedge[VIEWCOLUMNLIMIT], flooredge[VIEWCOLUMNLIMIT];
int16_t upperwalledge[VIEWCOLUMNLIMIT], lowerwalledge[VIEWCOLUMNLIMIT];

uint8_t visitedsectors[(SECTORLIMIT + 7) >> 3];
SpriteRec scenesprites[SCENESPRITELIMIT];
int32_t scenespritecount;
int16_t maskedwalls[MASKEDWALLLIMIT];
int32_t maskedwallcount;

int32_t clipscan[CLIPRECORDLIMIT];
uint8_t clipkind[CLIPRECORDLIMIT];
int32_t clipstart[CLIPRECORDLIMIT];
int32_t clipcount;
int16_t clipbuffer[CLIPBUFFERLIMIT];
int32_t clipbufferused;

bool camunderceiling, camoverfloor;

// Only the counts go back to zero. The visited bits and open columns are set up separately by
// drawscene.
void resetscene() {
    scancount = 0;
    runcount = 0;
    maskedwallcount = 0;
    clipcount = 0;
    clipbufferused = 0;
    scenespritecount = 0;
}

bool sectorvisited(int32_t sector) {
    return sector >= 0 && sector < SECTORLIMIT && (visitedsectors[sector >> 3] & (1 << (sector & 7))) != 0;
}

bool addcliprecord(int32_t scan, uint8_t kind, const int16_t* rows) {
    if (clipcount >= CLIPRECORDLIMIT) return false;
    if (kind != 0) {
        const int32_t columns = rightcol[scan] - leftcol[scan] + 1;
        // Checked before anything is written, so a dropped record changes nothing. With 51100
        // entries used, 100 more columns are already refused.
        if (clipbufferused + columns >= CLIPBUFFERLIMIT) return false;
        clipstart[clipcount] = clipbufferused;
        std::memcpy(clipbuffer + clipbufferused, rows + leftcol[scan], columns * sizeof(int16_t));
        clipbufferused += columns;
    } else {
        clipstart[clipcount] = 0;
    }
    clipscan[clipcount] = scan;
    clipkind[clipcount] = kind;
    clipcount++;
    return true;
}

// Each cut starts a run at the scan after it, so a closed loop needs at least one cut to yield a
// run.
void splitruns(int32_t firstscan, bool (*continues)(int32_t s, int32_t t)) {
    const int32_t firstrun = runcount;
    for (int32_t s = firstscan; s < scancount; s++) {
        const int32_t t = scannext[s];
        const bool linked = t >= firstscan && t < scancount;
        // If walls 4 and 6 have scans but 5 has none, 4 links to 6 while its nextpoint is 5, so
        // the run is cut.
        if (linked && scanwall[t] == walls[scanwall[s]].nextpoint && continues(s, t)) continue;
        scannext[s] = -1;
        if (linked && runcount < SCANLIMIT) runfirst[runcount++] = static_cast<int16_t>(t);
    }
    for (int32_t r = firstrun; r < runcount; r++) {
        int32_t s = runfirst[r];
        for (int32_t budget = SCANLIMIT; scannext[s] >= 0 && budget > 0; budget--) s = scannext[s];
        runlast[r] = static_cast<int16_t>(s);
    }
}
