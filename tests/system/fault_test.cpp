// The segmentation-fault handler: the message reaches the log and the process still dies of it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "console/osd.h"
#include "console/textbuffer.h"
#include "system/environment.h"
#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

namespace {

// Forks a child that opens the log `log`, writes a line to it, installs the fault handler and
// calls `fault`; the child's wait status in `status`, -1 when it still ran after `seconds`.
void faultinchild(const std::string& log, int seconds, void (*fault)(), int& status) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OSD_OpenLog(log.c_str());
        OSD_PrintText("before the fault\n");
        installfaulthandler();
        fault();
        _exit(0);
    }
    status = waitforprocess(child, seconds);
}

TEST(FaultHandler, LogsAndEndsBySignal) {
    const std::string log = makescratchdirectory("fault") + "/console.txt";
    int status = 0;
    ASSERT_NO_FATAL_FAILURE(faultinchild(log, SLOWDEADLINE, [] { raise(SIGSEGV); }, status));
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    EXPECT_EQ(readwholefile(log), "before the fault\nFatal Signal caught: SIGSEGV. Bailing out.\n");
}

// A fault that leaves the log locked (as one inside the allocator leaves its lock) would hang
// the handler for ever; the process still ends, of the fault, within a few seconds.
TEST(FaultHandler, AHandlerStuckOnALockStillEndsByTheSignal) {
    const std::string log = makescratchdirectory("faultlocked") + "/console.txt";
    const auto lockedfault = [] {
        std::atomic<bool> locked = false;
        std::thread holder([&locked] {
            flockfile(logfile);
            locked = true;
            for (;;) pause();
        });
        holder.detach();
        while (!locked) usleep(1000);
        raise(SIGSEGV);
    };
    int status = 0;
    ASSERT_NO_FATAL_FAILURE(faultinchild(log, 30, lockedfault, status));
    ASSERT_NE(status, -1) << "the fault handler hung on the locked log";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    EXPECT_EQ(readwholefile(log), "before the fault\n");
}

}  // namespace
