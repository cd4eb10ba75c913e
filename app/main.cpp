#include <cstdio>

int main() {
    std::puts("pancake: the engine is built; there is no game to play yet.");
    return 0;
}
