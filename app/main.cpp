/*
 * Runs the game as a program, with heap and signal handlers set up first.
 */
#include "app/GameStart.h"
#include "app/StopSignals.h"
#include "engine/ProcessMemory.h"

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    StopSignals::install();
    return StopSignals::exitStatus(GameStart::run(argc, argv));
}
