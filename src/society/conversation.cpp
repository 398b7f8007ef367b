// The talk command, people who start a talk, the chat options and the
// talk's village record.
#include "society/conversation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "body/creature_fights.h"
#include "creatures/creature_behaviour.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_names.h"
#include "creatures/creature_services.h"
#include "creatures/creature_traits.h"
#include "creatures/movement_modes.h"
#include "creatures/village_reactions.h"
#include "creatures/creature_record.h"
#include "game/player.h"
#include "game/screen_hooks.h"
#include "game/turn_state.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "body/body_condition.h"
#include "body/fighters.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/ownership.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/society_services.h"
#include "society/standing.h"
#include "ui/canvas.h"
#include "ui/catalogue.h"
#include "ui/input.h"
#include "ui/map_overlay.h"
#include "ui/menus.h"
#include "ui/message_line.h"

ChatOption ChatOptions[CHAT_OPTION_COUNT];
TalkState talk;

namespace {

constexpr int TALK_RANGE = 10, SHOUT_RANGE = 50;
constexpr int TARGET_CURSOR_MODE = 1;  // a free cursor that "+" takes from creature to creature
constexpr int KIND_STARTLED_SPIRIT = 700;
constexpr int SHOUT_LIST_MAX = 10;
constexpr uint8_t ACTIVITY_UNRESPONSIVE = 11;
constexpr uint8_t MOVE_AGGRESSIVE = 2, MOVE_FLEEING = 4, MOVE_RAGING = 99;
constexpr uint8_t BFAGG_ALERT = 0x01;

int chebyshev(int ax, int ay, int bx, int by) { return std::max(std::abs(ax - bx), std::abs(ay - by)); }

void tell(const char* key, int creature) {
    msg_subject_creature = creature;
    show_message(message_by_key(key));
}

// Text copied into a fixed field; a cut is logged.
void copy_logged(char* dst, size_t cap, const char* src, const char* what) {
    const size_t n = copy_text(dst, cap, src ? src : "");
    if (src && n < std::strlen(src)) {
        char line[200];
        format_text(line, sizeof line, "chat option %s cut to %d characters: %.120s", what, int(cap - 1), src);
        debug_log("!quests", line);
    }
}

void clear_option(ChatOption& o) {
    std::memset(&o, 0, sizeof o);
    o.talkline = NO_TALKLINE;
    o.reply_slot = NO_TALKLINE;
}

// The creatures of the map that answer to the player: counted, those in
// sight counted, and those out of sight that can be called by name (the
// dogs) listed.
struct Survey {
    int own = 0;
    int in_sight = 0;
    int listed[SHOUT_LIST_MAX] = {};
    int listed_count = 0;
};

Survey survey_own_creatures() {
    Survey s;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_CREATURE || o.DATA < CRE_REF_BASE) continue;
        const int c = o.DATA - CRE_REF_BASE;
        if (!cre_slot_valid(c) || CreSlotRefs[c] == 0) continue;
        CreatureRecord& r = Cre[c];
        bool ours = false;
        if (r.cre_class == CRE_CLASS_HUMAN) {
            // cre_is_companion takes a person in party mode into the party.
            if (cre_is_companion(c)) {
                r.companion_marks |= CRE_MARK_COMPANION;
                ours = true;
            }
        } else {
            ours = r.cre_status == CRE_STATUS_TIED || r.owner == OWNER_PLAYER;
        }
        if (!ours) continue;
        ++s.own;
        if (is_in_view(o.x, o.y)) ++s.in_sight;
        else if (r.kind == KIND_DOG && s.listed_count < SHOUT_LIST_MAX) s.listed[s.listed_count++] = c;
    }
    return s;
}

// The shout menu: a listed animal's slot, -2 for the target cursor, -1
// when cancelled.
int shout_menu(const Survey& s) {
    show_message(message_by_key("SHOUT_INFO"));
    menu_clear();
    for (int i = 0; i < s.listed_count; ++i) {
        char name[60];
        copy_text(name, creature_name(s.listed[i], 0));
        name[0] = char(latin1_upper((unsigned char)name[0]));
        menu_add(0, name);
    }
    if (s.in_sight > 0) {
        menu_add(-1, "");
        menu_add('T', "Choose a target in sight");
    }
    const int key = menu_run("SHOUT A COMMAND TO");
    if (key == 0 || key == KEY_ESC) return -1;
    if (key == '1' || key == 'T') return -2;
    for (int i = 0; i < s.listed_count; ++i) {
        const char* name = creature_name(s.listed[i], 0);
        if (latin1_upper((unsigned char)name[0]) == key) return s.listed[i];
    }
    return -1;
}

// The wake-up of a sleeping player spoken to.
void wake_the_player() {
    if (!Plr.sleeping) return;
    show_message("You wake up to someone talking to you...");
    Plr.sleeping = 0;
    screen_hooks.refresh_status_panel();
    rebuild_view();
    if (canvas) fade_in_map_view();
    pause_prompt();
}

// The village's side before a talk with one of its people: the visit, the
// goods the player has of it, and the marks that make its people act
// instead of talking. True when the talk may go on.
bool village_bookkeeping(int person) {
    const int32_t village = Cre[person].lauma;
    set_current_village(village);
    record_village_visit(village);
    check_unpaid_goods(village, 1);
    set_current_village(village);
    const CreatureRecord& c = Cre[person];
    auto confronted = [person](int kind) {
        return village_confront_troublemaker(0, kind, person, WARN_FORCE) != 0;
    };
    if ((c.move_mode == MOVE_RAGING || c.move_mode == MOVE_AGGRESSIVE) && (c.bfagg & BFAGG_ALERT) &&
        confronted(WARN_DROP_GOODS))
        return false;
    set_current_village(village);
    if (CurVillage.theft_mark && confronted(WARN_DROP_GOODS)) return false;
    set_current_village(village);
    if (CurVillage.banish && confronted(WARN_LEAVE)) return false;
    set_current_village(village);
    if (CurVillage.alarm && confronted(WARN_BEATING)) return false;
    set_current_village(village);
    // Word of the player's deeds elsewhere that none of its people has put
    // to him yet: the one he speaks to answers with nothing else. (Left to
    // a villager bold enough to walk up to him, the word would never be
    // said in a village of ordinary people, and none of them would ever
    // answer him again.)
    if (CurVillage.wom_pending) {
        begin_npc_talk(person, OPENING_WORD_OF_MOUTH);
        return false;
    }
    if (CurVillage.mischief_mark && confronted(WARN_MISCHIEF)) return false;
    set_current_village(village);
    if (CurVillage.has_debt && CurVillage.perinta > 1) {
        begin_npc_talk(person, OPENING_DEBT);
        return false;
    }
    set_current_village(village);
    if (CurVillage.talks < 0xFFFF) ++CurVillage.talks;
    return true;
}

// The chat-mode menu over the chat screen until ESC or a pass that ends
// the talk.
int chat_mode_menu(int person) {
    const bool settlement = site_within_radius(plr_world_x(), plr_world_y(), 0) && !cre_is_companion(person);
    int result = 0;
    for (;;) {
        draw_chat_screen();
        list_init(int32_t(map_rgb(255, 255, 255)), "Chat mode", 520, 50, 255, 150, 6);
        list_header.text_colour = int32_t(map_rgb(255, 255, 255));
        list_add_entry('G', "G.Greet");
        list_add_entry('A', "A.Ask for directions");
        list_add_entry('C', "C.Command");
        list_add_entry('H', "H.Ask help/company");
        list_add_entry('D', "D.Deliver an item");
        list_add_entry('T', "T.Trade items");
        if (settlement) list_add_entry('B', "B.Buy an animal");
        list_add_entry(-1, "");
        list_add_entry(KEY_ESC, "ESC.Exit");
        list_draw();
        present_screen();
        const int row = LIST_Go();
        const int key = row >= 0 && row < list_header.count ? list_items[row].code : KEY_ESC;
        int mode = -1;
        switch (key) {
        case 'G': mode = CHAT_GREET; break;
        case 'T': mode = CHAT_TRADE; break;
        case 'B': mode = CHAT_BUY_ANIMAL; break;
        case 'A': mode = CHAT_DIRECTIONS; break;
        case 'C': mode = CHAT_COMMAND; break;
        case 'D': mode = CHAT_DELIVER; break;
        case 'H': mode = CHAT_HELP; break;
        default: break;
        }
        if (mode < 0) {
            if (key == KEY_ESC || window_close_requested()) {
                talk.exit_talk = 1;
                break;
            }
            continue;
        }
        talk.chat_mode = mode;
        result = conversation_loop();
        cre_compute_load(-1);
        if (result != 0 || window_close_requested()) break;
    }
    return result;
}

// The screen as it was, with the map view, after the chat screen.
void leave_chat_screen() {
    if (canvas == nullptr) return;
    restore_screen_snapshot_with_map();
    screen_hooks.refresh_status_panel();
}

}  // namespace

void talk_with_creature(int creature, int) {
    const bool robber = cre_slot_valid(creature) && Cre[creature].cre_status == STATUS_ROBBER;
    begin_npc_talk(creature, robber ? OPENING_ROBBERS : OPENING_GREETING);
}

int talks_for_a_village(int creature) {
    if (!cre_slot_valid(creature)) return 0;
    const CreatureRecord& c = Cre[creature];
    if (c.cre_class != CRE_CLASS_HUMAN || c.lauma < 1 || c.cre_status == STATUS_FOREIGN_TRADER) return 0;
    if (!is_village_id(c.lauma)) return 0;
    if (cre_is_companion(creature) || (c.companion_marks & (CRE_MARK_COMPANION | CRE_MARK_ESCORT))) return 0;
    return 1;
}

int talk_command(int mode) {
    // 1. The person's goods are looked at anew; a sleeper wakes up.
    std::memset(talk.tradeable_slot, 0, sizeof talk.tradeable_slot);
    wake_the_player();
    // 2. No village stays current through a talk's set-up.
    clear_current_village();

    // 3. A talk a person started goes straight on.
    if (mode == TALK_PERSON_STARTED) {
        talk.quest_joined = 0;
        if (canvas) take_screen_snapshot();
        int result;
        {
            // The map view is not laid over the chat screen.
            const MapViewHidden chat;
            result = conversation_loop();
        }
        leave_chat_screen();
        return result;
    }
    // 4.
    if (is_world_map() == 1) {
        show_message("!That's not allowed on the wilderness map! Press [ENTER] to zoom on the local terrain map.");
        return 0;
    }
    // 5. Who answers to the player.
    const Survey own = survey_own_creatures();
    // 6. The shout.
    int person = -1;
    int range = TALK_RANGE;
    bool shouted = false;
    if (mode == TALK_SHOUT) {
        if (own.own == 0) {
            show_message("!There's no one to command! No pets or companions around.");
            return 0;
        }
        if (own.in_sight == 0 && own.listed_count == 0) {
            show_message("!There are no pets or companions in sight which you could command!");
            return 0;
        }
        if (own.listed_count > 0) {
            const int picked = shout_menu(own);
            if (picked == -1) return 0;
            if (picked >= 0) {
                person = picked;
                range = SHOUT_RANGE;
                shouted = true;
            }
        }
    } else if (own.listed_count > 0) {
        message_keep_case = true;
        show_message("?To command pets out of sight use ! key command.");
    }
    // 7. The target.
    if (person < 0) {
        if (!screen_hooks.choose_target_location(TARGET_CURSOR_MODE, "who to talk to")) return 0;
        person = screen_hooks.choose_creature_at(target_x, target_y, 0);
        if (person == CRE_NO_CREATURE) return 0;
        if (!cre_slot_valid(person) || CreSlotRefs[person] == 0) {
            show_message(message_by_key("GOOF_NO_CREATURE"));
            return 0;
        }
    }
    CreatureRecord& c = Cre[person];
    const bool own_animal = !cre_is_human(person) && cre_is_own_animal(person);
    // 8. The range, by the larger axis distance.
    if (!own_animal && chebyshev(creature_x(person), creature_y(person), player_x, player_y) > range) {
        tell("TALK_FAR_AWAY", person);
        return 0;
    }
    // 9.
    if (c.move_mode == MOVE_MODE_ASLEEP) cre_wake_up(person);
    // 10. A villager's village.
    if (talks_for_a_village(person)) {
        if (!village_bookkeeping(person)) return 0;
    }
    // 11.
    if (c.move_mode == MOVE_AGGRESSIVE || c.move_mode == MOVE_FLEEING || c.move_mode == MOVE_RAGING ||
        c.body_state == BODY_FAINTED || c.activity == ACTIVITY_UNRESPONSIVE) {
        tell("NPC_DOESNT_RESPOND", person);
        return 0;
    }
    // 12. A foe won't talk.
    if (c.foe_count != 0) {
        char words[200];
        format_text(words, sizeof words, "No, %s. We are not talking. Go.", plr_address_term(person, 0));
        msg_subject_creature = person;
        return cre_say(person, words);
    }
    // 13. The spirits.
    if (c.cre_class == CRE_CLASS_SPIRIT) {
        if (c.kind == KIND_STARTLED_SPIRIT) {
            tell("NPC_TALK_STARTLED", person);
            return cre_begin_escape(person, -1, 1);
        }
        tell("NPC_DOESNT_RESPOND", person);
        return 0;
    }
    // 14. Robbers on their way out.
    if (c.Puuha[0] == TASK_ROBBERS_LEAVING) {
        if (village_confront_troublemaker(0, WARN_LEAVE, person, WARN_FORCE)) return 1;
        tell("NPC_DOESNT_RESPOND", person);
        return 0;
    }
    // 15.
    if (c.cre_status == STATUS_ROBBER) return begin_npc_talk(person, OPENING_ROBBERS);
    // 16. Animals.
    if (!cre_is_human(person)) {
        if (own_animal) {
            if (mode == TALK_PLAYER) {
                message_keep_case = true;
                show_message("?Commanding pets and companions is now done with ! key command.");
            }
            pet_command_menu(person, shouted ? 1 : 0);
            return 1;
        }
        tell("SOUND_NORMAL", person);
        return 0;
    }
    // 17. Orders to a companion.
    const bool companion = cre_is_companion(person) != 0;
    if (companion && mode == TALK_SHOUT && companion_command_menu(person)) return 1;

    // 18. The chat.
    talk.talk_target = person;
    cre_face_towards(person, player_x, player_y);
    talk.asking_value = 0;
    talk.trade_subject = 0;
    talk.trade_state = 0;
    list_animals_for_sale();
    talk.quest_joined = 0;
    talk.exit_talk = 0;
    CreScratch = Cre[person];
    msg_subject_creature = person;
    if (canvas) take_screen_snapshot();
    int result;
    {
        // The map view is not laid over the chat screen.
        const MapViewHidden chat;
        result = chat_mode_menu(person);
    }

    // 19.
    leave_chat_screen();
    if (companion && mode == TALK_PLAYER) {
        message_keep_case = true;
        show_message("?If you want to command your companion use ! key command.");
    }
    if (talk.quest_joined) {
        show_message("=You have gotten involved in a quest.");
        show_message("_Press [F2] to view quest journal.");
        talk.quest_joined = 0;
    }
    return result;
}

int begin_npc_talk(int creature, int opening) {
    clear_trade_piles();
    talk.talk_target = creature;
    talk.opening = opening;
    talk.chat_mode = opening == OPENING_GREETING ? CHAT_GREET : CHAT_PERSON_STARTED;
    return talk_command(TALK_PERSON_STARTED);
}

// ------------------------------------------------------------ chat options

void chat_options_clear() {
    for (ChatOption& o : ChatOptions) clear_option(o);
}

int chat_option_add(const char* line, const char* tag) {
    if (!line) line = "";
    if (!tag) tag = "";
    for (int i = 0; i < CHAT_OPTION_COUNT; ++i) {
        const ChatOption& o = ChatOptions[i];
        if (o.text[0] == 0 || std::strcmp(o.tag, tag) != 0) continue;
        if ((o.reply[0] == 0 && !std::strstr(tag, "TALKLINE")) || std::strstr(o.text, line)) return i;
    }
    for (int i = 0; i < CHAT_OPTION_COUNT; ++i) {
        ChatOption& o = ChatOptions[i];
        if (o.text[0] != 0) continue;
        clear_option(o);
        o.hotkey = '1' + i;
        char text[400];
        format_text(text, sizeof text, "%c.%s", char(o.hotkey), line);
        copy_logged(o.text, sizeof o.text, text, "text");
        copy_logged(o.tag, sizeof o.tag, tag, "tag");
        return i;
    }
    return -1;
}

void chat_options_keep_only(int index) {
    if (index < 0 || index >= CHAT_OPTION_COUNT) return;
    ChatOption kept = ChatOptions[index];
    chat_options_clear();
    // The line keeps its hot key and words, so that the player says it
    // again with the key he said it with. The first place is left for the
    // line that goes with it (the "Oops" of a confirmation), whose key is
    // '1': a line kept from there takes the key of its new place instead,
    // or one key would name two lines and only the first could be chosen.
    if (kept.hotkey == '1') {
        kept.hotkey = '2';
        if (kept.text[0] == '1' && kept.text[1] == '.') kept.text[0] = '2';
    }
    ChatOptions[1] = kept;
}

// ------------------------------------------------------------ the village

void load_talk_village(int32_t village_id) {
    talk.talk_village_id = village_id;
    if (village_id < 1) {
        std::memset(&talk.talk_village, 0, sizeof talk.talk_village);
        talk.talk_village_id = NO_VILLAGE;
        return;
    }
    talk.talk_village = village_id == cur_village_id ? CurVillage : load_village(village_id);
}

void save_talk_village() {
    const int32_t id = talk.talk_village_id;
    if (id < 1) return;
    save_village(id, talk.talk_village);
    if (id == cur_village_id) {
        CurVillage = talk.talk_village;
        CurVillage.soc = id;
    }
}

void reset_conversation() {
    std::memset(&talk, 0, sizeof talk);
    talk_transcript.clear();
    talk.talk_target = -1;
    talk.talk_village_id = NO_VILLAGE;
    for (int32_t& t : talk.third_list) t = -1000;
    chat_options_clear();
    forget_village_stock();  // counted for one talk only
    reset_robbers_talk();
    npc_say_x = NPC_SAY_LEFT;
    npc_say_y = NPC_SAY_TOP;
    player_say_x = PLAYER_SAY_LEFT;
    player_say_y = PLAYER_SAY_TOP;
}
