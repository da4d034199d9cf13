// The game-to-mixer command ring.
#include "sound/commandqueue.h"

// Passes commands between two threads through a fixed ring indexed by two free-running counters,
// one advanced by each side. Their unsigned difference is the number waiting, which stays right
// when they wrap past 32 bits.
SoundCommand commandqueue[COMMANDQUEUELIMIT];
std::atomic<uint32_t> commandswritten{0};
std::atomic<uint32_t> commandsread{0};

bool pushsoundcommand(const SoundCommand& command) {
    const uint32_t written = commandswritten.load(std::memory_order_relaxed);
    if (written - commandsread.load(std::memory_order_acquire) >= COMMANDQUEUELIMIT) return false;
    commandqueue[written & (COMMANDQUEUELIMIT - 1)] = command;
    // Stored after the slot is filled; release paired with the reader's acquire keeps a
    // half-written command from being seen.
    commandswritten.store(written + 1, std::memory_order_release);
    return true;
}

bool popsoundcommand(SoundCommand* command) {
    const uint32_t read = commandsread.load(std::memory_order_relaxed);
    if (read == commandswritten.load(std::memory_order_acquire)) return false;
    *command = commandqueue[read & (COMMANDQUEUELIMIT - 1)];
    commandsread.store(read + 1, std::memory_order_release);
    return true;
}

void clearsoundcommands() {
    commandswritten.store(0, std::memory_order_relaxed);
    commandsread.store(0, std::memory_order_relaxed);
}
