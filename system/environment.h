// The process environment's settings and the fault handler.
#pragma once

#include <cstdint>

extern int32_t nofog;  // TORVEX_NOFOG: the polygonal renderer draws without fog

// Reads TORVEX_LOGSTDOUT, TORVEX_USEGLCDS and TORVEX_NOFOG.
void readenvironment();
// A decimal integer as the environment gives it: blanks, sign, digits; 0 without digits.
int32_t environmentinteger(const char* text);
// Installs the handler that logs a fatal signal (a segmentation fault, bus error, arithmetic
// fault, illegal instruction or abort) and shuts the system layer down, mouse grab included.
void installfaulthandler();

constexpr unsigned FAULTHANDLERSECONDS = 3;  // a handler stuck longer than this dies of the fault
extern volatile int faultnumber;            // the fault being handled, 0 when none
