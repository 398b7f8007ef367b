// Kesmorra: the program entry. Everything happens in the game shell.
#include "base/platform.h"
#include "shell/startup.h"

int main(int, char**) {
    keep_freed_memory_for_reuse();
    return ksm_main();
}
