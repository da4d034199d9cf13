// Writes the seed corpus of the MD2 fuzzer: the default creature and small and damaged models.
#include <string>

#include "fuzz/support/seedfile.h"
#include "render/polygon/md2format.h"
#include "tools/builder/creaturemodel.h"

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string directory = argv[1];
    writeseed(directory, "creature", encodemd2(creaturemodel("creature.png")));
    Md2Source tiny{};
    tiny.vertexcount = 3;
    tiny.skins = {"a.png", "b/c.pcx"};
    tiny.frames = {{{1, 1, 1}, {0, 0, 0}, "one", {}}, {{2, 2, 2}, {1, 1, 1}, "two", {}}};
    tiny.commands = {3, 0, 0, 0, 0, 0, 1, 0, 0, 2, -3, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0};
    writeseed(directory, "tiny", encodemd2(tiny));
    std::vector<uint8_t> cut = encodemd2(tiny);
    cut.resize(cut.size() / 2);
    writeseed(directory, "cut", cut);
    return 0;
}
