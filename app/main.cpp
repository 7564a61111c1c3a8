#include <cstdio>

int main() {
    std::printf("Main:\t\tStarting.\n");
    return 0;
}
