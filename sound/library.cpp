// The sound library's calls, as commands for the mixer plus the game thread's view of the channels.
#include "sound/library.h"

#include "sound/channels.h"
#include "sound/commandqueue.h"
#include "sound/device.h"
#include "sound/mixer.h"
#include "sound/musicbuffer.h"
#include "sound/samples.h"

// Lets the game start, adjust and stop sounds without touching the mixer's state while it runs.
// Calls check a handle against the channel's latest serial and then queue a command; answers about
// playing and position come from the report the mixer last published, combined with the game
// thread's own started flag and serial. Since the mixer lags behind, a report is believed only
// when its serial matches. Nothing is queued until soundlibraryinit has succeeded.
bool soundlibrarystarted = false;

namespace {

// The channel's latest sound, as the mixer last reported it: ended or still going.
bool channelbusy(int channel) {
    if (!channelstarted[channel]) return false;
    const uint64_t report = channelreports[channel].load(std::memory_order_acquire);
    // An older serial means the mixer has not yet taken up the play command, so the new sound
    // counts as busy and its channel is not given away.
    if (static_cast<uint32_t>(report >> 32) != channelserials[channel]) return true;
    return (report & CHANNELENDED) == 0;
}

void sendchannel(SoundCommandKind kind, int32_t handle, int32_t value) {
    const int channel = handlechannel(handle);
    if (channel < 0 || !soundlibrarystarted) return;
    pushsoundcommand({kind, static_cast<int8_t>(channel), 0, channelserials[channel], value});
}

}  // namespace

bool soundlibraryinit(int32_t rate) {
    if (soundlibrarystarted) return true;
    // The shared state is reset before the device opens, because the callback may run as soon as
    // it does.
    resetchannels();
    clearsoundcommands();
    resetmusicmix();
    emptymusicbuffer();
    if (!openaudiodevice(rate)) return false;
    soundlibrarystarted = true;
    return true;
}

void soundlibraryclose() {
    // Closing first ends the callback, which reads the sample bytes, channels and ring cleared
    // below.
    closeaudiodevice();
    soundlibrarystarted = false;
    resetchannels();
    clearsoundcommands();
    resetmusicmix();
    freesamples();
}

int32_t channelplay(int sample) {
    if (!soundlibrarystarted || sample < 0 || sample >= SAMPLELIMIT || !samples[sample].used) return -1;
    for (int channel = 0; channel < CHANNELLIMIT; channel++) {
        if (channelbusy(channel)) continue;
        const uint32_t serial = channelserials[channel] + 1;
        if (!pushsoundcommand({SoundCommandKind::play, static_cast<int8_t>(channel),
                               static_cast<int16_t>(sample), serial, 0}))
            return -1;
        // Recorded only after the push succeeded, so a full ring leaves the channel's previous
        // state intact.
        channelserials[channel] = serial;
        channelstarted[channel] = true;
        return channelhandle(channel, serial);
    }
    return -1;
}

void channelsetfrequency(int32_t handle, int32_t hertz) { sendchannel(SoundCommandKind::frequency, handle, hertz); }

void channelsetvolume(int32_t handle, int32_t volume) {
    sendchannel(SoundCommandKind::volume, handle, volume < 0 ? 0 : volume > 255 ? 255 : volume);
}

void channelsetpaused(int32_t handle, bool paused) { sendchannel(SoundCommandKind::pause, handle, paused ? 1 : 0); }

void channelstop(int32_t handle) {
    sendchannel(SoundCommandKind::stop, handle, 0);
    const int channel = handlechannel(handle);
    // Frees the channel for channelplay at once; a queued stop still reaches the mixer before a
    // later play.
    if (channel >= 0) channelstarted[channel] = false;
}

bool channelisplaying(int32_t handle) {
    const int channel = handlechannel(handle);
    return channel >= 0 && channelbusy(channel);
}

int32_t channelposition(int32_t handle) {
    const int channel = handlechannel(handle);
    if (channel < 0 || !channelstarted[channel]) return 0;
    const uint64_t report = channelreports[channel].load(std::memory_order_acquire);
    if (static_cast<uint32_t>(report >> 32) != channelserials[channel]) return 0;
    return static_cast<int32_t>(report & (CHANNELENDED - 1));
}

void musicstreamstart(int32_t rate, uint32_t firstframe, bool restart) {
    if (soundlibrarystarted)
        pushsoundcommand({SoundCommandKind::musicplay, 0, static_cast<int16_t>(restart ? 1 : 0), firstframe, rate});
}

void musicstreamhalt() {
    if (soundlibrarystarted) pushsoundcommand({SoundCommandKind::musicstop, 0, 0, 0, 0});
}
