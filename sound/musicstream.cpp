// The Vorbis decoder over resource-file handles: the file callbacks, opening, and the decoding
// loop that fills the music buffer.
#include "sound/musicstream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "console/osd.h"
#include "resources/groupfiles.h"
#include "sound/musicbuffer.h"

bool musicstreamready = false;
int32_t musicstreamrate = 0;

namespace {

constexpr int NAMELENGTH = 64;
constexpr int HOLELIMIT = 64;  // gaps in a row before a stream counts as damaged

OggVorbis_File musicfile;
char musicname[NAMELENGTH];

// The data source is the resource handle + 1, so that 0 never names an open file.
int sourcehandle(void* source) { return static_cast<int>(reinterpret_cast<intptr_t>(source)) - 1; }

size_t readsource(void* buffer, size_t size, size_t count, void* source) {
    if (size == 0 || count == 0) return 0;
    const size_t wanted = std::min<size_t>(size * count, INT32_MAX / 2);
    const int32_t got = readresource(sourcehandle(source), buffer, static_cast<int32_t>(wanted));
    if (got < 0) {
        errno = EIO;
        return 0;
    }
    errno = 0;
    return static_cast<size_t>(got) / size;
}

int seeksource(void* source, ogg_int64_t offset, int origin) {
    if (offset < INT32_MIN || offset > INT32_MAX) return -1;
    return seekresource(sourcehandle(source), static_cast<int32_t>(offset), origin) < 0 ? -1 : 0;
}

int closesource(void* source) {
    closeresource(sourcehandle(source));
    return 0;
}

long tellsource(void* source) { return tellresource(sourcehandle(source)); }

const ov_callbacks resourcecallbacks = {readsource, seeksource, closesource, tellsource};

int16_t tosample(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::lrintf(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

void stopwithmessage(const char* why) {
    OSD_PrintText("%s: %s; music stopped\n", musicname, why);
    closemusicstream();
}

// Loops by opening the stream anew rather than seeking the decoder back: its seek corrupts its
// own page state on some damaged chained streams and then moves a negative number of bytes.
bool reopenmusicstream() {
    char name[NAMELENGTH];
    std::memcpy(name, musicname, sizeof name);
    closemusicstream();
    return openmusicstream(name);
}

}  // namespace

bool openmusicstream(const char* name) {
    if (musicstreamready) closemusicstream();
    std::snprintf(musicname, sizeof musicname, "%s", name);
    const int handle = openresource(name, 0);
    if (handle < 0) {
        OSD_PrintText("%s: music not found\n", musicname);
        return false;
    }
    void* source = reinterpret_cast<void*>(static_cast<intptr_t>(handle) + 1);
    if (ov_open_callbacks(source, &musicfile, nullptr, 0, resourcecallbacks) != 0) {
        // A failed open leaves the file to its caller.
        closeresource(handle);
        OSD_PrintText("%s: not an Ogg Vorbis stream; no music\n", musicname);
        return false;
    }
    const vorbis_info* info = ov_info(&musicfile, -1);
    if (info == nullptr || info->rate < MUSICRATEMIN || info->rate > MUSICRATEMAX || info->channels < 1) {
        ov_clear(&musicfile);
        OSD_PrintText("%s: unusable rate or channel count; no music\n", musicname);
        return false;
    }
    musicstreamrate = static_cast<int32_t>(info->rate);
    musicstreamready = true;
    return true;
}

int32_t decodemusicstream(int32_t framelimit) {
    int32_t added = 0;
    int holes = 0;
    bool rewound = false;
    while (musicstreamready && added < framelimit) {
        const uint32_t space = std::min<uint32_t>(musicbufferspace(), static_cast<uint32_t>(framelimit - added));
        if (space == 0) break;
        float** channels = nullptr;
        int section = 0;
        const long got = ov_read_float(&musicfile, &channels, static_cast<int>(std::min<uint32_t>(space, 4096)), &section);
        if (got == OV_HOLE) {
            if (++holes > HOLELIMIT) stopwithmessage("the stream is damaged");
            continue;
        }
        if (got < 0) {
            stopwithmessage("the stream is damaged");
            break;
        }
        if (got == 0) {
            // The end: loop to the start, unless the whole stream gave nothing since the last rewind.
            if (rewound || !reopenmusicstream()) {
                stopwithmessage("the stream cannot loop");
                break;
            }
            rewound = true;
            continue;
        }
        rewound = false;
        holes = 0;
        const vorbis_info* info = ov_info(&musicfile, section);
        const bool stereo = info != nullptr && info->channels >= 2;
        uint32_t index = musicframeswritten.load(std::memory_order_relaxed);
        for (long i = 0; i < got; i++) {
            const int16_t left = tosample(channels[0][i]);
            putmusicframe(left, stereo ? tosample(channels[1][i]) : left, index++);
        }
        musicframeswritten.store(index, std::memory_order_release);
        added += static_cast<int32_t>(got);
    }
    return added;
}

void closemusicstream() {
    if (!musicstreamready) return;
    ov_clear(&musicfile);
    musicstreamready = false;
}
