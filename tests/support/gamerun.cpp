// Runs the real game executable in a scratch copy of the generated data.
#include "tests/support/gamerun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/logcapture.h"
#include "tests/support/xdisplay.h"

// Runs the game as a child process on its own copy of the data and collects what it leaves behind.
// A test makes the directory with copygamedata, passes it to startgame, may poll a file with
// waitfortext and finishes with finishgame, which reaps the child before reading its output. The
// two stream files sit one level above the data, so they never show up among the data files.
extern char** environ;

std::string halvoricpath() { return TORVEX_GAME_PATH; }

std::string copygamedata(const char* purpose) {
    // The extra level leaves the scratch directory itself free for the stream files.
    const std::string directory = makescratchdirectory(purpose) + "/data";
    std::filesystem::create_directory(directory);
#ifdef TORVEX_DATA_DIR
    // Only the generated data: a log left by a game started there by hand is not copied.
    for (const auto& entry : std::filesystem::directory_iterator(TORVEX_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name[0] != '.' && name != "console.txt" && name != "stdout.txt")
            std::filesystem::copy_file(entry.path(), directory + "/" + name);
    }
#endif
    return directory;
}

std::map<std::string, std::string> directoryfiles(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        // Subdirectories are left out and not descended into.
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

pid_t startgame(const std::string& directory, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
    // The caller's settings go after the defaults, and that order decides which one wins below.
    std::vector<std::string> added = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    added.insert(added.end(), environment.begin(), environment.end());
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; entry++) {
        const std::string variable = *entry;
        bool replaced = false;
        // Names are compared up to the equals sign, so an inherited variable is dropped whatever
        // its value when a new setting has the same name.
        for (const std::string& extra : added)
            if (extra.substr(0, extra.find('=')) == variable.substr(0, variable.find('='))) replaced = true;
        if (!replaced) variables.push_back(variable);
    }
    // Later entries of the same name win: the caller's settings replace the headless defaults.
    for (auto extra = added.rbegin(); extra != added.rend(); ++extra) {
        // Walking from the back meets the last setting of a name first. If the caller passes its
        // own SDL_VIDEODRIVER, that one is kept and the dummy default then finds the name taken.
        bool later = false;
        for (const std::string& kept : variables)
            if (kept.substr(0, kept.find('=')) == extra->substr(0, extra->find('='))) later = true;
        if (!later) variables.push_back(*extra);
    }
    std::vector<std::string> words = {halvoricpath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These arrays point into the strings of words and variables, which must not change until the
    // exec. Both need the closing null that execve looks for.
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string outpath = directory + "/../out.txt", errorpath = directory + "/../err.txt";
    // All strings are built before the fork, so the child makes little more than system calls
    // before it becomes the game.
    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before the chdir, so a relative path still counts from the test's own directory.
        const int out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int error = open(errorpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = open("/dev/null", O_RDONLY);
        // Status 126 means the set-up failed and 127 that the game could not be executed. _exit
        // keeps the child from running the test process's exit handlers or flushing its copied
        // buffers.
        if (out < 0 || error < 0 || nothing < 0 || chdir(directory.c_str()) != 0) _exit(126);
        dup2(nothing, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(error, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

GameRunRec finishgame(pid_t game, const std::string& directory, double seconds) {
    GameRunRec run;
    pid_t done = 0;
    // Polls every 20 ms, 50 times a second: 2 seconds allow 100 polls.
    for (int step = 0; step < seconds * 50 && done == 0; step++) {
        done = waitpid(game, &run.status, WNOHANG);
        if (done == 0) usleep(20000);
    }
    run.ended = done == game;
    if (!run.ended) {
        kill(game, SIGTERM);
        run.status = waitforprocess(game, SLOWDEADLINE);
    }
    // Read only after the wait, when the game can no longer be writing to them.
    run.out = readwholefile(directory + "/../out.txt");
    run.error = readwholefile(directory + "/../err.txt");
    run.log = readwholefile(directory + "/console.txt");
    return run;
}

bool waitfortext(const std::string& path, const std::string& text, double seconds) {
    for (int step = 0; step < seconds * 50; step++) {
        // Reads the whole file again on each poll, so text that arrives in several writes is still
        // found. With 0 seconds the file is not looked at.
        if (readwholefile(path).find(text) != std::string::npos) return true;
        usleep(20000);
    }
    return false;
}
