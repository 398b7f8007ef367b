#include "shell/test_scene.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/body_queries.h"
#include "body/skills.h"
#include "console/console.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_names.h"
#include "creatures/creature_party.h"
#include "creatures/creature_senses.h"
#include "creatures/creature_species.h"
#include "creatures/creature_turn_index.h"
#include "creatures/task_queue.h"
#include "creatures/culture_goods.h"
#include "creatures/encounter_species.h"
#include "game/clock.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "game/turn_state.h"
#include "maps/map_change.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/sight.h"
#include "maps/terrain_queries.h"
#include "maps/terrain_types.h"
#include "maps/weather.h"
#include "maps/weather_messages.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "shell/game_loop.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/villages.h"
#include "objects/wear_commands.h"
#include "ui/message_line.h"
#include "work/herb_effects.h"
#include "work/herblore.h"
#include "work/plants.h"

namespace {

constexpr int32_t START_ENERGY = 3000;  // a new character's energy reserve
constexpr uint8_t OPEN_GROUND = 250;
constexpr uint8_t OPEN_WATER = 247;
constexpr uint8_t WALL = 196;  // a log wall
constexpr uint8_t MOVE_MODE_FIGHTING = 2;
constexpr int MAX_OPEN_RADIUS = 60;
constexpr int FIRE_SITE_MINUTES = 60;           // how long the fire burnt
constexpr uint8_t COVER_GROUND_BITS = 0x38;      // the ground type of a cover byte
constexpr uint8_t COVER_BASE_ROCK = 1 << 3;
bool scene_applied = false;

// Always written: a test reads it to see what its scene could not do.
void note(const std::string& text) { debug_log("scene!", text.c_str()); }

bool in_play_area(int x, int y) {
    return x >= ZOOM_FIRST && x <= ZOOM_LAST && y >= ZOOM_FIRST && y <= ZOOM_LAST;
}

void open_ground(int r) {
    if (r < 0) r = 0;
    if (r > MAX_OPEN_RADIUS) r = MAX_OPEN_RADIUS;
    const uint8_t height = height_layer[map_index(player_x, player_y)];
    for (int y = player_y - r; y <= player_y + r; ++y)
        for (int x = player_x - r; x <= player_x + r; ++x) {
            if (!in_play_area(x, y)) continue;
            terrain_layer[map_index(x, y)] = OPEN_GROUND;
            height_layer[map_index(x, y)] = height;
        }
}

// A cell of open water at (dx, dy) from the player.
void place_water(int dx, int dy) {
    const int x = player_x + dx, y = player_y + dy;
    if (!in_play_area(x, y) || (dx == 0 && dy == 0)) {
        note("water outside the play area or on the player's square");
        return;
    }
    terrain_layer[map_index(x, y)] = OPEN_WATER;
}

// A pond of open water within r of (dx, dy) from the player whose middle
// is `depth` deep: the bed of the middle lies that far below the pond's
// level (the land around a lone square of water stands for level 7).
void place_pond(int dx, int dy, int depth, int r) {
    const int cx = player_x + dx, cy = player_y + dy;
    if (!in_play_area(cx, cy) || depth < 0 || depth > 200 || r < 0 || r > MAX_OPEN_RADIUS) {
        note("pond outside the play area or of no depth");
        return;
    }
    const uint8_t level = uint8_t(std::max<int>(1, height_layer[map_index(player_x, player_y)]));
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            if (!in_play_area(x, y) || (x == player_x && y == player_y)) continue;
            terrain_layer[map_index(x, y)] = OPEN_WATER;
            height_layer[map_index(x, y)] = level;
        }
    terrain_layer[map_index(cx, cy)] = OPEN_WATER;
    height_layer[map_index(cx, cy)] = uint8_t((r == 0 ? 7 : level) + depth);
}

// The player's skill of that name at the level (a skill not yet known is
// learnt in the first free slot).
void set_skill(std::string name, int level) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    int slot = plr_skill_slot(name.c_str());
    for (int s = 0; slot < 0 && s < PLR_SKILLS; ++s)
        if (Plr.skill_name[s][0] == 0) slot = s;
    if (slot < 0 || name.size() > size_t(PLR_SKILL_NAME_BYTES)) {
        note("no skill slot for " + name);
        return;
    }
    std::memset(Plr.skill_name[slot], 0, PLR_SKILL_NAME_BYTES);
    std::memcpy(Plr.skill_name[slot], name.data(), name.size());
    Plr.skill_level[slot] = uint8_t(std::clamp(level, 0, 255));
}

// The slot of the creature placed, or -1.
int place_creature(int kind, int dx, int dy, bool attack) {
    const int x = player_x + dx, y = player_y + dy;
    if (!in_play_area(x, y) || (dx == 0 && dy == 0)) {
        note("creature outside the play area or on the player's square: " + std::to_string(kind));
        return -1;
    }
    creature_template(kind);
    if (CreScratch.cre_class == CRE_CLASS_FREE) {
        note("no creature of kind " + std::to_string(kind));
        return -1;
    }
    CreScratch.home_x = world_x_of(x);
    CreScratch.home_y = world_y_of(y);
    const int ref = append_and_load_creature(CreScratch);
    if (ref == CRE_NO_CREATURE) {
        note("no room for a creature of kind " + std::to_string(kind));
        return -1;
    }
    const int slot = ref - CRE_REF_BASE;
    if (put_object_on_map(MK_CREATURE, x, y, ref, 1) < 0) {
        note("no map record for a creature of kind " + std::to_string(kind));
        CreSlotRefs[slot] = 0;
        Cre[slot].cre_class = CRE_CLASS_FREE;
        return -1;
    }
    Cre[slot].Suunta = facing_toward(x, y, player_x, player_y);
    if (attack) {
        cre_begin_attack(slot, -1, 0);
    }
    return slot;
}

// Creatures of the kinds an encounter here brings, one after another, in a
// row of squares east of the player (three rows of five, every second
// square): the slot of the first placed, or -1.
int place_encounter(int count) {
    int region = culture_region(culture_at(player_x, player_y));
    if (region < 1) region = 1;
    int first = -1;
    for (int i = 0; i < count && i < 15; ++i) {
        const int kind = choose_encounter_species(region, player_x, player_y, 0);
        if (kind == 0) {
            note("no encounter kind fits here");
            continue;
        }
        const int slot = place_creature(kind, 3 + 2 * (i % 5), -2 + 2 * (i / 5), false);
        if (slot >= 0 && first < 0) first = slot;
    }
    return first;
}

// The sky stops falling for now: the next hourly step of the weather model
// decides again.
void clear_weather() {
    weather.current.rain = 0;
    weather.current.raintype = 0;
    weather_now.rain = 0;
    weather_now.raintype = 0;
}

// A task for the creature placed last, its target square given from the
// player's.
void give_task(int slot, int code, int turns, int dx, int dy) {
    task_target_point = {player_x + dx, player_y + dy};
    if (push_task(slot, code, turns) < 0) note("task refused: " + std::to_string(code));
}

// The creature placed last follows the player: an animal becomes the
// player's own, a person joins the party.
void make_follower(int slot) {
    if (Cre[slot].cre_class == CRE_CLASS_HUMAN) cre_set_party_member(slot);
    else Cre[slot].owner = OWNER_PLAYER;
}

// The creature placed last lives in the village of the player's world
// cell (given an id when the cell has none) and may give warnings;
// "mischief" puts a mischief of the player on the village's record.
void make_villager(int slot, std::istringstream& words) {
    const int village = assign_village_id(world_x_of(player_x), world_y_of(player_y), 0);
    if (village < 1) {
        note("no village for the villager");
        return;
    }
    cre_set_group(slot, village);
    Cre[slot].alert = 1;
    std::string extra;
    while (words >> extra)
        if (extra == "mischief") {
            set_current_village(village);
            CurVillage.mischief_mark = 1;
        }
}

// An item type as an instance of the quality grade and state (byte 125)
// given: its object id; the type itself when neither is given, 0 when the
// store is full.
int item_of(int type, int quality, int state) {
    if (quality < 0 && state < 0) return type;
    ObjectRecord r;
    obj_record(type, r);
    if (quality >= 0) r.quality = uint8_t((r.quality & ~0x07) | (quality & 0x07));
    if (state >= 0) r.MAGIC = uint8_t(state);
    return obj_store_record(r);
}

// The type of an item name ("_" for a space), 0 when the catalogue has none.
int type_named(std::string name) {
    for (char& c : name) c = c == '_' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
    return obj_template_by_name(name.c_str(), 1);
}

// What harvesting a plant of the character's plant knowledge yields, by
// the product's name ("_" for a space): false when no plant yields it.
bool plant_product_named(std::string name, ObjectRecord& out) {
    for (char& c : name) c = c == '_' ? ' ' : c;
    for (const HerbloreRecord& h : herblore) {
        if (h.plant.name[0] == 0) continue;
        PlantYields yields;
        plant_yields(yields, h.plant);
        for (const PlantYieldSlot& s : yields.slot) {
            char found[sizeof s.item.name + 1];
            copy_field(found, sizeof found, s.item.name, sizeof s.item.name);
            if (found[0] == 0 || compare_no_case(found, name.c_str()) != 0) continue;
            out = s.item;
            return true;
        }
    }
    return false;
}

// The object of an item name: the catalogue's type as item_of makes it,
// else a plant's product as an instance of its own; 0 none.
int object_named(const std::string& name, int quality, int state) {
    const int type = type_named(name);
    if (type > 0) return item_of(type, quality, state);
    ObjectRecord product;
    if (!plant_product_named(name, product)) return 0;
    if (quality >= 0) product.quality = uint8_t((product.quality & ~0x07) | (quality & 0x07));
    if (state >= 0) product.MAGIC = uint8_t(state);
    return obj_store_record(product);
}

void scene_give_item(const std::string& name, int count, int hand, int quality, int state) {
    if (count < 1) count = 1;
    // An item the game gives by its name is given so; one of a quality or a
    // state, or a plant's product (no name the game gives by), is made here.
    if (quality < 0 && state < 0 && plr_give_item(name.c_str(), count, hand)) {
        if (hand != 0 && plr_wielded_slot(hand) == PLR_NO_SLOT) note("item given but not wielded: " + name);
        return;
    }
    const int id = object_named(name, quality, state);
    if (id <= 0) note("item not given (no such item): " + name);
    else {
        plr_give_item(id, count);
        plr_recompute_carried_weight();
    }
}

// The bow in the hand gets a new bowstring.
void string_wielded_bow(int hand) {
    const int slot = hand == 1 || hand == 2 ? plr_wielded_slot(hand) : PLR_NO_SLOT;
    if (slot == PLR_NO_SLOT) {
        note("no wielded bow to string");
        return;
    }
    const int type = obj_template_by_name("BOWSTRING", 1);
    ObjectRecord string;
    if (type <= 0) {
        note("no bowstring item type");
        return;
    }
    obj_record(type, string);
    const int string_id = obj_store_record(string);
    ObjectRecord bow;
    obj_record(Plr.plr_inv_id[slot], bow);
    bow.effect_raw = uint32_t(string_id);
    obj_write_record(Plr.plr_inv_id[slot], bow);
}

// An item type by its catalogue name ("_" for a space) laid on the
// ground dx, dy from the player.
void lay_item(std::string name, int count, int dx, int dy, bool village_goods, int quality, int state) {
    const int x = player_x + dx, y = player_y + dy;
    if (!in_play_area(x, y)) {
        note("ground item outside the play area: " + name);
        return;
    }
    const int id = object_named(name, quality, state);
    if (id <= 0) {
        note("no item type named " + name);
        return;
    }
    if (count < 1) count = 1;
    const int i = put_object_on_map(MK_ITEM, x, y, id, count);
    if (i < 0) {
        note("no map record for " + name);
        return;
    }
    // Goods of the village whose land they lie on, as its stores hold them.
    if (village_goods) {
        const VillageLookup v = village_at(world_x_of(x), world_y_of(y));
        if (v.not_found || v.id <= 0) note("no village owns the square of " + name);
        else mark_map_item_claimed(i);
    }
}

// The creature holds the quest of a record file of the play folder, issued
// under the next free id and written into the character folder as the
// game writes its quests.
void give_quest(int creature, const std::string& name, std::istringstream& words) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(name.c_str(), bytes) || bytes.size() != sizeof(QuestRecord)) {
        note("no quest record in " + name);
        return;
    }
    static QuestRecord record;
    std::memcpy(&record, bytes.data(), sizeof record);
    record.id = 0;
    record.giver = int32_t(Cre[creature].sotu);
    // "accepted D [completed C]": the player took it on D days ago (and
    // finished it C days ago), as talking with the giver would have.
    std::string word;
    int days = 0;
    while (words >> word >> days) {
        const int day = int(Plr.days_played) - days;
        if (word == "accepted") {
            record.accepted = 1;
            record.accept_days_played = day;
            record.accept_day = Plr.day;
            record.accept_month = Plr.month;
            record.accept_winters = Plr.winters;
        } else if (word == "completed") {
            record.completed_day = day;
        } else {
            note("not understood: quest " + name + " " + word);
        }
    }
    if (record.title[0] == 0 || !issue_generated_quest(creature, record)) {
        note("the quest of " + name + " has no title or could not be written");
        return;
    }
    Cre[creature].cre_flags |= CRE_HAS_NEWS;
}

// The generator of a quest type makes a quest for the creature (-1 none:
// the adventurer's generator makes its own giver), as a village's day
// would; the quest debugging lines are written meanwhile.
void make_quest(int type, int creature) {
    const int32_t debugging = quest_debug_on;
    quest_debug_on = 1;
    const int made = DoQuestForNPC(type, creature, plr_world_x(), plr_world_y());
    quest_debug_on = debugging;
    if (!made) note("no quest of type " + std::to_string(type) + " was made");
}

// The player's journey to the world cell (wx, wy): out to the world map
// and into the cell's local map, as zooming out and in again would make
// it. False when the player is not on a local map of that cell after it.
bool travel_to_cell(int wx, int wy) {
    if (!in_world_grid(wx, wy)) return false;
    return_to_world_map(0);
    maploader(0);
    if (!is_world_map()) return false;
    player_x = wx;
    player_y = wy;
    terrain_map(0, -1);
    if (!map_change_request) return false;
    maploader(0);
    return !is_world_map() && plr_world_x() == wx && plr_world_y() == wy;
}

// The player stands beside (x, y), or `away` squares from it: the first
// such square inside the play area, east first.
bool stand_beside(int x, int y, int away = 1) {
    static const int steps[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& d : steps) {
        if (!in_play_area(x + d[0] * away, y + d[1] * away)) continue;
        player_x = x + d[0] * away;
        player_y = y + d[1] * away;
        facing = facing_toward(player_x, player_y, x, y);
        Plr.facing = uint8_t(facing);
        return true;
    }
    return false;
}

// Whether a creature may be set down on (x, y): open land inside the play
// area, off the player's square, with no creature on it.
bool free_for_creature(int x, int y) {
    if (!in_play_area(x, y) || (x == player_x && y == player_y)) return false;
    if (terrain_flags_of(terrain_at(x, y)) & (TF_OBSTACLE | TF_WATER)) return false;
    for (const MapObject& o : Data) {
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE == MK_CREATURE && o.x == x && o.y == y) return false;
    }
    return true;
}

// The company that journeyed with the player was set down where he
// arrived; it walks up to where the journey put him: each creature that
// came along stands on the nearest free square around him.
void bring_company_along() {
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        const int slot = o.DATA - CRE_REF_BASE;
        if (o.TYPE != MK_CREATURE || !cre_slot_valid(slot) || !(Cre[slot].bfdom & BFDOM_COMES_ALONG)) continue;
        if (std::max(std::abs(int(o.x) - player_x), std::abs(int(o.y) - player_y)) <= 2) continue;
        bool placed = false;
        for (int r = 1; r <= 3 && !placed; ++r)
            for (int dy = -r; dy <= r && !placed; ++dy)
                for (int dx = -r; dx <= r && !placed; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r || !free_for_creature(player_x + dx, player_y + dy))
                        continue;
                    turn_index_moved(i, o.x, o.y, player_x + dx, player_y + dy);
                    o.x = uint16_t(player_x + dx);
                    o.y = uint16_t(player_y + dy);
                    placed = true;
                }
    }
}

// "goto wx wy [sotu n [d] | track n | item NAME | mark n]": the journey,
// then the player beside the creature of that identity (or d squares from
// it), beside its newest track, on the first item of that name, or on the
// item that carries that quest mark (where picking up reaches it).
void go_to(const std::string& line, std::istringstream& words) {
    int wx = 0, wy = 0;
    if (!(words >> wx >> wy)) {
        note("not understood: " + line);
        return;
    }
    std::string what, name;
    long identity = 0;
    int away = 1;
    if (words >> what && !(what == "item" ? bool(words >> name) : bool(words >> identity))) {
        note("not understood: " + line);
        return;
    }
    // "sotu n d": d squares from the creature rather than beside it.
    if (int d = 0; what == "sotu" && words >> d) {
        if (d < 1 || d > MAX_OPEN_RADIUS) {
            note("not understood: " + line);
            return;
        }
        away = d;
    }
    if (!travel_to_cell(wx, wy)) {
        note("no journey for: " + line);
        return;
    }
    if (what.empty()) {
        // The middle of the cell, away from the edges of the loaded area.
        const MapRect r = world_cell_local_rect(wx, wy);
        if (r.w > 0 && r.h > 0) player_x = r.x + r.w / 2, player_y = r.y + r.h / 2;
        bring_company_along();
        return;
    }
    int at = -1;
    int32_t newest = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT && what != "item" && what != "mark"; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (what == "sotu" && o.TYPE == MK_CREATURE) {
            const int slot = o.DATA - CRE_REF_BASE;
            if (cre_slot_valid(slot) && Cre[slot].sotu == uint32_t(identity)) at = i;
        } else if (what == "track" && o.TYPE == MK_TRACK && track_sotu(o) == uint32_t(identity) &&
                   (at < 0 || o.time_stamp > newest)) {
            at = i;
            newest = o.time_stamp;
        }
    }
    if (what == "item" || what == "mark") {
        // The player stands on the first item of that name ("_" for a
        // space), or on the one of that quest mark.
        for (char& ch : name) ch = ch == '_' ? ' ' : ch;
        for (int i = 0; i < MAP_OBJECT_COUNT && at < 0; ++i) {
            const MapObject& o = Data[i];
            if (o.TYPE == MK_UNUSED) break;
            if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
            ObjectRecord r;
            obj_record(o.DATA, r);
            char found[sizeof r.name + 1];
            copy_field(found, sizeof found, r.name, sizeof r.name);
            if (what == "mark" ? identity != 0 && r.extra_value == identity : compare_no_case(found, name.c_str()) == 0)
                at = i;
        }
        if (at < 0) note("nothing found for: " + line);
        else player_x = Data[at].x, player_y = Data[at].y;
        bring_company_along();
        return;
    }
    if ((what != "sotu" && what != "track") || at < 0 || !stand_beside(Data[at].x, Data[at].y, away))
        note("nothing found for: " + line);
    bring_company_along();
}

}  // namespace

void apply_test_scene_text(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int first = -1, last = -1;
    std::vector<int> placed;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#' || word.rfind("//", 0) == 0) continue;
        if (word == "open") {
            int r = 0;
            if (words >> r) open_ground(r);
            else note("not understood: " + line);
        } else if (word == "water") {
            int dx = 0, dy = 0, depth = 0, r = 0;
            if (!(words >> dx >> dy)) note("not understood: " + line);
            else if (!(words >> depth)) place_water(dx, dy);
            else {
                words >> r;
                place_pond(dx, dy, depth, r);
            }
        } else if (word == "skill") {
            std::string name;
            int level = 0;
            if (words >> name >> level) set_skill(name, level);
            else note("not understood: " + line);
        } else if (word == "wall") {
            int dx = 0, dy = 0;
            if (!(words >> dx >> dy) || !in_play_area(player_x + dx, player_y + dy) || (dx == 0 && dy == 0)) {
                note("not understood: " + line);
                continue;
            }
            terrain_layer[map_index(player_x + dx, player_y + dy)] = WALL;
        } else if (word == "creature") {
            int kind = 0, dx = 0, dy = 0;
            std::string extra;
            if (!(words >> kind >> dx >> dy)) {
                note("not understood: " + line);
                continue;
            }
            bool attack = false, own = false, kept = false;
            int culture = -1;
            std::string personal;
            creation_options[0] = 0;
            while (words >> extra) {
                if (extra == "culture") words >> culture;
                if (extra == "name") words >> personal;
                attack = attack || extra == "attack";
                own = own || extra == "own";
                kept = kept || extra == "village";
                // The sex is drawn unless the line gives it.
                if (extra == "female" || extra == "male") copy_text(creation_options, extra == "male" ? "[male]" : "[female]");
            }
            keep_creation_options = creation_options[0] != 0 ? 1 : 0;
            // A person of that people, as a village of theirs makes them.
            forced_culture_on = culture >= 0 ? 1 : 0;
            forced_culture = culture;
            const int slot = place_creature(kind, dx, dy, attack);
            forced_culture_on = 0;
            keep_creation_options = 0;
            creation_options[0] = 0;
            if (slot >= 0 && !personal.empty()) {
                for (char& c : personal) c = c == '_' ? ' ' : c;
                copy_text(Cre[slot].personal_name, sizeof Cre[slot].personal_name, personal.c_str());
            }
            if (slot >= 0) placed.push_back(slot);
            if (slot >= 0 && own) Cre[slot].owner = OWNER_PLAYER;
            if (slot >= 0 && kept) {
                // The village of the player's world cell keeps it.
                const int32_t id = assign_village_id(plr_world_x(), plr_world_y(), 0);
                if (id == 0) note("no village for: " + line);
                else Cre[slot].owner = id;
            }
            if (slot >= 0 && first < 0) first = slot;
            last = slot;
        } else if (word == "carcass") {
            // A creature of the kind made and dead there, as a kill leaves it.
            int kind = 0, dx = 0, dy = 0;
            if (!(words >> kind >> dx >> dy)) {
                note("not understood: " + line);
                continue;
            }
            const int slot = place_creature(kind, dx, dy, false);
            if (slot >= 0) cre_die(slot, 0);
        } else if (word == "quest") {
            std::string name;
            if (!(words >> name)) note("not understood: " + line);
            else if (std::isdigit(static_cast<unsigned char>(name[0]))) {
                // "quest <type> [n]": the n-th creature placed (1 the first);
                // "quest <type> sotu <id>": the creature of that identity on
                // the map, one the game made there itself.
                std::string which;
                words >> which;
                if (which == "sotu") {
                    long long id = 0;
                    const int giver = (words >> id) && id > 0 ? cre_by_sotu(uint32_t(id)) : -1;
                    if (giver < 0) note("no creature of that identity on the map: " + line);
                    else make_quest(std::atoi(name.c_str()), giver);
                } else {
                    const int n = std::atoi(which.c_str());
                    const int giver = n >= 1 && n <= int(placed.size()) ? placed[size_t(n - 1)] : last;
                    make_quest(std::atoi(name.c_str()), giver);
                }
            } else if (last < 0) note("no creature for: " + line);
            else give_quest(last, name, words);
        } else if (word == "energy" || word == "villager" || word == "named" || word == "friendly" ||
                   word == "camp") {
            int value = 0;
            if (last < 0) note("no creature for: " + line);
            else if (word == "named") Cre[last].name_known |= NAME_KNOWN;
            // One of a camp's people: a group of its own, no village.
            else if (word == "camp") cre_set_group(last, next_quest_id());
            else if (word == "friendly") Cre[last].attitude2 = 4;
            else if (word == "villager") make_villager(last, words);
            else if (words >> value) Cre[last].energy = int16_t(std::clamp(value, -32768, 32767));
            else note("not understood: " + line);
        } else if (word == "carries") {
            // "carries NAME [count]": the creature placed last carries that
            // item type ("_" for a space).
            std::string name;
            int count = 1;
            if (last < 0) note("no creature for: " + line);
            else if (!(words >> name)) note("not understood: " + line);
            else {
                words >> count;
                const int type = type_named(name);
                if (type <= 0 || count < 1 || !cre_add_item(last, type, count)) note("item not carried: " + line);
            }
        } else if (word == "task" || word == "follow") {
            int code = 0, turns = 0, dx = 0, dy = 0;
            if (last < 0) note("no creature for: " + line);
            else if (word == "follow") make_follower(last);
            else if (words >> code >> turns) {
                words >> dx >> dy;
                give_task(last, code, turns, dx, dy);
            } else {
                note("not understood: " + line);
            }
        } else if (word == "encounter") {
            int count = 0;
            if (!(words >> count)) {
                note("not understood: " + line);
                continue;
            }
            const int slot = place_encounter(count);
            if (slot >= 0 && first < 0) first = slot;
            last = slot;
        } else if (word == "terrain") {
            int code = 0, dx = 0, dy = 0;
            if (!(words >> code >> dx >> dy) || code < 0 || code > 255 ||
                !in_play_area(player_x + dx, player_y + dy)) {
                note("not understood: " + line);
                continue;
            }
            terrain_layer[map_index(player_x + dx, player_y + dy)] = uint8_t(code);
        } else if (word == "firesite") {
            // A fire burnt out there just now, as a fire leaves its site;
            // "rock": the site lies on bare rock.
            int dx = 0, dy = 0;
            std::string ground;
            if (!(words >> dx >> dy) || !in_play_area(player_x + dx, player_y + dy) ||
                (words >> ground && ground != "rock")) {
                note("not understood: " + line);
                continue;
            }
            const int x = player_x + dx, y = player_y + dy;
            const int i = put_object_on_map(MK_FIRE_SITE, x, y, FIRE_SITE_MINUTES, 1);
            if (i < 0) {
                note("no room for: " + line);
                continue;
            }
            Data[i].expire_minute = uint32_t(Plr.total_minutes);
            Data[i].day_stamp = int16_t(Plr.days_played);
            if (!ground.empty()) {
                uint8_t& cover = cover_layer[map_index(x, y)];
                cover = uint8_t((cover & ~COVER_GROUND_BITS) | COVER_BASE_ROCK);
            }
        } else if (word == "trap") {
            // A trap construction set and ready, as setting one leaves it;
            // or a trap item by its name ("trap Loop_snare 1 0"), set as
            // applying it sets it.
            std::string what;
            int dx = 0, dy = 0, quality = 1;
            if (!(words >> what >> dx >> dy) || !in_play_area(player_x + dx, player_y + dy)) {
                note("not understood: " + line);
                continue;
            }
            const bool construction = std::isdigit(static_cast<unsigned char>(what[0])) != 0;
            const int kind = construction ? std::atoi(what.c_str()) : 0;
            const int item = construction ? 0 : object_named(what, -1, -1);
            if (construction ? kind < TRAP_FIRST_CONSTRUCTION || kind > TRAP_LAST_CONSTRUCTION : item <= 0) {
                note("not understood: " + line);
                continue;
            }
            if (!(words >> quality) || quality < 0 || quality > 3) quality = 1;
            const int i =
                put_object_on_map(MK_TRAP, player_x + dx, player_y + dy, construction ? kind : item, quality);
            if (i < 0) {
                note("no room for: " + line);
                continue;
            }
            Data[i].subkind = construction ? 0 : TRAP_SINGLE_ITEM;
            Data[i].state = TRAP_SET;
        } else if (word == "village") {
            if (assign_village_id(plr_world_x(), plr_world_y(), 0) == 0) note("no village for: " + line);
        } else if (word == "clock") {
            int hour = -1, minute = -1;
            if (!(words >> hour >> minute) || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
                note("not understood: " + line);
                continue;
            }
            // Forward to that time of day, as waiting would bring it.
            const int now = Plr.hour * 60 + Plr.minute;
            Plr.total_minutes += ((hour * 60 + minute) - now + 1440) % 1440;
            Plr.hour = uint8_t(hour);
            Plr.minute = uint8_t(minute);
            refresh_sight_light();
        } else if (word == "supercounter") {
            int n = 0;
            if (words >> n) Plr.supercounter = n;
            else note("not understood: " + line);
        } else if (word == "bodytemp") {
            float degrees = 0;
            if (words >> degrees) Plr.bodytemp = degrees;
            else note("not understood: " + line);
        } else if (word == "air") {
            int degrees = 0;
            if (!(words >> degrees)) {
                note("not understood: " + line);
                continue;
            }
            held_air = {true, degrees};
            apply_held_air();
        } else if (word == "month") {
            int month = 0;
            if (!(words >> month) || month < 1 || month > 12) {
                note("not understood: " + line);
                continue;
            }
            Plr.month = uint8_t(month);
        } else if (word == "wound") {
            int kind = 0, severity = 0, part = -1, damage = 0, care = 0;
            if (!(words >> kind >> severity >> part >> damage) || kind < 1 || kind > 100 || severity < 1 ||
                severity > 5 || part < 0 || part >= BODY_PART_COUNT || damage < 0 || damage > 255) {
                note("not understood: " + line);
                continue;
            }
            words >> care;
            int slot = 0;
            while (slot < WOUND_SLOTS && Plr.wounds[PW_KIND][slot] != 0) ++slot;
            if (slot == WOUND_SLOTS) {
                note("no free wound slot: " + line);
                continue;
            }
            // A wound on the right side of a paired part, as a blow leaves it.
            Plr.wounds[PW_KIND][slot] = uint8_t(kind);
            Plr.wounds[PW_SEVERITY][slot] = uint8_t(severity);
            Plr.wounds[PW_PART][slot] = uint8_t(part);
            Plr.wounds[PW_DAMAGE][slot] = uint8_t(damage);
            Plr.wounds[PW_CARE][slot] = uint8_t(std::clamp(care, 0, 255));
            Plr.wounds[PW_SIDE][slot] = is_paired_part(part) ? SIDE_RIGHT : SIDE_NONE;
            Plr.wound_total = plr_wound_damage_sum();
        } else if (word == "dream") {
            // As a psychoactive plant leaves the player after a trance hour.
            Plr.food_effects |= FOOD_PSYCHOACTIVE;
            Plr.dreaming = 1;
        } else if (word == "unnoticed") {
            // Nobody reacts to the player for the rest of the run: a
            // village's dogs give the alarm at a stranger but no longer set
            // on him, and no companion is drawn into a fight for him.
            player_reactions_on = 0;
        } else if (word == "weather") {
            std::string what;
            words >> what;
            if (what == "clear") clear_weather();
            else note("not understood: " + line);
        } else if (word == "item") {
            std::string name;
            if (!(words >> name)) {
                note("not understood: " + line);
                continue;
            }
            int count = 1, hand = 0, quality = -1, state = -1;
            bool strung = false;
            std::string w;
            while (words >> w) {
                if (w == "wield") words >> hand;
                else if (w == "strung") strung = true;
                else if (w == "quality") words >> quality;
                else if (w == "state") words >> state;
                else count = std::atoi(w.c_str());
            }
            scene_give_item(name, count, hand, quality, state);
            if (strung) string_wielded_bow(hand);
        } else if (word == "ground") {
            std::string name;
            int count = 1, dx = 0, dy = 0;
            if (!(words >> name)) {
                note("not understood: " + line);
                continue;
            }
            // count, dx, dy, "village", "quality g", "state v" in that order.
            int quality = -1, state = -1;
            std::string w;
            std::vector<int> numbers;
            std::string owner;
            while (words >> w) {
                if (w == "quality") words >> quality;
                else if (w == "state") words >> state;
                else if (w == "village") owner = w;
                else if (!w.empty() && (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '-'))
                    numbers.push_back(std::atoi(w.c_str()));
                else owner = w;
            }
            if (!owner.empty() && owner != "village") {
                note("not understood: " + line);
                continue;
            }
            if (numbers.size() > 0) count = numbers[0];
            if (numbers.size() > 2) {
                dx = numbers[1];
                dy = numbers[2];
            }
            lay_item(name, count, dx, dy, owner == "village", quality, state);
        } else if (word == "goto") {
            go_to(line, words);
            // The creatures placed so far stayed on the map left behind.
            first = last = -1;
            placed.clear();
        } else if (word == "days") {
            // Days pass at once, as the developer console's time jump
            // passes them (the days counted, the weather lived through).
            int days = 0;
            if (!(words >> days) || days < 1 || days > 365) note("not understood: " + line);
            else console_pass_days(days);
        } else if (word == "wait") {
            int minutes = 0;
            bool fed = false, days = false, understood = bool(words >> minutes) && minutes >= 1;
            for (std::string option; understood && words >> option;) {
                if (option == "fed") fed = true;
                else if (option == "days") days = true;
                else understood = false;
            }
            if (!understood) note("not understood: " + line);
            else {
                // The wait runs to its end: what the player notices meanwhile
                // asks nothing of the key script.
                const SpendTimeSeams kept = spend_time_seams;
                spend_time_seams.ask_yes_no = [](const char*) { return 0; };
                spend_time_seams.ask_yes_no_default_yes = [](const char*) { return 0; };
                // Nobody watches a scene's wait: the task's real-time pause
                // between its steps passes on a clock of its own.
                static uint32_t wait_clock;
                wait_clock = 0;
                spend_time_seams.now_ms = [] { return wait_clock; };
                spend_time_seams.sleep_ms = [](uint32_t ms) { wait_clock += ms; };
                // Nor is the map view drawn each game minute (what the
                // player sees is still worked out): once, after the wait.
                const bool view_off = map_view_switched_off;
                map_view_switched_off = true;
                const bool pauses_skipped = skip_message_pauses;
                skip_message_pauses = true;
                // A long wait is spent in steps as long as a plain task may be.
                for (int left = minutes; left > 0;) {
                    const int now = std::min(left, int(TASK_MAX_PLAIN_MINUTES));
                    if (fed) {
                        // Fed and watered at every step, as one who stays in
                        // a village would be.
                        Plr.thirst = 0;
                        Plr.Energiavaranto = std::max(Plr.Energiavaranto, int32_t(START_ENERGY));
                        Plr.starvation = 0;
                    }
                    spend_time_on_task(0, now, "Waiting", 0, 0);
                    if (task_minutes_spent < now) break;
                    left -= now;
                    // Each day the wait crosses is counted, as the game's
                    // turns between its steps would count it.
                    if (days) new_day_check();
                }
                skip_message_pauses = pauses_skipped;
                spend_time_seams = kept;
                map_view_switched_off = view_off;
                rebuild_view();
            }
        } else {
            note("not understood: " + line);
        }
    }
    if (first >= 0) {
        const int i = cre_datapos(first);
        if (i >= 0) {
            facing = facing_toward(player_x, player_y, Data[i].x, Data[i].y);
            Plr.facing = uint8_t(facing);
        }
    }
}

bool apply_test_scene_once() {
    if (scene_applied) return false;
    const char* path = test_seam("KSM_TEST_SCENE");
    if (path == nullptr || is_world_map() || map_change_request) return false;
    scene_applied = true;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        note(std::string("scene file missing: ") + path);
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    apply_test_scene_text(text);
    // What the scene told the player asks no key of the key script.
    message_pause_count = 0;
    rebuild_view();
    return true;
}
