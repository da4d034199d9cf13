// Writes the seed corpus of the inflate fuzzer: stored and fixed-Huffman streams of a few patterns.
#include <string>

#include "fuzz/support/seedfile.h"
#include "tools/builder/deflatewriter.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    std::string text;
    for (int i = 0; i < 300; i++) text += "the quick brown fox " + std::to_string(i * 7 % 13) + " ";
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    writeseed(directory, "fixed.bin", deflatefixed(bytes, text.size()));
    writeseed(directory, "stored.bin", deflatestored(bytes, 200));
    writeseed(directory, "empty.bin", deflatefixed(bytes, 0));
    const std::string runs(3000, 'a');
    writeseed(directory, "runs.bin", deflatefixed(reinterpret_cast<const uint8_t *>(runs.data()), runs.size()));
    return 0;
}
