// Captures what the console writes to its log, for tests that check messages.
#pragma once

#include <string>

// Opens a fresh console log in a new scratch directory.
void startlogcapture();
// Closes the log and returns everything written to it since startlogcapture.
std::string finishlogcapture();
// A new empty directory under the test output directory (or /tmp); returns its path.
std::string makescratchdirectory(const char* purpose);
