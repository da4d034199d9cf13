// The process entry of the game executable.
#include <cstdio>

int main() {
    std::fputs("halvoric: the system layer is not built yet\n", stderr);
    return 1;
}
