// The sound harness: a group file of test data, the paused dummy device, rendering by hand.
#include "tests/support/soundharness.h"

#include <cstdlib>

#include "resources/groupfiles.h"
#include "sound/device.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "tests/support/groupwriter.h"
#include "tests/support/logcapture.h"

std::vector<uint8_t> levelwave(int length, uint8_t level) { return std::vector<uint8_t>(static_cast<size_t>(length), level); }

std::vector<uint8_t> wavebankfile(const std::vector<WaveImage>& waves) { return encodewavebank(waves); }

bool startsoundharness(int32_t rate, bool music,
                       const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    std::vector<GroupEntrySource> entries;
    for (const auto& [name, bytes] : files) entries.push_back({name, std::string(bytes.begin(), bytes.end())});
    const std::string path = makescratchdirectory("sound") + "/sound.grp";
    if (!writebytes(path, groupimage(entries)) || addgroupfile(path.c_str()) < 0) return false;
    // The dummy driver always opens, whatever audio hardware the machine has or lacks.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixbycaller = true;
    soundstart(0, music ? 1 : 0, rate);
    return soundon;
}

std::vector<int16_t> renderaudio(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mixaudio(out.data(), frames);
    return out;
}

void stopsoundharness() {
    soundstop();
    mixbycaller = false;
    closegroupfiles();
}
