// Debian's Python (with Pillow, zlib and zipfile) and ImageMagick as oracles for decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs a Python program with Debian's interpreter (never another one on PATH) in `directory`;
// true when it exits with status 0.
bool runpython(const std::string &directory, const std::string &program);

// Runs an ImageMagick `convert` command line (the arguments after the program name) in `directory`.
bool runconvert(const std::string &directory, const std::string &arguments);

// The whole file, or empty when it cannot be read.
std::vector<uint8_t> readfilebytes(const std::string &path);
