#include <cstdio>

// The boot comes later; for now the program proves the build and exits cleanly.
int main() {
    std::puts("client: built; the boot sequence is not in place yet");
    return 0;
}
