// Entry of boxtally: the batch command line, or the interactive session.
#include <cstdio>

int main() {
    std::puts("boxtally 2.0");
    return 0;
}
