// The music stream: one Ogg Vorbis file read through the resource files, looped, mixed in.
#pragma once

// With music on and no stream open, opens `name` (a loose file or one inside a group file) for
// looped play; a missing or damaged file gives no music and a message.
void musicopen(const char *name);

// With a stream open and not playing, starts it.
void musicplay();

// With the stream playing, stops it.
void musicstop();
