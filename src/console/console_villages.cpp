// The typed console commands of villages, quests, conversation and
// diagnostics: the village of the player's world cell reported and changed,
// the quest creator driven and the quest files cleared or read, chat lines
// tried, and the sizes of the records and a small file checked.
#include "console/console_villages.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "base/platform.h"
#include "base/text_ring.h"
#include "console/console_steps.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "game/goods_storage.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/screen_hooks.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/course_screens.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/quest_trigger.h"
#include "society/society_services.h"
#include "society/standing.h"
#include "society/talk_topics.h"
#include "society/village_debts.h"
#include "society/village_upkeep.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/prompts.h"

namespace {

// The location chooser's mode for a cell of the current map.

// "iniq" makes a quest in the wild only this far from any settlement.
constexpr int WILD_SITE_RADIUS = 3;
// The culture of the treasures "aarreset" and "aarre" hide.
constexpr const char* TREASURE_CULTURE_TAG = "[trscult:6]";
// What "soc" adds to both credit values.
constexpr float CREDIT_STEP = 10.0f;
// "qload" reads a quest number of at most this many characters, in white.
constexpr int QUEST_NUMBER_CHARS = 10;
constexpr uint32_t QUEST_NUMBER_COLOUR = 255;
// "mon" reads a name of at most this many characters, in black.
constexpr int NAME_CHARS = 20;
constexpr uint32_t NAME_COLOUR = 0;
// "flow": how many times the catalogue is asked, and for what.
constexpr int FLOW_LOOKUPS = 10000;
constexpr const char* FLOW_KEY = "MONTH_NAME:1";

// ------------------------------------------------------------ villages

// The village id the marker of a world cell keeps, 0 when none.
int32_t village_of_cell(int wx, int wy) {
    const Marker* mk = marker_of_cell(wx, wy);
    return mk ? mk->village_id : 0;
}

// The world cell of a square of the current map (the square itself on the
// world map).
ConsoleCell world_cell_of(int x, int y) {
    if (is_world_map()) return ConsoleCell{x, y};
    return ConsoleCell{world_x_of(x), world_y_of(y)};
}

// ------------------------------------------------------------ treasure

// "aarreset" and "aarre": a treasure place between `min_distance` and
// `radius` cells of the player's world cell, its tale told line by line.
ConsoleStep treasure_tale(ConsoleLine& line, int min_distance, int radius) {
    const ConsoleCell cell = console_world_cell();
    copy_text(line.text, sizeof line.text, TREASURE_CULTURE_TAG);
    const MapPoint place = pick_treasure_place(cell.x, cell.y, min_distance, radius, world_culture_at(cell.x, cell.y),
                                               line.text, sizeof line.text);
    if (place.x == 0 && place.y == 0) {
        console_not_possible(line);
        return ConsoleStep::go_on;
    }
    // The scene tags the routine left in the buffer, shown before the
    // buffer takes the next text.
    char scene[CONSOLE_LINE_BYTES];
    copy_text(scene, sizeof scene, line.text);
    console_say(line, "%s", scene);
    console_say(line, "Loc: %d,%d", place.x, place.y);
    const TreasurePhrases& t = treasure_phrases;
    console_say(line, "There's a treasure %s %s", t.place, area_and_region_text(place.x, place.y));
    console_say(line, "The treasure is %s, %s. It's said to be %s.", t.hiding, t.spot, t.contents);
    console_say(line, "%s", t.name);
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ quests

// Every "*.QST" file of the character folder goes through the save set:
// the quests the index knows, then any other file of that pattern.
void delete_every_quest_file() {
    std::vector<int32_t> ids;
    for (const QuestHeader& h : quest_index()) ids.push_back(h.id);
    for (int32_t id : ids) delete_quest_file(id);
    for (const DirEntry& e : list_matching(character_folder() + "/*.QST")) {
        if (e.is_dir) continue;
        delete_character_file(e.name.c_str());
    }
}

// The quest link of every creature of the table, and of the records of the
// current map's creatures in the creature file, is gone. (The creatures of
// other maps keep theirs: a quest id without its file reads as no quest.)
void clear_quest_ids_of_map() {
    std::vector<CreatureRecord>& file = crs_records();
    for (int slot = 0; slot < CRE_SLOTS; ++slot) {
        Cre[slot].quest_id = 0;
        const int ref = CreSlotRefs[slot];
        if (ref < CRE_REF_BASE) continue;
        const size_t index = size_t(ref - CRE_REF_BASE);
        if (index < file.size()) file[index].quest_id = 0;
    }
}

// "dq": the quest types the tester is asked for, in the order of asking.
struct ForcedQuest {
    const char* question;
    int type;
};
constexpr ForcedQuest FORCED_QUESTS[] = {
    {"Homeland escort", 37}, {"Collect branches", 72},   {"Forest spirit?", 52},     {"water folk?", 51},
    {"water folk?", 51},     {"Messenger?", 71},         {"Forest maids?", 50},      {"Treasuretale?", 100},
    {"Disoriented?", 38},    {"Animal Forest Cover", 35}, {"Items wanted", 40},      {"Stones for sauna", 70},
    {"Bird thief", 15},      {"Fetch Herbs", 3},         {"Old man's punt", 10},     {"Adventurere's Axe", 5},
    {"Homeland Robbers", 30}, {"Bewitched wolf", 20},
};

// ------------------------------------------------------------ the size check

// The sizes "var" shows; each record must keep the size its files have.
constexpr int QUEST_LIST_BYTES = 2436;
static_assert(sizeof(QuestRecord) == 61920, "the quest file's record");
static_assert(sizeof(Marker) == 156, "a marker of MARKER.DAT");
static_assert(sizeof(uint32_t) == 4 && sizeof(int32_t) == 4, "32-bit integers");
static_assert(sizeof(int) == 4 && sizeof(unsigned int) == 4, "int");
static_assert(sizeof(uint16_t) == 2 && sizeof(int16_t) == 2 && sizeof(short) == 2 && sizeof(char) == 1,
              "16-bit integers and characters");
static_assert(sizeof(float) == 4, "float");
static_assert(sizeof(CreatureRecord) == 1384, "a creature of the creature file");
static_assert(sizeof(ObjectRecord) == 172, "an item of the object files");
static_assert(sizeof(MapObject) == 36, "a record of the map-object table");
static_assert(sizeof(PlayerRecord) == 5716, "the character file");
static_assert(sizeof(VillageRecord) == 11428, "a record of the village file");
static_assert(ZOOM_FIRST == 72 && ZOOM_LAST + 1 == 392, "the play area of a local map");

// The small file "var" writes and reads back: a 32-bit value 3, a 16-bit
// value 0 and zeros up to 24 bytes.
constexpr const char* TEST_FILE = "test.dat";
constexpr const char* TEST_COPY_FILE = "testb.dat";
constexpr size_t TEST_FILE_BYTES = 24;
constexpr uint32_t TEST_WORD = 3;
constexpr uint16_t TEST_HALF = 0;

// The bits of a value as '1' and '0', the lowest first.
void bits_lowest_first(uint32_t value, int bits, char* out, size_t cap) {
    int n = 0;
    for (int i = 0; i < bits && size_t(n) + 1 < cap; ++i) out[n++] = (value >> i) & 1 ? '1' : '0';
    out[n] = 0;
}

}  // namespace

// ------------------------------------------------------------ villages

ConsoleStep console_villages_debt(ConsoleLine& line) {
    console_say(line, "cur_village_id: %d", int(cur_village_id));
    const ConsoleCell cell = console_world_cell();
    set_current_village(village_of_cell(cell.x, cell.y));
    if (cur_village_id != NO_VILLAGE) refresh_village_debts(CurVillage);
    console_say(line, "cur_village_id: %d", int(cur_village_id));
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_vilchk(ConsoleLine&) {
    dump_villages();
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_vilsave(ConsoleLine&) {
    if (cur_village_id != NO_VILLAGE) save_village(cur_village_id, CurVillage);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_socown(ConsoleLine&) {
    const ConsoleCell cell = console_world_cell();
    const int32_t id = village_of_cell(cell.x, cell.y);
    if (id >= 1) claim_items_in_cell(id, cell.x, cell.y);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_nfs(ConsoleLine&) {
    if (cur_village_id != NO_VILLAGE) CurVillage.trade_ban = 1;
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_stock(ConsoleLine&) {
    // The things lying here now: what the storing puts down is not stored
    // again.
    struct Lying {
        int object_id, quantity;
    };
    std::vector<Lying> here;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == MK_UNUSED) break;
        if (o.TYPE == MK_ITEM && o.x == player_x && o.y == player_y) here.push_back({o.DATA, o.amount});
    }
    for (const Lying& l : here) store_goods_in_area(l.quantity, l.object_id, 0, 0);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_soccer(ConsoleLine&) {
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    const ConsoleCell cell = world_cell_of(x, y);
    if (!in_world_grid(cell.x, cell.y)) return ConsoleStep::go_on;
    if (zoom_index_find(cell.x, cell.y) != 0 || village_of_cell(cell.x, cell.y) != 0) return ConsoleStep::go_on;
    if (assign_village_id(cell.x, cell.y, 1) != 0) update_village_of_cell(cell.x, cell.y);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_fm(ConsoleLine&) {
    const ConsoleCell c = console_world_cell();
    update_village_field(c.x, c.y);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_borrow(ConsoleLine&) {
    const ConsoleCell cell = console_world_cell();
    const int32_t id = village_of_cell(cell.x, cell.y);
    if (id < 1 || obj_template_by_name("KNIFE", 1) == 0) return ConsoleStep::go_on;
    ObjectRecord knife = current_object;
    knife.ownerID = id;
    knife.ownflag |= OWN_FREE_AGAIN;
    console_put_item(knife, player_x, player_y, 1);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_banish(ConsoleLine&) {
    const ConsoleCell cell = console_world_cell();
    const int32_t id = village_of_cell(cell.x, cell.y);
    if (id < 1) return ConsoleStep::go_on;
    set_current_village(id);
    stamp_village_incident();
    // A banishment under way keeps its days.
    banish_player(0, 7);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_soc(ConsoleLine& line) {
    const ConsoleCell cell = console_world_cell();
    const int32_t id = village_of_cell(cell.x, cell.y);
    console_say(line, "Socarea: %d", int(id));
    if (id < 1) return ConsoleStep::go_on;
    set_current_village(id);
    VillageRecord& v = CurVillage;
    console_say(line, "credit: %.2f", double(v.credit));
    console_say(line, "soccenter: %d", village_owns_cell(id, cell.x, cell.y));
    if (v.trade_ban != 0 || v.trade_ban_end_day != 0)
        console_say(line, "EMBARGO nfs: %d reset: %d", v.trade_ban, int(v.trade_ban_end_day));
    if (v.generosity != 0.0f) console_say(line, "GENEROSITY: %.2f", double(v.generosity));
    console_say(line, "#everdebt: %.2f generosity: %.2f", double(v.everdebt), double(v.generosity));
    console_say(line, "socfam: %d", plr_familiarity(&v, -1000));
    console_say(line, "population: %d", village_population(id));
    console_say(line, "lastday: %d meets: %d meetgap: %d", int(v.lastday), v.meets, v.meetgap);
    console_say(line, "suspicion: %d", v.suspicion);
    console_say(line, "soc isox,y: %d,%d", int(v.isox), int(v.isoy));
    console_say(line, "suspicion: %d", v.suspicion);
    console_say(line, "theft: %d", v.thefts);
    console_say(line, "murder: %d", v.killing);
    console_say(line, "murder: %d", v.killing);
    console_say(line, "violence: %d", v.assaults);

    talk_standing = village_reputation(v);
    const StandingCategory* c = talk_standing.category;
    console_say(line, "trade: %d %s", c[STANDING_TRADE].level, c[STANDING_TRADE].phrase);
    console_say(line, "steal: %d %s", c[STANDING_THEFT].level, c[STANDING_THEFT].phrase);
    console_say(line, "mischief: %d %s", c[STANDING_MISCHIEF].level, c[STANDING_MISCHIEF].phrase);
    console_say(line, "help: %d %s", c[STANDING_HELP].level, c[STANDING_HELP].phrase);

    v.axe_loan_day = ask_yes_no("borrow axe") ? Plr.days_played + 1 : 0;
    if (ask_yes_no("credit")) {
        v.credit += CREDIT_STEP;
        v.whole_reward += CREDIT_STEP;
    }
    if (ask_yes_no("Clear credit")) {
        v.credit = 0.0f;
        v.whole_reward = 0.0f;
    }
    save_village(id, CurVillage);
    NewsResult news{};
    if (ask_yes_no("fetch news")) news = propagate_news(id, cell.x, cell.y);
    if (ask_yes_no("maint soc news")) refresh_village_incidents(news, id);
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ quests and game courses

ConsoleStep console_villages_taskreward(ConsoleLine&) {
    // The course's end and its reward as a page over the game (the map view
    // would lie over its windows), its parting words until a key.
    console_page([] {
        complete_course();
        console_next_key();
    });
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_iniq(ConsoleLine&) {
    const ConsoleCell cell = console_world_cell();
    if (site_within_radius(cell.x, cell.y, WILD_SITE_RADIUS) == 0) SocQuestCreator(cell.x, cell.y, 0, "");
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_sqcrt(ConsoleLine& line) {
    const ConsoleCell cell = console_world_cell();
    const int32_t id = village_of_cell(cell.x, cell.y);
    console_say(line, "Creating quest for this soc area: %d", int(id));
    SocQuestCreator(cell.x, cell.y, id, "");
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_dq(ConsoleLine& line) {
    int x = 0, y = 0;
    if (!console_choose_location(TARGET_FREE, "", &x, &y)) return ConsoleStep::go_on;
    const int slot = creature_at(x, y);
    if (!cre_slot_valid(slot)) return ConsoleStep::go_on;
    int type = 0;
    for (const ForcedQuest& q : FORCED_QUESTS)
        if (ask_yes_no(q.question)) {
            type = q.type;
            break;
        }
    if (type == 0) return ConsoleStep::go_on;
    char tags[64];
    format_text(tags, sizeof tags, "[forcequest:%d] [forcenpc:%d]", type, slot);
    copy_text(line.text, sizeof line.text, tags);
    const ConsoleCell cell = console_world_cell();
    SocQuestCreator(cell.x, cell.y, Cre[slot].lauma, tags);
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_aarreset(ConsoleLine& line) { return treasure_tale(line, 1, 1); }

ConsoleStep console_villages_aarre(ConsoleLine& line) { return treasure_tale(line, 50, 200); }

ConsoleStep console_villages_qkill(ConsoleLine& line) {
    delete_every_quest_file();
    clear_quest_ids_of_map();
    console_say(line, "qkilled");
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_qload(ConsoleLine& line) {
    long long id = 0;
    if (!console_read_number(line, QUEST_NUMBER_CHARS, QUEST_NUMBER_COLOUR, 0, INT32_MAX, &id))
        return ConsoleStep::go_on;
    // Cleared first: a number without a file shows an empty title.
    static QuestRecord quest;
    std::memset(&quest, 0, sizeof quest);
    read_quest_record(int32_t(id), quest);
    char title[sizeof quest.title + 1];
    copy_field(title, sizeof title, quest.title, sizeof quest.title);
    console_say(line, "%s", title);
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ conversation and texts

ConsoleStep console_villages_qpf(ConsoleLine&) {
    person_search_lines();
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_chattest(ConsoleLine& line) {
    talk_standing = village_reputation(CurVillage);
    msg_subject_creature = 0;
    msg_item = Plr.plr_inv_id[0];
    for (const char* topic : {"TRADE_LETS_BARTER", "TRADE_GENEROUS_DEAL", "DEMAND_PAYMENT"})
        console_say(line, "%s", chat_line(topic));
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_chatmsg(ConsoleLine& line) {
    for (const char* topic : {"WOM_NEWS:many", "WOM_NEWS"}) console_say(line, "%s", chat_line(topic));
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_mon(ConsoleLine& line) {
    if (!console_read_text(line, NAME_CHARS, NAME_COLOUR)) return ConsoleStep::go_on;
    char name[CONSOLE_LINE_BYTES];
    copy_text(name, sizeof name, line.text);
    console_say(line, "%s", plural_form(name));
    return ConsoleStep::go_on;
}

ConsoleStep console_villages_flow(ConsoleLine&) {
    for (int i = 0; i < FLOW_LOOKUPS; ++i) message_by_key(FLOW_KEY);
    return ConsoleStep::go_on;
}

// ------------------------------------------------------------ diagnostics

ConsoleStep console_villages_var(ConsoleLine& line) {
    console_say(line, "queststruct: %zu", sizeof(QuestRecord));
    console_say(line, "QUALIST: %d", QUEST_LIST_BYTES);
    console_say(line, "zx,zy:%d,%d zrx,zry:%d,%d", ZOOM_FIRST, ZOOM_FIRST, ZOOM_LAST + 1, ZOOM_LAST + 1);
    console_say(line, "Uint32: %zu Sint32: %zu", sizeof(uint32_t), sizeof(int32_t));
    console_say(line, "zoomextra %zu", sizeof(Marker));
    console_say(line, "int: %zu - unsigned int: %zu - Uint16: %zu - Sint16: %zu - short int: %zu - char: %zu",
                sizeof(int), sizeof(unsigned int), sizeof(uint16_t), sizeof(int16_t), sizeof(short), sizeof(char));
    console_say(line, "float: %zu", sizeof(float));
    console_say(line, "creature: %zu", sizeof(CreatureRecord));
    console_say(line, "item: %zu", sizeof(ObjectRecord));
    console_say(line, "data: %zu", sizeof(MapObject));
    console_say(line, "obj: %zu", sizeof(current_object));
    console_say(line, "plr: %zu", sizeof(PlayerRecord));
    console_say(line, "vil: %zu", sizeof(VillageRecord));

    uint8_t bytes[TEST_FILE_BYTES] = {};
    put_le32(bytes, TEST_WORD);
    put_le16(bytes + 4, TEST_HALF);
    if (!write_file_atomic(TEST_FILE, bytes, sizeof bytes)) {
        console_say(line, "%s could not be written.", TEST_FILE);
        return ConsoleStep::end;
    }
    char bits[40];
    bits_lowest_first(TEST_WORD, 32, bits, sizeof bits);
    console_say(line, "a %s", bits);

    uint8_t back[TEST_FILE_BYTES] = {};
    if (!read_file_exact(TEST_FILE, back, sizeof back)) {
        console_say(line, "%s could not be read back.", TEST_FILE);
        return ConsoleStep::end;
    }
    const int32_t a = get_le32s(back);
    const uint16_t b = get_le16(back + 4);
    bits_lowest_first(b, 16, bits, sizeof bits);
    console_say(line, "b %s", bits);
    console_say(line, "a: %d b: %d", int(a), int(b));
    if (!write_file_atomic(TEST_COPY_FILE, back, sizeof back))
        console_say(line, "%s could not be written.", TEST_COPY_FILE);
    return ConsoleStep::end;
}
