// The inbox of out-of-band messages waiting to be read.
#pragma once

#include <cstdint>

#include "net/address.h"
#include "net/datagram.h"

constexpr int INBOXENTRIES = 16;

struct InboxEntryRec {
    uint8_t data[PACKETLIMIT];
    int32_t length;
    NetAddress sender;
};

struct InboxRec {
    InboxEntryRec entries[INBOXENTRIES];
    int32_t readposition;   // 0 .. INBOXENTRIES - 1
    int32_t writeposition;  // one entry stays free, so equal positions mean empty
};

void clearinbox(InboxRec& inbox);
// Appends a message of 1 .. PACKETLIMIT bytes; false when the inbox is full or the length is wrong.
bool inboxput(InboxRec& inbox, const NetAddress& sender, const uint8_t* data, int32_t length);
// The oldest entry, or nullptr when the inbox is empty.
const InboxEntryRec* inboxpeek(const InboxRec& inbox);
// Removes the oldest entry.
void inboxdrop(InboxRec& inbox);
