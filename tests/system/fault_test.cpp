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

TEST(FaultHandler, LogsAndEndsBySignal) {
    std::string log = makescratchdirectory("fault") + "/console.txt";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OSD_OpenLog(log.c_str());
        OSD_PrintText("before the fault\n");
        installfaulthandler();
        raise(SIGSEGV);
        _exit(0);
    }
    int status = waitforprocess(child, SLOWDEADLINE);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    EXPECT_EQ(readwholefile(log), "before the fault\nFatal Signal caught: SIGSEGV. Bailing out.\n");
}

// A fault that leaves the log locked (as one inside the allocator leaves its lock) would hang
// the handler for ever; the process still ends, of the fault, within a few seconds.
TEST(FaultHandler, AHandlerStuckOnALockStillEndsByTheSignal) {
    std::string log = makescratchdirectory("faultlocked") + "/console.txt";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OSD_OpenLog(log.c_str());
        OSD_PrintText("before the fault\n");
        installfaulthandler();
        std::atomic<bool> locked = false;
        std::thread holder([&locked] {
            flockfile(logfile);
            locked = true;
            for (;;) pause();
        });
        holder.detach();
        while (!locked) usleep(1000);
        raise(SIGSEGV);
        _exit(0);
    }
    int status = waitforprocess(child, 30);
    ASSERT_NE(status, -1) << "the fault handler hung on the locked log";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    EXPECT_EQ(readwholefile(log), "before the fault\n");
}

}  // namespace
