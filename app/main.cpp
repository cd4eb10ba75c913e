#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/StopSignals.h"
#include "engine/ProcessMemory.h"

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    StopSignals::install();
    CommandLine cl = CommandLine::parse(argc, argv);
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pancake: %s\n%s", cl.error.c_str(), CommandLine::usage());
        return 2;
    }
    return StopSignals::exitStatus(GameRunner::run(cl));
}
