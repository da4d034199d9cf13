// Writing one seed of a fuzz corpus.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Writes bytes as directory/name; a seed that cannot be written is reported and left out.
inline void writeseed(const std::string &directory, const char *name, std::string_view bytes) {
    const std::string path = directory + "/" + name;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

inline void writeseed(const std::string &directory, const char *name, const std::vector<uint8_t> &bytes) {
    writeseed(directory, name,
              std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}
