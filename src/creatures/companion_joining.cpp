// A person asked to join the player's party: what keeps it at home.
#include "creatures/companion_joining.h"

#include <cstdlib>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_society.h"
#include "creatures/creature_traits.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"

namespace {

// A bit of cre_flags, tested by mask, so other bits set beside it make no difference.
constexpr uint32_t DUTIES_OF_ITS_OWN = 0x40;
constexpr int WAIT_DAYS_PER_STRENGTH = 15;
constexpr int LONG_ABSENCE_DAYS = 30;

// Returns 0 so that a caller can set the line and give up in one return statement.
int refuse(char* line, size_t cap, const char* text) {
    copy_text(line, cap, text);
    return 0;
}

}  // namespace

// The tests run in order and the first that fails picks the words, so moving one changes what the
// player hears. It is more than a query: asking one who left the party may write its party_value.
int cre_companion_refusal(int creature, int days, char* line, size_t cap) {
    if (line && cap) line[0] = 0;
    if (!cre_slot_valid(creature)) return refuse(line, cap, "No, I'm not interested.");
    CreatureRecord& c = Cre[creature];
    if (c.life_bits & STATUS_UNPAID) return refuse(line, cap, "I don't think so.");
    if (c.cre_flags & DUTIES_OF_ITS_OWN)
        return refuse(line, cap, "That doesn't suit me. I have things of my own to take care of.");
    if (c.quest_id != 0) return refuse(line, cap, "Not now, but maybe in the future.");
    const bool member = cre_is_society_member(creature) != 0;
    if (member) {
        const int fellow = find_unpaid_server(c.lauma);
        if (fellow != CRE_NO_CREATURE) {
            char text[300];
            format_text(text, sizeof text, "I don't think you'll find a companion here until our %s gets payed.",
                        creature_name(fellow, NAME_ALWAYS_OWN));
            return refuse(line, cap, text);
        }
    }
    const char* answer = "No, I'm not interested.";
    // One who left the party earlier wants time before going again: a
    // stranger never, a villager once the days since the player first
    // asked again reach 15 for each point of its strength.
    if (c.life_bits & STATUS_LEFT) {
        // This wording also replaces the default for the later tests, craftsmen apart.
        answer = "Not now, but maybe in the future.";
        if (!member) return refuse(line, cap, answer);
        // party_value 0 means no start of the wait is set yet. On day 200 with days = 12 the start
        // becomes 188, and strength 10 asks for 150 days, so the refusals last through day 337.
        // With days = 30 the start is day 1, and the 199 days since already suffice.
        if (c.party_value == 0) c.party_value = days >= LONG_ABSENCE_DAYS ? 1 : Plr.days_played - days;
        if (std::abs(Plr.days_played - c.party_value) < WAIT_DAYS_PER_STRENGTH * int(c.attr_str))
            return refuse(line, cap, answer);
    }
    if (c.kind == KIND_CRAFTSMAN) return refuse(line, cap, "I really can't leave from here.");
    const uint8_t s = c.cre_status;
    if (s == STATUS_FOREIGN_TRADER || s == STATUS_SAGE || s == STATUS_WOMAN || s == STATUS_CHILD || c.attitude2 < 2)
        return refuse(line, cap, answer);
    if (cre_find_owned_animal(creature) != CRE_NO_CREATURE) return refuse(line, cap, answer);
    return 1;
}
