// Writes the seed corpus of the console fuzzer: command lines with words, quotes and separators.
#include <cstdio>
#include <string>

namespace {

void write(const std::string &directory, const char *name, const std::string &text) {
    std::FILE *file = std::fopen((directory + "/" + name).c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    write(directory, "command", "echo one two;echo never");
    write(directory, "quotes", "echo \"a\\\"b\" \"line\\nfeed\"x\"open");
    write(directory, "variables", "number -0x7fffffff");
    write(directory, "string", "word \"much longer than its storage\"");
    write(directory, "help", "help osdrows");
    write(directory, "listing", "listsymbols");
    // Key codes: typing, Tab, Enter, history, Ctrl+W, scrolling.
    write(directory, "keys", std::string("\x23\x12\x0f\x1c\xc8\xc8\xd0\x1d\x11\xc9\xd1\x2a\x02\x1c", 14));
    return 0;
}
