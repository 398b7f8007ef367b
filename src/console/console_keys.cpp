// The console's single keys.
#include "console/console_keys.h"

void run_console_key(int key) { (void)key; }
