// Runs the test oracles as child processes in a scratch directory.
#include "tests/support/oracle.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Runs outside programs through the shell from a given directory, so that they can name their
// files relative to it, and reads files back as bytes. The command text reaches the shell
// unchanged, so callers quote their own arguments.
bool runin(const std::string &directory, const std::string &command) {
    const std::string line = "cd '" + directory + "' && " + command;
    return std::system(line.c_str()) == 0;
}

}  // namespace

bool runpython(const std::string &directory, const std::string &program) {
    const std::string path = directory + "/oracle.py";
    // The temporary stream closes when this statement ends, so the program is on disk before
    // Python starts.
    std::ofstream(path) << program;
    return runin(directory, "/usr/bin/python3 oracle.py");
}

bool runconvert(const std::string &directory, const std::string &arguments) {
    return runin(directory, "/usr/bin/convert " + arguments);
}

std::vector<uint8_t> readfilebytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
