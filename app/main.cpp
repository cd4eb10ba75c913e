/*
 * Turns the command line into an exit code: help prints to stdout and gives 0, a parse error
 * prints to stderr and gives 2, anything else runs the game.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/ProcessMemory.h"

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    CommandLine cl = CommandLine::parse(argc, argv);
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pancake: %s\n%s", cl.error.c_str(), CommandLine::usage());
        return 2;
    }
    return GameRunner::run(cl);
}
