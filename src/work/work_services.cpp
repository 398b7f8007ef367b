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
void skin_carcass_command() {
    KSM_STUB("skin_carcass_command");
    show_message("!Not available yet.");
}
void cure_skin() {
    KSM_STUB("cure_skin");
    show_message("!Not available yet.");
}
void tan_skin() {
    KSM_STUB("tan_skin");
    show_message("!Not available yet.");
}
void dehair_skin() {
    KSM_STUB("dehair_skin");
    show_message("!Not available yet.");
}
void clean_skin() {
    KSM_STUB("clean_skin");
    show_message("!Not available yet.");
}
void spin_yarn() {
    KSM_STUB("spin_yarn");
    show_message("!Not available yet.");
}
void ret_plants() {
    KSM_STUB("ret_plants");
    show_message("!Not available yet.");
}
void dry_retted_plants() {
    KSM_STUB("dry_retted_plants");
    show_message("!Not available yet.");
}
void extract_fibre() {
    KSM_STUB("extract_fibre");
    show_message("!Not available yet.");
}
void butcher_carcass_command() {
    KSM_STUB("butcher_carcass_command");
    show_message("!Not available yet.");
}


// Not built yet: nothing is crafted, trapped or butchered; the
// player neither swims nor climbs; no requirement is met.
void stop_dreaming() { Plr.dreaming = 0; }
void textilecraft_options_menu() {
    KSM_STUB("textilecraft_options_menu");
    show_message("!Not available yet.");
}
int butcher_carcass(int, int, int) { KSM_STUB("butcher_carcass"); return 0; }
void make_skin_record(int, float, const CreatureRecord&, ObjectRecord&) { KSM_STUB("make_skin_record"); }
void make_tanned_hide_record(int, ObjectRecord&, const ObjectRecord&) { KSM_STUB("make_tanned_hide_record"); }

