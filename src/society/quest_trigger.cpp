/*
 * Decides whether a village, or a lone creature named by tag, gives out a quest now. One call
 * first settles what holds for the whole visit (the switch, the limit on new quests, population,
 * familiarity, standing) and then makes up to five attempts. An attempt takes a type, fills its
 * conditions from the table, finds a giver in the wanted role and tests the conditions before the
 * quest is built. A failed test ends that attempt, not the call. The chosen village and the
 * standing are shared globals, so they must be set before the attempts read them.
 */
#include "society/quest_trigger.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "society/quest_issue.h"
#include "society/quest_life.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/standing.h"
#include "society/villages.h"
#include "ui/message_line.h"

namespace {

// A village of this culture ends the call before the first attempt, even under "[force]".
constexpr int CULTURE_NO_QUESTS = 11;
constexpr int WILD_QUEST_TYPE = 38;
constexpr int TRIES = 5;

// What a quest type asks of the village, the player and the giver.
struct Precondition {
    // Matched against the type drawn or forced; a type should have one row, since a later match
    // would be laid over an earlier one.
    int type;
    const char* role;
    // Both ends count, and the span can't run over the new year: 11 to 2 would reject every month.
    int month_from, month_to;
    int population_from, population_to;
    // A minimum, like the standing and the days played below it.
    int familiarity;
    int standing;
    int days_played;
    int repeat_gap;  // days
};

// A row's 0 is therefore a real value: type 3 lowers the familiarity from 1 to 0. A minimum of -1
// can't be written in a row.
constexpr int DEFAULT = -1;  // the default of the field

// Types without a row keep every default.
const Precondition PRECONDITIONS[] = {
    {3, "[any old man]", 5, 10, DEFAULT, DEFAULT, 0, DEFAULT, 0, 60},
    {5, "[man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, 1, 2, 90},
    {10, "[old man]", 4, 10, DEFAULT, 14, 1, DEFAULT, 3, 180},
    {15, "[man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 2, DEFAULT, 10, 240},
    {20, "[woman]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, 1, 20, 180},
    {30, "[man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, DEFAULT, 30, 240},
    {35, "[man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 1, DEFAULT, 0, 365},
    {37, "[young man] [maiden]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, DEFAULT, 2, 180},
    {38, "[any woodsman]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, 1, 0, 180},
    {40, "[woodsman]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, 2, 0, 30},
    {50, "[old man]", 9, 10, DEFAULT, DEFAULT, 0, DEFAULT, 20, 300},
    {51, "[any old man]", 4, 9, DEFAULT, DEFAULT, 2, DEFAULT, 30, 365},
    {52, "[any old man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 2, DEFAULT, 30, 365},
    {70, "[man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, 1, 0, 180},
    {71, "[man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 1, DEFAULT, 2, 60},
    {72, "[man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 0, 1, 0, 90},
    {100, "[any old man]", DEFAULT, DEFAULT, DEFAULT, DEFAULT, 2, 4, 30, 90},
};

// The preconditions of the type, the defaults filled in.
Precondition preconditions_of(int type, bool village) {
    // The fallbacks depend on the place: a village must hold at least 3 people and think 3 of the
    // player, while in the wild 0 and 1 are enough.
    Precondition p{type, "[man]", 1, 12, village ? 3 : 0, 100, 1, village ? 3 : 1, 0, 180};
    for (const Precondition& row : PRECONDITIONS) {
        // Type 10 in a village ends up with months 4 to 10, population 3 to 14, familiarity 1,
        // standing 3, 3 days played and a gap of 180.
        if (row.type != type) continue;
        const auto take = [](int value, int fallback) { return value == DEFAULT ? fallback : value; };
        // The role has no default marker, so a row must name one.
        p.role = row.role;
        p.month_from = take(row.month_from, p.month_from);
        p.month_to = take(row.month_to, p.month_to);
        p.population_from = take(row.population_from, p.population_from);
        p.population_to = take(row.population_to, p.population_to);
        p.familiarity = take(row.familiarity, p.familiarity);
        p.standing = take(row.standing, p.standing);
        p.days_played = take(row.days_played, p.days_played);
        p.repeat_gap = take(row.repeat_gap, p.repeat_gap);
    }
    return p;
}

// Every line goes to the "!quests" channel; with quest debugging on it is
// shown as well.
void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_line(const char* format, ...) {
    char text[300];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    if (quest_debug_on || debug_messages_on) quest_debug(text);
    else debug_log("!quests", text);
}

bool has_tag(const char* tags, const char* tag) { return std::strstr(tags, tag) != nullptr; }

// Gives -1 for a tag that is absent, which the caller reads as "not forced"; a 0 still forces type
// or slot 0.
int tag_number(const char* tags, const char* key) {
    const char* value = tag_value(tags, key, nullptr);
    return value ? std::atoi(value) : -1;
}

// The static buffer is overwritten by the next call, so one log line can name one creature only.
// An invalid slot gives an empty name.
const char* trigger_name_of(int creature) {
    static char name[sizeof(CreatureRecord::personal_name) + 1];
    name[0] = 0;
    if (cre_slot_valid(creature))
        copy_field(name, sizeof name, Cre[creature].personal_name, sizeof Cre[creature].personal_name);
    return name;
}

}  // namespace

int random_village_quest_type() {
    // Types 38 and 100 have rows in the table but are not drawn here: 38 is the wild type, and 100
    // comes up only through "[forcequest:100]".
    static const int TYPES[15] = {3, 15, 10, 5, 30, 40, 35, 20, 70, 72, 50, 71, 51, 37, 52};
    return TYPES[random_below(15)];
}

// Rejected types are not remembered, so a later attempt may draw the same one again; with a forced
// type the attempts all ask for that type.
int SocQuestCreator(int wx, int wy, int32_t village, const char* tags) {
    if (!tags) tags = "";
    const bool forced = has_tag(tags, "[force]");
    if (!forced && (!society_switch || is_world_map())) return 0;
    log_line("SocQuestCreator (%d,%d) soc: %d tags: %s", wx, wy, int(village), tags);
    if (!NewQuestsAllowed()) {
        if (!forced) {
            log_line("SocQuestCreator: NO NewQuestsAllowed");
            return 0;
        }
        log_line("SocQuestCreator: NO NewQuestsAllowed -- ignored in QSTDEBMODE, proceeding");
    }
    const bool has_village = village >= 1;
    int population = 1, familiarity = 3;
    if (has_village) {
        // Must come before CurVillage is read; rec refers to that global and is no copy.
        set_current_village(village);
        const VillageRecord& rec = CurVillage;
        if (rec.culture == CULTURE_NO_QUESTS) return 0;
        population = village_population(village);
        // The familiarity of the village counts for the giver too.
        familiarity = plr_familiarity(&rec, -1000);
        talk_standing = village_reputation(rec);
    }
    const int forced_type = tag_number(tags, "forcequest");
    // Works in a village too, and then the role of the type is not checked.
    const int forced_giver = tag_number(tags, "forcenpc");
    for (int attempt = 1; attempt <= TRIES; ++attempt) {
        log_line(" quest gen try %d / %d", attempt, TRIES);
        const int type = forced_type >= 0 ? forced_type : has_village ? random_village_quest_type() : WILD_QUEST_TYPE;
        const Precondition p = preconditions_of(type, has_village);
        log_line("SocQuestCreatore trying to generate quest #%d", type);
        log_line("precond months %d-%d (now %d)", p.month_from, p.month_to, int(Plr.month));
        log_line("precond population %d-%d (now %d)", p.population_from, p.population_to, population);
        log_line("precond minimum socfamiliarity %d (now %d)", p.familiarity, familiarity);
        log_line("precond minimum overall rep %d (now %d)", p.standing, int(talk_standing.overall_level));
        log_line("precond min days played %d (now %u)", p.days_played, unsigned(Plr.days_played));

        int giver = forced_giver;
        // The 0 stands where a giver to be passed over would go, since here the giver himself is
        // sought. When nobody fits, -1000 comes back and the slot test drops the attempt.
        if (giver < 0 && has_village) giver = find_role_npc(p.role, village, 0);
        if (!cre_slot_valid(giver)) continue;
        // In the wild the standing depends on the giver, so it is set anew in each attempt, before
        // the test on it below.
        if (!has_village) talk_standing = neutral_standing(giver);
        log_line("SocQuestCreat: picked npc #%d (%s) of soc #%d for quest #%d", giver, trigger_name_of(giver),
                 int(village), type);

        if (int(Plr.days_played) < p.days_played) {
            log_line("SocQuestCreator: min days played mismatch");
            continue;
        }
        if (Plr.month < p.month_from || Plr.month > p.month_to) {
            log_line("SocQuestCreator: month mismatch");
            continue;
        }
        if (population < p.population_from || population > p.population_to) {
            log_line("SocQuestCreator: population mismatch");
            continue;
        }
        if (familiarity < p.familiarity) {
            log_line("SocQuestCreator: socfam mismatch");
            continue;
        }
        if (talk_standing.overall_level < p.standing) {
            log_line("SocQuestCreator: overall rep mismatch");
            continue;
        }
        char filter[64];
        format_text(filter, sizeof filter, "[nameid:%d] [igndaygap:%d]", type, p.repeat_gap);
        log_line("%s", filter);
        // The last test, so the quest files are searched only for a type that has passed the
        // others.
        if (scan_quest_files(filter) > 0) {
            log_line("SocQuestCreat: quest %d already exists - rejected", type);
            continue;
        }
        log_line("  SocQuestCreator -- DoQuestForNPC: %d (%s)", type, trigger_name_of(giver));
        // The first quest made ends the call, so one visit brings at most one; a 0 moves on to the
        // next attempt.
        if (DoQuestForNPC(type, giver, wx, wy)) {
            log_line("   ++ QUEST GENERATED");
            return 1;
        }
        log_line("   -- not generated, quest function returned 0.");
    }
    return 0;
}
