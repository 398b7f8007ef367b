// The phases of the whole life, in the order the character lives them.
// Each phase reads the saved game, plans its keys from what it finds (the
// land is the seed's own), runs the game and reads again what the player
// saw and what the game saved.
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "life_chain.h"
#include "life_walk.h"
#include "maps/terrain_types.h"
#include "body/combat_state.h"
#include "game/ancestors.h"
#include "objects/map_kinds.h"
#include "work/food_values.h"
#include "work/requirement_types.h"

namespace life {

namespace {

void ensure_terrain() {
    static const bool ready = [] {
        init_terrain_types();
        return true;
    }();
    (void)ready;
}

constexpr const char* kLoad = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n";
// Saving and quitting. The spaces before it are for messages that wait for
// a key (a space goes on past them) and do nothing on the map; ESC then
// closes a screen left open, or on the map opens the game's options, where
// Q quits as it does on the map.
constexpr const char* kSaveAndQuit = "[SPACE]\n[SPACE]\n[SPACE]\n[SPACE]\n[SPACE]\n[ESC]\n[Q]\n[y]\n[y]\n[SPACE]\n";

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string tail(const std::string& text, size_t n = 1500) {
    return text.size() > n ? text.substr(text.size() - n) : text;
}

std::string at_text(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

bool named(const Carried& c, const std::string& name) { return lower(c.name) == lower(name); }

// The spear she made, whatever its quality makes of its name ("Spear",
// "Rough spear").
bool is_spear(const Carried& c) {
    const std::string n = lower(c.name);
    return n.size() >= 5 && n.compare(n.size() - 5, 5, "spear") == 0;
}

const Carried* carried_spear(const Save& s) {
    for (const Carried& c : s.pack)
        if (is_spear(c)) return &c;
    return nullptr;
}

bool is_water(const Save& s, int x, int y) {
    ensure_terrain();
    return (terrain_flags_of(s.terrain(x, y)) & TF_WATER) != 0;
}

bool next_to_water(const Save& s, int x, int y) {
    for (int d = 0; d < 8; ++d)
        if (is_water(s, x + FACING_DX[d], y + FACING_DY[d])) return true;
    return false;
}

// A place to fish from: beside water, in or next to a world cell of water
// (a pond of a land cell holds no fish).
bool fishing_spot(const Save& s, int x, int y) {
    if (!next_to_water(s, x, y)) return false;
    ensure_terrain();
    const int wx = s.p.zoom_origin_x + (x - AREA_FIRST) / 64 - 2, wy = s.p.zoom_origin_y + (y - AREA_FIRST) / 64 - 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (terrain_flags_of(s.world_terrain(wx + dx, wy + dy)) & (TF_WATER | TF_RAPIDS | TF_FLOWING)) return true;
    return false;
}

bool is_branchy_tree(const Save& s, int x, int y) {
    ensure_terrain();
    const int code = s.terrain(x, y);
    if (!(terrain_flags_of(code) & TF_YOUNG_TREE)) return false;
    if (code == 10 || code == 12)
        for (const Placed& t : s.things)
            if (t.x == x && t.y == y && t.o.TYPE == MK_PLANT_MARK && (t.o.subkind & PLANT_MARK_YOUNG_TREE)) return false;
    return true;
}

constexpr int kBirch = 10;  // the terrain of a birch

bool is_leafy_tree(const Save& s, int x, int y) {
    ensure_terrain();
    return is_branchy_tree(s, x, y) && !(terrain_flags_of(s.terrain(x, y)) & TF_CONIFEROUS);
}

// A square of a village's own world cells: of that village, or with
// `village` 0 of any.
bool in_village_land(const Save& s, int x, int y, int32_t village = 0) {
    const int wx = s.p.zoom_origin_x + (x - AREA_FIRST) / 64 - 2, wy = s.p.zoom_origin_y + (y - AREA_FIRST) / 64 - 2;
    for (const VillageRecord& v : s.villages)
        for (int c = 0; c < VILLAGE_CELLS; ++c)
            if (v.cell_x[c] == wx && v.cell_y[c] == wy && (wx != 0 || wy != 0) && (village == 0 || v.soc == village))
                return true;
    return false;
}

int items_at(const Save& s, int x, int y) {
    int n = 0;
    for (const Placed& t : s.things) n += t.x == x && t.y == y && t.o.TYPE == MK_ITEM;
    return n;
}

// The picker's key for the neighbour in a direction.
std::string direction_key(int dx, int dy) {
    if (dx == 0 && dy < 0) return "[UP]";
    if (dx == 0 && dy > 0) return "[DOWN]";
    if (dx < 0 && dy == 0) return "[LEFT]";
    if (dx > 0 && dy == 0) return "[RIGHT]";
    if (dx < 0 && dy < 0) return "[HOME]";
    if (dx > 0 && dy < 0) return "[PGUP]";
    if (dx > 0 && dy > 0) return "[PGDN]";
    return "{End}";
}

// The hot key of a carried stack on the item-selection screen: the screen
// lists the pack by item class (weapons first) and then by slot, lettered
// a to z and on in capitals. `listed` says which stacks the screen shows.
char list_letter(const Save& s, const std::function<bool(const Carried&)>& listed,
                 const std::function<bool(const Carried&)>& wanted) {
    static const char* const kKeys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int row = 0;
    for (int c = 1; c <= 12; ++c)
        for (const Carried& item : s.pack) {
            if (item.rec.item_class != c || !listed(item)) continue;
            if (wanted(item)) return row < 52 ? kKeys[row] : 0;
            ++row;
        }
    return 0;
}

std::string letter_key(char letter) { return std::string("[") + letter + "]"; }

bool is_food(const Carried& c) { return c.rec.item_class == ITEM_FOOD; }
// What the wielding and the tool pickers list: weapons and tools.
bool weapon_or_tool(const Carried& c) { return c.rec.item_class == ITEM_WEAPON || c.rec.item_class == ITEM_TOOL; }
bool is_raw(const Carried& c) { return c.rec.kind == 490 || c.rec.kind == 500; }
// The requirement type of the food that roasting on a fire takes.
constexpr int kRawMeatOrFishLine = 495;

// ------------------------------------------------------------ upkeep

// The keys of a meal from the pack: the food the screen lists. Empty when
// there is nothing fit to eat or no hunger.
std::string meal_keys(const Save& s, const std::function<bool(const Carried&)>& wanted) {
    if (s.p.stomach > 200) return "";
    for (const Carried& c : s.pack) {
        if (!is_food(c) || !wanted(c) || c.rec.spoilage_days == 255) continue;
        if (is_raw(c) && s.p.Energiavaranto > 500) continue;
        const char letter = list_letter(s, is_food, [&](const Carried& x) { return x.slot == c.slot; });
        if (letter == 0) continue;
        std::string k = "[e]\n" + letter_key(letter) + "\n";
        return k;
    }
    return "";
}

// What she does for her body before going on: she gets up when lying and
// drinks when water is at hand.
std::string upkeep_keys(const Save& s) {
    std::string k;
    // Lying down (a blow, a night's sleep) she gets up first: the movement
    // menu's first row.
    if (s.p.body_state == 1) k += "[/]\n[G]\n";
    if (s.p.thirst > 300 && next_to_water(s, s.p.x, s.p.y)) k += "[q]\n[y]\n";
    return k;
}

// A meal of ready food when she is hungry, in a run of its own: whether the
// eating screen stays open after a meal, the saving at the run's end copes
// with. False (noted) when the run fails.
bool keep_up(LifeFolder& f, Phase& ph, Save& s) {
    if (s.hunger() <= 100) return true;
    const std::string meal = meal_keys(s, [](const Carried& c) { return !is_raw(c); });
    if (meal.empty()) return true;
    Keys k;
    k.keys(kLoad).keys(upkeep_keys(s)).keys(meal).shot("meal").keys(kSaveAndQuit);
    std::string why;
    if (f.run("meal", k.text()) != 0) return ph.fail("the meal's run ends well", f.read("game_stderr.txt"));
    if (!f.read_save(s, &why)) return ph.fail("the saved game is read", why);
    return true;
}

// ------------------------------------------------------------ walking

// She sleeps off the weariness of the days before, under a clear sky (the
// game keeps anyone from sleeping outside in the rain), until she is
// rested and on her feet again; false (noted) when a run fails.
bool sleep_off(LifeFolder& f, Phase& ph, Save& s) {
    std::string why;
    for (int run = 1; run <= 6 && (s.p.plr_sleepiness > 800 || s.p.body_state != 0); ++run) {
        const int before = s.p.plr_sleepiness;
        if (!keep_up(f, ph, s)) return false;
        Keys k;
        k.keys(kLoad).keys(upkeep_keys(s)).keys("[Z]\n{shot sleep}\n").keys(kSaveAndQuit);
        if (f.run("rest", k.text(), "weather clear\n") != 0) return ph.fail("the resting run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return ph.fail("the saved game is read", why);
        if (s.p.plr_sleepiness >= before && s.p.body_state == 0) break;
    }
    return true;
}

// Walks the player to a square where `goal` holds, in runs of their own that
// end with a save: a person in the way spoils a run's later steps, so the
// route is laid anew from each save. False (noted) when no route is found
// or the player does not get there.
// With `keep` the route takes only squares where it holds.
bool walk_to(LifeFolder& f, Phase& ph, const std::string& what, const std::function<bool(int, int)>& goal, Save& s,
             bool last_try = true, const Keep& keep = nullptr) {
    std::string why;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        if (!f.read_save(s, &why)) return ph.fail("walk to " + what, why);
        if (goal(s.p.x, s.p.y)) return true;
        std::vector<Square> route;
        if (!find_route(s, goal, &route, 400, keep))
            return last_try && ph.fail("a route to " + what, "none from " + at_text(s.p.x, s.p.y));
        int facing = s.p.facing;
        // Lying down (after a night's sleep) she gets up first.
        const std::string keys = std::string(kLoad) + (s.p.body_state == 1 ? "[/]\n[G]\n" : "") +
                                 walk_keys(route, s.p.x, s.p.y, facing) + "{shot walked}\n" + kSaveAndQuit;
        if (f.run("walk", keys) != 0) return ph.fail("walk to " + what, f.read("game_stderr.txt"));
    }
    if (!f.read_save(s, &why)) return ph.fail("walk to " + what, why);
    if (!last_try) return goal(s.p.x, s.p.y);
    return ph.check("walk to " + what, goal(s.p.x, s.p.y), "the player stands at " + at_text(s.p.x, s.p.y));
}

// Walks to a square where `goal` holds; while none can be reached (the
// people she looks for are indoors, say) she waits a while where she
// stands, a few times, before she walks.
bool wait_and_walk_to(LifeFolder& f, Phase& ph, const std::string& what, const std::function<bool(int, int)>& goal,
                      Save& s, const Keep& keep = nullptr) {
    // People indoors for the night may keep in till the morning is well on:
    // enough waits to reach from the evening into the forenoon.
    for (int wait = 1; wait <= 16; ++wait) {
        if (walk_to(f, ph, what, goal, s, false, keep)) return true;
        // A few minutes at first; then hours, standing still, and deep in
        // the night turn by turn till the morning (people indoors for the
        // night come out in the morning).
        Keys k;
        k.keys(kLoad).keys(upkeep_keys(s));
        const bool night = s.p.hour >= 23 || s.p.hour < 7;
        // ("-" and "." stand still for one turn each.)
        if (wait <= 2) k.repeat("[.]", 60);
        else k.repeat("[.]", night ? 240 : 120);
        k.shot("waited").keys(kSaveAndQuit);
        if (f.run("wait", k.text()) != 0) return ph.fail("the waiting run ends well", f.read("game_stderr.txt"));
        std::string why;
        if (!f.read_save(s, &why)) return ph.fail("the saved game is read", why);
    }
    return walk_to(f, ph, what, goal, s, true, keep);
}

// The nearest thing of that name lying free (nobody's goods), by route.
bool nearest_free_item(const Save& s, const std::string& name, Square* at) {
    std::vector<Square> route;
    const bool found = find_route(
        s,
        [&](int x, int y) {
            for (const Placed& t : s.things)
                if (t.x == x && t.y == y && t.o.TYPE == MK_ITEM && t.o.ref == 0 && lower(t.name) == lower(name))
                    return true;
            return false;
        },
        &route);
    if (!found) return false;
    *at = route.empty() ? Square{s.p.x, s.p.y} : route.back();
    return true;
}

// ------------------------------------------------------------ creation

// The start menu's new character, made step by step: a name, the people of
// the Kiesse, a woman, the autumn to start in, the spells she knows read,
// five skills raised, and the scenario that brings her back to her village.
void created(LifeFolder& f, Phase& ph) {
    // Her set-up: no idle animation (the game waits still between keys).
    std::string ini = f.read("defaults/ksm_ini.def");
    const size_t at = ini.find("[IDLE_ANIMATION:YES]");
    if (at != std::string::npos) ini.replace(at, 20, "[IDLE_ANIMATION:NO]");
    write_text(f.file("ksm_ini.txt"), ini);
    Keys k;
    k.keys("[SPACE]\n[SPACE]\n{shot menu}\n[DOWN]\n[ENTER]\n{shot mode}\n[C]\n{text Sam}\n[ENTER]\n{shot culture}");
    k.keys("[DOWN]\n[DOWN]\n[ENTER]\n{shot sex}\n[F]\n{shot look}\n[ENTER]\n{shot season}\n[3]\n{shot profile}\n[Y]");
    k.keys("{shot spells}\n[ESC]\n{shot skills}\n[g]\n[+]\n[2]\n[+]\n[s]\n[+]\n[k]\n[+]\n[e]\n[+]\n{shot raised}\n[Y]\n{shot world}");
    k.keys("[E]\n{shot scenario}\n[2]\n{shot chosen}\n[Y]\n{shot course}\n[ESC]\n{shot loading}\n[SPACE]\n{shot first}");
    k.keys("[ESC]\n{shot story}\n[SPACE]\n{shot arrived}");
    k.keys(kSaveAndQuit);
    const int rc = f.run("create", k.text());
    if (!ph.check("the creation run ends well", rc == 0, f.read("game_stderr.txt"))) return;
    Save s;
    std::string why;
    if (!ph.check("the new character is saved", f.read_save(s, &why), why)) return;
    ph.check("the character is saved on a local map", s.on_local_map(), s.p.map_name);
    ph.check("the scenario brings her into a village", contains(s.msglog, "village..."), tail(s.msglog));
    int people = 0;
    for (const Being& b : s.beings) people += b.rec.cre_class == 1;
    ph.check("people live around her", people > 0, std::to_string(people) + " people");
}

// ------------------------------------------------------------ a spear

// A spear from the handcraft recipes: a slender trunk found lying in the
// woods, shaped with the edged tool she carries.
void spear(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    Square trunk;
    if (!ph.check("a slender tree trunk lies somewhere she can walk to",
                  nearest_free_item(s, "Slender tree trunk", &trunk)))
        return;
    if (!walk_to(f, ph, "the slender tree trunk", [&](int x, int y) { return x == trunk.x && y == trunk.y; }, s))
        return;
    if (!keep_up(f, ph, s)) return;
    Keys k;
    k.keys(kLoad).keys(upkeep_keys(s));
    k.keys("[M]\n{shot handcraft}\n[W]\n{shot weapons}\n[S]\n{shot needs}\n[SPACE]\n{shot made}");
    k.keys(kSaveAndQuit);
    const std::string before = s.msglog;
    if (!ph.check("the crafting run ends well", f.run("craft", k.text()) == 0, f.read("game_stderr.txt"))) return;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    const std::string log = s.msglog.substr(before.size());
    ph.check("the recipe's trunk is taken from the ground", contains(log, "You use the slender tree trunk lying nearby."),
             tail(log));
    ph.check("a tool she carries is chosen", contains(log, "you carry."), tail(log));
    ph.check("the message line tells what she made", contains(log, "You have made a") && contains(log, "spear"),
             tail(log));
    const Carried* made = carried_spear(s);
    if (!ph.check("a spear is in her pack, in the object file", made != nullptr, tail(log))) return;
    ph.check("the spear is an instance of its own, a weapon for the spear skill",
             obj_id_is_instance(made->id) && made->rec.item_class == ITEM_WEAPON &&
                 contains(field_text(made->rec.skill, sizeof made->rec.skill), "SPEAR"),
             made->name);
}

// ------------------------------------------------------------ fishing

// Fishing with the spear from the shore: three tries at a time, in the hours
// a pike takes, until a fish lies at her feet; she drinks, eats and sleeps
// meanwhile as she needs.
void fishing(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!walk_to(f, ph, "the water's edge where fish live", [&](int x, int y) { return fishing_spot(s, x, y); }, s))
        return;
    const std::string before = s.msglog;
    int tries = 0;
    bool caught = false;
    // A hungry night keeps waking her: then she goes on fishing instead,
    // until she is too weary to stand.
    bool restless = false;
    for (int run = 1; run <= 24 && !caught; ++run) {
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        if (!keep_up(f, ph, s)) return;
        Keys k;
        k.keys(kLoad).keys(upkeep_keys(s));
        const bool sleeping = (!restless && (s.p.hour >= 22 || s.p.hour < 5)) || s.p.plr_sleepiness > 1500 ||
                              s.p.body_state != 0;
        if (sleeping) {
            k.keys("[Z]\n{shot sleep}\n");  // the night is for sleeping
        } else {
            const char spear = list_letter(
                s, [](const Carried& c) { return c.rec.item_class == ITEM_WEAPON || c.rec.item_class == ITEM_TOOL; },
                is_spear);
            if (!ph.check("she carries the spear she made", spear != 0)) return;
            for (int i = 0; i < 3; ++i, ++tries)
                k.keys("[s]\n[g]\n[1]\n").key(letter_key(spear)).shot("try" + std::to_string(tries + 1));
        }
        k.keys(kSaveAndQuit);
        // She lies down under a clear sky: the game keeps anyone from
        // sleeping outside in the rain.
        if (f.run("fishing", k.text(), sleeping ? "weather clear\n" : "") != 0)
            return (void)ph.fail("the fishing run ends well", f.read("game_stderr.txt"));
        const size_t seen = s.msglog.size();
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        caught = contains(s.msglog.substr(before.size()), "You catch ");
        // A night she cannot sleep through (hunger wakes her, or she is not
        // tired yet) she spends fishing.
        const std::string night = s.msglog.substr(std::min(seen, s.msglog.size()));
        restless = sleeping &&
                   (contains(night, "wakes you up") || contains(night, "You are not tired enough to sleep."));
    }
    const std::string log = s.msglog.substr(before.size());
    if (!ph.check("a fish takes the spear", caught, std::to_string(tries) + " tries\n" + tail(log))) return;
    std::string fish;
    for (const Placed& t : s.things)
        if (t.x == s.p.x && t.y == s.p.y && t.o.TYPE == MK_ITEM && t.rec.item_class == ITEM_FOOD && t.rec.kind == 490)
            fish = t.name;
    // The message of the catch takes the key of the next try, and the try's
    // "g" then picks the catch up: then the fish is in her pack.
    if (fish.empty())
        for (const Carried& c : s.pack)
            if (c.rec.item_class == ITEM_FOOD && c.rec.kind == 490 && contains(log, "You pick up a " + lower(c.name)))
                fish = c.name;
    if (!ph.check("the catch lies at her feet (or, picked up, in her pack) as a fish of the game's own kind",
                  !fish.empty(), tail(log)))
        return;
    ph.check("the message line tells the catch", contains(log, "You catch a " + lower(fish)), tail(log));
}

// ------------------------------------------------------------ fire and food

// She picks up the catch, cuts branches from a tree, lights a fire of them,
// roasts the fish over it and eats it.
void fire_and_food(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    std::string fish;
    for (const Placed& t : s.things)
        if (t.x == s.p.x && t.y == s.p.y && t.o.TYPE == MK_ITEM && t.rec.kind == 490) fish = t.name;
    // A catch she picked up as she fished on is in her pack already.
    std::string carried_fish;
    for (const Carried& c : s.pack)
        if (c.rec.item_class == ITEM_FOOD && c.rec.kind == 490) carried_fish = c.name;
    if (!ph.check("the catch lies at her feet or is in her pack", !fish.empty() || !carried_fish.empty())) return;
    if (!fish.empty()) {
        Keys pick;
        pick.keys(kLoad).keys("[g]\n{shot pickup}\n[SPACE]\n{shot picked}\n").keys(kSaveAndQuit);
        if (f.run("pick-up", pick.text()) != 0)
            return (void)ph.fail("the pick-up run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    } else {
        fish = carried_fish;
    }
    if (!ph.check("the fish is in her pack", s.carried(fish) != nullptr, tail(s.msglog))) return;

    // A tree with branches, and a square beside it to stand on.
    Square tree{};
    // Outside the village: a fire among the houses is mischief to them.
    if (!walk_to(f, ph, "a tree outside the village",
                 [&](int x, int y) {
                     if (items_at(s, x, y) != 0 || in_village_land(s, x, y)) return false;
                     for (int d = 0; d < 8; ++d)
                         if (is_branchy_tree(s, x + FACING_DX[d], y + FACING_DY[d])) {
                             tree = {x + FACING_DX[d], y + FACING_DY[d]};
                             return true;
                         }
                     return false;
                 },
                 s))
        return;
    int facing = s.p.facing;
    Keys cut;
    cut.keys(kLoad).turn(facing, facing_of(tree.x - s.p.x, tree.y - s.p.y));
    cut.keys("[s]\n[m]\n{shot timbercraft}\n[T]\n{shot needs}\n[SPACE]\n{shot cut}\n").keys(kSaveAndQuit);
    if (f.run("branches", cut.text()) != 0) return (void)ph.fail("the branch run ends well", f.read("game_stderr.txt"));
    if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    const Square pile{s.p.x, s.p.y};
    int branches = 0;
    for (const Placed& t : s.things)
        if (t.x == pile.x && t.y == pile.y && t.o.TYPE == MK_ITEM && t.rec.item_class == 8) branches += t.o.amount;
    if (!ph.check("branches lie at her feet", branches > 0, tail(s.msglog))) return;

    // A step aside, and the fire is lit on the pile.
    Square stand{};
    bool found = false;
    for (int d : {0, 2, 4, 6})
        if (!found && step_allowed(s, pile.x, pile.y, pile.x + FACING_DX[d], pile.y + FACING_DY[d])) {
            stand = {pile.x + FACING_DX[d], pile.y + FACING_DY[d]};
            found = true;
        }
    if (!ph.check("a square beside the pile to stand on", found)) return;
    Keys fire;
    fire.keys(kLoad).keys(walk_keys({stand}, pile.x, pile.y, facing));
    const std::string toward = direction_key(pile.x - stand.x, pile.y - stand.y);
    // She turns to the pile: what is behind her she does not see.
    fire.turn(facing, facing_of(pile.x - stand.x, pile.y - stand.y));
    for (int i = 0; i < 8; ++i) fire.key("[f]").key(toward);
    fire.shot("fire").keys(kSaveAndQuit);
    std::string before = s.msglog;
    std::string log;
    // A fire may take many tries (and a question may break a run's tries
    // off): she goes on trying, run after run, from where she stands.
    for (int run = 1; run <= 4 && !contains(log, "You managed to make a fire."); ++run) {
        if (run > 1) {
            fire = Keys();
            fire.keys(kLoad);
            for (int i = 0; i < 8; ++i) fire.key("[f]").key(toward);
            fire.shot("fire").keys(kSaveAndQuit);
        }
        if (f.run("fire", fire.text()) != 0) return (void)ph.fail("the fire run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        log = s.msglog.substr(before.size());
    }
    if (!ph.check("she makes a fire", contains(log, "You managed to make a fire."), tail(log))) return;
    int fires = 0;
    for (const Placed& t : s.things)
        if (t.x == pile.x && t.y == pile.y && t.o.TYPE == MK_FIRE) ++fires;
    ph.check("the fire burns on the saved map", fires > 0, "no fire at " + at_text(pile.x, pile.y));

    // Roasting: the cookery menu of the skills screen, the fish chosen from
    // the list of what fits its line (raw meat or fish; no bread).
    const char raw = list_letter(
        s, [](const Carried& c) { return obj_meets_requirement_quietly(kRawMeatOrFishLine, c.rec) != 0; },
        [&](const Carried& c) { return named(c, fish); });
    if (!ph.check("the fish is on the food list", raw != 0)) return;
    Keys cook;
    cook.keys(kLoad).keys("[s]\n[o]\n{shot cookery}\n[R]\n{shot food}\n").key(letter_key(raw));
    cook.keys("{shot roasting}\n[SPACE]\n{shot roasted}\n").keys(kSaveAndQuit);
    before = s.msglog;
    if (f.run("cook", cook.text()) != 0) return (void)ph.fail("the cooking run ends well", f.read("game_stderr.txt"));
    if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    log = s.msglog.substr(before.size());
    // Her cookery's grade may name the dish ("An awful roasted pike").
    const std::string roasted_name = "roasted " + lower(fish);
    if (!ph.check("the cooking is done",
                  contains(log, "The cooking is done: ") && contains(lower(log), roasted_name + "."), tail(log)))
        return;
    const Carried* roasted = nullptr;
    for (const Carried& c : s.pack) {
        const std::string n = lower(c.name);
        if (is_food(c) && n.size() >= roasted_name.size() &&
            n.compare(n.size() - roasted_name.size(), roasted_name.size(), roasted_name) == 0)
            roasted = &c;
    }
    if (!ph.check("the roasted fish is in her pack", roasted != nullptr, tail(log))) return;
    const Carried food = *roasted;
    ph.check("the object file holds it cooked: food that keeps five days", food.rec.item_class == ITEM_FOOD &&
                                                                               food.rec.spoilage_days == 5 &&
                                                                               !is_raw(food),
             "kind " + std::to_string(food.rec.kind) + ", keeps " + std::to_string(food.rec.spoilage_days));

    // The meal.
    const int hunger_before = s.hunger();
    const std::string meal = meal_keys(s, [&](const Carried& c) { return c.slot == food.slot; });
    if (!ph.check("she is hungry enough to eat it", !meal.empty(),
                  "stomach " + std::to_string(s.p.stomach) + ", hunger " + std::to_string(hunger_before)))
        return;
    before = s.msglog;
    // A villager who saw the fire made may shout at her as she eats, and
    // the meal is broken off: she sits down to it again, up to three times.
    auto ate = [&](const std::string& text) {
        return contains(text, "eating the " + lower(food.name)) || contains(text, "eat part of the " + lower(food.name));
    };
    for (int run = 1; run <= 3; ++run) {
        const std::string again = meal_keys(s, [&](const Carried& c) { return c.slot == food.slot && named(c, food.name); });
        if (again.empty()) break;
        Keys eat;
        eat.keys(kLoad).keys(again).shot("eaten").keys(kSaveAndQuit);
        if (f.run("eat", eat.text()) != 0) return (void)ph.fail("the eating run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        if (ate(s.msglog.substr(before.size()))) break;
    }
    log = s.msglog.substr(before.size());
    ph.check("the message line tells the meal", ate(log), tail(log));
    ph.check("her hunger is lower", s.hunger() < hunger_before,
             "hunger " + std::to_string(hunger_before) + " before, " + std::to_string(s.hunger()) + " after");
}

// ------------------------------------------------------------ barter

// She takes a slender trunk from the village's stores for a trap, talks
// with a villager and pays for it with goods of her own.
// Two squares near each other with nothing tall and no roof on them or on
// any square between them: the one sees the other.
bool in_plain_sight(const Save& s, int x0, int y0, int x1, int y1) {
    ensure_terrain();
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
            const uint32_t flags = terrain_flags_of(s.terrain(x, y));
            if (flags & TF_ROOF) return false;
            if ((flags & TF_TALL) && !(x == x1 && y == y1)) return false;
        }
    return true;
}

// The creature nearest (x, y), none when two stand as near: the talk
// command's picker offers the nearest first.
const Being* nearest_being(const Save& s, int x, int y) {
    const Being* nearest = nullptr;
    int best = 1 << 30;
    bool tie = false;
    ensure_terrain();
    for (const Being& b : s.beings) {
        if (b.x == x && b.y == y) continue;
        // One indoors is out of her sight, and not offered.
        if (terrain_flags_of(s.terrain(b.x, b.y)) & TF_ROOF) continue;
        const int d = std::max(std::abs(b.x - x), std::abs(b.y - y));
        if (d < best) {
            best = d;
            nearest = &b;
            tie = false;
        } else if (d == best) {
            tie = true;
        }
    }
    return tie ? nullptr : nearest;
}

// A square where the nearest creature is that villager (or, with `sotu`
// 0, any villager of a village), within talking reach and in plain sight.
bool beside_villager(const Save& s, int x, int y, uint32_t sotu, const Being** out) {
    const Being* b = nearest_being(s, x, y);
    if (!b || b->rec.cre_class != 1 || b->rec.lauma <= 0) return false;
    if (sotu != 0 && b->rec.sotu != sotu) return false;
    if (std::max(std::abs(b->x - x), std::abs(b->y - y)) > 2 || !in_plain_sight(s, x, y, b->x, b->y)) return false;
    if (out) *out = b;
    return true;
}

void barter(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    if (!sleep_off(f, ph, s)) return;
    ph.check("she is rested and on her feet", s.p.body_state == 0,
             "sleep need " + std::to_string(s.p.plr_sleepiness) + "\n" + tail(s.msglog));
    ensure_terrain();
    // She goes among the people first. The village gives her a quarter of
    // an hour to come and pay for what she takes before it sends someone
    // after its goods; while its people keep indoors (the night through)
    // she could not come to any of them in time.
    if (!wait_and_walk_to(f, ph, "a villager out of doors",
                          [&](int x, int y) { return beside_villager(s, x, y, 0, nullptr); }, s))
        return;
    const Being* met = nullptr;
    if (!ph.check("a villager stands near her before she takes anything", beside_villager(s, s.p.x, s.p.y, 0, &met)))
        return;
    const int32_t village = met->rec.lauma;
    // With the village's goods unpaid she keeps to its land: one who leaves
    // it with them is called a thief.
    const Keep home = [&](int x, int y) { return in_village_land(s, x, y, village); };
    // What she takes from that village's stores: goods she can lift (one
    // take may weigh half as much again as she does) lying out of doors (she
    // opens no doors), on its land. A slender trunk for her trap when one
    // lies near, else the nearest goods that lie alone on their square,
    // more than one of them (one is taken).
    auto takeable = [&](const Placed& t) {
        return t.o.TYPE == MK_ITEM && t.o.ref == MAP_REF_CLAIMED && t.rec.ownerID == village &&
               double(t.rec.weight) <= 1.5 * double(s.p.body_weight) &&
               !(terrain_flags_of(s.terrain(t.x, t.y)) & TF_ROOF);
    };
    constexpr int kNearTrunk = 60;  // steps
    Square goods;
    std::string ware = "Slender tree trunk";
    bool there = false;
    {
        std::vector<Square> route;
        const bool trunk_near = find_route(
            s,
            [&](int x, int y) {
                for (const Placed& t : s.things)
                    if (t.x == x && t.y == y && takeable(t) && lower(t.name) == lower(ware)) return true;
                return false;
            },
            &route, kNearTrunk, home);
        if (trunk_near) {
            goods = route.empty() ? Square{s.p.x, s.p.y} : route.back();
            there = walk_to(f, ph, "the village's goods (" + ware + ")",
                            [&](int x, int y) { return x == goods.x && y == goods.y; }, s, false, home);
        }
    }
    // Else the nearest other goods she can get to (a pile she cannot reach
    // is passed over).
    std::vector<Square> passed;
    for (int tries = 1; tries <= 4 && !there; ++tries) {
        std::vector<Square> route;
        std::string found;
        const bool any = find_route(
            s,
            [&](int x, int y) {
                for (const Square& p : passed)
                    if (p.x == x && p.y == y) return false;
                const Placed* only = nullptr;
                int n = 0;
                for (const Placed& t : s.things)
                    if (t.x == x && t.y == y && t.o.TYPE == MK_ITEM) {
                        only = &t;
                        ++n;
                    }
                if (n != 1 || !takeable(*only) || only->o.amount < 2) return false;
                found = only->name;
                return true;
            },
            &route, 400, home);
        if (!ph.check("the village keeps goods in its stores she can reach", any && !found.empty())) return;
        ware = found;
        goods = route.empty() ? Square{s.p.x, s.p.y} : route.back();
        passed.push_back(goods);
        there = walk_to(f, ph, "the village's goods (" + ware + ")",
                        [&](int x, int y) { return x == goods.x && y == goods.y; }, s, false, home);
    }
    if (!ph.check("she stands on the village's goods", there, ware + " at " + at_text(goods.x, goods.y))) return;
    Keys take;
    take.keys(kLoad).keys("[g]\n{shot how-many}\n[1]\n{shot taken}\n").keys(kSaveAndQuit);
    if (f.run("take", take.text()) != 0) return (void)ph.fail("the taking run ends well", f.read("game_stderr.txt"));
    if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    const Carried* trunk = s.carried(ware);
    if (!ph.check("the " + lower(ware) + " is in her pack, the village's still",
                  trunk && trunk->rec.ownerID == village, tail(s.msglog)))
        return;

    const VillageRecord* before_talk = s.village(village);
    if (!ph.check("the village keeps a record", before_talk != nullptr)) return;
    const int talks_before = before_talk->talks;
    // The village takes note of what she took on its next turns: by the
    // time she stands before a villager it counts the debt.
    bool debt = before_talk->has_debt != 0;
    // What she offers: her wooden shovel, else a tool or weapon she can
    // spare (not in her hands, not her spear nor a blade she cuts with).
    auto spare = [&](const Carried& c) {
        if (c.rec.item_class != ITEM_WEAPON && c.rec.item_class != ITEM_TOOL) return false;
        if (is_spear(c) || named(c, ware) || (c.rec.state_bits & (OBJ_IN_FIRST_HAND | OBJ_IN_SECOND_HAND))) return false;
        const std::string skill = field_text(c.rec.skill, sizeof c.rec.skill);
        return !contains(skill, "KNIFE") && !contains(skill, "DAGGER") && !contains(skill, "AXE");
    };
    // What she can offer, in order. A thing the village sets no value on is
    // handed back without a word and the debt stands: then she offers the
    // next thing, to him again when he stands by her.
    std::vector<std::string> offers;
    if (s.carried("Wooden shovel")) offers.push_back("Wooden shovel");
    for (const Carried& c : s.pack)
        if (spare(c) && std::find(offers.begin(), offers.end(), c.name) == offers.end()) offers.push_back(c.name);
    // With no tool to spare she offers food she has cooked.
    for (const Carried& c : s.pack)
        if (is_food(c) && !is_raw(c) && c.count == 1 && std::find(offers.begin(), offers.end(), c.name) == offers.end())
            offers.push_back(c.name);
    if (!ph.check("she has a thing to offer", !offers.empty())) return;
    std::string offered = offers.front();
    // A villager of that village, the creature nearest her, within talking
    // reach and in her sight. People move and some will not talk with one
    // who carries their goods: she tries again with one who will. One who
    // bartered but found her thing worthless she asks again with the next
    // thing while he stands by her: the village sends someone to collect
    // the debt a few minutes after its terms, and a walk after another
    // villager who keeps moving outlasts that.
    const std::string before = s.msglog;
    uint32_t person_sotu = 0;
    bool person_barters = false;
    size_t next_offer = 0;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const Being* person = nullptr;
        if (!wait_and_walk_to(f, ph, "a villager",
                              [&](int x, int y) {
                                  const Being* b = nullptr;
                                  return beside_villager(s, x, y, 0, &b) && b->rec.lauma == village &&
                                         (b->rec.sotu != person_sotu || person_barters);
                              },
                              s, home))
            return;
        if (!ph.check("a villager stands near her", beside_villager(s, s.p.x, s.p.y, 0, &person))) return;
        if (attempt == 1) {
            const VillageRecord* v = s.village(village);
            debt = debt || (v && v->has_debt != 0);
            ph.check("the village counts the " + lower(ware) + " as her debt", debt);
        }
        person_sotu = person->rec.sotu;
        offered = offers[std::min(next_offer, offers.size() - 1)];
        const char shovel = list_letter(s, [](const Carried&) { return true; },
                                        [&](const Carried& c) { return named(c, offered); });
        int facing = s.p.facing;
        Keys talk;
        talk.keys(kLoad).turn(facing, facing_of(person->x - s.p.x, person->y - s.p.y));
        // C and + pick the villager; T opens the trade, where the debt
        // stands first: 1 pays it, 1 offers items, the thing is chosen and
        // SPACE offers it; 1 takes the deal, SPACE passes the closing
        // words, ESC says goodbye.
        talk.keys("[C]\n[+]\n{shot who}\n[ENTER]\n{shot chat}\n[T]\n{shot trade}\n[1]\n{shot debt}\n[1]\n{shot offer}\n");
        talk.key(letter_key(shovel)).keys("{shot chosen}\n[SPACE]\n{shot offered}\n[1]\n{shot deal}\n[SPACE]\n{shot done}\n");
        talk.keys("[ESC]\n{shot goodbye}\n").keys(kSaveAndQuit);
        if (f.run("talk", talk.text()) != 0) return (void)ph.fail("the talking run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        const VillageRecord* v = s.village(village);
        if (v && v->talks > talks_before && v->has_debt == 0) break;
        // The picker opened (the screen changed as she asked to pay with
        // things), she offered the thing and the debt stands: they took it
        // back as worth nothing to them.
        const std::string shots = "shots/" + f.last_run_prefix() + "/";
        const std::string asked = f.read(shots + "debt.bmp");
        person_barters = !asked.empty() && asked != f.read(shots + "offer.bmp");
        if (person_barters) ++next_offer;
    }
    const std::string log = s.msglog.substr(before.size());
    const VillageRecord* after = s.village(village);
    if (!ph.check("the village keeps its record", after != nullptr)) return;
    ph.check("the village counts the talk", after->talks > talks_before,
             std::to_string(talks_before) + " talks before, " + std::to_string(after->talks) + " after");
    ph.check("the debt is settled", after->has_debt == 0);
    const Carried* kept = s.carried(ware);
    ph.check("the " + lower(ware) + " is hers now", kept && (kept->rec.ownflag & 0x03) == 0, tail(log));
    ph.check("the " + lower(offered) + " left her pack", s.carried(offered) == nullptr, tail(log));
    // The shovel she gave is the village's now: the villager carries it,
    // another villager took it over or it lies with the village's goods.
    bool received = false, with_him = false;
    for (const Being& b : s.beings)
        for (int k = 0; k < 20; ++k) {
            ObjectRecord r;
            if (b.rec.inv_id[k] != 0 && s.object(b.rec.inv_id[k], r) &&
                field_text(r.name, sizeof r.name) == offered) {
                received = true;
                with_him = with_him || b.rec.sotu == person_sotu;
            }
        }
    for (const Placed& t : s.things)
        if (t.o.TYPE == MK_ITEM && t.name == offered) received = true;
    ph.check("the " + lower(offered) + " she gave is in the village's hands or goods", received,
             std::string(with_him ? "the villager carries it\n" : "") + tail(log));
}

// ------------------------------------------------------------ a quest

const QuestRecord* quest_of(const Save& s, int type, uint32_t giver) {
    for (const QuestRecord& q : s.quests)
        if (q.type == type && uint32_t(q.giver) == giver) return &q;
    return nullptr;
}

// Branches lying on the village's land.
int branches_in_village(const Save& s, int32_t village) {
    int n = 0;
    for (const Placed& t : s.things) {
        if (t.o.TYPE != MK_ITEM || lower(t.name) != "branch") continue;
        const int wx = s.p.zoom_origin_x + (t.x - AREA_FIRST) / 64 - 2;
        const int wy = s.p.zoom_origin_y + (t.y - AREA_FIRST) / 64 - 2;
        for (const VillageRecord& v : s.villages)
            for (int c = 0; c < VILLAGE_CELLS; ++c)
                if (v.soc == village && v.cell_x[c] == wx && v.cell_y[c] == wy) n += t.o.amount;
    }
    return n;
}

// A villager's request for branches for the village, made as the village's
// day makes its quests: she greets him, takes it on (the journal shows it
// open), cuts branches from the village's trees until enough lie on its
// land, and tells him; he pays her in the village's goods (the journal
// shows it done).
constexpr int kBranches = 72;  // the quest type of branches for the village
// The journal's picture with the quest just taken, kept in the game's
// folder for the phase that does it.
constexpr const char* kJournalWithTheQuestOpen = "journal-open.bmp";

// The quest taken and not yet done in the save, of the branches' type.
const QuestRecord* taken_quest(const Save& s) {
    for (const QuestRecord& q : s.quests)
        if (q.type == kBranches && q.accepted == 1 && q.completed_day == 0) return &q;
    return nullptr;
}

void quest(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    if (!wait_and_walk_to(f, ph, "a villager", [&](int x, int y) { return beside_villager(s, x, y, 0, nullptr); }, s))
        return;
    const Being* who = nullptr;
    if (!ph.check("a villager stands nearest her", beside_villager(s, s.p.x, s.p.y, 0, &who))) return;
    const uint32_t giver = who->rec.sotu;
    int facing = s.p.facing;
    // The quest is made as they meet; she greets him and says yes to each
    // line. People move meanwhile: when another was nearer as she spoke,
    // she goes to him again and asks anew.
    const std::string before = s.msglog;
    const QuestRecord* q = nullptr;
    std::string open_shot;
    for (int attempt = 1; attempt <= 4 && !(q && q->accepted == 1); ++attempt) {
        if (attempt > 1) {
            if (!wait_and_walk_to(f, ph, "the villager with the quest",
                                  [&](int x, int y) { return beside_villager(s, x, y, giver, nullptr); }, s))
                return;
            if (!beside_villager(s, s.p.x, s.p.y, giver, &who)) continue;
        }
        facing = s.p.facing;
        Keys ask;
        ask.keys(kLoad).turn(facing, facing_of(who->x - s.p.x, who->y - s.p.y));
        ask.keys("[C]\n[+]\n{shot who}\n[ENTER]\n{shot chat}\n[G]\n{shot opening}\n[1]\n{shot busy}\n[1]\n{shot task}\n");
        ask.keys("[1]\n{shot where}\n[1]\n{shot agreed}\n[ESC]\n{F2}\n{shot journal-open}\n[ESC]\n").keys(kSaveAndQuit);
        const std::string scene =
            attempt == 1 ? "quest " + std::to_string(kBranches) + " sotu " + std::to_string(giver) + "\n" : "";
        if (f.run("quest", ask.text(), scene) != 0)
            return (void)ph.fail("the asking run ends well", f.read("game_stderr.txt"));
        if (attempt == 1)
            ph.check("the scene made the village's quest", f.read("debug_scene!.txt").empty(),
                     f.read("debug_scene!.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        q = quest_of(s, kBranches, giver);
        if (!ph.check("the villager's quest is saved", q != nullptr, tail(s.msglog.substr(before.size())))) return;
        open_shot = f.read("shots/" + std::string(f.last_run_prefix()) + "/journal-open.bmp");
    }
    if (!ph.check("she takes the quest on", q->accepted == 1 && q->completed_day == 0,
                  std::string(q->title) + "\n" + tail(s.msglog.substr(before.size()))))
        return;
    if (ph.check("the quest journal is shot with the quest open", !open_shot.empty()))
        std::ofstream(f.file(kJournalWithTheQuestOpen), std::ios::binary) << open_shot;
}

// The quest she took, as the save holds it: its giver, his village and the
// branches it asks for.
struct BranchQuest {
    uint32_t giver = 0;
    int32_t village = 0;
    int need = 0;
};

bool branch_quest_in(const Save& s, Phase& ph, BranchQuest& out) {
    const QuestRecord* q = taken_quest(s);
    if (!ph.check("the quest she took is in the save", q != nullptr, tail(s.msglog))) return false;
    out.giver = uint32_t(q->giver);
    const Being* who = nullptr;
    for (const Being& b : s.beings)
        if (b.rec.sotu == out.giver) who = &b;
    if (!ph.check("the villager who asked is on the map", who != nullptr)) return false;
    out.village = who->rec.lauma;
    out.need = q->objective_count[0];
    return true;
}

// Branches from the trees of the village's land, until `goal` lie there:
// each cut leaves them at her feet. The branches lying there at the end.
int cut_branches(LifeFolder& f, Phase& ph, Save& s, int32_t village, int goal) {
    std::string why;
    int have = branches_in_village(s, village);
    for (int run = 1; run <= 16 && have < goal; ++run) {
        Square tree{};
        if (!walk_to(f, ph, "a tree of the village",
                     [&](int x, int y) {
                         if (!in_village_land(s, x, y)) return false;
                         // A birch in leaf gives leafy twigs, a conifer spruce
                         // twigs: branches come from the other leafy trees.
                         for (int d = 0; d < 8; ++d)
                             if (is_leafy_tree(s, x + FACING_DX[d], y + FACING_DY[d]) &&
                                 s.terrain(x + FACING_DX[d], y + FACING_DY[d]) != kBirch) {
                                 tree = {x + FACING_DX[d], y + FACING_DY[d]};
                                 return true;
                             }
                         return false;
                     },
                     s))
            return have;
        int facing = s.p.facing;
        Keys cut;
        cut.keys(kLoad).keys(upkeep_keys(s)).turn(facing, facing_of(tree.x - s.p.x, tree.y - s.p.y));
        for (int i = 0; i < 3; ++i) cut.keys("[s]\n[m]\n[T]\n[SPACE]\n[SPACE]\n").shot("cut");
        cut.keys(kSaveAndQuit);
        if (f.run("branches", cut.text()) != 0) {
            ph.fail("the branch run ends well", f.read("game_stderr.txt"));
            return have;
        }
        if (!f.read_save(s, &why)) {
            ph.fail("the saved game is read", why);
            return have;
        }
        have = branches_in_village(s, village);
    }
    return have;
}

// The quest's work begun: half the branches it asks for.
void quest_branches(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    BranchQuest bq;
    if (!branch_quest_in(s, ph, bq)) return;
    const int half = (bq.need + 1) / 2;
    const int have = cut_branches(f, ph, s, bq.village, half);
    if (ph.failed()) return;
    ph.check("half the branches lie on the village's land", have >= half,
             std::to_string(have) + " of " + std::to_string(bq.need) + "\n" + tail(s.msglog));
}

// The rest of the quest's work: the other branches, then back to the giver
// for the reward.
void quest_done(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    BranchQuest bq;
    if (!branch_quest_in(s, ph, bq)) return;
    const uint32_t giver = bq.giver;
    const int32_t village = bq.village;
    const int need = bq.need;
    const std::string open_shot = f.read(kJournalWithTheQuestOpen);
    const int have = cut_branches(f, ph, s, village, need);
    if (ph.failed()) return;
    if (!ph.check("enough branches lie on the village's land",
                  have >= need, std::to_string(have) + " of " + std::to_string(need) + "\n" + tail(s.msglog)))
        return;

    // Back to him, and the reward. People move meanwhile: when another
    // stood nearer as she spoke (the talk is with whoever is nearest), she
    // goes to him again and tells him anew.
    const VillageRecord* v_before = s.village(village);
    const float credit_before = v_before ? v_before->credit : 0.0f;
    const std::string before_tell = s.msglog;
    const QuestRecord* q = nullptr;
    for (int attempt = 1; attempt <= 4 && !(q && q->completed_day != 0); ++attempt) {
        if (!wait_and_walk_to(f, ph, "the villager who asked",
                              [&](int x, int y) { return beside_villager(s, x, y, giver, nullptr); }, s))
            return;
        const Being* who = nullptr;
        const bool nearest = beside_villager(s, s.p.x, s.p.y, giver, &who);
        if (attempt == 1) ph.check("he stands nearest her", nearest, at_text(s.p.x, s.p.y));
        if (!nearest) continue;
        int facing = s.p.facing;
        Keys tell;
        tell.keys(kLoad).turn(facing, facing_of(who->x - s.p.x, who->y - s.p.y));
        tell.keys("[C]\n[+]\n{shot who}\n[ENTER]\n[G]\n{shot done}\n[1]\n{shot paid}\n[SPACE]\n{shot thanks}\n");
        tell.keys("[1]\n{shot after}\n[ESC]\n{F2}\n{shot journal-done}\n[ESC]\n").keys(kSaveAndQuit);
        if (f.run("reward", tell.text()) != 0)
            return (void)ph.fail("the reward's run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        q = quest_of(s, kBranches, giver);
    }
    const std::string log = s.msglog.substr(before_tell.size());
    if (!ph.check("the quest is done", q && q->completed_day != 0, tail(log))) return;
    const VillageRecord* v_after = s.village(village);
    ph.check("the village pays her in its goods", v_after && v_after->credit > credit_before,
             std::to_string(credit_before) + " before, " + std::to_string(v_after ? v_after->credit : 0.0f) + " after");
    const std::string done_shot = f.read("shots/" + std::string(f.last_run_prefix()) + "/journal-done.bmp");
    ph.check("the quest journal is shot with the quest done", !done_shot.empty() && done_shot != open_shot);
}

// ------------------------------------------------------------ a trap

// The light lever trap: a trunk from the village, two branches cut from a
// leafy tree outside the village's land, a stone found lying; baited with
// food. She blunders into it once (a blow that leaves a wound), struggles
// free and sets it again.
void trap(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    // A slender trunk: the one she bought, else one found lying free.
    if (s.carried("Slender tree trunk") == nullptr) {
        Square trunk;
        if (!ph.check("a slender tree trunk lies free where she can walk to",
                      nearest_free_item(s, "Slender tree trunk", &trunk)))
            return;
        if (!walk_to(f, ph, "a slender tree trunk", [&](int x, int y) { return x == trunk.x && y == trunk.y; }, s))
            return;
        Keys lift;
        lift.keys(kLoad).keys("[g]\n{shot trunk}\n").keys(kSaveAndQuit);
        if (f.run("trunk", lift.text()) != 0) return (void)ph.fail("the trunk's run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    }
    if (!ph.check("she carries a slender tree trunk", s.carried("Slender tree trunk") != nullptr, tail(s.msglog))) return;

    // A stone lying alone on its square.
    Square stone;
    {
        std::vector<Square> route;
        const bool found = find_route(
            s,
            [&](int x, int y) {
                int items = 0, stones = 0;
                for (const Placed& t : s.things) {
                    if (t.x != x || t.y != y || t.o.TYPE != MK_ITEM) continue;
                    ++items;
                    stones += t.o.ref == 0 && t.rec.kind == 300 && t.o.amount == 1;
                }
                return items == 1 && stones == 1;
            },
            &route);
        if (!ph.check("a stone lies somewhere she can walk to", found)) return;
        stone = route.empty() ? Square{s.p.x, s.p.y} : route.back();
    }
    if (!walk_to(f, ph, "a stone", [&](int x, int y) { return x == stone.x && y == stone.y; }, s)) return;
    Keys lift;
    lift.keys(kLoad).keys("[g]\n{shot stone}\n").keys(kSaveAndQuit);
    if (f.run("stone", lift.text()) != 0) return (void)ph.fail("the stone run ends well", f.read("game_stderr.txt"));
    if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    if (!ph.check("she carries a stone", s.carried("Stone") != nullptr, tail(s.msglog))) return;

    // A leafy tree away from the village, with open ground beside her for
    // the trap.
    Square tree{}, spot{};
    auto trap_spot = [&](int x, int y, Square* out) {
        for (int d : {0, 2, 4, 6}) {
            const int tx = x + FACING_DX[d], ty = y + FACING_DY[d];
            if (!walkable(s, tx, ty) || items_at(s, tx, ty) != 0 || std::abs(s.height(tx, ty) - s.height(x, y)) > 1)
                continue;
            *out = {tx, ty};
            return true;
        }
        return false;
    };
    if (!walk_to(f, ph, "a leafy tree outside the village's land",
                 [&](int x, int y) {
                     if (items_at(s, x, y) != 0 || in_village_land(s, x, y)) return false;
                     // Besides the trap's square she keeps a way out.
                     auto exits = [&](const Square& trap_at) {
                         int n = 0;
                         for (int e = 0; e < 8; ++e) {
                             const int nx = x + FACING_DX[e], ny = y + FACING_DY[e];
                             n += (nx != trap_at.x || ny != trap_at.y) && step_allowed(s, x, y, nx, ny);
                         }
                         return n;
                     };
                     // A birch in leaf gives leafy twigs: branches come from
                     // the other leafy trees.
                     for (int d = 0; d < 8; ++d)
                         if (is_leafy_tree(s, x + FACING_DX[d], y + FACING_DY[d]) &&
                             s.terrain(x + FACING_DX[d], y + FACING_DY[d]) != kBirch && trap_spot(x, y, &spot) &&
                             exits(spot) >= 2) {
                             tree = {x + FACING_DX[d], y + FACING_DY[d]};
                             return true;
                         }
                     return false;
                 },
                 s))
        return;
    trap_spot(s.p.x, s.p.y, &spot);
    int facing = s.p.facing;
    const std::string toward = direction_key(spot.x - s.p.x, spot.y - s.p.y);
    const char bait = list_letter(s, is_food, [](const Carried&) { return true; });
    // A bait of food when she has any left (the trap is set without one
    // otherwise).
    if (bait == 0) ph.check("(no food left for a bait: the trap is set without one)", true);
    Keys k;
    k.keys(kLoad).turn(facing, facing_of(tree.x - s.p.x, tree.y - s.p.y));
    k.keys("[s]\n[m]\n[T]\n{shot branch-needs}\n[SPACE]\n{shot branches}\n");
    // The trap: she turns to the square beside her (a square is picked
    // only where she looks); the skills screen's TRAPPING, the light lever
    // trap, the square; the materials' screen; the bait.
    k.turn(facing, facing_of(spot.x - s.p.x, spot.y - s.p.y));
    k.keys("[s]\n[2]\n{shot traps}\n[1]\n").key(toward).keys("{shot trap-needs}\n[SPACE]\n{shot set}\n");
    if (bait != 0) k.keys("[s]\n[2]\n[B]\n").key(toward).keys("{shot bait}\n").key(letter_key(bait)).shot("baited");
    k.keys(kSaveAndQuit);
    const std::string before = s.msglog;
    if (f.run("trap", k.text()) != 0) return (void)ph.fail("the trapping run ends well", f.read("game_stderr.txt"));
    if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    std::string log = s.msglog.substr(before.size());
    ph.check("the message line tells the trap is set", contains(log, "The light lever trap is now set and readied."),
             tail(log));
    const Placed* set = nullptr;
    for (const Placed& t : s.things)
        if (t.x == spot.x && t.y == spot.y && t.o.TYPE == MK_TRAP) set = &t;
    if (!ph.check("the trap stands set on the saved map", set && set->o.DATA == 392 && set->o.state == TRAP_SET,
                  "at " + at_text(spot.x, spot.y) + "\n" + tail(log)))
        return;
    if (bait != 0) ph.check("the bait lies in the trap", items_at(s, spot.x, spot.y) > 0, tail(log));
    // Where and when she set it, for her coming back to it.
    write_text(f.file("trap.txt"), std::to_string(s.p.zoom_origin_x + (spot.x - AREA_FIRST) / 64 - 2) + " " +
                                       std::to_string(s.p.zoom_origin_y + (spot.y - AREA_FIRST) / 64 - 2) + " " +
                                       std::to_string(s.p.days_played));

    // She steps onto it without thinking (yes to the question), is hit,
    // steps back out of it and sets it again. Where her clothes take the
    // blow and leave her unhurt, she blunders into it again. A message that
    // waits for a key (her hunger's, say) may take the step back: she steps
    // out in a run of its own then, and sets the trap from beside it. A trap
    // set so poorly that it takes hardly anything (its setting quality 0)
    // is set again the same way.
    const std::string before_oops = s.msglog;
    auto trap_here = [&]() -> const Placed* {
        for (const Placed& t : s.things)
            if (t.x == spot.x && t.y == spot.y && t.o.TYPE == MK_TRAP) return &t;
        return nullptr;
    };
    auto wound_count = [&] {
        int n = 0;
        for (int slot = 0; slot < PLR_WOUND_SLOTS; ++slot)
            n += s.p.wounds[4][slot] != 0 && s.p.wounds[4][slot] < 10 && s.p.wounds[5][slot] > 0;
        return n;
    };
    auto in_trap = [&] { return s.p.x == spot.x && s.p.y == spot.y; };
    auto trap_set = [&] { return trap_here() && trap_here()->o.state == TRAP_SET; };
    auto set_well = [&] { return trap_set() && trap_here()->o.amount > 0; };
    for (int blunder = 1; blunder <= 8 && (wound_count() == 0 || !set_well() || in_trap()); ++blunder) {
        if (in_trap()) {
            Keys back;
            back.keys(kLoad).keys("[DOWN]\n{shot free}\n").keys(kSaveAndQuit);
            if (f.run("free", back.text()) != 0)
                return (void)ph.fail("the run out of the trap ends well", f.read("game_stderr.txt"));
        } else if (!next_to(s.p.x, s.p.y, spot.x, spot.y)) {
            if (!walk_to(f, ph, "the trap's side", [&](int x, int y) { return next_to(x, y, spot.x, spot.y); }, s))
                return;
        } else if (!trap_set()) {
            Keys reset;
            reset.keys(kLoad).keys("[s]\n[2]\n[R]\n").key(direction_key(spot.x - s.p.x, spot.y - s.p.y));
            reset.keys("{shot reset}\n").keys(kSaveAndQuit);
            if (f.run("reset", reset.text()) != 0)
                return (void)ph.fail("the resetting run ends well", f.read("game_stderr.txt"));
        } else {
            facing = s.p.facing;
            Keys oops;
            oops.keys(kLoad).turn(facing, facing_of(spot.x - s.p.x, spot.y - s.p.y));
            oops.keys("[UP]\n{shot really}\n[y]\n{shot caught}\n[DOWN]\n{shot free}\n[s]\n[2]\n[R]\n");
            oops.key(direction_key(spot.x - s.p.x, spot.y - s.p.y)).keys("{shot reset}\n").keys(kSaveAndQuit);
            if (f.run("oops", oops.text()) != 0)
                return (void)ph.fail("the blunder's run ends well", f.read("game_stderr.txt"));
        }
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    }
    log = s.msglog.substr(before_oops.size());
    ph.check("the trap catches her", contains(log, "You are caught in a light lever trap!"), tail(log));
    ph.check("the blow hurts her", contains(log, "gets hurt!"), tail(log));
    ph.check("she carries a wound", wound_count() > 0, tail(log));
    ph.check("she stands beside the trap again", !in_trap(), at_text(s.p.x, s.p.y));
    ph.check("the trap is set again", trap_set(), tail(log));
    ph.check("the trap is set well enough to take game", set_well(),
             "quality " + std::to_string(trap_here() ? trap_here()->o.amount : -1));
}

// ------------------------------------------------------------ away

// The worst wound she carries: its slot, and its damage (0 none).
int worst_wound(const PlayerRecord& p, int* slot) {
    int best = 0;
    for (int i = 0; i < PLR_WOUND_SLOTS; ++i) {
        if (p.wounds[4][i] == 0 || p.wounds[4][i] >= 10) continue;
        if (p.wounds[5][i] > best) {
            best = p.wounds[5][i];
            *slot = i;
        }
    }
    return best;
}

// A square to zoom out from: nobody near, nothing lying there, and its
// world cell no water (the game keeps the player from zooming out on a
// shore).
bool quiet_square(const Save& s, int x, int y) {
    ensure_terrain();
    const int wx = s.p.zoom_origin_x + (x - AREA_FIRST) / 64 - 2, wy = s.p.zoom_origin_y + (y - AREA_FIRST) / 64 - 2;
    if (terrain_flags_of(s.world_terrain(wx, wy)) & TF_WATER) return false;
    for (const Being& b : s.beings)
        if (std::abs(b.x - x) <= 17 && std::abs(b.y - y) <= 17) return false;
    return items_at(s, x, y) == 0;
}

std::string world_text(const Save& s) { return at_text(s.world_x(), s.world_y()); }

// Out of the local map onto the world map, from a quiet square; false
// (noted) when she does not get there.
bool zoom_out(LifeFolder& f, Phase& ph, Save& s) {
    std::string why;
    if (!walk_to(f, ph, "a quiet place to leave from", [&](int x, int y) { return quiet_square(s, x, y); }, s))
        return false;
    Keys out;
    out.keys(kLoad).keys("[ENTER]\n{shot world}\n").keys(kSaveAndQuit);
    if (f.run("zoom-out", out.text()) != 0) return ph.fail("the zoom-out run ends well", f.read("game_stderr.txt"));
    if (!f.read_save(s, &why)) return ph.fail("the saved game is read", why);
    return ph.check("she is on the world map", !s.on_local_map(), tail(s.msglog));
}

// Over the world map to the nearest cell where `goal` holds, and in to its
// land; false (noted under `step`) when no way is found or the run fails.
// A step can come to nothing on the way (a starving walker has been seen to
// go in a cell short, the hunger's alarm the last thing on the road): then
// she leaves that land again and goes on, a few times. Where she ends up
// the caller checks.
bool journey(LifeFolder& f, Phase& ph, Save& s, const std::string& step, const std::function<bool(int, int)>& goal,
             const std::string& detail) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1 && (goal(s.world_x(), s.world_y()) || !zoom_out(f, ph, s))) break;
        std::vector<Square> route;
        if (!ph.check(step, find_world_route(s, goal, &route), "from " + world_text(s) + detail)) return false;
        int facing = s.p.facing;
        Keys go;
        go.keys(kLoad).keys(walk_keys(route, s.world_x(), s.world_y(), facing)).keys("{shot arrived}\n[ENTER]\n{shot in}\n");
        go.keys(kSaveAndQuit);
        if (f.run("journey", go.text()) != 0) return ph.fail("the journey's run ends well", f.read("game_stderr.txt"));
        std::string why;
        if (!f.read_save(s, &why)) return ph.fail("the saved game is read", why);
    }
    return !ph.failed();
}

// She leaves the village for a camp by water a few days' walk away: out of
// the people's sight, onto the world map, three cells or more away, and in
// again.
void away(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    const int home_x = s.p.zoom_origin_x, home_y = s.p.zoom_origin_y;
    if (!zoom_out(f, ph, s)) return;

    // A land cell by water, three cells or more from the village.
    auto far_by_water = [&](int wx, int wy) {
        if (std::max(std::abs(wx - home_x), std::abs(wy - home_y)) < 3 || !world_cell_walkable(s, wx, wy)) return false;
        for (int d = 0; d < 8; ++d)
            if (terrain_flags_of(s.world_terrain(wx + FACING_DX[d], wy + FACING_DY[d])) & TF_WATER) return true;
        return false;
    };
    if (!journey(f, ph, s, "a camp by water lies within a day's walk", far_by_water, "")) return;
    if (!ph.check("she zooms in at her camp",
                  s.on_local_map() &&
                      std::max(std::abs(s.p.zoom_origin_x - home_x), std::abs(s.p.zoom_origin_y - home_y)) >= 3,
                  world_text(s) + "\n" + tail(s.msglog)))
        return;
}

// The camp's days, run after run: at each run's end the day, the hour, the
// wound and whether she slept. Kept in the game's folder between the camp's
// two phases.
struct CampMoment {
    int day, hour, wound;
    bool slept;
};
constexpr const char* kCampDays = "camp.txt";

struct CampDays {
    int wound_slot = -1;
    std::vector<CampMoment> moments;
    // A night: the last moment of a day before she slept, and the first
    // moment of the next day from nine o'clock on (after the day's healing).
    std::string nights;
    bool slept_a_night = false, healed = false;

    void find_nights() {
        nights.clear();
        slept_a_night = healed = false;
        for (size_t i = 0; i + 1 < moments.size(); ++i) {
            if (moments[i + 1].day != moments[i].day + 1 &&
                !(moments[i + 1].day == moments[i].day && moments[i + 1].slept))
                continue;
            if (moments[i].slept) continue;
            bool slept = false;
            size_t j = i + 1;
            for (; j < moments.size(); ++j) {
                slept = slept || moments[j].slept;
                if (moments[j].day > moments[i].day && moments[j].hour >= 9) break;
            }
            if (j == moments.size() || !slept || moments[j].day != moments[i].day + 1) continue;
            nights += "day " + std::to_string(moments[i].day) + " " + std::to_string(moments[i].hour) +
                      ":00 wound " + std::to_string(moments[i].wound) + ", slept, day " +
                      std::to_string(moments[j].day) + " " + std::to_string(moments[j].hour) + ":00 wound " +
                      std::to_string(moments[j].wound) + "\n";
            slept_a_night = true;
            healed = healed || moments[j].wound < moments[i].wound;
        }
    }
    std::string text() const {
        std::string all;
        for (const CampMoment& m : moments)
            all += "day " + std::to_string(m.day) + " " + std::to_string(m.hour) + ":00 wound " +
                   std::to_string(m.wound) + (m.slept ? " (slept)" : "") + "\n";
        return all;
    }
    void keep(const LifeFolder& f) const {
        std::ofstream out(f.file(kCampDays));
        out << wound_slot << "\n";
        for (const CampMoment& m : moments) out << m.day << " " << m.hour << " " << m.wound << " " << m.slept << "\n";
    }
    bool read(const LifeFolder& f) {
        std::istringstream in(f.read(kCampDays));
        if (!(in >> wound_slot)) return false;
        moments.clear();
        CampMoment m{};
        while (in >> m.day >> m.hour >> m.wound >> m.slept) moments.push_back(m);
        find_nights();
        return !moments.empty();
    }
};

// Fishing by day and sleep at night, run after run, until `done` (at most
// 30 runs in all).
void live_at_the_camp(LifeFolder& f, Phase& ph, Save& s, CampDays& days, bool CampDays::*done) {
    std::string why;
    while (days.moments.size() <= 30 && !(days.*done)) {
        if (!keep_up(f, ph, s)) return;
        Keys k;
        k.keys(kLoad).keys(upkeep_keys(s));
        const bool night = s.p.hour >= 21 || s.p.hour < 6;
        const bool sleeping = (night && s.p.plr_sleepiness >= 500) || s.p.plr_sleepiness > 1500;
        const std::string before_run = s.msglog;
        if (sleeping) {
            k.keys("[Z]\n{shot sleep}\n");
        } else if (night) {
            // Not sleepy yet: she stands still a few hours.
            k.repeat("[.]", 180).shot("rest");
        } else {
            const char spear = list_letter(s, weapon_or_tool, is_spear);
            // Starving, she is told so as she gets up, and the message waits
            // for a key.
            if (s.p.starvation > 0 && s.p.body_state == 1) k.key("[SPACE]");
            // Hunger's alarms may come as she waits for a fish and wait for
            // a key: a space before each try goes past one (and does nothing
            // on the map), so that the try's keys reach the skills screen.
            for (int i = 0; i < 2; ++i) k.keys("[SPACE]\n[s]\n[g]\n[1]\n").key(letter_key(spear)).shot("fish");
        }
        k.keys(kSaveAndQuit);
        // She lies down under a clear sky: the game keeps anyone from
        // sleeping outside in the rain, and the weather is the game's own.
        if (f.run(sleeping ? "sleep" : "camp", k.text(), sleeping ? "weather clear\n" : "") != 0)
            return (void)ph.fail("the camp's run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        const std::string log = s.msglog.substr(before_run.size());
        days.moments.push_back({s.p.days_played, s.p.hour,
                                days.wound_slot >= 0 ? s.p.wounds[5][days.wound_slot] : 0,
                                sleeping && contains(log, "Zzzz")});
        days.find_nights();
    }
}

// At the camp she fishes by day and sleeps at night until a night has
// passed while she slept.
void camp(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    if (!walk_to(f, ph, "the water's edge at the camp", [&](int x, int y) { return fishing_spot(s, x, y); }, s))
        return;
    CampDays days;
    const int wound_at_start = worst_wound(s.p, &days.wound_slot);
    ph.check("she comes to the camp with the trap's wound", wound_at_start > 0);
    days.moments.push_back({s.p.days_played, s.p.hour, days.wound_slot >= 0 ? s.p.wounds[5][days.wound_slot] : 0, false});
    if (!ph.check("she carries the spear", list_letter(s, weapon_or_tool, is_spear) != 0)) return;
    live_at_the_camp(f, ph, s, days, &CampDays::slept_a_night);
    days.keep(f);
    ph.check("she sleeps through a night: the clock passes it while she sleeps", days.slept_a_night, days.text());
}

// She stays on at the camp until the morning after a night's sleep that
// left the wound of the trap smaller (a wound may take more than one night
// to mend).
void camp_heals(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    CampDays days;
    if (!ph.check("the camp's days so far were kept", days.read(f), f.read(kCampDays))) return;
    live_at_the_camp(f, ph, s, days, &CampDays::healed);
    days.keep(f);
    ph.check("the wound is smaller the day after a night's sleep", days.healed, days.nights + days.text());
}


// ------------------------------------------------------------ the catch

// A square of the loaded area as a square of the land, which stays where
// it is when the area follows her to another world cell; and back.
Square on_land(const Save& s, int x, int y) {
    return {(s.p.zoom_origin_x - 2) * 64 + x - AREA_FIRST, (s.p.zoom_origin_y - 2) * 64 + y - AREA_FIRST};
}
Square in_area(const Save& s, const Square& land) {
    return {land.x - (s.p.zoom_origin_x - 2) * 64 + AREA_FIRST, land.y - (s.p.zoom_origin_y - 2) * 64 + AREA_FIRST};
}

// The trap she set, on the saved map; null when none stands there.
const Placed* trap_on_map(const Save& s) {
    for (const Placed& t : s.things)
        if (t.o.TYPE == MK_TRAP && t.o.DATA == 392) return &t;
    return nullptr;
}

// The animal held in the trap: one standing on its square, caught.
const Being* held_in(const Save& s, const Placed& trap) {
    for (const Being& b : s.beings)
        if (b.x == trap.x && b.y == trap.y && b.rec.trapped_at != 0) return &b;
    return nullptr;
}

std::string beings_text(const Save& s, const Placed& trap) {
    std::string out;
    for (const Being& b : s.beings)
        if (b.rec.cre_class != 1)
            out += b.name + " " + at_text(b.x, b.y) + " weight " + std::to_string(b.rec.weight) + " energy " +
                   std::to_string(b.rec.energy) + (b.rec.trapped_at != 0 ? " (caught)" : "") + "\n";
    return "the trap at " + at_text(trap.x, trap.y) + " stands " + std::to_string(trap.o.state) + ", quality " +
           std::to_string(trap.o.amount) + "\n" + out;
}

// Days after she set her trap she goes back to it: out of her camp onto
// the world map, over it to the trap's world cell and in again (entering a
// land, the game looks at its traps and brings the animals that came to
// them while she was away). She walks up to the trap; an animal that runs
// from her may run into it. She kills what is caught where it is held: its
// carcass lies in the trap.
void catch_in_trap(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    int trap_wx = 0, trap_wy = 0, set_day = 0;
    if (!ph.check("the trap's world cell was noted when she set it",
                  std::sscanf(f.read("trap.txt").c_str(), "%d %d %d", &trap_wx, &trap_wy, &set_day) == 3))
        return;
    if (!zoom_out(f, ph, s)) return;
    // The land around the trap's cell: the cell itself or one beside it
    // that she can walk onto (a cell of the world map can be water where
    // the trap stands on its shore).
    auto near_trap = [&](int wx, int wy) {
        return std::max(std::abs(wx - trap_wx), std::abs(wy - trap_wy)) <= 1 && world_cell_walkable(s, wx, wy);
    };
    if (!journey(f, ph, s, "a way back to the trap lies over the world map", near_trap,
                 " to " + at_text(trap_wx, trap_wy)))
        return;
    if (!ph.check("she is back in the trap's land",
                  s.on_local_map() &&
                      std::max(std::abs(s.p.zoom_origin_x - trap_wx), std::abs(s.p.zoom_origin_y - trap_wy)) <= 1,
                  world_text(s) + "\n" + tail(s.msglog)))
        return;
    ph.check("she comes back on a later day", s.p.days_played > set_day,
             "set on day " + std::to_string(set_day) + ", back on day " + std::to_string(s.p.days_played));
    const Placed* trap = trap_on_map(s);
    if (!ph.check("her trap stands on the land", trap != nullptr)) return;
    // She goes up to the trap and stops two squares short of it, on its row
    // (or its column). An animal of the land that runs from her may run
    // into it: one that has turned to face her runs off aslant, and the
    // trap lies aslant of the square beside her, on her side.
    // The squares of the loaded area shift as she walks (the area follows
    // her from world cell to world cell): the trap and the ways up to it
    // are kept as squares of the land, and found in each save anew.
    const Square trap_land = on_land(s, trap->x, trap->y);
    Square t = in_area(s, trap_land);
    struct Approach {
        Square stand, hare;  // squares of the land
    };
    // The ways up to it as the last save has the land (people and animals
    // move, and what she drops stays): the first not yet tried.
    std::vector<Square> tried;
    auto next_way = [&](Approach* out) {
        std::vector<Square> route;
        t = in_area(s, trap_land);
        for (int along_x : {1, 0})
            for (int e1 : {1, -1})
                for (int e2 : {1, -1}) {
                    // Along x: she stands 2 east or west of the trap, the hare
                    // a square toward the trap and a square off the row.
                    const Square stand = along_x ? Square{t.x + 2 * e1, t.y} : Square{t.x, t.y + 2 * e1};
                    const Square hare = along_x ? Square{t.x + e1, t.y + e2} : Square{t.x + e2, t.y + e1};
                    bool done = false;
                    const Square stand_land = on_land(s, stand.x, stand.y);
                    for (const Square& q : tried) done = done || (q.x == stand_land.x && q.y == stand_land.y);
                    if (done || !walkable(s, hare.x, hare.y) || items_at(s, hare.x, hare.y) != 0 ||
                        std::abs(s.height(hare.x, hare.y) - s.height(t.x, t.y)) > 1 ||
                        !find_route(s, [&](int x, int y) { return x == stand.x && y == stand.y; }, &route))
                        continue;
                    *out = {stand_land, on_land(s, hare.x, hare.y)};
                    return true;
                }
        return false;
    };
    Approach way;
    if (!ph.check("open ground leads up to the trap", next_way(&way), at_text(t.x, t.y))) return;
    const std::string before = s.msglog;
    std::string hares;
    for (int attempt = 1; attempt <= 8; ++attempt) {
        // Every way tried once, they are tried again: a hare may get away
        // from a trap of low quality, and the next may not.
        if (attempt > 1 && !next_way(&way)) {
            tried.clear();
            if (!next_way(&way)) break;
        }
        tried.push_back(way.stand);
        // A way the land closed since (someone stands on it) is passed over;
        // a run that fails is noted, and ends the phase.
        const size_t noted = ph.verdicts().size();
        if (!walk_to(f, ph, "the way up to the trap",
                     [&](int x, int y) {
                         const Square at = in_area(s, way.stand);
                         return x == at.x && y == at.y;
                     },
                     s, false)) {
            if (ph.verdicts().size() > noted) return;
            continue;
        }
        trap = trap_on_map(s);
        if (!ph.check("her trap stands on the land", trap != nullptr)) return;
        if (held_in(s, *trap)) break;
        // Nothing came to it yet: a hare of these woods is beside the trap
        // (the scene puts it there: the game brings its own animals to a
        // trap only at odds no short life can wait out). She stands still
        // and it bolts from her.
        if (!keep_up(f, ph, s)) return;
        Keys k;
        k.keys(kLoad).keys(upkeep_keys(s)).shot("hare");
        for (int i = 1; i <= 6; ++i) k.key("[.]").shot("bolt" + std::to_string(i));
        k.keys(kSaveAndQuit);
        const Square hare = in_area(s, way.hare);
        const std::string scene =
            "creature 600 " + std::to_string(hare.x - s.p.x) + " " + std::to_string(hare.y - s.p.y) + "\n";
        if (f.run("hare", k.text(), scene) != 0)
            return (void)ph.fail("the hare's run ends well", f.read("game_stderr.txt"));
        ph.check("the scene made the hare", f.read("debug_scene!.txt").empty(), f.read("debug_scene!.txt"));
        hares += (hares.empty() ? "" : "; ") + scene.substr(0, scene.size() - 1);
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
        trap = trap_on_map(s);
        if (!ph.check("her trap stands on the land", trap != nullptr)) return;
        if (held_in(s, *trap)) break;
    }
    if (!hares.empty()) ph.check("(hares driven at the trap: " + hares + ")", true);
    trap = trap_on_map(s);
    if (!ph.check("her trap stands on the land", trap != nullptr)) return;
    t = in_area(s, trap_land);
    const Being* caught = held_in(s, *trap);
    std::string log = s.msglog.substr(before.size());
    if (!ph.check("an animal is caught in her trap", caught != nullptr && trap->o.state == TRAP_SPRUNG_WITH_CATCH,
                  beings_text(s, *trap) + tail(log)))
        return;
    const int caught_ref = caught->ref;
    const std::string kind = caught->name;
    ph.check("(caught: " + kind + ")", true);
    ph.check("the message line tells of the catch, seen or heard",
             contains(lower(log), lower(kind) + " is caught in a light lever trap!") ||
                 contains(log, "You hear a trap snap shut!"),
             tail(log));
    // She kills it where it is held with her spear, thrust after thrust from
    // beside the trap (when it turns on her she takes the nip: "I" is no
    // command on the map). A spear with more than one way to strike asks
    // which: the point.
    const Carried* spear = carried_spear(s);
    if (!ph.check("she carries the spear", spear != nullptr)) return;
    int aspects = 0;
    for (uint8_t v : {spear->rec.blunt, spear->rec.edge, spear->rec.point}) aspects += v != NO_ATTACK_VALUE;
    const std::string thrust = aspects > 1 ? "[P]\n[B]\n[I]\n" : "[B]\n[I]\n";
    auto carcass = [&]() -> const Placed* {
        const Square at = in_area(s, trap_land);
        for (const Placed& c : s.things)
            if (c.x == at.x && c.y == at.y && c.o.TYPE == MK_CARCASS) return &c;
        return nullptr;
    };
    for (int run = 1; run <= 40 && carcass() == nullptr; ++run) {
        if (!walk_to(f, ph, "the trap's side",
                     [&](int x, int y) {
                         const Square at = in_area(s, trap_land);
                         return next_to(x, y, at.x, at.y);
                     },
                     s))
            return;
        t = in_area(s, trap_land);
        if (carried_spear(s) == nullptr) {
            // A clumsy thrust dropped it: she picks it up from her feet.
            // With other things lying there (the branches cut for the
            // trap) the pick-up lists them by kind, each kind's rows lettered
            // in turn: she marks the spear's row and takes what is marked.
            Keys lift;
            lift.keys(kLoad).keys("[g]\n");
            const Placed* dropped = nullptr;
            for (const Placed& p : s.things) {
                Carried c;
                c.name = p.name;
                if (p.x == s.p.x && p.y == s.p.y && p.o.TYPE == MK_ITEM && is_spear(c)) dropped = &p;
            }
            if (dropped && items_at(s, s.p.x, s.p.y) > 1) {
                char row = 'a';
                for (const Placed& p : s.things)
                    if (p.x == s.p.x && p.y == s.p.y && p.o.TYPE == MK_ITEM && p.rec.item_class < dropped->rec.item_class) ++row;
                lift.key(letter_key(row)).keys("[SPACE]\n");
            }
            lift.keys("{shot spear}\n").keys(kSaveAndQuit);
            if (f.run("spear", lift.text()) != 0)
                return (void)ph.fail("the spear's pick-up run ends well", f.read("game_stderr.txt"));
            if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
            if (!ph.check("she has her spear in hand again", carried_spear(s) != nullptr, tail(s.msglog))) return;
        }
        Keys kill;
        kill.keys(kLoad).keys(upkeep_keys(s));
        const Carried* held = carried_spear(s);
        if (held && !(held->rec.state_bits & (OBJ_IN_FIRST_HAND | OBJ_IN_SECOND_HAND)))
            kill.key("[w]").key(letter_key(list_letter(s, weapon_or_tool, is_spear))).shot("wielded");
        for (int i = 0; i < 6; ++i) kill.keys("[1]\n").key(direction_key(t.x - s.p.x, t.y - s.p.y)).keys(thrust);
        kill.shot("kicked").keys(kSaveAndQuit);
        if (f.run("kill", kill.text()) != 0)
            return (void)ph.fail("the killing run ends well", f.read("game_stderr.txt"));
        if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read", why);
    }
    log = s.msglog.substr(before.size());
    const Placed* body = carcass();
    ph.check("its carcass lies in her trap", body != nullptr && body->o.DATA == caught_ref, tail(log));
}

// ------------------------------------------------------------ death

// A file whole, read in one go (shots are large: a character at a time is
// slow under the sanitizers).
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last shot of a run that differs from its final one: where a run of
// keys ends on the start menu, the page shown before it.
std::string last_other_shot(const std::string& folder, const std::string& prefix, int count, int* index) {
    const std::string last = file_bytes(folder + "/" + prefix + std::to_string(count) + ".bmp");
    for (int i = count - 1; i >= 1; --i) {
        const std::string shot = file_bytes(folder + "/" + prefix + std::to_string(i) + ".bmp");
        if (!shot.empty() && shot != last) {
            *index = i;
            return shot;
        }
    }
    *index = 0;
    return "";
}

// The damage of all the wounds she carries.
int wound_total(const PlayerRecord& p) {
    int total = 0;
    for (int i = 0; i < PLR_WOUND_SLOTS; ++i)
        if (p.wounds[4][i] != 0) total += p.wounds[5][i];
    return total;
}

// The end of her life: a bear of these forests (one of the kinds the land's
// encounters bring here, in its season) comes out at her trap and turns on
// her. She stands her ground and lets the blows come, turn after turn,
// until her wounds kill her; the start menu's list of late characters,
// empty before, then shows her.
void death(LifeFolder& f, Phase& ph) {
    Save s;
    std::string why;
    if (!ph.check("the saved game is read", f.read_save(s, &why), why)) return;
    if (!ph.check("she is on a local map", s.on_local_map(), world_text(s))) return;
    // The list of late characters before her death, from the start menu.
    const std::string ancestors_keys = "[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n";
    Keys menu;
    menu.keys("[SPACE]\n[SPACE]\n").keys(ancestors_keys).shot("no-ancestors");
    // Back in her game she sees to her body (a drink takes a while, and a
    // task under way would ask to be broken off when the bear comes).
    menu.keys("[ESC]\n[UP]\n[UP]\n[UP]\n[ENTER]\n[ENTER]\n").keys(upkeep_keys(s)).keys(kSaveAndQuit);
    if (f.run("ancestors", menu.text()) != 0)
        return (void)ph.fail("the run to the ancestors' page ends well", f.read("game_stderr.txt"));
    const std::string no_ancestors = file_bytes(f.file("shots/" + f.last_run_prefix() + "/no-ancestors.bmp"));
    ph.check("the list of late characters is shot before her death", !no_ancestors.empty());
    if (!f.read_save(s, &why)) return (void)ph.fail("the saved game is read after the ancestors' page", why);

    // The bear comes out two squares from her, on open land she can see.
    int bx = 0, by = 0;
    for (int dy = -2; dy <= 2 && bx == 0 && by == 0; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) != 2) continue;
            const int x = s.p.x + dx, y = s.p.y + dy;
            if (walkable(s, x, y) && in_plain_sight(s, s.p.x, s.p.y, x, y)) {
                bx = dx;
                by = dy;
                break;
            }
        }
    if (!ph.check("open land for the bear lies two squares from her", bx != 0 || by != 0, at_text(s.p.x, s.p.y)))
        return;
    const int wounds_before = wound_total(s.p);
    const std::string scene = "creature 605 " + std::to_string(bx) + " " + std::to_string(by) + " attack\n";
    // Each turn she rests and, when the bear strikes, chooses to take the
    // blow from the defence menu ("I"; a key with no command elsewhere).
    // Every key is shot: she dies, the death message and the memorial page
    // each take a key, and the start menu follows.
    constexpr int kTurns = 60;
    constexpr int kKeys = 2 * kTurns;
    Keys k;
    k.keys(kLoad);
    for (int i = 1; i <= kKeys; ++i) k.key(i % 2 == 1 ? "[.]" : "[I]").shot("key" + std::to_string(i));
    k.keys(ancestors_keys).shot("ancestors").keys("[ESC]\n");
    if (f.run("bear", k.text(), scene) != 0) return (void)ph.fail("the bear's run ends well", f.read("game_stderr.txt"));
    ph.check("the scene made the bear", f.read("debug_scene!.txt").empty(), f.read("debug_scene!.txt"));
    const std::string shots = f.file("shots/" + f.last_run_prefix());
    if (!ph.check("she dies within " + std::to_string(kTurns) + " turns of the bear's coming",
                  !std::filesystem::exists(f.file(kFolder)),
                  f.read_save(s, &why) ? "body state " + std::to_string(s.p.body_state) + ", wounds " +
                                             std::to_string(wound_total(s.p)) + "\n" + tail(s.msglog)
                                       : why))
        return;
    int memorial_key = 0;
    const std::string memorial = last_other_shot(shots, "key", kKeys, &memorial_key);
    if (!ph.check("the memorial page is shown after her death", memorial_key > 1 && !memorial.empty(),
                  "the keys' shots never change to the start menu"))
        return;
    std::ofstream(shots + "/memorial.bmp", std::ios::binary) << memorial;
    for (int i = 1; i <= kKeys; ++i) std::filesystem::remove(shots + "/key" + std::to_string(i) + ".bmp");

    const std::string last = file_bytes(f.file("ANCESTORS/lastentry.txt"));
    const int slot = std::atoi(last.c_str());
    if (!ph.check("the ancestors keep a slot for her", slot >= 1 && slot <= ANCESTOR_SLOTS, last)) return;
    const std::string folder = "ANCESTORS/" + std::to_string(slot) + "/";
    ph.check("the slot names her folder", file_bytes(f.file(folder + "charfile.txt")) == std::string(kFolder) + "\n");
    const std::string anc = file_bytes(f.file(folder + kFolder + ".ANC"));
    if (!ph.check("the slot holds her record", anc.size() == size_t(ANC_FILE_SIZE), std::to_string(anc.size())))
        return;
    PlayerRecord rec{};
    std::memcpy(&rec, anc.data() + ANC_RECORD_OFFSET, sizeof rec);
    ph.check("the record is hers", field_text(rec.name, sizeof rec.name) == kName, rec.name);
    // Wounds kill by their damage, a fatal one at once, or by the blood
    // they let.
    const std::string cause = anc.c_str();
    // A fatal wound a creature dealt names it ("killed by a female bear").
    ph.check("her wounds killed her",
             (cause == "died from severe injuries" && rec.cause_of_death == -104) ||
                 (cause == "got a fatal wound" && rec.cause_of_death == -106) ||
                 (cause.rfind("killed by ", 0) == 0 && contains(lower(cause), "bear") && rec.cause_of_death == -106) ||
                 (cause.rfind("bled to death", 0) == 0 && rec.cause_of_death == -99),
             cause + " (" + std::to_string(rec.cause_of_death) + ")");
    ph.check("the bear's blows wounded her", wound_total(rec) > wounds_before,
             std::to_string(wounds_before) + " before, " + std::to_string(wound_total(rec)) + " at her death");
    const std::string log = file_bytes(f.file(folder + "msglog.txt"));
    ph.check("the message line told the bear's attack, her choice and her death",
             // The game names the bear as it is ("Bear", "Female bear").
             contains(lower(log), "bear attacks you") && contains(log, "Defense Maneuver: Ignore") &&
                 contains(lower(log), "bear hits you") && contains(log, "You have died..."),
             tail(log));
    const std::string after = file_bytes(shots + "/ancestors.bmp");
    ph.check("the list of late characters shows her now",
             !after.empty() && after.size() == no_ancestors.size() && after != no_ancestors,
             "the list's shots before and after her death are the same");
}

}  // namespace

const std::vector<PhaseRow>& life_phases() {
    static const std::vector<PhaseRow> rows = {
        {"created", created},
        {"spear", spear},
        {"fishing", fishing},
        {"fire and food", fire_and_food},
        {"barter", barter},
        {"quest", quest},
        {"quest branches", quest_branches},
        {"quest done", quest_done},
        {"trap", trap},
        {"away", away},
        {"camp", camp},
        {"camp heals", camp_heals},
        {"catch", catch_in_trap},
        {"death", death},
    };
    return rows;
}

}  // namespace life
