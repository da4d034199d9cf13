// Writes group file images for the tests of the file layer.
#include "tests/support/groupwriter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

// Writes group files byte by byte and puts files and fresh directories on disk for the tests. An
// image is the signature, the entry count, a name and size for each entry and then all the data in
// the same order, so the place of an entry's data follows from the sizes before it. Numbers go low
// byte first on any host.
void appendint32(std::vector<uint8_t> &image, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) image.push_back(static_cast<uint8_t>(bits >> shift));
}

std::vector<uint8_t> groupimage(const std::vector<GroupEntrySource> &entries) {
    const std::string signature = "Brastovinell";
    std::vector<uint8_t> image(signature.begin(), signature.end());
    appendint32(image, static_cast<int32_t>(entries.size()));
    for (const GroupEntrySource &entry : entries) {
        // Short names are filled up with zeros, so each record takes 16 bytes with its size.
        for (size_t i = 0; i < 12; ++i) image.push_back(i < entry.name.size() ? static_cast<uint8_t>(entry.name[i]) : 0);
        appendint32(image, static_cast<int32_t>(entry.data.size()));
    }
    for (const GroupEntrySource &entry : entries) image.insert(image.end(), entry.data.begin(), entry.data.end());
    return image;
}

bool writebytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // An empty vector may have a null data pointer, so fwrite is skipped for it.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the test, so it happens even after a short write, and an error
    // while flushing also counts as failure.
    return std::fclose(file) == 0 && written;
}

std::string freshtestdirectory(const std::string &stem) {
    static int serial = 0;
    // The process id keeps test programs running side by side apart, and the serial separates
    // calls within one.
    const std::filesystem::path path = std::filesystem::path(TORVEX_TEST_OUTPUT_DIR) /
                                       (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    // An earlier run may have had the same process id and left files here.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}
