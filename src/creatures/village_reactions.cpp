/*
 * Decides how a villager answers the player's conduct: theft, debt, banishment, mischief, news and
 * greetings are weighed against the village's record and met with a shout, a talk or an attack.
 * village_mark_theft and village_note_mischief record marks, and villager_react_to_player acts on
 * them later, trying its checks in a fixed order until one takes the turn. Debt collection,
 * following and greeting are separate entry points. The functions share CurVillage, which
 * set_current_village selects; it is selected again after calls into other code, and that habit
 * must be kept when steps are added.
 */
#include "creatures/village_reactions.h"

#include <algorithm>
#include <cstdlib>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/creature_fights.h"
#include "console/console.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_record.h"
#include "creatures/creature_society.h"
#include "creatures/creature_steps.h"
#include "creatures/creature_table.h"
#include "creatures/creature_traits.h"
#include "creatures/movement_modes.h"
#include "creatures/turn_steps.h"
#include "game/player.h"
#include "game/spend_time.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "objects/map_object_table.h"
#include "objects/ownership.h"
#include "society/society_services.h"
#include "society/standing.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"

namespace {

constexpr uint8_t MAX_COUNT = 255;
// Stands for no villager in the results of the witness and nearest-villager searches, and is also
// what village_note_mischief returns when nobody saw the deed.
constexpr int NO_ONE = -1000;
constexpr uint32_t WARN_COLLECTING = 0x4000;  // warn_flags: a debt collection runs
constexpr uint32_t WARN_WELCOME = 0x400;
constexpr int COLLECTION_MINUTES = 10;
constexpr uint8_t VISITOR = 5;
constexpr uint8_t GUARD = 15;
constexpr uint8_t MAP_AWAY_FROM_VILLAGE = 0x2;
constexpr uint8_t BFAGG_ALERT = 0x1, BFAGG_CHASING = 0x2, BFAGG_ATTACKING = 0x4;
// The limit covers all villagers and villages together, because greetings_this_stay is one shared
// counter.
constexpr int GREETINGS_A_STAY = 3;
constexpr int GREETING_REACH = 8;

// Villagers who greeted the player since the player came to the map.
int greetings_this_stay = 0;

bool catch_up_running() { return creature_catch_up != 0; }

// An invalid slot gives 0, which the callers reject together with every other village number below
// 1.
int village_of(int villager) { return cre_slot_valid(villager) ? Cre[villager].lauma : 0; }

// Turns the player to the villager and opens a talk: the speaker, the
// notice and the pause first.
void face_and_talk_notice(int villager) {
    plr_facing_toward(creature_x(villager), creature_y(villager));
    rebuild_view();
    msg_npc = villager;
    show_message(message_by_key("NPC_TALKS"));
    pause_prompt();
}

// Sets an aggressive villager back from chasing or attacking to mere alertness. A bfagg of 6
// (chasing and attacking) becomes 7 with the alert bit and then 1 once the other two are masked
// off.
void turn_alert(int villager) {
    if (!cre_is_aggressive(villager)) return;
    CreatureRecord& c = Cre[villager];
    c.bfagg = uint8_t((c.bfagg | BFAGG_ALERT) & ~(BFAGG_CHASING | BFAGG_ATTACKING));
}

// The threat test runs only when the villager would not attack in the given mode.
bool stands_up(int villager, int mode) { return cre_would_attack(villager, mode) || cre_threat_test(villager); }

int step_towards_player(int villager) { return askel_kohti_paikkaa(player_x, villager, player_y); }

}  // namespace

// Records a theft against the village and ends any debt collection, since the two are handled as
// alternatives. Village numbers below 1 are ignored.
void village_mark_theft(int village) {
    if (village < 1) return;
    set_current_village(village);
    VillageRecord& v = CurVillage;
    v.incident_flag = 1;
    v.incident_day = int16_t(Plr.days_played);
    v.incident_minute = Plr.total_minutes;
    // theft_mark makes repeated calls count one theft once, while the incident day and minute
    // above are refreshed on each call. The sum is capped before it is narrowed to a byte: 254
    // thefts plus an offence level of 3 would be 257 and is stored as 255.
    if (!v.theft_mark) {
        v.thefts = uint8_t(std::min<int>(MAX_COUNT, v.thefts + v.offence_level));
        v.theft_mark = 1;
        v.theft_day = uint16_t(Plr.days_played);
    }
    v.state_flags &= ~WARN_COLLECTING;
    v.collection_level = 0;
    v.perinta = 0;
    v.collection_deadline = 0;
}

// Notes a misdeed for a later telling-off. Village 0 means the one found at the player's world
// position. Returns 1 when noted, 0 when no village is concerned and NO_ONE when the deed went
// unseen.
int village_note_mischief(int, int kind, int village, int severity) {
    if (village == 0) {
        const VillageLookup owner = village_at(plr_world_x(), plr_world_y());
        if (owner.not_found) return 0;
        village = owner.id;
    }
    if (village <= 0) return 0;
    // On the village's own cell the deed is noted without a witness; elsewhere one must be found.
    if (!village_owns_cell(village, plr_world_x(), plr_world_y()) && find_society_witness(village) == NO_ONE)
        return NO_ONE;
    set_current_village(village);
    VillageRecord& v = CurVillage;
    // With no telling-off outstanding this is a new round, so the warning shout is allowed again.
    if (!v.mischief_mark) v.said_mischief = 0;
    // The repeat count runs once the village has told the player off (the
    // telling-off sums the severities into it), and saturates.
    if (v.mischief != 0 && v.mischief < MAX_COUNT) ++v.mischief;
    bool listed = false;
    for (int i = 0; i < 4; ++i)
        if (v.mischief_stamps[i] == kind) listed = true;
    // The newest kinds stand first. Kinds 5, 3, 2, 1 followed by a new 7 become 7, 5, 3, 2, and
    // the oldest drops out. A kind already listed keeps its place and its first severity.
    if (!listed) {
        // Runs from the end so that each entry is copied before it is overwritten; both arrays
        // must shift together to keep kind and severity paired.
        for (int i = 3; i > 0; --i) {
            v.mischief_stamps[i] = v.mischief_stamps[i - 1];
            v.pending_mischief[i] = v.pending_mischief[i - 1];
        }
        v.mischief_stamps[0] = int16_t(kind);
        v.pending_mischief[0] = uint8_t(std::clamp(severity, 0, 255));
    }
    v.mischief_mark = 1;
    return 1;
}

// Takes one villager's turn in collecting a debt and returns 1 when that turn is used. perinta
// holds the stage: 1 waits for the deadline, 2 sends the villager to the player for a talk, and 3
// turns the debt into a theft.
int villager_collect_debt(int villager) {
    if (catch_up_running() || !cre_slot_valid(villager)) return 0;
    const int village = village_of(villager);
    if (village < 1) return 0;
    set_current_village(village);
    VillageRecord& v = CurVillage;
    // Once a theft is marked, collection stops and villager_react_to_player deals with the player
    // instead.
    if (v.theft_mark) return 0;
    if (v.perinta != 0 && v.has_debt == 0) {
        clear_debt_collection(village);
        village_has_displaced_items(village);
        return 0;
    }
    // A trade ban cuts the waiting stage short: state 2 is requested at once, with a new deadline
    // of 10 minutes and level 3.
    if (v.perinta == 1 && v.trade_ban) {
        set_debt_collection_state(village, 2);
        set_debt_collection_deadline(village, COLLECTION_MINUTES, 3);
    }
    if (debug_logs_on) {
        char text[64];
        format_text(text, sizeof text, "perint\xE4: %d", int(v.perinta));
        debug_log("cre", text);
    }
    if (v.perinta == 2 || v.perinta == 3) pop_task(villager, -1);
    // A deadline of 0 means none is set. When it has passed, the state is set to the stored
    // collection_level; only level 2 is announced, by a witness if there is one and otherwise by
    // the nearest awake villager. A failed shout does not hold the change back.
    if (v.collection_deadline != 0 && Plr.total_minutes >= v.collection_deadline) {
        int speaker = find_society_witness(village);
        if (speaker == NO_ONE) speaker = nearest_awake_villager(village);
        const int level = v.collection_level;
        if (level == 2 && speaker != NO_ONE && cre_shout(speaker, "You need to pay for those goods right now!"))
            pause_prompt();
        set_current_village(village);
        set_debt_collection_state(village, level);
    }
    set_current_village(village);
    // A noticed debt waits for its deadline: the state and the deadline stay.
    if (CurVillage.perinta == 1) return 0;
    if (CurVillage.perinta == 2) {
        // The step comes first in the condition, so the villager tries to move even when already
        // beside the player.
        if (step_towards_player(villager) ||
            chebyshev_distance(creature_x(villager), creature_y(villager), player_x, player_y) <= 1) {
            // A long task is asked to stop before any talk opens; the stage is left as it is, so a
            // later turn can open the talk.
            if (long_task_running()) {
                task_interrupt_request = 2;
                return 1;
            }
            set_current_village(village);
            // Under a trade ban, a player who carries none of the village's goods has the debt
            // forgiven. The village is then read again, and no talk opens if the stage is now 0 or
            // the collecting flag is set.
            if (CurVillage.trade_ban) {
                if (!plr_has_goods_of_village(village)) forgive_village_debt(village);
                set_current_village(village);
                if ((CurVillage.state_flags & WARN_COLLECTING) || CurVillage.perinta == 0) return 1;
            }
            face_and_talk_notice(villager);
            talk_debt(villager, 0);
            return 1;
        }
        // The villager has not reached the player, who is already more than 1 away from the
        // village: leaving with the debt unpaid counts as theft.
        if (distance_to_village(village, plr_world_x(), plr_world_y()) > 1) village_mark_theft(village);
        return 1;
    }
    if (CurVillage.perinta == 3) {
        village_mark_theft(village);
        return 1;
    }
    return 0;
}

// Keeps a villager near the player on the village's own land. Returns 1 only when the villager's
// position really changed, whatever the step call reports.
int villager_follow_player(int, int villager) {
    if (catch_up_running() || plr_cloaked || !cre_slot_valid(villager)) return 0;
    const int village = village_of(villager);
    if (village < 1 || !village_owns_cell(village, plr_world_x(), plr_world_y())) return 0;
    const CreatureRecord& c = Cre[villager];
    if (cre_can_see_point(villager, player_x, player_y)) {
        // The larger of the two offsets decides: 9 and 4 give 9 and the villager stays, 10 and 0
        // give 10 and it steps. One who cannot see the player turns towards them and steps at any
        // distance.
        if (chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, player_x, player_y) <= 9) return 0;
    } else {
        cre_face_towards(villager, player_x, player_y);
    }
    const int x = creature_x(villager), y = creature_y(villager);
    step_towards_player(villager);
    return creature_x(villager) != x || creature_y(villager) != y ? 1 : 0;
}

// Shouts a warning of the given kind and remembers it, so that it is not repeated unless
// WARN_FORCE is passed. Four kinds have their own said field; the others use a bit of state_flags.
// WARN_RESET forgets the warning without a word. Returns 1 only when the shout was made.
int village_confront_troublemaker(int, int kind, int villager, int flags) {
    const int village = village_of(villager);
    if (village < 1) return 0;
    set_current_village(village);
    village_reputation(CurVillage);
    VillageRecord& v = CurVillage;
    uint8_t* said = kind == WARN_DROP_GOODS ? &v.said_goods
                    : kind == WARN_LEAVE    ? &v.said_leave
                    : kind == WARN_BEATING  ? &v.said_beating
                    : kind == WARN_MISCHIEF ? &v.said_mischief
                                            : nullptr;
    // Kind 5 gives bit 32. The range test keeps the shift defined, and a kind outside 0 to 31
    // without its own field gets no bit and so is not remembered.
    const uint32_t kind_bit = kind >= 0 && kind < 32 ? (1u << kind) : 0;
    if (flags & WARN_RESET) {
        if (said) *said = 0;
        else v.state_flags &= ~kind_bit;
        if (kind == WARN_LEAVE) v.state_flags &= ~WARN_WELCOME;
        return 0;
    }
    const char* words = "";
    switch (kind) {
    case WARN_DROP_GOODS: words = chat_line("DROP_OUR_GOODS"); break;
    case WARN_LEAVE:
        words = cre_is_aggressive(villager) ? "Get away from here immediately!"
                                            : "Leave now, or we will have to force you to leave!";
        break;
    case WARN_BEATING: words = "You have begged for beating, troublemaker!"; break;
    case WARN_MISCHIEF: words = "Stop, you mischief-maker! I need to tell you something!"; break;
    case WARN_GO_AWAY: words = "Go away, now!"; break;
    default: break;
    }
    const bool given = said ? *said != 0 : (v.state_flags & kind_bit) != 0;
    if (given && !(flags & WARN_FORCE)) return 0;
    if ((flags & WARN_IN_VIEW) && !is_in_view(creature_x(villager), creature_y(villager))) return 0;
    if ((flags & WARN_IF_ALERT) && Cre[villager].alert == 0) return 0;
    // The warning is marked as given only after a successful shout, so a failed one can be tried
    // again.
    if (!cre_shout(villager, words)) return 0;
    set_current_village(village);
    // Chosen again from the reselected village, because said was taken before the shout.
    uint8_t* now = kind == WARN_DROP_GOODS ? &CurVillage.said_goods
                   : kind == WARN_LEAVE    ? &CurVillage.said_leave
                   : kind == WARN_BEATING  ? &CurVillage.said_beating
                   : kind == WARN_MISCHIEF ? &CurVillage.said_mischief
                                           : nullptr;
    if (now) *now = 1;
    else CurVillage.state_flags |= kind_bit;
    if (kind == WARN_MISCHIEF && long_task_running()) task_key_request = -2;
    pause_prompt();
    return 1;
}

void cre_announce_trade_terms(int villager) {
    const int village = village_of(villager);
    if (village > 0) set_current_village(village);
    if (village > 0 && CurVillage.trade_ban) {
        village_reputation(CurVillage);
        cre_shout(villager, chat_line("TRADE_BANNED"));
        return;
    }
    cre_shout(villager, "When you've picked all the items you want, come chat with us and trade for the goods.");
}

// Standing on the village's cell is enough; off it, a village_member_distance of up to 10 still
// counts as near.
int plr_near_village(int village) {
    if (village < 1) return 0;
    if (village_owns_cell(village, plr_world_x(), plr_world_y())) return 1;
    return village_member_distance(village) <= 10 ? 1 : 0;
}

// Decides whether goods of the village in the player's hands amount to theft. Returns 1 when this
// uses the villager's turn, in which case villager_react_to_player goes no further.
int villager_notice_unpaid_goods(int, int villager) {
    if (!cre_slot_valid(villager)) return 0;
    const CreatureRecord& c = Cre[villager];
    const int village = c.lauma;
    if (c.cre_status == VISITOR || village < 1 || !cre_is_human(villager) || cre_is_companion(villager)) return 0;
    if (c.map_flags & (MAP_AWAY_FROM_VILLAGE | MAP_NOT_REACTING)) return 0;
    if (!plr_has_goods_of_village(village)) return 0;
    set_current_village(village);
    if (CurVillage.hostile) return 0;
    VillageRecord& v = CurVillage;
    if (v.mischief_mark || v.banish) {
        turn_alert(villager);
        if (v.theft_mark) return 0;
        // For a banished player the goods become a theft wherever the player stands, and the turn
        // ends while the ban holds.
        if (v.banish) {
            village_mark_theft(village);
            set_current_village(village);
            if (CurVillage.banish) return 1;
        }
        if (!CurVillage.mischief_mark) return 1;
        // With mischief alone, the goods become a theft only once the player is outside the
        // village. Inside it, 0 lets the caller go on to the telling-off.
        if (distance_to_village(village, plr_world_x(), plr_world_y()) < 1) return 0;
        village_mark_theft(village);
        return 1;
    }
    if (v.theft_mark) return 0;
    // Without mischief or a ban, only a villager already chasing or attacking marks the theft. The
    // bits must be tested before turn_alert, which clears them.
    if (!(c.bfagg & (BFAGG_CHASING | BFAGG_ATTACKING))) return 0;
    turn_alert(villager);
    village_mark_theft(village);
    return 1;
}

// Runs the villager's checks in order of gravity: unpaid goods, hostility, theft, alarm,
// banishment, mischief, then news to tell. Returns 1 when one of them takes the turn. Moving a
// check changes which reaction wins when several marks are set.
int villager_react_to_player(int villager) {
    if (catch_up_running() || plr_cloaked || Plr.body_state == 3 || Plr.body_state == 4) return 0;
    if (!cre_slot_valid(villager) || !cre_is_society_member(villager) || !cre_can_notice(villager)) return 0;
    if (Cre[villager].move_mode == MOVE_MODE_ASLEEP) return 0;
    if (villager_notice_unpaid_goods(0, villager)) return 1;
    const int village = Cre[villager].lauma;
    set_current_village(village);
    CreatureRecord& c = Cre[villager];
    // Hostility ends the chain even when this villager does not notice the player. Guards go
    // through a morale check, while the others begin an attack and have their bfagg bits cleared.
    if (CurVillage.hostile) {
        CurVillage.alarm = 0;
        if (cre_notices_player(villager)) {
            if (c.cre_status == GUARD) {
                cre_morale_check(villager, -1, 0);
            } else {
                cre_begin_attack(villager, -1, 0);
                Cre[villager].bfagg = 0;
            }
        }
        return 1;
    }
    // This block does not return, so the alarm, ban and mischief checks still follow it, even
    // after an attack has begun.
    if (CurVillage.theft_mark) {
        if (plr_has_goods_of_village(village)) {
            if (cre_notices_player(villager)) {
                village_confront_troublemaker(0, WARN_DROP_GOODS, villager, WARN_IN_VIEW);
                set_current_village(village);
                // Offence level 1 asks for attack mode 1, level 2 or more for mode 2.
                const int mode = CurVillage.offence_level > 1 ? 2 : 1;
                if (cre_threat_test(villager) || cre_would_attack(villager, mode)) {
                    cre_begin_attack(villager, -1, 0);
                    Cre[villager].bfagg |= BFAGG_ALERT;
                }
            }
        } else {
            // The player no longer carries the village's goods, so the debt is forgiven and the
            // theft mark lifted.
            const int level = forgive_village_debt(village);
            char text[48];
            format_text(text, sizeof text, "after theft: %d", level);
            debug_log("cre", text);
            set_current_village(village);
            CurVillage.theft_mark = 0;
        }
    }
    set_current_village(village);
    if (CurVillage.alarm && cre_notices_player(villager)) {
        if (cre_would_attack(villager, 2)) {
            cre_begin_attack(villager, -1, 0);
            Cre[villager].bfagg |= BFAGG_ATTACKING;
            return 1;
        }
        // A villager unwilling to attack leaves the alarm standing until village_member_distance
        // reaches 16; the alarm then turns into lasting hostility.
        if (village_member_distance(village) >= 16) {
            set_current_village(village);
            CurVillage.alarm = 0;
            village_turn_hostile(village);
            return 1;
        }
    }
    set_current_village(village);
    if (CurVillage.banish && cre_notices_player(villager)) {
        VillageRecord& v = CurVillage;
        // An expired ban is lifted when a villager notices the player. The leave warning is reset
        // too, so that a later ban is announced again.
        if (Plr.days_played >= int(v.banished_until)) {
            village_confront_troublemaker(0, WARN_LEAVE, villager, WARN_RESET);
            set_current_village(village);
            CurVillage.banish = 0;
            CurVillage.banished_until = 0;
            CurVillage.banished_from = 0;
            return 0;
        }
        // New trouble during a ban brings banished_from forward to now, ending any grace time.
        // Clearing the marks keeps the same deed from also setting off the telling-off below.
        if (v.alarm || v.mischief_mark) {
            v.banished_from = Plr.total_minutes;
            v.alarm = 0;
            v.mischief_mark = 0;
        }
        if (!v.said_leave) {
            if (village_confront_troublemaker(0, WARN_LEAVE, villager, WARN_IN_VIEW)) {
                set_current_village(village);
                // The warning leaves the player at least a minute to go: at minute 500 a
                // banished_from of 500 becomes 501, while one of 520 is kept.
                if (CurVillage.banished_from <= Plr.total_minutes) CurVillage.banished_from = Plr.total_minutes + 1;
            }
            return 0;
        }
        // From this minute on, a villager near enough and willing attacks. Earlier than that, the
        // chain goes on to the checks below.
        if (Plr.total_minutes >= v.banished_from) {
            if (plr_near_village(village) && cre_would_attack(villager, 2)) {
                village_confront_troublemaker(0, WARN_GO_AWAY, villager, WARN_IF_ALERT);
                cre_begin_attack(villager, -1, 0);
                Cre[villager].bfagg |= BFAGG_CHASING;
                return 1;
            }
            return 0;
        }
    }
    set_current_village(village);
    if (CurVillage.mischief_mark && cre_notices_player(villager) && stands_up(villager, 2)) {
        if (chebyshev_distance(c.Viimeisin_X, c.Viimeisin_Y, player_x, player_y) > 64) return 0;
        if (!CurVillage.said_mischief) village_confront_troublemaker(0, WARN_MISCHIEF, villager, WARN_IF_ALERT);
        // Measured before the step, so the talk opens only if the villager was already within 2
        // squares; otherwise this turn is spent walking.
        const bool close = chebyshev_distance(creature_x(villager), creature_y(villager), player_x, player_y) <= 2;
        step_towards_player(villager);
        if (close) {
            face_and_talk_notice(villager);
            begin_npc_talk(villager, OPENING_TELLING_OFF);
            set_current_village(village);
            // The telling-off has been given, so other villagers do not come over for the same
            // mischief.
            CurVillage.mischief_mark = 0;
        }
        return 1;
    }
    // A message for the player: the villager comes over and tells it.
    set_current_village(village);
    if (CurVillage.wom_pending && cre_would_attack(villager, 2) && cre_notices_player(villager)) {
        step_towards_player(villager);
        // Measured after the step, unlike in the telling-off, so a villager who has just arrived
        // speaks in the same turn.
        if (chebyshev_distance(creature_x(villager), creature_y(villager), player_x, player_y) <= 2) {
            face_and_talk_notice(villager);
            begin_npc_talk(villager, OPENING_WORD_OF_MOUTH);
            // Told once: the word does not bring the villager back.
            set_current_village(village);
            CurVillage.wom_pending = 0;
        }
        return 1;
    }
    return 0;
}

// Says a greeting to a player in view and within 8 squares. Each villager's greeting_bits prevent
// a second one, and the shared counter limits the total.
void villager_greet(int villager) {
    if (!cre_slot_valid(villager)) return;
    CreatureRecord& c = Cre[villager];
    if (c.greeting_bits & (GREETED_IN_TALK | GREETED_ON_VISIT)) return;
    const int village = c.lauma;
    if (village < 1 || greetings_this_stay >= GREETINGS_A_STAY) return;
    set_current_village(village);
    // The village knows the player, or the player told this villager who
    // he is.
    const bool known = plr_familiarity(&CurVillage, NO_ONE) > 2 || (c.greeting_bits & PLAYER_INTRODUCED);
    // At least two meetings are needed, since the choice of line below rests on the gap between
    // them.
    if (!known || CurVillage.meets <= 1) return;
    const int x = creature_x(villager), y = creature_y(villager);
    if (!is_in_view(x, y) || chebyshev_distance(x, y, player_x, player_y) > GREETING_REACH) return;
    // The days between the player's last two meetings with the village
    // tell whether the absence was long.
    const char* key = long_time_line(villager, CurVillage.meetgap);
    // A long absence is remarked on every other time; a plain greeting else.
    if (key == nullptr || key[0] == 0) key = greeting_line(villager);
    else if (random_below(2) == 0) key = greeting_line(villager);
    cre_say(villager, chat_line(key));
    c.greeting_bits |= GREETED_ON_VISIT;
    ++greetings_this_stay;
}

// Zeroes only the shared total; the villagers' own greeting_bits are untouched, so those who still
// have GREETED_ON_VISIT set stay silent.
void reset_village_greetings() { greetings_this_stay = 0; }
