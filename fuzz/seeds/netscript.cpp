// Writes the seed corpus of the network script fuzzer: host and join scripts, odd and damaged ones.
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
    write(directory, "host", "port 19014\nhost\nplayers 4\n");
    write(directory, "join", "join server.example port 19014");
    write(directory, "errors", "host players 1\njoin\n");
    write(directory, "long-words", "join " + std::string(600, 'h') + " players " + std::string(400, '9'));
    write(directory, "binary", std::string("port\0\xff host\t\t\x80 players -3", 26));
    return 0;
}
