// Writes the seed corpus of the group file fuzzer: a few small well-formed and damaged groups,
// and zip archives, which register through the same call.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/seedfile.h"
#include "tools/builder/zipwriter.h"

namespace {

// Assembles group files byte by byte and zip archives through the zip writer, then damages copies
// by shortening them or patching size fields at fixed offsets. Those offsets depend on the layout
// produced here, with integers stored low byte first.
void appendint32(std::vector<uint8_t> &image, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) image.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

// Lays out a 12-byte signature, the entry count, a 16-byte record per entry, then all the data in
// the same order as the records.
std::vector<uint8_t> group(const std::vector<std::pair<std::string, std::string>> &entries) {
    const std::string signature = "Brastovinell";
    std::vector<uint8_t> image(signature.begin(), signature.end());
    appendint32(image, static_cast<int32_t>(entries.size()));
    for (const auto &[name, data] : entries) {
        // Short names are padded with zeros and longer ones cut; a name of exactly 12 characters
        // has no terminator.
        for (size_t i = 0; i < 12; ++i) image.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
        appendint32(image, static_cast<int32_t>(data.size()));
    }
    for (const auto &entry : entries) image.insert(image.end(), entry.second.begin(), entry.second.end());
    return image;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "empty.grp", group({}));
    writeseed(directory, "two.grp", group({{"TILES000.ART", "0123456789"}, {"palette.dat", std::string(300, 'p')}}));
    // The first two names differ only in case, and the third entry has no data.
    writeseed(directory, "twelve.grp", group({{"ABCDEFGHIJKL", "twelve"}, {"abcdefghijkl", "again"}, {"e", ""}}));
    std::vector<uint8_t> truncated = group({{"cut", "abcdefgh"}});
    // The record still claims 8 bytes, but 5 remain.
    truncated.resize(truncated.size() - 3);
    writeseed(directory, "truncated.grp", truncated);
    std::vector<uint8_t> negative = group({{"neg", "abc"}});
    // The first size field is at 12 + 4 + 12 = 28. Setting its low and high bytes turns 3 into
    // 0xFF0000FF, a negative number.
    negative[28] = 0xFF;
    negative[31] = 0xFF;
    writeseed(directory, "negative.grp", negative);
    const ZipEntrySource entries[] = {{"TILES000.ART", ByteBuffer(40, 'a'), false},
                                      {"palette.dat", ByteBuffer(300, 'p'), true}};
    const ByteBuffer zip = encodezip(entries);
    writeseed(directory, "two.zip", zip);
    // The first entry's local header claims more stored data than the archive holds.
    ByteBuffer overlong = zip;
    // These are the two size fields of a zip local header; setting the second byte turns 40 (0x28)
    // into 0x2028, or 8232.
    for (int field : {18, 22}) overlong[field + 1] = 0x20;
    writeseed(directory, "overlong.zip", overlong);
    return 0;
}
