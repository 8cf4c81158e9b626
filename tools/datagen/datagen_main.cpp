// Writes the game's default data set: datagen <folder> makes <folder>/Data.
#include <chrono>
#include <cstdio>
#include <exception>
#include "engine/core/zk_globals.h"
#include "engine/core/zk_log.h"
#include "tools/datagen/dg_generators.h"

namespace {

// A named generator: the name goes into the progress report, and the function writes its files
// through the shared DGOutput.
struct Step {
    const char* pName;
    void (*pMake)(DGOutput&);
};

const Step kSteps[] = {
    {"crystals", DGMakeCrystals}, {"fonts", DGMakeFonts},       {"widgets", DGMakeWidgets},
    {"dialogs", DGMakeDialogs},   {"screens", DGMakeScreens},   {"creatures", DGMakeCreatures},
    {"board", DGMakeBoardArt},    {"sounds", DGMakeSounds},     {"particles", DGMakeParticles},
    {"levels", DGMakeLevels},
};

// Uses the steady clock, so a change of the system time cannot distort the durations.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: datagen <output folder>  (writes <output folder>/Data)\n");
        return 2;
    }
    // The game code used for levels logs its complaints; nobody reads them here.
    static ZKILog log;
    // Must be installed before the steps run, as the game code logs through the global pointer.
    // The log is static, so that pointer stays valid even after main returns.
    log.Open("/dev/null");
    g_ZKSingletons.pLog = &log;
    DGOutput out(argv[1]);
    const auto start = std::chrono::steady_clock::now();
    try {
        // Steps run in table order. An exception skips the remaining ones and ends with code 1,
        // while wrong usage gives 2.
        for (const Step& step : kSteps) {
            const auto stepStart = std::chrono::steady_clock::now();
            const int before = out.FileCount();
            step.pMake(out);
            printf("datagen: %-10s %4d files %6.2f s\n", step.pName, out.FileCount() - before, SecondsSince(stepStart));
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    printf("datagen: %d files in %.2f s\n", out.FileCount(), SecondsSince(start));
    return 0;
}
