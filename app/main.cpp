#include "app/GameStart.h"
#include "engine/ProcessMemory.h"

int main(int argc, char** argv) {
    eng::ProcessMemory::useOneHeap();
    return GameStart::run(argc, argv);
}
