// What the game says when its start-up cannot go on or goes on without something.
#pragma once

constexpr int EXITSTARTUPFAILURE = 1;  // exit status of a start-up that could not finish

// Tells the person what failed in an error box (or on standard error without a display) and
// in the console log, runs the shut-down sequence when the engine was started, and ends the
// process with EXITSTARTUPFAILURE.
[[noreturn]] void failstartup(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A start-up problem the game plays on through: the console, its log and standard error.
void warnstartup(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Ends the start-up when "palette.dat" or "tables.dat" could not be read: a game without them
// would only show a black window.
void requirecolourfiles();

// Why a data file found nowhere was not found: every place it was looked for, or why the
// file of that name in the working directory was no use.
const char* missingfilefault(const char* name);

extern bool enginestarted;  // engineinit has run, so a failure shuts the engine down again
