// Captures what the console writes to its log, for tests that check messages.
#include "tests/support/logcapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "console/osd.h"

// Sends the console log to a file in a new scratch directory and reads it back after closing the
// log. The path kept here links the two calls, so one capture runs at a time.
static std::string capturepath;

std::string makescratchdirectory(const char* purpose) {
    const char* root = std::getenv("TORVEX_TEST_OUTPUT_DIR");
#ifdef TORVEX_TEST_OUTPUT_DIR
    if (!root || !*root) root = TORVEX_TEST_OUTPUT_DIR;
#endif
    std::string base = root && *root ? root : "/tmp";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::string buffer = base + "/" + purpose + "-XXXXXX";
    if (!mkdtemp(buffer.data())) return "";
    return buffer;
}

void startlogcapture() {
    capturepath = makescratchdirectory("log") + "/console.txt";
    OSD_OpenLog(capturepath.c_str());
}

std::string finishlogcapture() {
    // The log is closed before the file is read, so the text is complete.
    OSD_OpenLog(nullptr);
    std::ifstream file(capturepath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
