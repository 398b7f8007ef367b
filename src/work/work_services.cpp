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

// The dreams end.
void stop_dreaming() { Plr.dreaming = 0; }

