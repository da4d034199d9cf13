// Prints how long saving and loading the demo level take, with every actor it starts with and a
// while of play, and how large the save file is (the level's directory is the argument, "data"
// by default; the save goes to a scratch directory).
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "bench/support/demodata.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/save/savefile.h"
#include "world/records.h"

namespace {

constexpr int ROUNDS = 50;
constexpr int PLAYTICKS = 600;

template <typename Work>
double milliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i) work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / ROUNDS;
}

}  // namespace

int main(int count, char **arguments) {
    if (!opendemodata(count, arguments) || !startdemolevel()) return 1;
    // A while of play: walking, turning and firing, so that shots and effects are about.
    for (int t = 0; t < PLAYTICKS; ++t) {
        playermove[0] = {static_cast<int8_t>(t % 200 < 150 ? 40 : -40), 0, static_cast<int8_t>(t % 97 < 10 ? 20 : 0), 0,
                         static_cast<uint16_t>(t % 30 == 0 ? BUTTON_FIRE | BUTTON_USE : 0)};
        queueplayermoves();
        runtick();
    }
    int used = 0;
    for (const SpriteRec &sprite : sprites) used += sprite.status != STATUSLIMIT;
    char scratch[] = "/tmp/savebench-XXXXXX";
    if (mkdtemp(scratch) == nullptr || chdir(scratch) != 0) {
        std::printf("no scratch directory\n");
        return 1;
    }
    const double save = milliseconds([] { writesavefile(); });
    // The same rows packed without the disk: what the save costs the processor.
    static SaveImage image;
    FILE *nowhere = std::fopen("/dev/null", "wb");
    const double pack = milliseconds([&] {
        capturesavestate(image);
        writesaveimage(image, nowhere);
    });
    std::fclose(nowhere);
    struct stat info {};
    stat("save0000.gam", &info);
    int refused = 0;
    const double load = milliseconds([&] { refused += readsavefile() != 0; });
    if (refused != 0) std::printf("the save was refused %d times\n", refused);
    std::printf("demo level, %d sectors, %d walls, %d sprites in use, after %d ticks\n", sectortotal, walltotal, used,
                PLAYTICKS);
    std::printf("%-28s %8.2f ms\n", "save (write, fsync, rename)", save);
    std::printf("%-28s %8.2f ms\n", "  of it gathering and packing", pack);
    std::printf("%-28s %8.2f ms\n", "load (read, check, replace)", load);
    std::printf("%-28s %8lld bytes (%.1f KiB)\n", "save file", static_cast<long long>(info.st_size),
                info.st_size / 1024.0);
    unlink("save0000.gam");
    chdir("/");
    rmdir(scratch);
    return 0;
}
