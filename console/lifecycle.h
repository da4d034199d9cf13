// The console's started and visible states, and returning it to its unstarted state.
#pragma once

extern bool osdstarted;            // OSD_Start has run since the last OSD_Shutdown
extern bool osdexithandlerplaced;  // OSD_Shutdown is registered to run at exit
extern bool osdvisible;            // the console is shown and takes the keyboard
extern int osdtogglekey;           // key code that shows and hides the console
