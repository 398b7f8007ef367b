// The typed console commands of time, light, weather, display and maps.
#include "console/console_time.h"

#include "base/stubs.h"

ConsoleStep console_time_clean(ConsoleLine& line) {
    KSM_STUB("console_time_clean");
    return console_not_built(line);
}

ConsoleStep console_time_murkku(ConsoleLine& line) {
    KSM_STUB("console_time_murkku");
    return console_not_built(line);
}

ConsoleStep console_time_sumsaa(ConsoleLine& line) {
    KSM_STUB("console_time_sumsaa");
    return console_not_built(line);
}

ConsoleStep console_time_saa(ConsoleLine& line) {
    KSM_STUB("console_time_saa");
    return console_not_built(line);
}

ConsoleStep console_time_clear(ConsoleLine& line) {
    KSM_STUB("console_time_clear");
    return console_not_built(line);
}

ConsoleStep console_time_fence(ConsoleLine& line) {
    KSM_STUB("console_time_fence");
    return console_not_built(line);
}

ConsoleStep console_time_grab_screenshot(ConsoleLine& line) {
    KSM_STUB("console_time_grab_screenshot");
    return console_not_built(line);
}

ConsoleStep console_time_luoto(ConsoleLine& line) {
    KSM_STUB("console_time_luoto");
    return console_not_built(line);
}

ConsoleStep console_time_mapnorm(ConsoleLine& line) {
    KSM_STUB("console_time_mapnorm");
    return console_not_built(line);
}

ConsoleStep console_time_dusk(ConsoleLine& line) {
    KSM_STUB("console_time_dusk");
    return console_not_built(line);
}

ConsoleStep console_time_dawn(ConsoleLine& line) {
    KSM_STUB("console_time_dawn");
    return console_not_built(line);
}

ConsoleStep console_time_noon(ConsoleLine& line) {
    KSM_STUB("console_time_noon");
    return console_not_built(line);
}

ConsoleStep console_time_shadetest(ConsoleLine& line) {
    KSM_STUB("console_time_shadetest");
    return console_not_built(line);
}

ConsoleStep console_time_grab_pixels(ConsoleLine& line) {
    KSM_STUB("console_time_grab_pixels");
    return console_not_built(line);
}

ConsoleStep console_time_mapshade(ConsoleLine& line) {
    KSM_STUB("console_time_mapshade");
    return console_not_built(line);
}

ConsoleStep console_time_force(ConsoleLine& line) {
    KSM_STUB("console_time_force");
    return console_not_built(line);
}

ConsoleStep console_time_vil(ConsoleLine& line) {
    KSM_STUB("console_time_vil");
    return console_not_built(line);
}

ConsoleStep console_time_gui(ConsoleLine& line) {
    KSM_STUB("console_time_gui");
    return console_not_built(line);
}

ConsoleStep console_time_pagan(ConsoleLine& line) {
    KSM_STUB("console_time_pagan");
    return console_not_built(line);
}

ConsoleStep console_time_ter(ConsoleLine& line) {
    KSM_STUB("console_time_ter");
    return console_not_built(line);
}

ConsoleStep console_time_zoomimportant(ConsoleLine& line) {
    KSM_STUB("console_time_zoomimportant");
    return console_not_built(line);
}

ConsoleStep console_time_cc(ConsoleLine& line) {
    KSM_STUB("console_time_cc");
    return console_not_built(line);
}

ConsoleStep console_time_btrap(ConsoleLine& line) {
    KSM_STUB("console_time_btrap");
    return console_not_built(line);
}

ConsoleStep console_time_spot(ConsoleLine& line) {
    KSM_STUB("console_time_spot");
    return console_not_built(line);
}

ConsoleStep console_time_neku(ConsoleLine& line) {
    KSM_STUB("console_time_neku");
    return console_not_built(line);
}

ConsoleStep console_time_fieldtry(ConsoleLine& line) {
    KSM_STUB("console_time_fieldtry");
    return console_not_built(line);
}

ConsoleStep console_time_reloc(ConsoleLine& line) {
    KSM_STUB("console_time_reloc");
    return console_not_built(line);
}

ConsoleStep console_time_snowtrack(ConsoleLine& line) {
    KSM_STUB("console_time_snowtrack");
    return console_not_built(line);
}

ConsoleStep console_time_zoomremove(ConsoleLine& line) {
    KSM_STUB("console_time_zoomremove");
    return console_not_built(line);
}

ConsoleStep console_time_ld(ConsoleLine& line) {
    KSM_STUB("console_time_ld");
    return console_not_built(line);
}

ConsoleStep console_time_locname(ConsoleLine& line) {
    KSM_STUB("console_time_locname");
    return console_not_built(line);
}

ConsoleStep console_time_savezoom(ConsoleLine& line) {
    KSM_STUB("console_time_savezoom");
    return console_not_built(line);
}

ConsoleStep console_time_mapcheck(ConsoleLine& line) {
    KSM_STUB("console_time_mapcheck");
    return console_not_built(line);
}

ConsoleStep console_time_mapmaint(ConsoleLine& line) {
    KSM_STUB("console_time_mapmaint");
    return console_not_built(line);
}

ConsoleStep console_time_trackmaint(ConsoleLine& line) {
    KSM_STUB("console_time_trackmaint");
    return console_not_built(line);
}

ConsoleStep console_time_extraused(ConsoleLine& line) {
    KSM_STUB("console_time_extraused");
    return console_not_built(line);
}

ConsoleStep console_time_setmc(ConsoleLine& line) {
    KSM_STUB("console_time_setmc");
    return console_not_built(line);
}

ConsoleStep console_time_lvol(ConsoleLine& line) {
    KSM_STUB("console_time_lvol");
    return console_not_built(line);
}

ConsoleStep console_time_hvol(ConsoleLine& line) {
    KSM_STUB("console_time_hvol");
    return console_not_built(line);
}
