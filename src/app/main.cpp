// The game's entry point. The command line and the choice of back ends live here.
#include <cstdio>

int main(int, char**) {
    std::puts("Vellorum");
    return 0;
}
