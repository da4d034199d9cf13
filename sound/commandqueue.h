// The commands the game thread hands the mixer: a single-producer single-consumer ring without
// locks, so that neither side ever waits for the other.
#pragma once

#include <atomic>
#include <cstdint>

enum class SoundCommandKind : uint8_t {
    play,       // channel starts `sample` from its start, paused, with its use `serial`
    frequency,  // value: Hz
    volume,     // value: 0..255
    pause,      // value: 1 paused, 0 playing
    stop,
    musicplay,  // value: the stream's rate in Hz; sample 1: a new stream begins at buffer frame
                // `serial`, 0: the stream goes on where it stopped
    musicstop,
};

struct SoundCommand {
    SoundCommandKind kind;
    int8_t channel;
    int16_t sample;
    uint32_t serial;
    int32_t value;
};

constexpr uint32_t COMMANDQUEUELIMIT = 1024;  // a power of two; commands waiting at once
extern SoundCommand commandqueue[COMMANDQUEUELIMIT];
extern std::atomic<uint32_t> commandswritten;  // advanced only by the game thread
extern std::atomic<uint32_t> commandsread;     // advanced only by the mixer

// Game thread: false (the command is dropped) when the ring is full.
bool pushsoundcommand(const SoundCommand& command);

// Mixer: the oldest waiting command, or false when none waits.
bool popsoundcommand(SoundCommand* command);

// Empties the ring; only while no mixer runs.
void clearsoundcommands();
