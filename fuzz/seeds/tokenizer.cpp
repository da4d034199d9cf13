// Writes the seed corpus of the tokenizer fuzzer: scripts with every token kind and comment.
#include <string>

#include "fuzz/support/seedfile.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "words.def", std::string("word another // comment\n/* block * / */ last"));
    writeseed(directory, "numbers.def", std::string("0x1F 010 -12 12abc 2.5e3 known 99999999999"));
    writeseed(directory, "strings.def", std::string("\"quoted\nover lines\" bare\\ word \"esc \\\" \\\\\" \"open"));
    writeseed(directory, "empty.def", std::string());
    return 0;
}
