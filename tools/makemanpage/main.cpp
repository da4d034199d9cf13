// Writes the manual page halvoric(6) from the game's own option table, so that it lists exactly
// what --help lists.
#include <cstdio>

#include "game/commandline.h"

int main(int count, char** arguments) {
    if (count != 2) {
        std::fprintf(stderr, "usage: makemanpage OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(arguments[1], "w");
    if (!out) {
        std::perror(arguments[1]);
        return 1;
    }
    printmanpage(out);
    return std::fclose(out) == 0 ? 0 : 1;
}
