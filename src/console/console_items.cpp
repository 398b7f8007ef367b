// The typed console commands of items, work and the player.
#include "console/console_items.h"

#include "base/stubs.h"

ConsoleStep console_items_embers(ConsoleLine& line) {
    KSM_STUB("console_items_embers");
    return console_not_built(line);
}

ConsoleStep console_items_kl(ConsoleLine& line) {
    KSM_STUB("console_items_kl");
    return console_not_built(line);
}

ConsoleStep console_items_kalat(ConsoleLine& line) {
    KSM_STUB("console_items_kalat");
    return console_not_built(line);
}

ConsoleStep console_items_bhunt(ConsoleLine& line) {
    KSM_STUB("console_items_bhunt");
    return console_not_built(line);
}

ConsoleStep console_items_kenkala(ConsoleLine& line) {
    KSM_STUB("console_items_kenkala");
    return console_not_built(line);
}

ConsoleStep console_items_skillboost(ConsoleLine& line) {
    KSM_STUB("console_items_skillboost");
    return console_not_built(line);
}

ConsoleStep console_items_zerospells(ConsoleLine& line) {
    KSM_STUB("console_items_zerospells");
    return console_not_built(line);
}

ConsoleStep console_items_allspells(ConsoleLine& line) {
    KSM_STUB("console_items_allspells");
    return console_not_built(line);
}

ConsoleStep console_items_amulet(ConsoleLine& line) {
    KSM_STUB("console_items_amulet");
    return console_not_built(line);
}

ConsoleStep console_items_raw(ConsoleLine& line) {
    KSM_STUB("console_items_raw");
    return console_not_built(line);
}

ConsoleStep console_items_trapspawn(ConsoleLine& line) {
    KSM_STUB("console_items_trapspawn");
    return console_not_built(line);
}

ConsoleStep console_items_rod(ConsoleLine& line) {
    KSM_STUB("console_items_rod");
    return console_not_built(line);
}

ConsoleStep console_items_killme(ConsoleLine& line) {
    KSM_STUB("console_items_killme");
    return console_not_built(line);
}

ConsoleStep console_items_faint(ConsoleLine& line) {
    KSM_STUB("console_items_faint");
    return console_not_built(line);
}

ConsoleStep console_items_fat(ConsoleLine& line) {
    KSM_STUB("console_items_fat");
    return console_not_built(line);
}

ConsoleStep console_items_unl_leashes(ConsoleLine& line) {
    KSM_STUB("console_items_unl_leashes");
    return console_not_built(line);
}

ConsoleStep console_items_art(ConsoleLine& line) {
    KSM_STUB("console_items_art");
    return console_not_built(line);
}

ConsoleStep console_items_camp(ConsoleLine& line) {
    KSM_STUB("console_items_camp");
    return console_not_built(line);
}

ConsoleStep console_items_unl_wounds(ConsoleLine& line) {
    KSM_STUB("console_items_unl_wounds");
    return console_not_built(line);
}

ConsoleStep console_items_korjuu(ConsoleLine& line) {
    KSM_STUB("console_items_korjuu");
    return console_not_built(line);
}

ConsoleStep console_items_anc(ConsoleLine& line) {
    KSM_STUB("console_items_anc");
    return console_not_built(line);
}

ConsoleStep console_items_trs(ConsoleLine& line) {
    KSM_STUB("console_items_trs");
    return console_not_built(line);
}

ConsoleStep console_items_kasvio(ConsoleLine& line) {
    KSM_STUB("console_items_kasvio");
    return console_not_built(line);
}

ConsoleStep console_items_fys(ConsoleLine& line) {
    KSM_STUB("console_items_fys");
    return console_not_built(line);
}

ConsoleStep console_items_herb(ConsoleLine& line) {
    KSM_STUB("console_items_herb");
    return console_not_built(line);
}

ConsoleStep console_items_wool(ConsoleLine& line) {
    KSM_STUB("console_items_wool");
    return console_not_built(line);
}

ConsoleStep console_items_janne(ConsoleLine& line) {
    KSM_STUB("console_items_janne");
    return console_not_built(line);
}

ConsoleStep console_items_tuohi(ConsoleLine& line) {
    KSM_STUB("console_items_tuohi");
    return console_not_built(line);
}

ConsoleStep console_items_tuohityo(ConsoleLine& line) {
    KSM_STUB("console_items_tuohityo");
    return console_not_built(line);
}

ConsoleStep console_items_hasmagic(ConsoleLine& line) {
    KSM_STUB("console_items_hasmagic");
    return console_not_built(line);
}

ConsoleStep console_items_tyo(ConsoleLine& line) {
    KSM_STUB("console_items_tyo");
    return console_not_built(line);
}

ConsoleStep console_items_kuitu(ConsoleLine& line) {
    KSM_STUB("console_items_kuitu");
    return console_not_built(line);
}

ConsoleStep console_items_asento(ConsoleLine& line) {
    KSM_STUB("console_items_asento");
    return console_not_built(line);
}

ConsoleStep console_items_taimi(ConsoleLine& line) {
    KSM_STUB("console_items_taimi");
    return console_not_built(line);
}

ConsoleStep console_items_sex(ConsoleLine& line) {
    KSM_STUB("console_items_sex");
    return console_not_built(line);
}

ConsoleStep console_items_objshoot(ConsoleLine& line) {
    KSM_STUB("console_items_objshoot");
    return console_not_built(line);
}

ConsoleStep console_items_sleepy(ConsoleLine& line) {
    KSM_STUB("console_items_sleepy");
    return console_not_built(line);
}

ConsoleStep console_items_tired(ConsoleLine& line) {
    KSM_STUB("console_items_tired");
    return console_not_built(line);
}

ConsoleStep console_items_stat(ConsoleLine& line) {
    KSM_STUB("console_items_stat");
    return console_not_built(line);
}

ConsoleStep console_items_transport(ConsoleLine& line) {
    KSM_STUB("console_items_transport");
    return console_not_built(line);
}

ConsoleStep console_items_itemstress(ConsoleLine& line) {
    KSM_STUB("console_items_itemstress");
    return console_not_built(line);
}

ConsoleStep console_items_sleepy_more(ConsoleLine& line) {
    KSM_STUB("console_items_sleepy_more");
    return console_not_built(line);
}

ConsoleStep console_items_wallbuild(ConsoleLine& line) {
    KSM_STUB("console_items_wallbuild");
    return console_not_built(line);
}

ConsoleStep console_items_stockpile(ConsoleLine& line) {
    KSM_STUB("console_items_stockpile");
    return console_not_built(line);
}

ConsoleStep console_items_valu(ConsoleLine& line) {
    KSM_STUB("console_items_valu");
    return console_not_built(line);
}

ConsoleStep console_items_hide(ConsoleLine& line) {
    KSM_STUB("console_items_hide");
    return console_not_built(line);
}

ConsoleStep console_items_board(ConsoleLine& line) {
    KSM_STUB("console_items_board");
    return console_not_built(line);
}

ConsoleStep console_items_small_hide(ConsoleLine& line) {
    KSM_STUB("console_items_small_hide");
    return console_not_built(line);
}

ConsoleStep console_items_nosale(ConsoleLine& line) {
    KSM_STUB("console_items_nosale");
    return console_not_built(line);
}

ConsoleStep console_items_food(ConsoleLine& line) {
    KSM_STUB("console_items_food");
    return console_not_built(line);
}

ConsoleStep console_items_pstack(ConsoleLine& line) {
    KSM_STUB("console_items_pstack");
    return console_not_built(line);
}

ConsoleStep console_items_wpdam(ConsoleLine& line) {
    KSM_STUB("console_items_wpdam");
    return console_not_built(line);
}

ConsoleStep console_items_tub(ConsoleLine& line) {
    KSM_STUB("console_items_tub");
    return console_not_built(line);
}

ConsoleStep console_items_robscene(ConsoleLine& line) {
    KSM_STUB("console_items_robscene");
    return console_not_built(line);
}

ConsoleStep console_items_aniscene(ConsoleLine& line) {
    KSM_STUB("console_items_aniscene");
    return console_not_built(line);
}

ConsoleStep console_items_lonely(ConsoleLine& line) {
    KSM_STUB("console_items_lonely");
    return console_not_built(line);
}

ConsoleStep console_items_dig(ConsoleLine& line) {
    KSM_STUB("console_items_dig");
    return console_not_built(line);
}
