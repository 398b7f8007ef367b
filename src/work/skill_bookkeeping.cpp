// Skill lookups by name and the keep of a skill's advancement.
#include "work/skill_bookkeeping.h"

#include <cstdint>
#include <cstring>

#include "base/platform.h"
#include "base/text_ring.h"
#include "game/player.h"

namespace {

constexpr const char* KEPT_SKILL = "TIMBERCRAFT";

struct SkillProgressKeep {
    bool full;
    int slot;
    uint8_t level;
    int32_t practice;
    uint8_t rises_today;
};
SkillProgressKeep keep{};

}  // namespace

int plr_skill_index(const char* name) {
    if (!name || !name[0]) return -1;
    char upper[PLR_SKILL_NAME_BYTES + 2];
    // One byte more than a field holds: a longer name equals no field.
    copy_text(upper, sizeof upper, name);
    copy_text(upper, sizeof upper, upper_case_copy(upper));
    for (int i = 0; i < PLR_SKILLS; ++i)
        if (Plr.skill_name[i][0] && skill_name_is(Plr, i, upper)) return i;
    return -1;
}

void save_skill_progress() {
    const int slot = plr_skill_index(KEPT_SKILL);
    if (slot < 0) return;
    keep.full = true;
    keep.slot = slot;
    keep.level = Plr.skill_level[slot];
    keep.practice = Plr.skill_practice[slot];
    keep.rises_today = Plr.skill_rises_today[slot];
}

void restore_skill_progress() {
    if (!keep.full) return;
    // The table is the player's own: a slot that no longer names the skill
    // (a new game, a reloaded one) takes nothing.
    if (skill_name_is(Plr, keep.slot, KEPT_SKILL)) {
        Plr.skill_level[keep.slot] = keep.level;
        Plr.skill_practice[keep.slot] = keep.practice;
        Plr.skill_rises_today[keep.slot] = keep.rises_today;
    }
    keep = SkillProgressKeep{};
}

void reset_skill_progress() { keep = SkillProgressKeep{}; }
