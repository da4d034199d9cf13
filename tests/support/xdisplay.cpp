// A private X server (Xvfb) for tests that need a real display, and child processes run on it.
#include "tests/support/xdisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Starts and stops a private Xvfb and runs child processes with a chosen environment, directory
// and output file. startxvfb learns the display number through a pipe, and its caller hands the
// record to stopxvfb when done. Processes are reaped through waitforprocess, which puts a deadline
// on the wait.
extern char** environ;

bool xvfbinstalled() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
    return false;
}

XServerRec startxvfb() {
    XServerRec server;
    int channel[2];
    if (pipe(channel) != 0) return server;
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // _exit leaves the forked copy without running the parent's exit handlers or flushing its
        // copied output buffers.
        _exit(127);
    }
    // With the parent's write end closed, read reports end of file if the server dies, instead of
    // the loop waiting out the deadline.
    close(channel[1]);
    if (pid < 0) {
        close(channel[0]);
        return server;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd ready = {channel[0], POLLIN, 0};
    // The number may come in pieces, so reading goes on to the newline. The deadline is in
    // seconds, poll's in milliseconds, and it applies to each wait anew.
    while (poll(&ready, 1, SLOWDEADLINE * 1000) == 1) {
        char text[16];
        ssize_t got = read(channel[0], text, sizeof text);
        if (got <= 0) break;
        number.append(text, static_cast<size_t>(got));
        if (number.find('\n') != std::string::npos) break;
    }
    close(channel[0]);
    server.pid = pid;
    // atoi turns text without digits into 0, which would pass for display 0; the digit check
    // prevents that.
    if (!number.empty() && number[0] >= '0' && number[0] <= '9') server.display = std::atoi(number.c_str());
    if (server.display < 0) stopxvfb(server);
    return server;
}

void stopxvfb(XServerRec& server) {
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        if (waitforprocess(server.pid, 10) == -1) kill(server.pid, SIGKILL);
    }
    // Clearing the pid makes a second stop harmless, with no signal sent to a reused process
    // number.
    server.pid = -1;
    server.display = -1;
}

pid_t spawnprocess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& directory, const std::string& outputpath) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; entry++) {
        std::string variable = *entry;
        std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const std::string& extra : environment)
            if (extra.substr(0, extra.find('=')) == name) replaced = true;
        // Inherited variables that the caller also sets are dropped, so each such name is passed
        // with the caller's value: DISPLAY=:0 gives way to DISPLAY=:99.
        if (!replaced) variables.push_back(variable);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    // These arrays point into the strings of arguments and variables, which must stay unchanged
    // until execve.
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // Opened before chdir, so a relative output path is taken from the parent's directory.
        int output = open(outputpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        if (chdir(directory.c_str()) != 0) _exit(126);
        // execve does not search PATH, so the first argument must be a path to the program. A
        // failure here reaches the parent as exit status 127, not as a failed spawn.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int waitforprocess(pid_t pid, int seconds) {
    for (int tenth = 0; tenth < seconds * 10; tenth++) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // This is the raw wait status: an exit code of 1 comes back as 256.
        if (done == pid) return status;
        if (done < 0) return -1;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    // The killed child is still waited for, so that it does not stay behind as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string readwholefile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened gives an empty string.
    return text.str();
}
