// Wilderness work services reached by the command keys: the handcraft
// options menu and the dreams' end.
#include "work/work_services.h"

#include <cstring>

#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "console/console.h"
#include "game/player.h"
#include "objects/object_store.h"
#include "ui/menus.h"
#include "ui/message_line.h"
#include "work/clothes.h"
#include "work/requirements.h"

char raised_view_text[100] = "";

// ------------------------------------------------------------ handcraft

namespace {

constexpr int ACTIVITY_BOWSTRING = 330;

// A row of the handcraft menu: a group of the handcraft recipes, or (no
// group) the options menu of a work.
struct HandcraftRow {
    int key;
    const char* label;
    const char* group;
    const char* title;
};
const HandcraftRow kHandcraftRows[] = {
    {'B', "Building", nullptr, "BUILDING"},
    {'C', "Clothes", "clothes", "CLOTHES"},
    {'F', "Fishing", "fishing", "FISHING"},
    {'L', "Lumber", "lumber", "LUMBER"},
    {'T', "Trapping", nullptr, "TRAPPING"},
    {'R', "Transport", "transport", "TRANSPORT"},
    {'U', "Utility articles", "utility article", "UTILITY ARTICLES"},
    {'Y', "Tying equipment", "tying equipment", "TYING EQUIPMENT"},
    {'W', "Weapons", "weapon", "WEAPONS"},
    {'X', "Textilecraft", nullptr, "TEXTILECRAFT"},
};

bool key_in_menu(int key) {
    for (int i = 0; i < menu_count; ++i)
        if (menu_entries[i].label[0] && menu_entries[i].hot_key == key) return true;
    return false;
}

// The key asked for, or the next free one when it is taken or none.
int free_key_or(int key) { return key > ' ' && !key_in_menu(key) ? key : menu_free_hotkey(); }

void add_activity(int activity, int key) { menu_add_action(activity_name(activity), free_key_or(key), activity); }

// Whether a row of the menu already makes the thing of that name.
bool menu_lists(const char* label) {
    char wanted[200];
    copy_text(wanted, upper_case_copy(label));
    for (int i = 0; i < menu_count; ++i) {
        const char* point = std::strchr(menu_entries[i].label, '.');
        if (point && std::strcmp(upper_case_copy(point + 1), wanted) == 0) return true;
    }
    return false;
}

// The garments sewn from hide and leather that the catalogue knows and no
// recipe of the group makes already.
void add_sewing_rows() {
    for (int activity = SEW_FIRST_ACTIVITY; activity <= SEW_LAST_ACTIVITY; ++activity) {
        if (item_type_by_name(sewn_garment_name(activity)) <= 0 || menu_lists(activity_name(activity))) continue;
        add_activity(activity, 0);
    }
}

void run_group(const HandcraftRow& row) {
    menu_clear();
    build_recipe_menu("diy_", "", row.group);
    switch (row.key) {
    case 'W': add_activity(ACTIVITY_BOWSTRING, 0); break;
    case 'Y':
        add_activity(ACTIVITY_JOIN, 'J');
        add_activity(ACTIVITY_SHORTEN, 'S');
        break;
    case 'C':
        add_sewing_rows();
        menu_add(' ', "");
        add_activity(ACTIVITY_REPAIR, 'R');
        break;
    default: break;
    }
    menu_run(row.title);
}

// A group named by a menu definition: its entries as the name is written,
// else as it reads in upper case.
void run_defined_group(const char* name) {
    char title[sizeof(MenuDefinition::name) + 1];
    copy_text(title, upper_case_copy(name));
    menu_clear();
    if (build_recipe_menu("diy_", "", name) == 0) build_recipe_menu("diy_", "", title);
    menu_run(title);
}

}  // namespace

void handcraft_options_menu() {
    menu_clear();
    for (const HandcraftRow& row : kHandcraftRows) menu_add(row.key, row.label);
    // The groups the menu definitions add, each on its own key or the next
    // free one.
    const int defined = load_menu_definitions("MAKE");
    int keys[MENU_DEFINITIONS] = {};
    for (int i = 0; i < defined; ++i) {
        keys[i] = free_key_or(menu_definitions[i].hot_key);
        menu_add(keys[i], menu_definitions[i].name);
    }
    const int key = menu_run("HANDCRAFT OPTIONS");
    if (key <= 0) return;
    for (const HandcraftRow& row : kHandcraftRows) {
        if (key != row.key) continue;
        if (row.group == nullptr) work_options_menu(row.title);
        else run_group(row);
        return;
    }
    for (int i = 0; i < defined; ++i)
        if (key == keys[i]) return run_defined_group(menu_definitions[i].name);
}

// The dreams end.
void stop_dreaming() { Plr.dreaming = 0; }

