// Group files ("Brastovinell" archives) for the default data and for tests.
#pragma once

#include <span>
#include <string>

#include "tools/builder/bytewriter.h"

struct GroupEntry {
    std::string name;  // at most 12 characters
    ByteBuffer data;
};

// The bytes of a group file holding the entries in order; empty when a name is empty or longer
// than a group entry name can be, or the sizes do not fit the format's int32 fields.
ByteBuffer encodegroupfile(std::span<const GroupEntry> entries);
