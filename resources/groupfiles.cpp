// Group files and the resource handles that read loose files, zip entries and group entries alike.
#include "resources/groupfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "console/osd.h"
#include "pictures/zipentry.h"
#include "pictures/zipindex.h"
#include "resources/searchpath.h"

namespace {

constexpr int GROUPHEADERBYTES = 16;      // signature and entry count
constexpr int GROUPDIRECTORYBYTES = 16;   // per entry: name and size
constexpr int SIGNATURELENGTH = 12;

enum class HandleKind { free, disk, zip, group };

// One registered group file.
struct GroupRec {
    int descriptor;                    // -1 when the slot is unused
    int32_t entrycount;
    char (*names)[GROUPNAMELENGTH + 1];  // NUL-terminated copies of the directory names
    int64_t *offsets;                  // entrycount + 1 cumulative starts within the data area
    int64_t datastart;                 // file offset of the first entry's data
    int64_t fileposition;              // where the descriptor stands, so sequential reads need no seek
};

// One open resource.
struct HandleRec {
    HandleKind kind;
    int descriptor;    // disk file
    int group;         // group entry: its group and index
    int32_t entry;
    int32_t position;  // group entry: position within the entry, not clamped; zip entry: where
                       // it stood when it last lost the shared stream
    int32_t size;      // zip entry: uncompressed size
    char name[ZIPNAMELIMIT + 1];  // zip entry: its name, to reopen it
};

GroupRec groups[GROUPLIMIT] = {{-1, 0, nullptr, nullptr, 0, 0}, {-1, 0, nullptr, nullptr, 0, 0},
                               {-1, 0, nullptr, nullptr, 0, 0}, {-1, 0, nullptr, nullptr, 0, 0}};
int groupcount = 0;  // groups registered: slots 0 .. groupcount - 1
HandleRec handles[HANDLELIMIT] = {};
int activeziphandle = -1;  // the zip handle that holds the one open zip stream, or -1

int32_t readint32le(const uint8_t *bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 |
                                static_cast<uint32_t>(bytes[3]) << 24);
}

// Reads exactly count bytes unless the file ends or fails first; returns the bytes read.
int64_t readfully(int descriptor, void *buffer, int64_t count) {
    auto *bytes = static_cast<uint8_t *>(buffer);
    int64_t done = 0;
    while (done < count) {
        ssize_t got = read(descriptor, bytes + done, static_cast<size_t>(count - done));
        if (got <= 0) break;
        done += got;
    }
    return done;
}

char lowercase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameignoringcase(const char *a, const char *b) {
    for (; *a && *b; ++a, ++b)
        if (lowercase(*a) != lowercase(*b)) return false;
    return *a == *b;
}

bool validhandle(int handle) {
    return handle >= 0 && handle < HANDLELIMIT && handles[handle].kind != HandleKind::free;
}

bool groupopen(int group) { return group >= 0 && group < groupcount && groups[group].descriptor >= 0; }

void freegroup(GroupRec &group) {
    if (group.descriptor >= 0) close(group.descriptor);
    delete[] group.names;
    delete[] group.offsets;
    group = {-1, 0, nullptr, nullptr, 0, 0};
}

// Reads the directory of an open group file into `group`; -1 with a message when the
// directory or the sizes do not fit the file.
int readgroupdirectory(int descriptor, const char *path, GroupRec &group) {
    uint8_t header[GROUPHEADERBYTES];
    if (lseek(descriptor, 0, SEEK_SET) != 0 || readfully(descriptor, header, GROUPHEADERBYTES) != GROUPHEADERBYTES ||
        std::memcmp(header, GROUPSIGNATURE, SIGNATURELENGTH) != 0)
        return -1;
    struct stat info;
    if (fstat(descriptor, &info) != 0) return -1;
    const int64_t filesize = info.st_size;
    const int32_t count = readint32le(header + SIGNATURELENGTH);
    if (count < 0 || count > (filesize - GROUPHEADERBYTES) / GROUPDIRECTORYBYTES) {
        OSD_PrintText("%s: group directory of %d entries does not fit the file\n", path, count);
        return -1;
    }
    const int64_t directorybytes = static_cast<int64_t>(count) * GROUPDIRECTORYBYTES;
    std::unique_ptr<uint8_t[]> directory(new (std::nothrow) uint8_t[directorybytes + 1]);
    std::unique_ptr<char[][GROUPNAMELENGTH + 1]> names(new (std::nothrow) char[count + 1][GROUPNAMELENGTH + 1]);
    std::unique_ptr<int64_t[]> offsets(new (std::nothrow) int64_t[count + 1]);
    if (!directory || !names || !offsets) {
        std::printf("Not enough memory for file grouping system\n");
        std::fflush(stdout);
        std::exit(0);
    }
    if (readfully(descriptor, directory.get(), directorybytes) != directorybytes) {
        OSD_PrintText("%s: group directory is truncated\n", path);
        return -1;
    }
    const int64_t datastart = GROUPHEADERBYTES + directorybytes;
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t *record = directory.get() + static_cast<int64_t>(i) * GROUPDIRECTORYBYTES;
        std::memcpy(names[i], record, GROUPNAMELENGTH);
        names[i][GROUPNAMELENGTH] = '\0';
        const int32_t size = readint32le(record + GROUPNAMELENGTH);
        offsets[i] = total;
        total += size;
        if (size < 0 || total > filesize - datastart) {
            OSD_PrintText("%s: group entry %d of %d bytes does not fit the file\n", path, i, size);
            return -1;
        }
    }
    offsets[count] = total;
    group.descriptor = descriptor;
    group.entrycount = count;
    group.names = names.release();
    group.offsets = offsets.release();
    group.datastart = datastart;
    group.fileposition = datastart;
    return 0;
}

// The group handle's entry, or -1 when its group has gone.
int64_t entrysize(const HandleRec &handle) {
    if (!groupopen(handle.group) || handle.entry >= groups[handle.group].entrycount) return -1;
    const GroupRec &group = groups[handle.group];
    return group.offsets[handle.entry + 1] - group.offsets[handle.entry];
}

int32_t readgroupentry(HandleRec &handle, void *buffer, int32_t count) {
    const int64_t size = entrysize(handle);
    if (size < 0 || handle.position < 0 || handle.position >= size) return 0;
    GroupRec &group = groups[handle.group];
    const int64_t wanted = count < size - handle.position ? count : size - handle.position;
    const int64_t absolute = group.datastart + group.offsets[handle.entry] + handle.position;
    if (group.fileposition != absolute) {
        if (lseek(group.descriptor, absolute, SEEK_SET) != absolute) {
            group.fileposition = -1;
            return -1;
        }
        group.fileposition = absolute;
    }
    const int64_t got = readfully(group.descriptor, buffer, wanted);
    group.fileposition += got;
    handle.position += static_cast<int32_t>(got);
    return static_cast<int32_t>(got);
}

// Zip entries share one stream: the active handle gives it up, remembering where it stood.
void releasezipstream() {
    if (activeziphandle < 0) return;
    handles[activeziphandle].position = tellzipentry();
    closezipentry();
    activeziphandle = -1;
}

// Makes a zip handle the active one, reopening its entry at its remembered position.
bool claimzipstream(int handle) {
    if (activeziphandle == handle) return true;
    releasezipstream();
    if (openzipentry(handles[handle].name) == nullptr) return false;
    seekzipentry(handles[handle].position, 0);
    activeziphandle = handle;
    return true;
}

// Strips "GRP:" and one slash after it; returns true when the prefix was there.
bool stripgroupprefix(const char *&name) {
    if (lowercase(name[0]) != 'g' || lowercase(name[1]) != 'r' || lowercase(name[2]) != 'p' || name[3] != ':')
        return false;
    name += 4;
    if (*name == '\\' || *name == '/') ++name;
    return true;
}

}  // namespace

int addgroupfile(const char *path) {
    char foundpath[SEARCHPATHLIMIT * 2];
    const int descriptor = opensearchedfile(path, foundpath, sizeof foundpath);
    if (descriptor < 0) return -1;
    uint8_t magic[4];
    if (readfully(descriptor, magic, 4) == 4 && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4) {
        close(descriptor);
        return addziparchive(foundpath);
    }
    if (groupcount >= GROUPLIMIT) {
        close(descriptor);
        return -1;
    }
    GroupRec group = {-1, 0, nullptr, nullptr, 0, 0};
    if (readgroupdirectory(descriptor, path, group) != 0) {
        close(descriptor);
        return -1;
    }
    groups[groupcount++] = group;
    return descriptor;
}

int openresource(const char *name, int searchmode) {
    int slot = HANDLELIMIT - 1;
    while (slot >= 0 && handles[slot].kind != HandleKind::free) --slot;
    if (slot < 0) {
        std::printf("TOO MANY FILES OPEN IN FILE GROUPING SYSTEM!");
        std::fflush(stdout);
        std::exit(0);
    }
    if (name == nullptr) return -1;
    if (stripgroupprefix(name) && searchmode == 0) searchmode = 2;
    if (searchmode == 0) {
        // A directory, FIFO or device of the same name is passed over without waiting on it, and
        // must not hide an archived file.
        const int descriptor = opensearchedfile(name);
        if (descriptor >= 0) {
            handles[slot] = {HandleKind::disk, descriptor, -1, 0, 0, 0, {}};
            return slot;
        }
    }
    if (searchmode != 1 && std::strlen(name) <= ZIPNAMELIMIT && findzipentry(name) >= 0) {
        releasezipstream();
        const ZipEntryRec *entry = openzipentry(name);
        if (entry != nullptr) {
            handles[slot] = {HandleKind::zip, -1, -1, 0, 0, static_cast<int32_t>(entry->uncompressedsize), {}};
            std::strcpy(handles[slot].name, name);
            activeziphandle = slot;
            return slot;
        }
    }
    if (std::strlen(name) > GROUPNAMELENGTH) return -1;
    const int lastgroup = searchmode == 1 ? (groupcount > 0 ? 0 : -1) : groupcount - 1;
    for (int g = lastgroup; g >= 0; --g) {
        if (!groupopen(g)) continue;
        for (int32_t e = groups[g].entrycount - 1; e >= 0; --e) {
            if (sameignoringcase(name, groups[g].names[e])) {
                handles[slot] = {HandleKind::group, -1, g, e, 0, 0, {}};
                return slot;
            }
        }
    }
    return -1;
}

int32_t readresource(int handle, void *buffer, int32_t count) {
    if (!validhandle(handle)) return -1;
    if (count <= 0) return 0;
    HandleRec &h = handles[handle];
    if (h.kind == HandleKind::disk) {
        const ssize_t got = read(h.descriptor, buffer, static_cast<size_t>(count));
        return static_cast<int32_t>(got);
    }
    if (h.kind == HandleKind::zip) return claimzipstream(handle) ? readzipentry(buffer, count) : 0;
    return readgroupentry(h, buffer, count);
}

int32_t seekresource(int handle, int32_t offset, int origin) {
    if (!validhandle(handle) || origin < 0 || origin > 2) return -1;
    HandleRec &h = handles[handle];
    if (h.kind == HandleKind::disk) {
        static constexpr int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
        const off_t result = lseek(h.descriptor, offset, whence[origin]);
        return result < 0 || result > INT32_MAX ? -1 : static_cast<int32_t>(result);
    }
    if (h.kind == HandleKind::zip) return claimzipstream(handle) ? seekzipentry(offset, origin) : -1;
    const int64_t size = entrysize(h);
    if (size < 0) return -1;
    const int64_t base = origin == 0 ? 0 : origin == 1 ? h.position : size;
    const int64_t target = base + offset;
    if (target < INT32_MIN || target > INT32_MAX) return -1;
    h.position = static_cast<int32_t>(target);
    return h.position;
}

int32_t resourcelength(int handle) {
    if (!validhandle(handle)) return -1;
    const HandleRec &h = handles[handle];
    if (h.kind == HandleKind::disk) {
        struct stat info;
        if (fstat(h.descriptor, &info) != 0 || info.st_size > INT32_MAX) return -1;
        return static_cast<int32_t>(info.st_size);
    }
    if (h.kind == HandleKind::zip) return h.size;
    return static_cast<int32_t>(entrysize(h));
}

int32_t tellresource(int handle) {
    if (!validhandle(handle)) return -1;
    const HandleRec &h = handles[handle];
    if (h.kind == HandleKind::disk) {
        const off_t result = lseek(h.descriptor, 0, SEEK_CUR);
        return result < 0 || result > INT32_MAX ? -1 : static_cast<int32_t>(result);
    }
    if (h.kind == HandleKind::zip && activeziphandle == handle) return tellzipentry();
    return h.position;
}

void closeresource(int handle) {
    if (!validhandle(handle)) return;
    HandleRec &h = handles[handle];
    if (h.kind == HandleKind::disk) close(h.descriptor);
    if (h.kind == HandleKind::zip && activeziphandle == handle) {
        closezipentry();
        activeziphandle = -1;
    }
    h = {HandleKind::free, -1, -1, 0, 0, 0, {}};
}

void closegroupfiles() {
    for (int g = 0; g < groupcount; ++g) freegroup(groups[g]);
    groupcount = 0;
    for (HandleRec &h : handles)
        if (h.kind == HandleKind::group) h = {HandleKind::free, -1, -1, 0, 0, 0, {}};
}
