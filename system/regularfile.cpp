// Opening outside files without blocking on ones that are not regular files.
#include "system/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PathKind pathkind(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return PathKind::missing;
    return S_ISREG(info.st_mode) ? PathKind::regular : PathKind::other;
}

int openregularfile(const char* path) {
    // Non-blocking only for the open itself: a FIFO would otherwise wait for a writer.
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return -1;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        errno = ENODEV;
        return -1;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

std::FILE* openregularstream(const char* path) {
    const int descriptor = openregularfile(path);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = fdopen(descriptor, "r");
    if (!stream) close(descriptor);
    return stream;
}

const char* openfailure(const char* path) {
    switch (pathkind(path)) {
    case PathKind::missing: return "not found";
    case PathKind::other: return "not a regular file";
    default: return "cannot be read";
    }
}
