// Writes the seed corpus of the console fuzzer: command lines with words, quotes and separators.
#include <cstdio>
#include <string>

#include "fuzz/support/seedfile.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "command", "echo one two;echo never");
    writeseed(directory, "quotes", "echo \"a\\\"b\" \"line\\nfeed\"x\"open");
    writeseed(directory, "variables", "number -0x7fffffff");
    writeseed(directory, "string", "word \"much longer than its storage\"");
    writeseed(directory, "help", "help osdrows");
    writeseed(directory, "listing", "listsymbols");
    // Key codes: typing, Tab, Enter, history, Ctrl+W, scrolling.
    writeseed(directory, "keys", std::string("\x23\x12\x0f\x1c\xc8\xc8\xd0\x1d\x11\xc9\xd1\x2a\x02\x1c", 14));
    return 0;
}
