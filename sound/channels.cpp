// The channel records shared by the game thread and the mixer.
#include "sound/channels.h"

// Holds both threads' channel records and decodes handles, whose low four bits give the channel
// and the rest its serial: handle 37 is channel 5, serial 2.
MixChannel mixchannels[CHANNELLIMIT];
std::atomic<uint64_t> channelreports[CHANNELLIMIT];
uint32_t channelserials[CHANNELLIMIT];
bool channelstarted[CHANNELLIMIT];

int handlechannel(int32_t handle) {
    if (handle < 0) return -1;
    const int channel = handle & 15;
    const uint32_t serial = static_cast<uint32_t>(handle) >> 4;
    // Only the serial's low 27 bits fit in a handle, so both sides compare those.
    if ((channelserials[channel] & CHANNELSERIALMASK) != serial) return -1;
    return channel;
}

void resetchannels() {
    for (int i = 0; i < CHANNELLIMIT; i++) {
        mixchannels[i] = MixChannel{};
        channelreports[i].store(CHANNELENDED, std::memory_order_relaxed);
        channelserials[i] = 0;
        channelstarted[i] = false;
    }
}
