// Mixing the channels and the music: linear interpolation between samples (across the loop
// point into the loop's start), volume, clipping.
#include "sound/mixer.h"

#include <algorithm>

#include "sound/channels.h"
#include "sound/musicbuffer.h"
#include "sound/samples.h"
#include "sound/waveformat.h"

// Renders the output on the audio callback's side. Each mixaudio call first applies the waiting
// commands, then mixes in blocks of up to 256 frames: unpaused channels add into a mono sum, music
// adds into a stereo sum, and the two are joined and clipped to 16 bits. Positions are fixed point
// with 32 fractional bits, advanced by a step derived from mixrate, which must therefore be
// non-zero before a step is computed. Once the whole buffer is done, the state of each channel is
// published for the game thread.
int32_t mixrate = 44100;
bool musicmixing = false;
uint64_t musicstep = 0;
uint32_t musicfraction = 0;

namespace {

constexpr int MIXBLOCKFRAMES = 256;  // frames mixed per pass over the channels

uint64_t stepfor(int32_t frequency) {
    // At a mixrate of 44100, 11025 Hz gives 2^30, a quarter of a sample per output frame.
    return (static_cast<uint64_t>(std::clamp(frequency, 0, FREQUENCYLIMIT)) << 32) /
           static_cast<uint64_t>(mixrate);
}

void reportchannel(int index) {
    const MixChannel& channel = mixchannels[index];
    uint64_t report = static_cast<uint64_t>(channel.serial) << 32;
    // An ended channel reports no position; otherwise the position is cut to 31 bits so that it
    // cannot set the ended bit.
    if (channel.data == nullptr) report |= CHANNELENDED;
    else report |= (channel.position >> 32) & (CHANNELENDED - 1);
    channelreports[index].store(report, std::memory_order_release);
}

// Adds one channel to the mono sums; ends the channel when an unlooped sample runs out.
void mixchannel(MixChannel& channel, int32_t* sums, int frames) {
    const uint8_t* data = channel.data;
    const int32_t end = channel.loopend != 0 ? channel.loopend : channel.length;
    // The last sample blends towards the loop's first one, or towards silence when there is no
    // loop.
    const int32_t loopfirst = channel.loopend != 0 ? data[channel.loopstart] - 128 : 0;
    const uint64_t loopspan = static_cast<uint64_t>(channel.loopend - channel.loopstart) << 32;
    const uint64_t limit = static_cast<uint64_t>(end) << 32;
    uint64_t position = channel.position;
    for (int i = 0; i < frames; i++) {
        const auto index = static_cast<int32_t>(position >> 32);
        const int32_t here = data[index] - 128;
        const int32_t next = index + 1 < end ? data[index + 1] - 128 : loopfirst;
        const auto fraction = static_cast<int32_t>((position >> 16) & 0xFFFF);
        // Scales to 16 bits while blending: 10 and 20 at fraction 0x8000 give 2560 + 1280 = 3840,
        // which is 15 x 256.
        const int32_t level = here * 256 + (((next - here) * fraction) >> 8);
        sums[i] += (level * channel.volume) >> EFFECTSHIFT;
        position += channel.step;
        if (position < limit) continue;
        if (channel.loopend == 0) {
            channel.data = nullptr;
            break;
        }
        const uint64_t loopbase = static_cast<uint64_t>(channel.loopstart) << 32;
        // The remainder copes with a step that overshoots by more than a whole loop: with a loop
        // from 100 to 300, position 305 becomes 105 and 505 also becomes 105.
        position = loopbase + (position - loopbase) % loopspan;
    }
    channel.position = position;
}

// Adds the music to the stereo sums; an empty buffer leaves silence and keeps the place.
void mixmusic(int32_t* sums, int frames) {
    uint32_t read = musicframesread.load(std::memory_order_relaxed);
    const uint32_t written = musicframeswritten.load(std::memory_order_acquire);
    uint64_t fraction = musicfraction;
    for (int i = 0; i < frames; i++) {
        // Blending needs this frame and the next; with fewer than two waiting the rest of the
        // block gets no music.
        if (written - read < 2) break;
        const uint32_t here = 2 * (read & (MUSICBUFFERFRAMES - 1));
        const uint32_t next = 2 * ((read + 1) & (MUSICBUFFERFRAMES - 1));
        const auto weight = static_cast<int32_t>(fraction >> 16);
        for (int side = 0; side < 2; side++) {
            const int32_t a = musicbuffer[here + side], b = musicbuffer[next + side];
            // Widened to 64 bits because a difference of 40000 times a weight of 65535 would
            // overflow 32.
            const int32_t level = a + static_cast<int32_t>((static_cast<int64_t>(b - a) * weight) >> 16);
            sums[2 * i + side] += (level * MUSICGAIN) >> 8;
        }
        fraction += musicstep;
        // Leaves at least one frame unread, so read cannot pass written and the last frame is
        // there to blend with what arrives next.
        const auto advance = static_cast<uint32_t>(std::min<uint64_t>(fraction >> 32, written - read - 1));
        read += advance;
        fraction &= 0xFFFFFFFF;
    }
    musicfraction = static_cast<uint32_t>(fraction);
    musicframesread.store(read, std::memory_order_release);
}

}  // namespace

void applysoundcommand(const SoundCommand& command) {
    if (command.kind == SoundCommandKind::musicplay) {
        if (command.sample == 1) {
            musicframesread.store(command.serial, std::memory_order_release);
            musicfraction = 0;
        }
        musicmixing = true;
        musicstep = (static_cast<uint64_t>(command.value) << 32) / static_cast<uint64_t>(mixrate);
        return;
    }
    if (command.kind == SoundCommandKind::musicstop) {
        musicmixing = false;
        return;
    }
    if (command.channel < 0 || command.channel >= CHANNELLIMIT) return;
    MixChannel& channel = mixchannels[command.channel];
    if (command.kind == SoundCommandKind::play) {
        if (command.sample < 0 || command.sample >= SAMPLELIMIT || !samples[command.sample].used) return;
        const SampleRec& sample = samples[command.sample];
        // The channel borrows the sample's bytes, so they must stay in place until the channel
        // ends or is stopped.
        channel.data = sample.data.data();
        channel.length = static_cast<int32_t>(sample.data.size());
        channel.loopstart = sample.loopstart;
        channel.loopend = sample.loopend;
        channel.position = 0;
        channel.frequency = WAVEBASERATE;
        channel.step = stepfor(channel.frequency);
        channel.volume = 255;
        channel.serial = command.serial;
        channel.paused = true;
        return;
    }
    // Discards commands meant for a sound that has ended or been replaced on this channel.
    if (channel.serial != command.serial || channel.data == nullptr) return;
    switch (command.kind) {
    case SoundCommandKind::frequency:
        channel.frequency = command.value;
        channel.step = stepfor(command.value);
        break;
    case SoundCommandKind::volume: channel.volume = std::clamp(command.value, 0, 255); break;
    case SoundCommandKind::pause: channel.paused = command.value != 0; break;
    case SoundCommandKind::stop: channel.data = nullptr; break;
    default: break;
    }
}

void mixaudio(int16_t* out, int frames) {
    SoundCommand command;
    while (popsoundcommand(&command)) applysoundcommand(command);
    while (frames > 0) {
        const int count = std::min(frames, MIXBLOCKFRAMES);
        int32_t mono[MIXBLOCKFRAMES] = {};
        int32_t stereo[2 * MIXBLOCKFRAMES] = {};
        for (MixChannel& channel : mixchannels) {
            if (channel.data != nullptr && !channel.paused) mixchannel(channel, mono, count);
        }
        if (musicmixing) mixmusic(stereo, count);
        for (int i = 0; i < count; i++) {
            // Clipped only after adding, so loud parts that cancel each other are kept.
            out[2 * i] = static_cast<int16_t>(std::clamp(stereo[2 * i] + mono[i], -32768, 32767));
            out[2 * i + 1] = static_cast<int16_t>(std::clamp(stereo[2 * i + 1] + mono[i], -32768, 32767));
        }
        out += 2 * count;
        frames -= count;
    }
    for (int i = 0; i < CHANNELLIMIT; i++) reportchannel(i);
}

void resetmusicmix() {
    musicmixing = false;
    musicstep = 0;
    musicfraction = 0;
}
