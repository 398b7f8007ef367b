// The quest's small language: its lines, their tags, and the reply options
// with their conditions.
#include "society/talk_markup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/tag_text.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_party.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "maps/sight.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/craft_orders.h"
#include "society/quest_records.h"
#include "society/talk_topics.h"
#include "ui/catalogue.h"

namespace {

// Characters kept of an option's spoken answer; split_option cuts off the rest.
constexpr int ANSWER_LIMIT = 150;
constexpr int HEARD_PREFIX_LIMIT = 49;
// The line quest_talk speaks to complete a quest when none of the quest's lines carries
// "[completed]".
constexpr int LAST_COMPLETION_LINE = 25;
constexpr int ESCORT_MODE = 3;
// The furthest an object may lie from the player, along either axis, for hint_fetch_item to
// mention it.
constexpr int FETCH_SEARCH = 49;
// Either of these bits in a villager's map_flags stops "[repinc" from raising the village's
// standing.
constexpr uint8_t VILLAGER_AWAY_FLAGS = 0x06;
constexpr int REPINC_MOST = 3;

// The record is the shared talk buffer, not a copy: changes through this reference are seen by
// every function here, but are stored only once write_quest_record is called.
QuestRecord& markup_quest() { return quest_talk_buffer; }

int npc() { return talk.talk_target; }

// The slot is tested before Cre is indexed, so a talk target that is no creature counts as holding
// no quest.
bool npc_holds_quest() { return cre_slot_valid(npc()) && Cre[npc()].quest_id > 0; }

void log_tag(const char* what, const char* tags) {
    char line[300];
    // The tag text is cut to 150 characters so that the quest number and the reason still fit in
    // the line.
    format_text(line, sizeof line, "quest #%d: %s in \"%.150s\"", int(markup_quest().id), what, tags);
    debug_log("!quests", line);
}

// An integer value of a tag: false when it is absent; `ok` false when it is
// there but no whole number (a line is logged).
bool int_tag(const char* tags, const char* keyword, int fallback, long& value, bool& ok) {
    char text[120];
    ok = true;
    // The fallback stands both for an absent tag and for one without a value. With a fallback of
    // 5, "[escort:]" returns true with 5, while a missing "[escort:" returns false, so callers act
    // on the return value and not on the number.
    value = fallback;
    if (!tag_value_of(tags, keyword, text, sizeof text, "")) return false;
    if (text[0] == 0) return true;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    // The whole text must be the number: "12" passes, but "12a" leaves end at the "a" and is
    // refused. The return value stays true, which is why callers test ok as well.
    if (errno != 0 || end == text || *end != 0) {
        ok = false;
        log_tag("a malformed number", tags);
    }
    return true;
}

// A value in a range, else false with a log line.
bool ranged_tag(const char* tags, const char* keyword, int fallback, int low, int high, int& out) {
    long v = 0;
    bool ok = true;
    // An absent tag fails without a log line. On each failure out keeps what the caller put there,
    // so a caller can preset its own default.
    if (!int_tag(tags, keyword, fallback, v, ok)) return false;
    if (!ok) return false;
    // The fallback of an empty value is checked too: "[openQno]" gives 0, which lies below its
    // lowest value of 1 and is refused.
    if (v < low || v > high) {
        log_tag("a value out of range", tags);
        return false;
    }
    out = int(v);
    return true;
}

// The parts of a reply-option text: the words before the bar, the action
// from the bar to the first colon, the answer after it. False without bar.
bool split_option(const char* text, std::string& words, std::string& action, std::string& answer) {
    const char* bar = std::strchr(text, '|');
    if (!bar) return false;
    words.assign(text, size_t(bar - text));
    const char* colon = std::strchr(text, ':');
    // For "Yes|TALKLINE 4:Thank you" the words are "Yes", the action "TALKLINE 4" and the answer
    // "Thank you". Later colons belong to the answer, since only the first is looked for.
    if (colon && colon > bar) {
        action.assign(bar + 1, size_t(colon - bar - 1));
        answer = colon + 1;
    } else if (colon) {
        action = bar + 1;
        answer = colon + 1;
    } else {
        action = bar + 1;
        answer.clear();
    }
    if (answer.size() > ANSWER_LIMIT) answer.resize(ANSWER_LIMIT);
    return true;
}

// The line an option's action leads to, -1 for none.
int option_target(const TalkOption& o) {
    std::string words, action, answer;
    if (!split_option(o.text, words, action, answer)) return -1;
    // Only an action that starts with "TALKLINE " leads to a line; others, such as "EXIT", give
    // -1, and so does an option whose text was blanked.
    if (action.compare(0, 9, "TALKLINE ") != 0) return -1;
    char* end = nullptr;
    const long n = std::strtol(action.c_str() + 9, &end, 10);
    if (end == action.c_str() + 9 || n < 0 || n >= TALK_LINES) return -1;
    return int(n);
}

// Whether line k of quest q ("q.k") has been said, read from its file: 1
// or 0, -1 for a value that names no quest and line (logged).
int heard_line(const char* tags, const char* keyword) {
    char value[120];
    tag_value_of(tags, keyword, value, sizeof value, "");
    const char* dot = std::strchr(value, '.');
    // The dot separates the two numbers, so a value such as "12" alone is refused here, as is one
    // whose dot comes after more than 49 characters.
    if (!dot || dot - value > HEARD_PREFIX_LIMIT) {
        log_tag("a heard-line value without a quest and a line", tags);
        return -1;
    }
    char* end = nullptr;
    const long q = std::strtol(value, &end, 10);
    char* line_end = nullptr;
    const long k = std::strtol(dot + 1, &line_end, 10);
    if (end != dot || line_end == dot + 1 || q < 1 || k < 0 || k >= TALK_LINES) {
        log_tag("a heard-line value out of range", tags);
        return -1;
    }
    // The quest being talked about is read from the buffer, because its file may lag behind what
    // was said in this talk.
    if (q == markup_quest().id) return markup_quest().line[k].said != 0;
    // One static record serves all calls and is overwritten by each, so nothing may hold on to it.
    // A quest whose record can't be read counts as not heard, which satisfies "[ifnheard ".
    static QuestRecord other;
    return read_quest_record(int32_t(q), other) && other.line[k].said != 0 ? 1 : 0;
}

// Whether the conditions of an option hold.
bool conditions_hold(const char* tags) {
    // Quest debugging offers options whatever their conditions say.
    if (quest_debug_on) return true;
    const QuestRecord& q = markup_quest();
    struct Result {
        const char* keyword;
        int wanted;
    };
    static const Result results[] = {{"[ifcond ", 1}, {"[ifncond ", 0}, {"[ifsemicond ", 2}};
    // All conditions present must hold together. tag_value_of finds the first match only, so an
    // option can use each keyword once. For example "[ifncond 2]" needs objective_result[2] to be
    // 0, and "[ifsemicond 2]" needs it to be 2.
    for (const Result& r : results) {
        if (!has(tags, r.keyword)) continue;
        // An objective past the five a quest has asks nothing of it.
        int k = 0;
        if (!ranged_tag(tags, r.keyword, 0, 0, QUEST_OBJECTIVES - 1, k)) continue;
        if (q.objective_result[k] != r.wanted) return false;
    }
    struct Said {
        const char* keyword;
        bool wanted;
    };
    static const Said said_tags[] = {{"[ifsaid ", true}, {"[ifnsaid ", false}};
    for (const Said& s : said_tags) {
        if (!has(tags, s.keyword)) continue;
        int k = 0;
        // Unlike a bad objective number, which is passed over, a bad line number hides the option.
        if (!ranged_tag(tags, s.keyword, 0, 0, TALK_LINES - 1, k)) return false;
        if ((q.line[k].said != 0) != s.wanted) return false;
    }
    static const Said heard_tags[] = {{"[ifheard ", true}, {"[ifnheard ", false}};
    for (const Said& h : heard_tags) {
        if (!has(tags, h.keyword)) continue;
        const int said = heard_line(tags, h.keyword);
        // The -1 of a malformed value hides the option for both keywords; without this test
        // "[ifnheard " would take it for a line not heard.
        if (said < 0 || (said == 1) != h.wanted) return false;
    }
    if (has(tags, "[malepc]") && Plr.sex != 1) return false;
    if (has(tags, "[femalepc]") && Plr.sex != 2) return false;
    return true;
}

void save_quest() {
    if (npc_holds_quest()) write_quest_record(markup_quest());
}

// "[repinc N]": the help standing of a villager's village rises.
void raise_help_standing(const char* tags) {
    long n = 1;
    bool ok = true;
    // "[repinc]" counts as 1, "[repinc 2]" as 2, "[repinc 9]" is held to 3 and a negative number
    // becomes 1. A malformed number changes nothing.
    int_tag(tags, "[repinc", 1, n, ok);
    if (!ok) return;
    if (n < 0) n = 1;
    n = std::min<long>(n, REPINC_MOST);
    const int p = npc();
    if (!talks_for_a_village(p) || (Cre[p].map_flags & VILLAGER_AWAY_FLAGS)) return;
    if (talk.talk_village_id < 1) return;
    VillageRecord& v = talk.talk_village;
    // The sum is made in int and held to 255 before it is narrowed, so 254 plus 3 gives 255
    // instead of wrapping round to 1.
    v.help_standing = uint8_t(std::min(255, int(v.help_standing) + int(n)));
    if (v.befriended < n) v.befriended = v.help_standing;
}

// Stamps the day on both the quest and the person; the person's quest_done is what
// npc_has_open_quest tests. The record is not written here: show_talkline calls this just before
// save_quest.
void complete_quest_here() {
    QuestRecord& q = markup_quest();
    q.completed_day = Plr.days_played;
    const int p = npc();
    if (cre_slot_valid(p)) Cre[p].quest_done = Plr.days_played;
    // An escorted person leaves the party when the quest ends.
    if (q.objective_mode == ESCORT_MODE && cre_slot_valid(p)) cre_leave_party(p);
    for (int32_t side : q.side_quest)
        if (side > 0) complete_side_quest(side);
}

// The fetch hint: the first quest item in the person's sight near the
// player.
void hint_fetch_item() {
    const int p = npc();
    if (!cre_slot_valid(p)) return;
    const int px = creature_x(p), py = creature_y(p);
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        // The first unused entry ends the search, so objects are expected to stand in the table
        // without gaps.
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_ITEM) continue;
        // The larger of the two axis distances counts: an object 49 across and 30 down is near
        // enough, one 50 across is not. Nearness is measured from the player, but sight below from
        // the person.
        if (std::max(std::abs(o.x - player_x), std::abs(o.y - player_y)) > FETCH_SEARCH) continue;
        if (!can_see_point(px, py, o.x, o.y) || !item_fits_quest(o.DATA)) continue;
        char text[400];
        format_text(text, sizeof text,
                    "Could it be that the %s I see over there is for me? If so, would you pick it up and deliver...",
                    obj_name_with_unit(o.DATA, 1, 0));
        npc_say(text);
        // One hint per call, however many fitting items lie about.
        return;
    }
}

void add_debug_options() {
    chat_option_add("DEBUG COMPLETE QUEST", "[QUEST COMPLETED]");
    chat_option_add("DEBUG ACCEPT QUESTS", "[DEBUG ACCEPT]");
    chat_option_add("DEBUG OPEN SIDEQUESTS", "[DEBUG SIDEQUESTS]");
}

}  // namespace

bool tag_value_of(const char* tags, const char* keyword, char* out, size_t cap, const char* fallback) {
    // The fallback is copied first, so out holds a proper text on every return, including those
    // for null tags or an absent keyword.
    copy_text(out, cap, fallback ? fallback : "");
    if (!tags || !keyword) return false;
    const char* at = std::strstr(tags, keyword);
    if (!at) return false;
    // Matching is by plain text, so the keyword's ending matters: "[fetch]" does not match
    // "[fetchtip]", while "[repinc" matches with or without a value.
    const char* v = at + std::strlen(keyword);
    // One separator is skipped, so the keyword "[repinc" reads "2" from "[repinc 2]" as well as
    // from "[repinc:2]".
    if (*v == ':' || *v == ' ') ++v;
    const char* close = std::strchr(v, ']');
    // A tag without a closing bracket runs to the end of the text.
    const size_t n = close ? size_t(close - v) : std::strlen(v);
    // A tag that is there but empty returns true and leaves the fallback in out.
    if (n == 0) return true;
    std::string value(v, n);
    copy_text(out, cap, value.c_str());
    return true;
}

int npc_has_open_quest(int creature) {
    return cre_slot_valid(creature) && Cre[creature].quest_id > 0 && Cre[creature].quest_done == 0;
}

int add_quest_option(const char* option_text, int line, int option) {
    if (!option_text || option_text[0] == 0) return -1;
    std::string words, action, answer;
    if (!split_option(option_text, words, action, answer)) return -1;
    // The player's words are shown in quotes: Yes becomes "Yes". Words that already open with a
    // quote, and empty words, stay as they are.
    const std::string shown = words.empty() || words[0] == '"' ? words : "\"" + words + "\"";
    // The action in brackets becomes the option's tag, so "TALKLINE 4" is stored as "[TALKLINE
    // 4]"; show_talkline searches for the word and so reads both forms.
    const std::string tag = "[" + action + "]";
    const int index = chat_option_add(shown.c_str(), tag.c_str());
    if (index < 0) return -1;
    ChatOption& o = ChatOptions[index];
    copy_text(o.reply, sizeof o.reply, answer.c_str());
    // The two numbers lead apply_chosen_quest_option back to the option in the record. An option
    // that comes from no line gets none.
    if (line != NO_TALKLINE) {
        o.talkline = line;
        o.reply_slot = option;
    }
    return index;
}

void list_talkline_options(int n) {
    if (n < 0 || n >= TALK_LINES) return;
    TALKLINE& l = markup_quest().line[n];
    for (int i = 0; i < TALK_OPTIONS; ++i) {
        TalkOption& o = l.option[i];
        if (o.text[0] == 0) continue;
        char tags[sizeof o.tags + 1];
        copy_text(tags, sizeof tags, o.tags);
        if (!conditions_hold(tags)) continue;
        const bool summary = has(tags, "[summary]");
        // In summary mode only "[summary]" options are listed, even spent ones. Otherwise spent
        // options are left out, and a "[summary]" option is listed like the others.
        if (talk.ask_summary ? !summary : o.used != 0) continue;
        add_quest_option(o.text, n, i);
    }
}

void show_talkline(const char* response) {
    if (!response || !npc_holds_quest()) return;
    const char* at = std::strstr(response, "TALKLINE");
    if (!at) return;
    at += 8;
    while (*at == ' ') ++at;
    char* end = nullptr;
    const long number = std::strtol(at, &end, 10);
    // A missing number, as in "TALKLINE x", is refused along with one out of range, before any tag
    // has taken effect.
    if (end == at || number < 0 || number >= TALK_LINES) {
        log_tag("a talk line out of range", response);
        return;
    }
    const int n = int(number);
    QuestRecord& q = markup_quest();
    TALKLINE& l = q.line[n];
    char tags[sizeof l.tags + 1];
    copy_text(tags, sizeof tags, l.tags);
    const int p = npc();
    char value[200];
    // 1-5.
    if (has(tags, "[cant cancel]")) talk.no_goodbye = 1;
    // This comes before "[once]", so a line with both tags first frees all spent options and then
    // spends those that lead to itself.
    if (has(tags, "[reset once]"))
        for (TALKLINE& each : q.line)
            for (TalkOption& o : each.option) o.used = 0;
    if (tag_value_of(tags, "[pending:", value, sizeof value, "")) {
        copy_text(q.pending_reply, sizeof q.pending_reply, value);
        q.opening_flag = 0;
        q.pending = 1;
    }
    if (tag_value_of(tags, "[ol:", value, sizeof value, "")) copy_text(q.opening_option, sizeof q.opening_option, value);
    if (has(tags, "[once]"))
        for (TALKLINE& each : q.line)
            for (TalkOption& o : each.option)
                if (option_target(o) == n && !has(o.tags, "[ask summary]")) o.used = 1;
    // 6. The words.
    char words[sizeof l.text + 200];
    copy_text(words, sizeof words, l.text);
    if (std::strchr(words, '<')) {
        // The subject must be set before the variables are filled in, so that they speak of this
        // person.
        msg_subject_creature = p;
        fill_message_variables(words, sizeof words);
    }
    if (words[0]) npc_say(words);
    // Marked before the options are listed further down, so an answer of this very line with
    // "[ifsaid ]" on its number can already appear.
    l.said = 1;
    // 7-9. The reward.
    long v = 0;
    bool ok = true;
    // "[credit reward:]" without a number means 5. The count is held between 0 and 255 to fit its
    // byte, so 300 becomes 255.
    if (int_tag(tags, "[credit reward:", 5, v, ok) && ok) {
        q.reward_count = uint8_t(std::clamp<long>(v, 0, 255));
        q.reward_kind = 2;
    }
    if (int_tag(tags, "[rwd_item:", 0, v, ok) && ok) q.reward_item = int32_t(v);
    // Writes the same field as "[credit reward:", so when a line has both tags this count is the
    // one that stays.
    if (int_tag(tags, "[rwd_count:", 1, v, ok) && ok) q.reward_count = uint8_t(std::clamp<long>(v, 0, 255));
    // 10-17. The person.
    if (int_tag(tags, "[escort:", 5, v, ok) && ok && cre_slot_valid(p)) cre_make_escortee(p, int(v));
    // Comes after the reward tags, so that one line can both set a reward and pay it.
    if (has(tags, "[claim reward]")) claim_quest_reward();
    if (has(tags, "[claim craft]")) start_craft_order(p, q);
    if (has(tags, "[befriend]") && cre_slot_valid(p) && Cre[p].friendship < 255) ++Cre[p].friendship;
    if (has(tags, "[befoe]") && cre_slot_valid(p)) {
        cre_make_foe(p);
        Cre[p].friendship = 0;
    }
    if (has(tags, "[leave]") && cre_slot_valid(p)) Cre[p].map_flags |= MAP_LEAVING;
    // The number is an identity looked up among the creatures. Zero, negative numbers and
    // identities not found do nothing.
    if (int_tag(tags, "[sotu_befoe", 0, v, ok) && ok && v > 0) {
        const int foe = cre_by_sotu(uint32_t(v));
        if (foe != CRE_NO_CREATURE) cre_make_foe(foe);
    }
    if (has(tags, "[repinc")) raise_help_standing(tags);
    // 18.
    if (has(tags, "[magic") || has(tags, "[tk:")) apply_magic_tags(tags);
    // 19-20.
    const bool keep = has(tags, "[keep options]");
    // With "[keep options]" the answers of the line listed before stay in use. If "[once]" has
    // just spent some of them, the list is emptied first so that the spent ones drop out.
    if (keep) {
        if (has(tags, "[once]")) chat_options_clear();
        list_talkline_options(talk.last_listed_line);
    } else {
        chat_options_clear();
        list_talkline_options(n);
    }
    if (has(tags, "[introduce]") && cre_slot_valid(p) && !(Cre[p].name_known & NAME_KNOWN)) {
        npc_say("Oh, and let me introduce myself.");
        tell_name();
    }
    // 21-25.
    if (has(tags, "[fetch]")) q.fetch = 1;
    if (has(tags, "[fetchtip]")) q.fetch_tip = 1;
    if (has(tags, "[accept]")) accept_quest();
    if (has(tags, "[area]")) q.area_shown = 1;
    if (has(tags, "[xarea]")) q.xarea_shown = 1;
    if (has(tags, "[opensq")) {
        // A number that names none of the five side quests counts as the first.
        int side = 0;
        if (!ranged_tag(tags, "[opensq", 0, 0, QUEST_SIDE_QUESTS - 1, side)) side = 0;
        open_side_quest(q.side_quest[side]);
    }
    int other = 0;
    // The number here is a quest's own number, while "[opensq" takes a place from 0 in this
    // quest's list of side quests.
    if (has(tags, "[openQno") && ranged_tag(tags, "[openQno", 0, 1, 0x7FFFFFFF, other)) open_side_quest(other);
    // 26-29.
    if (!keep) talk.last_listed_line = n;
    if (has(tags, "[completed]")) complete_quest_here();
    // Written after all the changes above, and before "[close]", because save_quest needs the
    // person to hold the quest still.
    save_quest();
    if (has(tags, "[close]") && cre_slot_valid(p)) clear_npc_quest_link(p);
}

int quest_talk(const char* request) {
    // A return of 0 means the quest says nothing and the caller goes on with the talk.
    if (!request || !npc_holds_quest()) return 0;
    const int p = npc();
    QuestRecord& q = markup_quest();
    // 1.
    Cre[p].cre_flags &= ~CRE_HAS_NEWS;
    if (quest_debug_on) add_debug_options();
    // 2.
    if (std::strcmp(request, "QUEST INI") != 0) {
        if (has(request, "DEBUG ACCEPT")) {
            q.accepted = 1;
            npc_say("Quest accepted.");
        }
        if (has(request, "QUEST COMPLETED")) {
            chat_options_clear();
            talk.no_goodbye = 1;
            int last = LAST_COMPLETION_LINE;
            for (int k = TALK_LINES - 1; k >= 0; --k)
                if (has(q.line[k].tags, "[completed]")) {
                    last = k;
                    break;
                }
            char line[40];
            format_text(line, sizeof line, "TALKLINE %d", last);
            show_talkline(line);
        }
        return 1;
    }
    // 3.
    const bool active = q.accepted || (q.fetch && q.pending_reply[0] != 0);
    // A pending reply of "silence" keeps the person quiet about the quest, even one already
    // accepted. Completion requests were dealt with above and are not held back by it.
    if (std::strcmp(q.pending_reply, "silence") == 0) return 0;
    // 4.
    if (q.pending || active) {
        char pending[sizeof q.pending_reply + 1];
        // A copy is needed because the line spoken may replace pending_reply with its own
        // "[pending:" tag, and the debug option below names the line just spoken.
        copy_text(pending, sizeof pending, q.pending_reply);
        show_talkline(pending);
        if (q.objective_mode == FETCH_AND_DELIVER && (q.accepted || q.fetch_tip)) {
            offer_deliver_option();
            hint_fetch_item();
        }
        if (quest_debug_on) {
            add_debug_options();
            chat_option_add("FLAGS TO 1", "[CONDFLAG 1]");
            chat_option_add("FLAGS TO 2", "[CONDFLAG 2]");
            char bracketed[140];
            format_text(bracketed, sizeof bracketed, "[%s]", pending);
            chat_option_add(bracketed, bracketed);
        }
        return 1;
    }
    // 5.
    if (q.opening_flag) {
        char permissions[sizeof q.permissions + 8];
        copy_text(permissions, sizeof permissions, q.permissions);
        if (quest_debug_on) append_text(permissions, sizeof permissions, "[ok]");
        const bool named = (Cre[p].name_known & NAME_KNOWN) != 0;
        if (has(permissions, "[ok]") && (named || has(permissions, "[noname_ok]"))) {
            add_quest_option(q.opening_option, NO_TALKLINE, NO_TALKLINE);
            return 1;
        }
        return 0;
    }
    // 6.
    show_talkline("TALKLINE 0");
    return 1;
}

void apply_chosen_quest_option(int chat_index) {
    if (chat_index < 0 || chat_index >= CHAT_OPTION_COUNT || !npc_holds_quest()) return;
    const ChatOption& chosen = ChatOptions[chat_index];
    // Options that did not come from a quest line carry no usable numbers and have nothing to
    // apply here.
    if (chosen.talkline < 0 || chosen.talkline >= TALK_LINES || chosen.reply_slot < 0 ||
        chosen.reply_slot >= TALK_OPTIONS)
        return;
    const int p = npc();
    TalkOption& option = markup_quest().line[chosen.talkline].option[chosen.reply_slot];
    char tags[sizeof option.tags + 1];
    // Work goes on in a copy, so that emptying the tags after a confirmation leaves the record's
    // own tags as they were.
    copy_text(tags, sizeof tags, option.tags);
    // This is the repeated choice of an option that asked for confirmation. Its other tags were
    // applied the first time, so only "[befoe]", held back until now, takes effect; emptying the
    // copy keeps the rest from running twice.
    if (talk.confirm_state == 1 && has(tags, "[confirmopt]")) {
        if (has(tags, "[befoe]")) cre_make_foe(p);
        tags[0] = 0;
        talk.confirm_state = 2;
    }
    // An option that takes the quest on may end the talk at once (its
    // action "EXIT:"): the acceptance is written now, as a line's is.
    if (has(tags, "[accept]")) {
        accept_quest();
        save_quest();
    }
    if (has(tags, "[ask summary]")) talk.ask_summary = 1;
    if (has(tags, "[once]")) {
        // Said once and never again: a line's "[reset once]" brings back
        // the answers a line spent, not this one.
        std::memset(option.text, 0, sizeof option.text);
        write_quest_record(markup_quest());
    }
    if (has(tags, "[confirmopt]")) {
        npc_say("Oh? Could you repeat that if you really mean it.");
        // Only the chosen option and the way out remain, so choosing it again comes back here with
        // confirm_state 1.
        chat_options_keep_only(chat_index);
        chat_option_add("\"Oops, no, I didn't mean that.\"", "[REPEAT LAST TALK]");
        talk.confirm_state = 1;
    }
    // Last, because accepting and saving above need the person to be still linked to the quest.
    if (has(tags, "[close]")) clear_npc_quest_link(p);
}
