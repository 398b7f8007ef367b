// The register of stubs and the count of their calls.
#include "base/stubs.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"

// One line per stub: its name, the folder that will build it and the answer
// it gives until then. Sorted by folder, then by name.
const StubEntry stub_register[] = {
    // body
    // console
    // console: creatures
    // console: items
    // console: time
    // console: villages
    // creatures
    // game
    // mapgen
    // maps
    // objects
    // screens
    // shell
    // society
    // ui
    // work
};
const int stub_register_count = int(sizeof stub_register / sizeof stub_register[0]);

namespace {
int calls[sizeof stub_register / sizeof stub_register[0]];
}  // namespace

int stub_call_count = 0;
int unlisted_stub_calls = 0;

int stub_slot(const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < stub_register_count; ++i)
        if (std::strcmp(stub_register[i].name, name) == 0) return i;
    return -1;
}

void note_stub_slot(int slot) {
    ++stub_call_count;
    const bool listed = slot >= 0 && slot < stub_register_count;
    if (!listed) ++unlisted_stub_calls;
    else ++calls[slot];
    // The key trace tells which stub a command ran into.
    char line[96];
    format_text(line, sizeof line, "stub -> %s", listed ? stub_register[slot].name : "(unlisted)");
    debug_log("keydebug", line);
}

// Test seam: the counts start again.
void clear_stub_calls() {
    for (int& c : calls) c = 0;
    stub_call_count = 0;
    unlisted_stub_calls = 0;
}

int stub_calls_of(const char* name) {
    const int slot = stub_slot(name);
    return slot < 0 ? 0 : calls[slot];
}

// Test seam: whether a test ran into the stub.
bool stub_was_called(const char* name) { return stub_calls_of(name) > 0; }
