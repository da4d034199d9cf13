// The inbox of out-of-band messages.
#include "net/inbox.h"

#include <cstring>

// Keeps messages in a ring of fixed entries, copied in by inboxput and read in order of arrival.
// inboxpeek returns a pointer into the ring, so an entry has to be used before inboxdrop frees its
// place for a later message.
void clearinbox(InboxRec& inbox) {
    inbox.readposition = 0;
    inbox.writeposition = 0;
}

bool inboxput(InboxRec& inbox, const NetAddress& sender, const uint8_t* data, int32_t length) {
    if (length < 1 || length > PACKETLIMIT) return false;
    const int32_t next = (inbox.writeposition + 1) % INBOXENTRIES;
    // With readposition 0 and writeposition 15, `next` is 0 and the message is refused, so 15 are
    // held at most.
    if (next == inbox.readposition) return false;
    InboxEntryRec& entry = inbox.entries[inbox.writeposition];
    std::memcpy(entry.data, data, static_cast<size_t>(length));
    entry.length = length;
    entry.sender = sender;
    inbox.writeposition = next;
    return true;
}

const InboxEntryRec* inboxpeek(const InboxRec& inbox) {
    if (inbox.readposition == inbox.writeposition) return nullptr;
    return &inbox.entries[inbox.readposition];
}

void inboxdrop(InboxRec& inbox) {
    if (inbox.readposition != inbox.writeposition) inbox.readposition = (inbox.readposition + 1) % INBOXENTRIES;
}
