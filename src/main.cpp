// Kesmorra: the program entry. Everything happens in the game shell.
#include "base/platform.h"
#include "shell/startup.h"

int main(int, char**) {
    prefer_large_pages_for_tables();
    keep_freed_memory_for_reuse();
    return ksm_main();
}
