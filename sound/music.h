// The game's music: one Ogg Vorbis file read through the resource files, looped, mixed in.
#pragma once

#include <cstdint>

extern bool musicplaying;        // the stream was started and not stopped
extern uint32_t musicfirstframe;  // the music buffer frame the open stream's sound begins at
extern bool musicrestart;         // the next musicplay starts the open stream from its beginning

// With music on and no stream open, opens `name` (a loose file or one inside a group file) for
// looped play; a missing or damaged file gives no music and a message.
void musicopen(const char *name);

// With a stream open and not playing, starts it.
void musicplay();

// With the stream playing, stops it.
void musicstop();

// Keeps the mixer supplied: decodes music into its buffer while the stream plays. The game calls
// it at least every frame; it costs next to nothing while the buffer is nearly full or no music plays.
void musicupdate();

// Stops the music and closes its stream (the sound's shut-down).
void musicclose();
