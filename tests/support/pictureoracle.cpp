// Pictures read back by Pillow in a child process: it writes a small header and the raw pixels.
#include "tests/support/pictureoracle.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/xdisplay.h"

namespace {

// Decodes a picture in a separate Python process and takes the result back through a file: one
// text line with format, mode, size and index count, then the indices, then the RGB pixels. The
// child's messages go to a second file, whose text becomes the error when the child fails. Both
// files are removed after a complete read and stay on disk otherwise.
constexpr const char* PYTHON = "/usr/bin/python3";
constexpr const char* READER = R"(import sys
from PIL import Image
image = Image.open(sys.argv[1])
image.load()
with open(sys.argv[2], 'wb') as out:
    indices = image.tobytes() if image.mode == 'P' else b''
    rgb = image.convert('RGB').tobytes()
    out.write(('%s %s %d %d %d\n' % (image.format, image.mode, image.width, image.height, len(indices))).encode())
    out.write(indices)
    out.write(rgb)
)";

}  // namespace

bool pictureoracleinstalled() {
    const pid_t child = spawnprocess({PYTHON, "-c", "import PIL"}, {}, "/", "/dev/null");
    return child > 0 && waitforprocess(child, SLOWDEADLINE) == 0;
}

OraclePicture readwithpillow(const std::string& path) {
    OraclePicture picture;
    const std::string out = path + ".pillow", messages = path + ".pillow.txt";
    const pid_t child = spawnprocess({PYTHON, "-c", READER, path, out}, {}, "/", messages);
    // A child that did not start counts as -1 and so takes the same path as one that failed.
    const int status = child > 0 ? waitforprocess(child, SLOWDEADLINE) : -1;
    if (status != 0) {
        picture.error = readwholefile(messages);
        return picture;
    }
    const std::string bytes = readwholefile(out);
    std::istringstream header(bytes);
    size_t indexcount = 0;
    header >> picture.format >> picture.mode >> picture.width >> picture.height >> indexcount;
    // Without a newline, find returns npos and adding 1 wraps it to 0, which the check below
    // catches.
    const size_t start = bytes.find('\n') + 1;
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    // The sizes must add up exactly: a 4 x 2 palette picture has 8 index bytes and 24 RGB bytes
    // after the header line.
    if (start == 0 || bytes.size() != start + indexcount + pixels * 3) {
        picture.error = "short output from the reader";
        return picture;
    }
    picture.indices.assign(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(start + indexcount));
    picture.rgb.assign(bytes.begin() + static_cast<long>(start + indexcount), bytes.end());
    picture.read = true;
    std::remove(out.c_str());
    std::remove(messages.c_str());
    return picture;
}
