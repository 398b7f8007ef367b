// The typed console commands of creatures, spirits and rituals.
#include "console/console_creatures.h"

#include "base/stubs.h"

ConsoleStep console_creatures_sotu(ConsoleLine& line) {
    KSM_STUB("console_creatures_sotu");
    return console_not_built(line);
}

ConsoleStep console_creatures_oldrit(ConsoleLine& line) {
    KSM_STUB("console_creatures_oldrit");
    return console_not_built(line);
}

ConsoleStep console_creatures_keino(ConsoleLine& line) {
    KSM_STUB("console_creatures_keino");
    return console_not_built(line);
}

ConsoleStep console_creatures_crswap(ConsoleLine& line) {
    KSM_STUB("console_creatures_crswap");
    return console_not_built(line);
}

ConsoleStep console_creatures_encounter(ConsoleLine& line) {
    KSM_STUB("console_creatures_encounter");
    return console_not_built(line);
}

ConsoleStep console_creatures_hear(ConsoleLine& line) {
    KSM_STUB("console_creatures_hear");
    return console_not_built(line);
}

ConsoleStep console_creatures_anipop(ConsoleLine& line) {
    KSM_STUB("console_creatures_anipop");
    return console_not_built(line);
}

ConsoleStep console_creatures_oliot(ConsoleLine& line) {
    KSM_STUB("console_creatures_oliot");
    return console_not_built(line);
}

ConsoleStep console_creatures_rewspell(ConsoleLine& line) {
    KSM_STUB("console_creatures_rewspell");
    return console_not_built(line);
}

ConsoleStep console_creatures_gamefind(ConsoleLine& line) {
    KSM_STUB("console_creatures_gamefind");
    return console_not_built(line);
}

ConsoleStep console_creatures_vete(ConsoleLine& line) {
    KSM_STUB("console_creatures_vete");
    return console_not_built(line);
}

ConsoleStep console_creatures_tapio(ConsoleLine& line) {
    KSM_STUB("console_creatures_tapio");
    return console_not_built(line);
}

ConsoleStep console_creatures_neito(ConsoleLine& line) {
    KSM_STUB("console_creatures_neito");
    return console_not_built(line);
}

ConsoleStep console_creatures_koiramies(ConsoleLine& line) {
    KSM_STUB("console_creatures_koiramies");
    return console_not_built(line);
}

ConsoleStep console_creatures_cama(ConsoleLine& line) {
    KSM_STUB("console_creatures_cama");
    return console_not_built(line);
}

ConsoleStep console_creatures_robberspot(ConsoleLine& line) {
    KSM_STUB("console_creatures_robberspot");
    return console_not_built(line);
}

ConsoleStep console_creatures_killall(ConsoleLine& line) {
    KSM_STUB("console_creatures_killall");
    return console_not_built(line);
}

ConsoleStep console_creatures_werewolf(ConsoleLine& line) {
    KSM_STUB("console_creatures_werewolf");
    return console_not_built(line);
}

ConsoleStep console_creatures_name(ConsoleLine& line) {
    KSM_STUB("console_creatures_name");
    return console_not_built(line);
}

ConsoleStep console_creatures_setnpc(ConsoleLine& line) {
    KSM_STUB("console_creatures_setnpc");
    return console_not_built(line);
}

ConsoleStep console_creatures_relcover(ConsoleLine& line) {
    KSM_STUB("console_creatures_relcover");
    return console_not_built(line);
}

ConsoleStep console_creatures_fcover(ConsoleLine& line) {
    KSM_STUB("console_creatures_fcover");
    return console_not_built(line);
}

ConsoleStep console_creatures_fspot(ConsoleLine& line) {
    KSM_STUB("console_creatures_fspot");
    return console_not_built(line);
}

ConsoleStep console_creatures_smood(ConsoleLine& line) {
    KSM_STUB("console_creatures_smood");
    return console_not_built(line);
}

ConsoleStep console_creatures_rc(ConsoleLine& line) {
    KSM_STUB("console_creatures_rc");
    return console_not_built(line);
}

ConsoleStep console_creatures_kills(ConsoleLine& line) {
    KSM_STUB("console_creatures_kills");
    return console_not_built(line);
}

ConsoleStep console_creatures_cp(ConsoleLine& line) {
    KSM_STUB("console_creatures_cp");
    return console_not_built(line);
}

ConsoleStep console_creatures_ishoot(ConsoleLine& line) {
    KSM_STUB("console_creatures_ishoot");
    return console_not_built(line);
}

ConsoleStep console_creatures_def(ConsoleLine& line) {
    KSM_STUB("console_creatures_def");
    return console_not_built(line);
}

ConsoleStep console_creatures_reach(ConsoleLine& line) {
    KSM_STUB("console_creatures_reach");
    return console_not_built(line);
}

ConsoleStep console_creatures_fomo(ConsoleLine& line) {
    KSM_STUB("console_creatures_fomo");
    return console_not_built(line);
}

ConsoleStep console_creatures_maketrack(ConsoleLine& line) {
    KSM_STUB("console_creatures_maketrack");
    return console_not_built(line);
}

ConsoleStep console_creatures_antlers(ConsoleLine& line) {
    KSM_STUB("console_creatures_antlers");
    return console_not_built(line);
}

ConsoleStep console_creatures_missing(ConsoleLine& line) {
    KSM_STUB("console_creatures_missing");
    return console_not_built(line);
}

ConsoleStep console_creatures_sotufind(ConsoleLine& line) {
    KSM_STUB("console_creatures_sotufind");
    return console_not_built(line);
}

ConsoleStep console_creatures_npcdo(ConsoleLine& line) {
    KSM_STUB("console_creatures_npcdo");
    return console_not_built(line);
}

ConsoleStep console_creatures_npcdmg(ConsoleLine& line) {
    KSM_STUB("console_creatures_npcdmg");
    return console_not_built(line);
}
