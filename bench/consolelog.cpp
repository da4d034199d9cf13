// Prints the cost of a burst of console lines, without a log and with the log written through.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "console/osd.h"

namespace {

constexpr int BURSTLINES = 10000;

// Microseconds per line for one burst of typical start-up lines.
double burst() {
    const auto start = std::chrono::steady_clock::now();
    for (int line = 0; line < BURSTLINES; line++)
        OSD_PrintText("Adding mode %dx%d (%d-bit %s) line %d\n", 640, 480, 8, "windowed", line);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds * 1e6 / BURSTLINES;
}

}  // namespace

int main() {
    char path[] = "/tmp/torvex-consolelog-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(descriptor);

    OSD_OpenLog(nullptr);
    burst();  // the first burst starts the console and warms the buffer
    const double without = burst();
    OSD_OpenLog(path);
    const double with = burst();
    OSD_OpenLog(nullptr);
    std::remove(path);

    std::printf("console burst of %d lines: %.3f microseconds per line without a log, %.3f with the log\n",
                BURSTLINES, without, with);
    return 0;
}
