// The typed console commands of villages, quests, conversation and diagnostics.
#include "console/console_villages.h"

#include "base/stubs.h"

ConsoleStep console_villages_qpf(ConsoleLine& line) {
    KSM_STUB("console_villages_qpf");
    return console_not_built(line);
}

ConsoleStep console_villages_taskreward(ConsoleLine& line) {
    KSM_STUB("console_villages_taskreward");
    return console_not_built(line);
}

ConsoleStep console_villages_nfs(ConsoleLine& line) {
    KSM_STUB("console_villages_nfs");
    return console_not_built(line);
}

ConsoleStep console_villages_debt(ConsoleLine& line) {
    KSM_STUB("console_villages_debt");
    return console_not_built(line);
}

ConsoleStep console_villages_vilchk(ConsoleLine& line) {
    KSM_STUB("console_villages_vilchk");
    return console_not_built(line);
}

ConsoleStep console_villages_vilsave(ConsoleLine& line) {
    KSM_STUB("console_villages_vilsave");
    return console_not_built(line);
}

ConsoleStep console_villages_socown(ConsoleLine& line) {
    KSM_STUB("console_villages_socown");
    return console_not_built(line);
}

ConsoleStep console_villages_flow(ConsoleLine& line) {
    KSM_STUB("console_villages_flow");
    return console_not_built(line);
}

ConsoleStep console_villages_stock(ConsoleLine& line) {
    KSM_STUB("console_villages_stock");
    return console_not_built(line);
}

ConsoleStep console_villages_aarreset(ConsoleLine& line) {
    KSM_STUB("console_villages_aarreset");
    return console_not_built(line);
}

ConsoleStep console_villages_aarre(ConsoleLine& line) {
    KSM_STUB("console_villages_aarre");
    return console_not_built(line);
}

ConsoleStep console_villages_mon(ConsoleLine& line) {
    KSM_STUB("console_villages_mon");
    return console_not_built(line);
}

ConsoleStep console_villages_qkill(ConsoleLine& line) {
    KSM_STUB("console_villages_qkill");
    return console_not_built(line);
}

ConsoleStep console_villages_soccer(ConsoleLine& line) {
    KSM_STUB("console_villages_soccer");
    return console_not_built(line);
}

ConsoleStep console_villages_iniq(ConsoleLine& line) {
    KSM_STUB("console_villages_iniq");
    return console_not_built(line);
}

ConsoleStep console_villages_dq(ConsoleLine& line) {
    KSM_STUB("console_villages_dq");
    return console_not_built(line);
}

ConsoleStep console_villages_chattest(ConsoleLine& line) {
    KSM_STUB("console_villages_chattest");
    return console_not_built(line);
}

ConsoleStep console_villages_fm(ConsoleLine& line) {
    KSM_STUB("console_villages_fm");
    return console_not_built(line);
}

ConsoleStep console_villages_sqcrt(ConsoleLine& line) {
    KSM_STUB("console_villages_sqcrt");
    return console_not_built(line);
}

ConsoleStep console_villages_borrow(ConsoleLine& line) {
    KSM_STUB("console_villages_borrow");
    return console_not_built(line);
}

ConsoleStep console_villages_soc(ConsoleLine& line) {
    KSM_STUB("console_villages_soc");
    return console_not_built(line);
}

ConsoleStep console_villages_qload(ConsoleLine& line) {
    KSM_STUB("console_villages_qload");
    return console_not_built(line);
}

ConsoleStep console_villages_chatmsg(ConsoleLine& line) {
    KSM_STUB("console_villages_chatmsg");
    return console_not_built(line);
}

ConsoleStep console_villages_banish(ConsoleLine& line) {
    KSM_STUB("console_villages_banish");
    return console_not_built(line);
}

ConsoleStep console_villages_var(ConsoleLine& line) {
    KSM_STUB("console_villages_var");
    return console_not_built(line);
}
