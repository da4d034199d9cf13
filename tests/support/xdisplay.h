// A private X server (Xvfb) for tests that need a real display, and child processes run on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Seconds a test gives a game or a child process to get where it gets in a second or two on an
// idle machine: enough for a sanitizer build on two busy cores. Only a fault waits it out.
constexpr int SLOWDEADLINE = 120;

struct XServerRec {
    pid_t pid = -1;
    int display = -1;  // the :N the server took, -1 when it did not start
};

// Whether an Xvfb program is on the PATH.
bool xvfbinstalled();
// Starts Xvfb on a display it finds free, 1024 x 768 x 24, and waits until it accepts clients.
XServerRec startxvfb();
void stopxvfb(XServerRec& server);

// Starts `arguments` in `directory` with the environment plus `environment` ("NAME=value",
// replacing same-named entries), standard output and error going to `outputpath`.
pid_t spawnprocess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& directory, const std::string& outputpath);
// Waits up to `seconds` for the process to end and returns its wait status; a process still
// running then is killed and -1 returned.
int waitforprocess(pid_t pid, int seconds);
// The whole content of a file, or "" when it cannot be read.
std::string readwholefile(const std::string& path);
