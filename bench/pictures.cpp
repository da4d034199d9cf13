// Prints PNG and JPEG decoding in megapixels per second beside libpng and libjpeg through Pillow,
// on pictures Pillow writes of a generated 1024 × 1024 photo (Debian's Python, run here only).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/picture.h"

namespace {

// Width and height in one; it has to equal size in the script, since the pixel buffer, the row
// stride and the megapixel figures are computed from it.
constexpr int SIZE = 1024;

// Each picture gets at least one second in Pillow. Image.open reads little more than the header,
// so load is what forces the decoding, and the file is reopened every round because a loaded image
// is not decoded again. The printed lines, a file name and a figure, are what main parses.
const char *const PROGRAM = R"(
import math, sys, time
from PIL import Image
size = 1024
im = Image.new('RGB', (size, size))
px = im.load()
for y in range(size):
    for x in range(size):
        px[x, y] = (int(128 + 100 * math.sin(x / 37.0 + y / 53.0)), int(128 + 90 * math.cos(x / 23.0 - y / 41.0)),
                    (x * 3 + y * 5 + (x * y) % 17) & 255)
im.save('bench.png')
im.save('bench.jpg', quality=85, subsampling=2)
for name in ('bench.png', 'bench.jpg'):
    rounds, start = 0, time.perf_counter()
    while time.perf_counter() - start < 1.0:
        Image.open(name).load()
        rounds += 1
    print('%s %.2f' % (name, rounds * size * size / (time.perf_counter() - start) / 1e6))
)";

std::vector<uint8_t> readfile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main() {
    char directory[] = "/tmp/bench-pictures-XXXXXX";
    if (mkdtemp(directory) == nullptr) return 1;
    const std::string dir = directory;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python starts.
    std::ofstream(dir + "/bench.py") << PROGRAM;
    const std::string command = "cd " + dir + " && /usr/bin/python3 bench.py > pillow.txt";
    if (std::system(command.c_str()) != 0) {
        std::printf("Pillow is not available: apt-get install python3-pil\n");
        return 1;
    }
    std::ifstream pillow(dir + "/pillow.txt");
    std::string name;
    double theirs;
    std::vector<uint32_t> pixels(SIZE * SIZE);
    while (pillow >> name >> theirs) {
        const std::vector<uint8_t> file = readfile(dir + "/" + name);
        int rounds = 0;
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        // Time is taken after whole rounds, so seconds is at least 1.0 when it divides below.
        do {
            decodepicture(file.data(), file.size(), reinterpret_cast<uint8_t *>(pixels.data()), SIZE * 4, SIZE, SIZE, 0, 0);
            rounds++;
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } while (seconds < 1.0);
        // Multiplying in double avoids int overflow, which 2048 rounds of 1048576 pixels would
        // reach. 50 rounds in exactly one second give 52.4.
        const double ours = rounds * static_cast<double>(SIZE) * SIZE / seconds / 1e6;
        std::printf("%s (%zu bytes): ours %.1f megapixels/s, Pillow %.1f megapixels/s, ratio %.2f\n", name.c_str(),
                    file.size(), ours, theirs, ours / theirs);
    }
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
