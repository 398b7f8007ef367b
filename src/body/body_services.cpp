#include "body/body_services.h"

#include "game/player.h"


#include "body/needs.h"
#include "game/screen_hooks.h"
#include "maps/map_services.h"
#include "maps/weather_messages.h"
#include "objects/map_objects.h"
#include "society/spirits.h"
#include "ui/canvas.h"
#include "work/herb_effects.h"

void hourly_player_maintenance() {
    update_weather();
    {
        // The new sky and the heat check's panel show as one frame: nothing
        // between them waits, so the sky's own frame would never be seen
        // (a pause for a key shows it first, as the input always does).
        const GatheredPresents sky_and_panel;
        if (screen_hooks.draw_sky_indicator) screen_hooks.draw_sky_indicator();
        present_screen_with_map();
        refresh_scale_box();
        // Daylight, moonlight and the sight distance follow the clock in
        // every minute step already; stepping them here again would only
        // move the sight range between a map's visits.
        PLR_Lampotila();
    }
    hourly_spirits();
    apply_herb_effects();
    hourly_map_object_pass();
    starvation_check();
}
