// The process environment's settings and the fault handler.
#include "system/environment.h"

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/commandline.h"
#include "console/osd.h"
#include "system/system.h"
#include "system/video.h"

int32_t nofog = 0;
volatile int faultnumber = 0;

int32_t environmentinteger(const char* text) { return parsedecimalprefix(text); }

void readenvironment() {
    const char* logstdout = std::getenv("TORVEX_LOGSTDOUT");
    if (logstdout && SDL_strcasecmp(logstdout, "TRUE") == 0) {
        if (std::freopen("stdout.txt", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
    }
    if (const char* usecds = std::getenv("TORVEX_USEGLCDS")) glusecds = environmentinteger(usecds);
    if (const char* fog = std::getenv("TORVEX_NOFOG")) nofog = environmentinteger(fog);
}

// The faults that end the program, by the names the log gives them.
struct FaultSignal {
    int number;
    const char* name;
};
static constexpr FaultSignal FAULTSIGNALS[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"}};

// The fault may have left a lock taken (the allocator's, the log's) that the handler then waits
// on for ever: the alarm ends the process with the fault's own signal instead.
static void faulttimeout(int) {
    const int number = faultnumber;
    signal(number, SIG_DFL);
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, number);
    sigprocmask(SIG_UNBLOCK, &pending, nullptr);
    raise(number);
    _exit(128 + number);
}

// Logs the fault, gives the display and the mouse back and lets the default action end the
// process, so the exit status still shows the crash.
static void faulthandler(int number) {
    faultnumber = number;
    signal(SIGALRM, faulttimeout);
    alarm(FAULTHANDLERSECONDS);
    const char* name = "SIGSEGV";
    for (const FaultSignal& fault : FAULTSIGNALS)
        if (fault.number == number) name = fault.name;
    OSD_PrintText("Fatal Signal caught: %s. Bailing out.\n", name);
    OSD_OpenLog(nullptr);  // closing the log writes out what it still buffers
    stopsystem();
    std::fflush(stdout);
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void installfaulthandler() {
    for (const FaultSignal& fault : FAULTSIGNALS) std::signal(fault.number, faulthandler);
}
