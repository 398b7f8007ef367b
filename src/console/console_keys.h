// The console's single keys: the key that follows the access keys when it
// is not Enter. Each key runs one action; a key not listed does nothing.
#pragma once

void run_console_key(int key);
