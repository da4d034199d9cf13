// The console's scroll-back text, its layout on screen and the log file.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int TEXTBUFFERSIZE = 0x4000;
constexpr int INITIALCOLUMNS = 60;
constexpr int INITIALROWS = 20;
extern char textbuffer[TEXTBUFFERSIZE];  // lines of textcolumns characters, newest (line 0) first
extern int textcolumns;                  // characters per line
extern int linecapacity;                 // whole lines the buffer holds
extern int linecount;                    // lines in use, line 0 included; at most linecapacity
extern int outputcolumn;                 // where the next printed character goes in line 0
extern bool linewrapped;                 // line 0 was started by a wrap, not yet written to
extern int32_t osdrows;                  // text rows shown; the console variable "osdrows"
extern int32_t maxrows;                  // the most rows the screen has room for
extern int scrollback;                   // lines the view is moved back from line 0
extern std::FILE *logfile;               // the log, or null

// Empties the buffer: all spaces, only line 0 in use, printing at its start.
void cleartextbuffer();

// The initial layout: columns, rows and scroll-back as at program start.
void resettextlayout();

// Moves every line back by one and clears line 0.
void startnewline();
