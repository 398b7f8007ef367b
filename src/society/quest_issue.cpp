// Issuing quests, the checks of their objectives and the givers' upkeep.
#include "society/quest_issue.h"

#include <cstdarg>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "game/save_set.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/quest_generators.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/society_services.h"
#include "society/talk_topics.h"
#include "society/villages.h"
#include "ui/message_line.h"
#include "work/requirement_types.h"

int quest_generated_holder = -1;
int32_t quest_objective_override = 0;

namespace {

constexpr uint8_t DEFAULT_OFFER_PERIOD = 30;
constexpr int FORGET_AFTER_DAYS = 365;
constexpr int NEAR_PLAYER = 10;          // items: both distances below it
constexpr int BROUGHT_BACK_RANGE = 10;   // a creature: both distances at most it
constexpr int AREA_NEAR_FEATURE = 11, AREA_IN_VILLAGE = 12;
constexpr int FEATURE_RADIUS = 5;
constexpr int32_t THIEF_WAIT_MINUTES = 4320;
constexpr uint32_t CRE_SPELL_MARK = 0x08;
constexpr uint8_t MOVE_MODE_GROUP_ACTIVE = 4;

struct TypeGenerator {
    int type;
    QuestGenerator generator;
};

const TypeGenerator TYPE_TABLE[] = {
    {3, quest_herb_gathering},      {5, quest_wounded_adventurer}, {10, quest_old_mans_punt},
    {15, quest_bird_thief},         {20, quest_wolf_and_woman},    {30, quest_homeland_robbers},
    {35, quest_missing_animal},     {37, quest_traveller_escort},  {38, quest_lost_wanderer},
    {40, quest_gear_request},       {50, quest_forest_maids},      {51, quest_spirit_lore},
    {52, quest_spirit_lore},        {70, quest_village_chores},    {71, quest_message_delivery},
    {72, quest_village_chores},
};

__attribute__((format(printf, 1, 2))) void debug_line(const char* format, ...) {
    if (!quest_debug_on) return;
    char line[120];
    va_list args;
    va_start(args, format);
    vformat_text(line, sizeof line, format, args);
    va_end(args);
    quest_debug(line);
}

// The living record of a creature: its slot on the map when it is there,
// else its record of the creature file.
const CreatureRecord* live_record(const CreatureRecord& stored) {
    const int slot = cre_by_sotu(stored.sotu);
    return cre_slot_valid(slot) ? &Cre[slot] : &stored;
}

struct GroupCount {
    int members = 0, dead = 0, active = 0, touched = 0;
};

GroupCount count_group(int32_t group) {
    GroupCount n;
    if (group == 0) return n;
    for (const CreatureRecord& stored : crs_records()) {
        if (stored.cre_class == 0 || stored.lauma != group) continue;
        const CreatureRecord& c = *live_record(stored);
        ++n.members;
        if (c.move_mode == MOVE_MODE_DEAD) ++n.dead;
        // A member hurt counts as roused whether or not it lived through it.
        if (c.move_mode == MOVE_MODE_GROUP_ACTIVE || c.injury != 0) ++n.active;
        if (c.acquaintance != 0) ++n.touched;
    }
    return n;
}

bool in_search_area(const MapObject& o, int area, int32_t village) {
    if (area == AREA_IN_VILLAGE) {
        const bool local = !is_world_map();
        const VillageLookup v = village_at(local ? world_x_of(o.x) : o.x, local ? world_y_of(o.y) : o.y);
        return !v.not_found && v.id != 0 && v.id == village;
    }
    if (area == AREA_NEAR_FEATURE) return terrain_within_radius(o.x, o.y, FEATURE_TERRAIN, FEATURE_RADIUS) != 0;
    return std::max(std::abs(int(o.x) - player_x), std::abs(int(o.y) - player_y)) < NEAR_PLAYER;
}

// Items in place: 1 enough matching items lie in the area (the stack that
// made up the count carries the mark), 2 some were seen, 0 none.
int items_in_place(QuestRecord& q, int s, int32_t village) {
    const int32_t requirement = q.objective_requirement[s];
    const uint8_t state = q.objective_state[s];
    const int need = q.objective_count[s];
    const int area = q.objective_area[s];
    bool seen = false;
    int sum = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA) || !in_search_area(o, area, village)) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (requirement != 0) {
            if (!obj_meets_requirement_quietly(requirement, r)) continue;
            seen = true;
        }
        if (state != 0 && r.MAGIC != state) continue;
        sum += o.amount;
        if (sum < need) continue;
        if (q.objective_mark[s] != 0) {
            r.extra_value = q.objective_mark[s];
            const int id = obj_store_record(r);
            if (id > 0) o.DATA = id;
        }
        return 1;
    }
    return seen ? 2 : 0;
}

// The creature is returned: to a pen of its kind, else off the map.
int brought_back(int32_t sotu) {
    int found = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        MapObject& o = Data[i];
        if (o.TYPE != MK_CREATURE) continue;
        const int slot = o.DATA - 1000;
        if (!cre_slot_valid(slot) || Cre[slot].cre_class == 0 || int32_t(Cre[slot].sotu) != sotu) continue;
        if (std::abs(int(o.x) - player_x) > BROUGHT_BACK_RANGE || std::abs(int(o.y) - player_y) > BROUGHT_BACK_RANGE)
            continue;
        found = 1;
        CreatureRecord& c = Cre[slot];
        c.cre_flags &= ~CRE_BROUGHT_BACK;
        c.bfdom &= uint8_t(~BFDOM_BROUGHT_BACK);
        const MapPoint pen = find_penned_creature(c.kind);
        if (pen.x != 0 || pen.y != 0) {
            o.x = uint16_t(pen.x);
            o.y = uint16_t(pen.y);
        } else {
            free_map_object(i);
        }
    }
    return found;
}

// The giver has come where he wanted to go: marked so by one of his turns,
// or standing there now (a talk as the player arrives comes before the
// giver's first turn on the new map).
bool giver_home(const QuestRecord& q) {
    CreatureRecord giver;
    get_creature_record(uint32_t(q.giver), 0, giver);
    if (giver.cre_class == 0) return false;
    if (giver.cre_flags & CRE_SETTLEMENT_REACHED) return true;
    const int slot = cre_by_sotu(uint32_t(q.giver));
    return cre_slot_valid(slot) && cre_reached_settlement(slot, creature_x(slot), creature_y(slot)) != 0;
}

int32_t giver_village(const QuestRecord& q) {
    CreatureRecord giver;
    get_creature_record(uint32_t(q.giver), 0, giver);
    return giver.cre_class != 0 ? giver.lauma : 0;
}

// What the quest's own type says of its first objective.
bool type_met(const QuestRecord& q) {
    switch (q.type) {
    case 20: return (Plr.plr_wolf_quest & WOLF_ATE_BREAD) != 0;
    case 15: {
        if (q.bird_sotu == 0) return false;
        CreatureRecord thief;
        get_creature_record(uint32_t(q.bird_sotu), 0, thief);
        return thief.cre_class != 0 && (thief.cre_flags & CRE_SPELL_MARK) &&
               std::abs(int64_t(Plr.total_minutes) - int64_t(thief.leader_ref)) >= THIEF_WAIT_MINUTES;
    }
    case 50: return (Plr.forest_maids & 0x02) != 0;
    case 51: return (Plr.plr_deed_flags & 0x04) != 0;
    case 52: return (Plr.plr_deed_flags & 0x10) != 0;
    default: return false;
    }
}

}  // namespace

// ------------------------------------------------------------ issuing

QuestGenerator quest_generator_for(int type) {
    for (const TypeGenerator& t : TYPE_TABLE)
        if (t.type == type) return t.generator;
    return nullptr;
}

int32_t next_quest_id() {
    // The counter also numbers groups; a quest never takes the number of a
    // file already on disk. A counter at the end of the numbers the game
    // hands out (only a damaged record holds one) goes on from the first
    // free number.
    int64_t next = int64_t(std::max(Plr.quest_id_counter, highest_quest_id())) + 1;
    if (next < 1 || next > QUEST_ID_MOST) next = 1;
    for (size_t tries = quest_index().size() + 2; tries > 0 && quest_number_in_use(int32_t(next)); --tries)
        next = next >= QUEST_ID_MOST ? 1 : next + 1;
    Plr.quest_id_counter = int32_t(next);
    return Plr.quest_id_counter;
}

void stamp_quest_holder(int holder, int32_t id, bool notice, int offer_days) {
    if (!cre_slot_valid(holder)) return;
    CreatureRecord& c = Cre[holder];
    c.quest_id = id;
    c.quest_done = 0;
    if (notice) c.cre_flags |= CRE_HAS_NEWS;
    if (offer_days > 0) c.expiry_day = int16_t(offer_days + Plr.days_played);
}

int issue_generated_quest(int holder, QuestRecord& made) {
    if (made.title[0] == 0) return 0;
    if (made.id == 0) made.id = next_quest_id();
    made.valid = 1;
    if (made.offer_period == 0) made.offer_period = DEFAULT_OFFER_PERIOD;
    // A quest whose file could not be written is given to nobody.
    if (!write_quest_record(made)) return 0;
    // Forgotten again should the quest's commit fail.
    quest_transaction_note_quest(made.id);
    stamp_quest_holder(holder, made.id, made.notice != 0, made.offer_period);
    dump_quest_text(made);
    static QuestRecord side;
    for (int32_t id : made.side_quest)
        if (id > 0 && read_quest_record(id, side)) dump_quest_text(side);
    return 1;
}

int DoQuestForNPC(int type, int creature, int a, int b) {
    const QuestGenerator generator = quest_generator_for(type);
    std::memset(&quest_generation_buffer, 0, sizeof quest_generation_buffer);
    quest_generated_holder = -1;
    // Whatever a generator made stays only with an issued quest.
    quest_transaction_begin();
    if (generator) generator(type, creature, a, b, quest_generation_buffer);
    std::memcpy(&quest_generation_copy, &quest_generation_buffer, sizeof quest_generation_copy);
    if (quest_generation_copy.title[0] == 0) {
        quest_transaction_rollback();
        debug_line("DoQuestForNPC failed to generate quest #%d for npc #%d", type, creature);
        return 0;
    }
    debug_line("DoQuestForNPC generated quest #%d for npc #%d", type, creature);
    const int holder = quest_generated_holder >= 0 ? quest_generated_holder : creature;
    if (!issue_generated_quest(holder, quest_generation_copy)) {
        quest_transaction_rollback();
        return 0;
    }
    if (!quest_transaction_end()) {
        char line[160];
        format_text(line, sizeof line, "quest #%d could not be written (%s); the files are as they were",
                    int(quest_generation_copy.id), save_commit_failed_file().c_str());
        log_quests(line);
        quest_transaction_rollback();
        return 0;
    }
    // Recorded here so that the fourteen days between quests hold for every
    // way a quest is issued.
    Plr.last_quest_day = int32_t(Plr.days_played);
    return 1;
}

// ------------------------------------------------------------ objectives

void update_quest_objectives(QuestRecord& q) {
    const int32_t village = giver_village(q);
    for (int s = 0; s < QUEST_OBJECTIVES; ++s) {
        q.objective_result[s] = 0;
        const int32_t target = q.objective_target[s];
        switch (q.objective_type[s]) {
        case OBJ_ITEMS: q.objective_result[s] = uint8_t(items_in_place(q, s, village)); break;
        case OBJ_GROUP_HALF: {
            const GroupCount n = count_group(target);
            if (n.members > 0 && n.active >= (n.members - n.dead) / 2) q.objective_result[s] = 1;
            break;
        }
        case OBJ_GROUP_TOUCHED: q.objective_result[s] = count_group(target).touched > 0; break;
        case OBJ_GROUP_DEAD: {
            const GroupCount n = count_group(target);
            if (n.dead > 0) q.objective_result[s] = n.dead == n.members ? 1 : 2;
            break;
        }
        case OBJ_BROUGHT_BACK: q.objective_result[s] = uint8_t(brought_back(target)); break;
        case OBJ_GIVER_HOME: q.objective_result[s] = giver_home(q); break;
        default: break;
        }
    }
    if (type_met(q)) q.objective_result[0] = 1;
    if (quest_objective_override == 1 || quest_objective_override == 2)
        for (uint8_t& r : q.objective_result) r = uint8_t(quest_objective_override);
    for (int s = 0; s < QUEST_OBJECTIVES; ++s) {
        if (q.objective_result[s] != 1 || q.objective_line[s] == 0) continue;
        // The reply waits for the quest to be taken on (or fetched for):
        // an objective met before that starts no talk of its own.
        format_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE %d", int(q.objective_line[s]));
    }
    write_quest_record(q);
}

// ------------------------------------------------------------ upkeep

void npc_quest_upkeep(int creature) {
    if (!cre_slot_valid(creature) || Cre[creature].cre_class == 0) return;
    CreatureRecord& c = Cre[creature];
    if (c.quest_id == 0) {
        // The link's bookkeeping goes with it. The first-seen day stays: it
        // is the day the catch-up of the days away counts the creature's
        // absence from, and cleared it would make every creature met anew
        // at each upkeep, so that none is ever gone its ways.
        c.quest_done = 0;
        c.expiry_day = 0;
        return;
    }
    // The index of the quests' headers answers for the quests it holds;
    // only a quest it does not know is looked for on disk.
    int32_t completed_day = 0;
    QuestHeader header;
    if (find_quest_header(c.quest_id, header)) {
        completed_day = header.completed_day;
    } else {
        static QuestRecord record;
        if (!read_quest_record(c.quest_id, record)) {
            clear_npc_quest_link(creature);
            return;
        }
        completed_day = record.completed_day;
    }
    const int32_t today = int32_t(Plr.days_played);
    // A completed quest: the creature's first-seen day takes the day when it
    // has none, and a year from that day the creature forgets the quest.
    // The completion mark of the link is the conversation's to set.
    if (completed_day != 0) {
        if (c.first_met_day == 0) c.first_met_day = completed_day;
        if (today - c.first_met_day >= FORGET_AFTER_DAYS) clear_npc_quest_link(creature);
        return;
    }
    if (c.expiry_day != 0 && c.expiry_day < today) drop_npc_quest(creature, c.quest_id);
}

// ------------------------------------------------------------ held objects

int quest_held_object_ids(int* ids, int capacity) {
    static QuestRecord record;
    int n = 0;
    auto hold = [&](int32_t id) {
        if (id < FIRST_INSTANCE_ID) return;
        if (n < capacity) ids[n] = id;
        ++n;
    };
    const std::vector<QuestHeader> headers = quest_index();
    for (const QuestHeader& h : headers) {
        if (!h.valid || h.closed || !read_quest_record(h.id, record)) continue;
        hold(record.reward_item);
        hold(record.wanted_object);
        hold(record.craft_item);
    }
    return n;
}

void reset_quest_issue() {
    quest_generated_holder = -1;
    quest_objective_override = 0;
}
