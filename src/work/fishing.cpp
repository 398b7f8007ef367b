// Fishing: the options menu. The fishing itself is not built yet: neutral
// answers.
#include "work/fishing.h"

#include "base/stubs.h"
#include "base/tag_text.h"
#include "ui/menus.h"
#include "work/work_services.h"

void fishing_options_menu() {
    static const struct {
        int key;
        int activity;
    } rows[] = {{'1', 500}, {'2', 501}, {'3', 502}, {'H', 35}};
    menu_clear();
    for (const auto& r : rows) menu_add_action(activity_name(r.activity), r.key, r.activity);
    menu_over_map = 1;
    menu_run("FISHING");
    menu_over_map = 0;
}

void go_fishing(int slot, int net) {
    (void)slot;
    (void)net;
    KSM_STUB("go_fishing");
}

void retrieve_fishing_net(int x, int y) {
    (void)x;
    (void)y;
    KSM_STUB("retrieve_fishing_net");
}

int choose_fish_catch(int, int, int, int, ObjectRecord&, int) {
    KSM_STUB("choose_fish_catch");
    return 0;
}
