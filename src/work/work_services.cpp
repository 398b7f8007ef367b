// Wilderness work services reached by the command keys. Not built yet:
// neutral answers; each command notes its call for the developer's trace.
#include "work/work_services.h"

#include "base/stubs.h"
#include "base/text_ring.h"
#include "console/console.h"
#include "game/player.h"
#include "ui/message_line.h"

char raised_view_text[100] = "";


void handcraft_options_menu() { KSM_STUB("handcraft_options_menu"); }

// Not built yet: the task only says so.
void build_fire() {
    KSM_STUB("build_fire");
    show_message("!Not available yet.");
}


// Not built yet: nothing is crafted, built, trapped or butchered; the
// player neither swims nor climbs; no requirement is met.
void stop_dreaming() { Plr.dreaming = 0; }
void building_options_menu() {
    KSM_STUB("building_options_menu");
    show_message("!Not available yet.");
}
int build_structure(int, int) { KSM_STUB("build_structure"); return 0; }

