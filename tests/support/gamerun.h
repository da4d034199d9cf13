// Runs the real game executable in a scratch copy of the generated data, for tests that check
// what a person sees: exit status, standard output and error, the log and the data files.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

struct GameRunRec {
    bool ended = false;   // the game ended by itself within the time given
    int status = -1;      // its wait status when it ended
    std::string out;      // standard output
    std::string error;    // standard error
    std::string log;      // "console.txt" afterwards, "" when there is none
};

// The halvoric executable of this build.
std::string halvoricpath();
// A new scratch directory holding a copy of every generated data file.
std::string copygamedata(const char* purpose);
// Every regular file of a directory by name with its contents.
std::map<std::string, std::string> directoryfiles(const std::string& directory);

// Starts the game in `directory` headless (SDL's dummy video and audio) with `arguments`
// and `environment` ("NAME=value") added; standard output and error go to "out.txt" and
// "err.txt" beside the directory.
pid_t startgame(const std::string& directory, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {});
// Waits up to `seconds` for the game to end by itself. A game still running then gets a quit
// request (SIGTERM) and up to SLOWDEADLINE more seconds; the result says whether it had ended by itself.
GameRunRec finishgame(pid_t game, const std::string& directory, double seconds);
// Waits up to `seconds` until `path` holds `text`; false when it never does.
bool waitfortext(const std::string& path, const std::string& text, double seconds);
