// Zip archives for the default data, the tests and the fuzz seeds: stored or deflated entries.
#pragma once

#include <span>
#include <string>

#include "tools/builder/bytewriter.h"

struct ZipEntrySource {
    std::string name;
    ByteBuffer data;
    bool deflated;
};

// The archive's bytes: local headers and data in order, then the central directory and its end
// record with the comment.
ByteBuffer encodezip(std::span<const ZipEntrySource> entries, const std::string &comment = "");
