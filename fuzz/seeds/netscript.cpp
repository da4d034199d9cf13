// Writes the seed corpus of the network script fuzzer: host and join scripts, odd and damaged ones.
#include <cstdio>
#include <string>

#include "fuzz/support/seedfile.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "host", "port 19014\nhost\nplayers 4\n");
    writeseed(directory, "join", "join server.example port 19014");
    writeseed(directory, "errors", "host players 1\njoin\n");
    writeseed(directory, "long-words", "join " + std::string(600, 'h') + " players " + std::string(400, '9'));
    writeseed(directory, "binary", std::string("port\0\xff host\t\t\x80 players -3", 26));
    return 0;
}
