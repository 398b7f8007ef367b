// Kesmorra: the program entry. Everything happens in the game shell.
#include "base/platform.h"
#include "shell/startup.h"

int main(int, char**) {
    prefer_large_pages_for_tables();
    return ksm_main();
}
