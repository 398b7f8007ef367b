// The person's answers to the everyday topics of a talk: its name, the
// player's introduction, "How is it going?" with the rumours that lead to
// quests, where somebody is, how a craft order is coming along, and what
// the person is good at.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/map_view.h"
#include "maps/terrain_queries.h"
#include "maps/weather.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_marks.h"
#include "objects/map_object_table.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/craft_orders.h"
#include "society/quest_records.h"
#include "society/talk_loop.h"
#include "society/talk_markup.h"
#include "society/talk_topics.h"
#include "ui/catalogue.h"

namespace {

// Answers the everyday questions put to the person in talk.talk_target, speaking through npc_say
// and offering follow-up lines through chat_option_add. "How is it going?" may turn another
// person's untaken quest into a rumour, and the line it adds carries the identity of whoever knows
// more. where_is takes such an identity and describes the place as seen from the player.
// Identities are turned into creature slots at the moment of asking, so somebody who has left the
// map is simply not found. Telling a name sets a mark in the creature record that
// person_search_lines reads when it words its questions.
constexpr int32_t ORDER_ASKED_WHEN_READY = 0x01;
constexpr int FAR_AWAY = 51;  // squares: somewhere about, nobody knows where
// person_search_lines offers no line for creatures in slots from this number up.
constexpr int CREATURE_SLOTS_ASKED = 500;

// A small generator of the person's own: "How is it going?" answers the
// same every time without touching the game's random numbers.
struct PersonRandom {
    // Unsigned, so the multiplication may wrap around without harm.
    uint32_t state;
    int below(int n) {
        state = state * 1103515245u + 12345u;
        // Takes the upper half of the state, because the low bits of such a generator repeat after
        // very few steps. From state 1, below(7) gives 16838 % 7 = 3. For n of 0 or less the
        // result is 0, but the state has still moved on.
        return n > 0 ? int((state >> 16) % uint32_t(n)) : 0;
    }
};

// A second draw that differs from a first (the tenth try is taken anyway).
int differing_draw(PersonRandom& r, int n) {
    // The first draw is never returned; it is just the value to avoid.
    const int first = r.below(n);
    int second = r.below(n);
    // The limit ends the loop when no other value exists: with n of 1 each draw is 0, and 0 is
    // returned.
    for (int tries = 1; second == first && tries < 10; ++tries) second = r.below(n);
    return second;
}

// Makes a string of a fixed-width record field. At most 255 bytes are taken, which leaves room for
// the terminator in the buffer.
std::string field(const char* text, size_t size) {
    char out[256];
    copy_field(out, sizeof out, text, size < sizeof out ? size : sizeof out - 1);
    return out;
}
std::string personal_name(const CreatureRecord& c) { return field(c.personal_name, sizeof c.personal_name); }
std::string display_name(const CreatureRecord& c) { return field(c.name, sizeof c.name); }

// The map position of the creature's map entry; false when it has none.
bool creature_spot(int slot, int& x, int& y) {
    const int i = cre_datapos(slot);
    // x and y keep their old values here, so the caller must look at the result first.
    if (i < 0) return false;
    x = Data[i].x;
    y = Data[i].y;
    return true;
}

// The slot on the map of the human (or the player, -1) with the identity;
// CRE_NO_CREATURE when none.
int person_with_identity(int32_t identity) {
    // In the quest fields 0 means that no informant is named, so it must not be searched for as an
    // identity.
    if (identity == 0) return CRE_NO_CREATURE;
    return cre_by_sotu(uint32_t(identity));
}

// One rumour of a quest the person knows of.
struct Rumour {
    std::string said;      // the wrapped rumour
    std::string asked;     // the player's line, "" without an informant
    int32_t informant = 0; // its identity
};

// The rumour of a quest record: false when it has none to tell.
bool rumour_of(const QuestRecord& q, int holder, PersonRandom& r, Rumour& out) {
    // The summary holds three subjects side by side, at bytes 0, 64 and 128.
    std::string subjects[3];
    for (int i = 0; i < 3; ++i) subjects[i] = field(q.summary + 64 * i, 64);
    const uint8_t kinds[3] = {q.gen_a, q.gen_b, q.rumour_kind3};
    const int32_t informants[3] = {q.gen_value_a, q.gen_value_b, q.informant3};
    // The kinds are a list that ends at its first 0, and an empty first subject means no rumour at
    // all. Kinds 5, 0, 3 give a count of 1, so the third is not used.
    int count = 0;
    if (!subjects[0].empty() && kinds[0] != 0) {
        count = 1;
        if (kinds[1] != 0) count = 2;
        if (count == 2 && kinds[2] != 0) count = 3;
    }
    if (count == 0) return false;
    const int e = r.below(count);
    // Without a named informant the holder of the quest is the one to ask.
    int informant = holder;
    if (informants[e] != 0) informant = person_with_identity(informants[e]);
    // An informant who is not on the map names nobody, and no line asks
    // after him.
    const bool found = cre_slot_valid(informant);
    // The rumour itself uses this form of the name, while the player's question below uses the
    // personal name.
    const std::string name = found ? std::string(creature_name(informant, 8)) : std::string("somebody");
    const std::string& subject = subjects[e];
    char rumour[400], wrapped[500], asked[200] = "";
    const std::string own = found ? personal_name(Cre[informant]) : name;
    // Each kind wraps the subject in its own sentence and pairs it with a fitting question. Kind 5
    // with the name "Ari" and the subject "wolves" becomes "And as usual lately, Ari just keeps
    // talking about wolves." Kind 2 names nobody, so its question needs him or her.
    switch (kinds[e]) {
    case 2:
        copy_text(rumour, subject.c_str());
        format_text(wrapped, sizeof wrapped, "But it's more interesting that %s.", rumour);
        copy_text(asked, found && cre_is_female(informant) ? "\"Where can I find her?\"" : "\"Where can I find him?\"");
        break;
    case 3:
        format_text(rumour, sizeof rumour, "our %s has been %s", name.c_str(), subject.c_str());
        format_text(wrapped, sizeof wrapped, "Otherwise, %s.", rumour);
        format_text(asked, sizeof asked, "\"I might want to talk to %s.\"", own.c_str());
        break;
    case 4:
        format_text(rumour, sizeof rumour, "we're living %s now, our %s can explain", subject.c_str(), name.c_str());
        format_text(wrapped, sizeof wrapped, "Actually, %s.", rumour);
        format_text(asked, sizeof asked, "\"Where can I find %s then?\"", own.c_str());
        break;
    case 5:
        format_text(rumour, sizeof rumour, "%s just keeps talking about %s", name.c_str(), subject.c_str());
        format_text(wrapped, sizeof wrapped, "And as usual lately, %s.", rumour);
        format_text(asked, sizeof asked, "\"I'd like to hear what %s has to say.\"", own.c_str());
        break;
    case 6:
        format_text(rumour, sizeof rumour, "%s. %s can tell you", subject.c_str(), name.c_str());
        format_text(wrapped, sizeof wrapped, "Mmm. And if it matters to you, %s.", rumour);
        format_text(asked, sizeof asked, "\"Okay, but where can I find %s?\"", own.c_str());
        break;
    case 7:
        format_text(rumour, sizeof rumour, "%s wants to have a word with you, about %s", name.c_str(), subject.c_str());
        format_text(wrapped, sizeof wrapped, "Oh, and %s.", rumour);
        format_text(asked, sizeof asked, "\"Alright, and where is %s then?\"", own.c_str());
        break;
    // Takes kind 1 and the kinds above 7.
    default:
        format_text(rumour, sizeof rumour, "our %s needs help with %s", name.c_str(), subject.c_str());
        format_text(wrapped, sizeof wrapped, "But %s.", rumour);
        format_text(asked, sizeof asked, "\"%s, huh?\"", own.c_str());
        break;
    }
    out.said = wrapped;
    // The question and the identity go together: with no informant found, both are emptied,
    // whatever the switch wrote into asked.
    out.asked = found ? asked : "";
    out.informant = found ? int32_t(Cre[informant].sotu) : 0;
    return true;
}

// The first rumour of the people on the map with an open quest.
bool find_rumour(int speaker, PersonRandom& r, Rumour& out) {
    // One record reused for the whole search; each read overwrites the quest before it.
    static QuestRecord q;
    for (int row : creature_rows()) {
        const MapObject& o = Data[row];
        if (o.TYPE != MK_CREATURE) continue;
        const int slot = o.DATA - CRE_REF_BASE;
        // The speaker is skipped, so nobody passes on their own quest as hearsay.
        if (slot == speaker || !cre_slot_valid(slot) || !CreSlotRefs[slot]) continue;
        if (Cre[slot].cre_class != CRE_CLASS_HUMAN) continue;
        if (!npc_has_open_quest(slot) || !read_quest_record(Cre[slot].quest_id, q)) continue;
        // A quest the player has taken on, or one that has been completed, is no longer news.
        if (!q.valid || q.accepted || q.completed_day != 0) continue;
        // A quest without a rumour is given up before it draws a number, so it does not shift the
        // draws for the next holder.
        if (rumour_of(q, slot, r, out)) return true;
    }
    return false;
}

}  // namespace

void tell_name() {
    const int p = talk.talk_target;
    if (!cre_slot_valid(p)) return;
    static const char* const OPENERS[5] = {"I'm", "They call me", "My name is", "I am called", "I'm known as"};
    char line[120];
    // The opener comes from the game's random numbers, so it can change from one asking to the
    // next.
    format_text(line, sizeof line, "%s %s.", OPENERS[random_below(5)], personal_name(Cre[p]).c_str());
    npc_say(line);
    // From now on person_search_lines asks for this person as somebody known by name.
    Cre[p].name_known |= NAME_KNOWN;
}

void introduce_player() {
    const int p = talk.talk_target;
    // The remark is spoken before the slot is checked, so it is heard even when there is no record
    // to mark.
    npc_say(chat_line("INTRODUCTION_REMARK"));
    if (!cre_slot_valid(p)) return;
    Cre[p].greeting_bits |= PLAYER_INTRODUCED;
    // The village hears of it through the talk's copy, written back when
    // the talk ends.
    if (talks_for_a_village(p) && talk.talk_village_id >= 1) talk.talk_village.introduced = 1;
}

void how_is_it_going() {
    const int p = talk.talk_target;
    if (!cre_slot_valid(p)) return;
    const CreatureRecord& c = Cre[p];
    // The name enters the seed by its length alone: identity 1000 with a name of six letters gives
    // 6000.
    const std::string name = personal_name(c);
    // The person's identity and name seed its answer; a nameless person
    // answers by its identity alone.
    PersonRandom r{c.sotu * uint32_t(name.empty() ? 1 : name.size())};
    static const char* const ANSWERS[7] = {"Not too bad.", "Can't complain.", "Quite alright.", "Pretty well.",
                                           "Just fine.", "Mustn't grumble.", "Been worse."};
    // One generator runs through the answer, the weather remark and the rumour in this order. An
    // extra draw in between would change what people say further down.
    npc_say(ANSWERS[differing_draw(r, 7)]);
    // Children stop here, before the weather and the rumours.
    if (c.cre_status == STATUS_CHILD) {
        npc_say("That's what the adults tell me.");
        return;
    }
    std::string display = display_name(c);
    // The cast matters for letters outside ASCII: tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& ch : display) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // The space after "old" is part of the test: "Old man" matches once in lower case, "older man"
    // does not. Sages and women are left out.
    if (c.cre_class == CRE_CLASS_HUMAN && c.cre_status != STATUS_SAGE && display.find("old ") != std::string::npos &&
        !cre_is_female(p)) {
        static const char* const WEATHER[3] = {"What weather we've been having!", "Some weather we've had.",
                                               "Days go by."};
        npc_say(WEATHER[differing_draw(r, 3)]);
        // The day of the year is counted in months of 30 days: day 5 of month 3 is 5 + 90 - 30 =
        // 65.
        npc_say(weather.weather_forecast_text(Plr.weatherlore_grade, Plr.day + 30 * Plr.month - 30, Plr.hour));
    }
    // Somebody with an unfinished quest of their own tells no rumours about others.
    if (c.quest_id > 0 && c.quest_done == 0) return;
    if (!society_switch) return;
    Rumour rumour;
    if (!find_rumour(p, r, rumour)) return;
    npc_say(rumour.said.c_str());
    // The rumour has been told, but there is nobody to ask after, so no line is added.
    if (rumour.informant == 0) return;
    char tag[60];
    // The tag holds the identity, not the slot.
    format_text(tag, sizeof tag, "[NPC SOTU QUERY:%d]", int(rumour.informant));
    chat_option_add(rumour.asked.c_str(), tag);
}

// The checks run from the least to the most that can be told, and the first that fits gives the
// answer: not on the map, too far away, the speaker, in sight, and last a rough direction.
void where_is(int32_t identity) {
    const int p = talk.talk_target;
    const int who = person_with_identity(identity);
    int x = 0, y = 0;
    if (!cre_slot_valid(who) || !creature_spot(who, x, y)) {
        npc_say("I don't know.");
        return;
    }
    const bool she = cre_is_female(who) != 0;
    const char* pronoun = she ? "she" : "he";
    // The larger of the two axis distances, measured from the player and not from the speaker. An
    // offset of 3 and -20 squares makes 20.
    const int distance = std::max(std::abs(x - player_x), std::abs(y - player_y));
    char line[300];
    // At 50 squares a direction is still given, at 51 it is not.
    if (distance >= FAR_AWAY) {
        format_text(line, sizeof line, "I think %s is around here, but I don't know where exactly.", pronoun);
        npc_say(line);
        return;
    }
    // The person asked for is the one being asked. The name is told as well, which marks it as
    // known, and the topics are listed again.
    if (who == p) {
        npc_say("Well, here I am.");
        tell_name();
        list_topics(1);
        return;
    }
    // Either is enough: the spot is in the view, or the speaker can see it.
    if (is_in_view(x, y) || cre_can_see_point(p, x, y)) {
        format_text(line, sizeof line, "%s is right over there, you see.", she ? "She" : "He");
        npc_say(line);
        return;
    }
    // The sentence is left open here; the place and the full stop are added below.
    if (is_indoors_at(x, y)) format_text(line, sizeof line, "A while ago %s was inside ", pronoun);
    else format_text(line, sizeof line, "At least a moment ago %s was wandering around here ", pronoun);
    // Up to 8 squares there is no direction, from 9 to 15 "just nearby" comes before it, and from
    // 16 to 50 the direction stands alone.
    if (distance <= 8) {
        append_text(line, sizeof line, "just around the corner");
    } else {
        if (distance <= 15) append_text(line, sizeof line, "just nearby ");
        append_text(line, sizeof line, direction_text(player_x, player_y, x, y, 0));
    }
    append_text(line, sizeof line, ".");
    npc_say(line);
}

// Adds a question to the talk for each person on the map whose quest lets the player ask after
// them. It speaks nothing itself.
void person_search_lines() {
    static QuestRecord q;
    for (int row : creature_rows()) {
        const MapObject& o = Data[row];
        if (o.TYPE != MK_CREATURE) continue;
        const int slot = o.DATA - CRE_REF_BASE;
        if (!cre_slot_valid(slot) || slot >= CREATURE_SLOTS_ASKED || !CreSlotRefs[slot]) continue;
        const CreatureRecord& c = Cre[slot];
        if (c.cre_class != CRE_CLASS_HUMAN) continue;
        if (c.quest_id <= 0 || !read_quest_record(c.quest_id, q) || q.completed_day != 0) continue;
        // Two kinds of quest count: a valid one the player has accepted, and one not valid whose
        // permissions hold "[ok]". A valid quest not yet accepted gives no line.
        const bool open = q.valid && q.accepted;
        const bool allowed = !q.valid && std::strstr(q.permissions, "[ok]") != nullptr;
        if (!open && !allowed) continue;
        // The pending reply must be exactly "silence" to hold the line back; without the pending
        // mark the text is ignored.
        if (q.pending && std::strcmp(q.pending_reply, "silence") == 0) continue;
        const bool named = (c.name_known & NAME_KNOWN) != 0;
        const std::string name = personal_name(c);
        char line[120];
        // An unaccepted quest gives a line whether or not the name is known, just worded
        // differently. An accepted one gives a line when the name is known and is skipped
        // otherwise.
        if (!q.accepted)
            format_text(line, sizeof line, named ? "\"Where can I find %s?\"" : "\"I am looking for somebody called %s?\"",
                        name.c_str());
        else if (named)
            format_text(line, sizeof line, "\"Is %s around?\"", name.c_str());
        else
            continue;
        char tag[60];
        format_text(tag, sizeof tag, "[NPC SOTU QUERY:%d]", int(c.sotu));
        chat_option_add(line, tag);
    }
}

// Looks for the ordered thing in the map table first, then words the answer by the state of the
// work and by what was found.
void craft_order_answer() {
    const int p = talk.talk_target;
    if (!cre_slot_valid(p)) return;
    CreatureRecord& c = Cre[p];
    const int32_t ordered = c.main_task_object;
    int lying = -1, in_work = -1;
    // With no object ordered the condition fails at once, and both finds stay at -1.
    for (int i = 0; i < MAP_OBJECT_COUNT && ordered > 0; ++i) {
        const MapObject& o = Data[i];
        // The first unused entry ends the table, so nothing behind it is searched.
        if (o.TYPE == MK_UNUSED) break;
        if (o.DATA != ordered) continue;
        // The same object number can stand for a finished item or for a preparation, and the entry
        // type tells which. The first of each kind is kept.
        if (o.TYPE == MK_ITEM && lying < 0) lying = i;
        if (o.TYPE == MK_PREPARATION && in_work < 0) in_work = i;
    }
    if (c.main_task == CRAFT_ORDER_WORKING) {
        // Without a preparation on the map there is nothing to reckon the ready time from, so the
        // answer stays vague.
        if (in_work < 0) {
            npc_say("Just fine. Rushing doesn't help, though.");
            return;
        }
        char line[160];
        format_text(line, sizeof line, "I'm working on it. Come ask again %s.", ready_time_phrase(in_work));
        npc_say(line);
        return;
    }
    // In other states of the main task nothing is said and no flag is set.
    if (c.main_task != CRAFT_ORDER_READY) return;
    if (lying >= 0) npc_say("It's ready and you can go get it. I trust you can find it around here by yourself.");
    else npc_say("It's ready. I left it around, and if you haven't found it then I can't help you.");
    // Set after both ready answers, whether or not the item was found lying on the map.
    c.main_task_flags |= ORDER_ASKED_WHEN_READY;
}

// Finds the two highest of the four skill slots in one pass and names them in a single sentence.
void tell_weapon_skills() {
    const int p = talk.talk_target;
    if (!cre_slot_valid(p)) return;
    const CreatureRecord& c = Cre[p];
    int best = -1, second = -1;
    for (int i = 0; i < 4; ++i) {
        // A slot needs both a level and a name to count.
        if (c.skill_slot_level[i] == 0 || field(c.skill_slot_name[i], sizeof c.skill_slot_name[i]).empty()) continue;
        // A new best pushes the old one down to second, and ties keep the earlier slot as best.
        // Levels 40, 60, 50, 60 end with the second slot best and the fourth one second.
        if (best < 0 || c.skill_slot_level[i] > c.skill_slot_level[best]) {
            second = best;
            best = i;
        } else if (second < 0 || c.skill_slot_level[i] > c.skill_slot_level[second]) {
            second = i;
        }
    }
    if (best < 0) {
        npc_say("I can hold a knife if need be but that's about it.");
        return;
    }
    // Turns the skill name of a slot into a lower-case plural for use in the sentence.
    const auto weapons = [&](int i) {
        return std::string(plural_form(lower_case_copy(field(c.skill_slot_name[i], sizeof c.skill_slot_name[i]).c_str())));
    };
    const std::string best_word = skill_level_word(c.skill_slot_level[best]);
    std::string line = "I'm " + best_word + " with " + weapons(best) + " ";
    if (second < 0) {
        line += "but that's about it.";
    } else {
        const std::string word = skill_level_word(c.skill_slot_level[second]);
        // Compares the words, not the levels: two different levels that share a word are told as
        // one, with the word said once.
        if (word != best_word) line += "and " + word + " with " + weapons(second) + ".";
        else line += "and " + weapons(second) + ".";
    }
    npc_say(line.c_str());
}

void tell_crafts() {
    const int p = talk.talk_target;
    if (!cre_slot_valid(p)) return;
    const CreatureRecord& c = Cre[p];
    if (c.cre_status == STATUS_SAGE) {
        static const char* const LINES[4][2] = {
            {"I'm soothsayer old as time. I know more than I can even remember.",
             "Well for one, I know songs to sink nosy youngsters into a bog."},
            {"Well, at least so far my powers and advises have assured welfare of the people here.",
             "Curious you may be, but my expertise is beyond your understanding."},
            {"I'm a mere negotiator between the people and the spirit world.", "Hehehe..."},
            {"The beard doesn't grow in a day.", "Who has beard has the power."},
        };
        const int a = c.activity;
        // Activities 0, 2 and 3 take the first pair of lines, 1 and 4 to 6 the second, 7 to 9 the
        // third and higher ones the last.
        const int row = (a == 0 || a == 2 || a == 3) ? 0 : (a == 1 || (a >= 4 && a <= 6)) ? 1 : a <= 9 ? 2 : 3;
        // One bit of the identity picks the line, so a sage keeps to the same one while the
        // activity stays: identity 6 has the bit set and gives the second line, 5 gives the first.
        npc_say(LINES[row][(c.sotu & 0x2) ? 1 : 0]);
        return;
    }
    const std::string hide = skill_level_word(c.hideworking);
    const std::string timber = skill_level_word(c.timbercraft);
    std::string line = "I'm " + hide + " in hideworking ";
    // When both crafts have the same skill word it is said once, for the two together.
    line += timber != hide ? "and " + timber + " with timbercraft." : std::string("and timbercraft.");
    npc_say(line.c_str());
}
