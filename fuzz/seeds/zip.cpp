// Writes the seed corpus of the zip fuzzer: small archives with stored and deflated entries.
#include <string>

#include "fuzz/support/seedfile.h"
#include "tools/builder/zipwriter.h"

namespace {

// Encodes one set of entries, a stored one, a deflated one in a directory and an empty one, with
// and without an archive comment, and adds an archive with no entries.
ByteBuffer bytesof(const std::string &text) { return ByteBuffer(text.begin(), text.end()); }

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    std::string text;
    // The lines repeat every 17 rounds, which gives deflate long matches to encode.
    for (int i = 0; i < 500; i++) text += "entry text " + std::to_string(i % 17) + "\n";
    const ZipEntrySource entries[] = {{"a.txt", bytesof("stored bytes"), false},
                                    {"dir/B.TXT", bytesof(text), true},
                                    {"empty", {}, true}};
    writeseed(directory, "plain.zip", encodezip(entries));
    writeseed(directory, "comment.zip", encodezip(entries, "a trailing comment"));
    writeseed(directory, "none.zip", encodezip({}));
    return 0;
}
