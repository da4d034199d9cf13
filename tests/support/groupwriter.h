// Group files for tests, written byte by byte in the group layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GroupEntrySource {
    std::string name;  // at most 12 characters are stored
    std::string data;
};

// The image of a group file holding these entries in this order.
std::vector<uint8_t> groupimage(const std::vector<GroupEntrySource> &entries);

// Appends a little-endian int32 to an image under construction.
void appendint32(std::vector<uint8_t> &image, int32_t value);

// Writes bytes to a file; false when it cannot be written.
bool writebytes(const std::string &path, const std::vector<uint8_t> &bytes);

// A fresh empty directory under the test output directory, unique per call.
std::string freshtestdirectory(const std::string &stem);
