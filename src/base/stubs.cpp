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
    {"console_creatures_anipop", "console", "\"? not built: anipop\""},
    {"console_creatures_antlers", "console", "\"? not built: antlers\""},
    {"console_creatures_cama", "console", "\"? not built: cama\""},
    {"console_creatures_cp", "console", "\"? not built: cp\""},
    {"console_creatures_crswap", "console", "\"? not built: crswap\""},
    {"console_creatures_def", "console", "\"? not built: def\""},
    {"console_creatures_encounter", "console", "\"? not built: encounter\""},
    {"console_creatures_fcover", "console", "\"? not built: fcover\""},
    {"console_creatures_fomo", "console", "\"? not built: fomo\""},
    {"console_creatures_fspot", "console", "\"? not built: fspot\""},
    {"console_creatures_gamefind", "console", "\"? not built: gamefind\""},
    {"console_creatures_hear", "console", "\"? not built: hear\""},
    {"console_creatures_ishoot", "console", "\"? not built: ishoot\""},
    {"console_creatures_keino", "console", "\"? not built: keino\""},
    {"console_creatures_killall", "console", "\"? not built: killall\""},
    {"console_creatures_kills", "console", "\"? not built: kills\""},
    {"console_creatures_koiramies", "console", "\"? not built: koiramies\""},
    {"console_creatures_maketrack", "console", "\"? not built: maketrack\""},
    {"console_creatures_missing", "console", "\"? not built: missing\""},
    {"console_creatures_name", "console", "\"? not built: name\""},
    {"console_creatures_neito", "console", "\"? not built: neito\""},
    {"console_creatures_npcdmg", "console", "\"? not built: npcdmg\""},
    {"console_creatures_npcdo", "console", "\"? not built: npcdo\""},
    {"console_creatures_oldrit", "console", "\"? not built: oldrit\""},
    {"console_creatures_oliot", "console", "\"? not built: oliot\""},
    {"console_creatures_rc", "console", "\"? not built: rc\""},
    {"console_creatures_reach", "console", "\"? not built: reach\""},
    {"console_creatures_relcover", "console", "\"? not built: relcover\""},
    {"console_creatures_rewspell", "console", "\"? not built: rewspell\""},
    {"console_creatures_robberspot", "console", "\"? not built: robberspot\""},
    {"console_creatures_setnpc", "console", "\"? not built: setnpc\""},
    {"console_creatures_smood", "console", "\"? not built: smood\""},
    {"console_creatures_sotu", "console", "\"? not built: sotu\""},
    {"console_creatures_sotufind", "console", "\"? not built: sotufind\""},
    {"console_creatures_tapio", "console", "\"? not built: tapio\""},
    {"console_creatures_vete", "console", "\"? not built: vete\""},
    {"console_creatures_werewolf", "console", "\"? not built: werewolf\""},
    // console: items
    // console: time
    // console: villages
    // creatures
    {"list_creature_yields", "creatures", "nothing"},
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

void note_stub_call(const char* name) { note_stub_slot(stub_slot(name)); }

void clear_stub_calls() {
    for (int& c : calls) c = 0;
    stub_call_count = 0;
    unlisted_stub_calls = 0;
}

int stub_calls_of(const char* name) {
    const int slot = stub_slot(name);
    return slot < 0 ? 0 : calls[slot];
}

bool stub_was_called(const char* name) { return stub_calls_of(name) > 0; }
