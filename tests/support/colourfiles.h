// Palette and math-table files for tests, built in code: a test palette with known duplicates,
// simple shade and blend tables, and "tables.dat" from the definitions of its tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int TESTSHADECOUNT = 32;

// Colour i is ((i & 7) × 9, (i >> 3 & 7) × 9, (i >> 6) × 21), except that colours 250..255 repeat
// colours 10..15.
std::vector<uint8_t> testpalette();
// Shade s of colour c is (c + s) mod 256.
std::vector<uint8_t> testlookup(int shadecount);
// a mixed with b is (a + b) / 2.
std::vector<uint8_t> testblend();
// "palette.dat" holding the three above.
std::vector<uint8_t> testpalettefile(int shadecount = TESTSHADECOUNT);
// "tables.dat": rounded sine, arctangent by definition, fonts whose byte i is i mod 251 and
// 255 - i mod 251.
std::vector<uint8_t> testtablesfile();

// Makes a fresh directory the working directory for as long as it lives, so that the file
// layer's loose-file lookups see only what the test wrote there.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& stem);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    // Writes a file of the working directory; false when it cannot.
    bool write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    const std::string& path() const { return directory; }

private:
    std::string directory;
    std::string previous;
};
