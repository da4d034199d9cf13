// Every test runs without a display or a sound device unless it asks for one itself: SDL's dummy
// drivers are the default before main, and a driver already chosen in the environment stays.
#include <cstdlib>

namespace {

struct HeadlessDrivers {
    HeadlessDrivers() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

const HeadlessDrivers headlessdrivers;

}  // namespace
