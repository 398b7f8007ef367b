// Villagers asking the player for help with things: herbs for an old
// herbalist, good arrows or knives for a villager in need, and the
// heirloom of a wounded adventurer lying in the village.
#include <cstdarg>
#include <algorithm>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "base/tag_text.h"
#include "body/bleeding.h"
#include "body/body_condition.h"
#include "body/combat_state.h"
#include "body/fighters.h"
#include "body/hit_wounds.h"
#include "body/wounds.h"
#include "creatures/creature_files.h"
#include "creatures/creature_inventory.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/culture_goods.h"
#include "creatures/creature_makers.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "mapgen/scenes.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/quest_generators.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "ui/message_line.h"
#include "work/herblore.h"

namespace {

// Masks the low three bits of an item's quality byte, which hold its grade from 0 to 7. The higher
// bits carry something else and must be masked off before grades are compared.
constexpr uint8_t GRADE_BITS = 0x07;
// One of these ownership bits is enough to rule a stack out in quest_gear_request.
constexpr uint8_t NOT_FREE_TO_GIVE = OWN_UNPAID | OWN_TAKEN | OWN_NOT_VILLAGE_GOODS;
// An item with this material bit is not counted as a knife, even when its skill text says DAGGER
// or KNIFE.
constexpr uint32_t MATERIAL_NOT_A_BLADE = 0x80;
constexpr uint8_t SUBCLASS_BOW = 5, SUBCLASS_ARROW = 6;
constexpr int KIND_ADVENTURER = 550;
constexpr uint8_t STATUS_WOUNDED_ADVENTURER = 18;
constexpr uint32_t CRE_ADVENTURER_MARK = 0x01, CRE_ADVENTURER_RESTS = 0x60;
constexpr int HEAD_ZONE = 0;
constexpr int DAMAGE_BITE = 3;
constexpr uint8_t MOVE_MODE_BEAST_AT_SHELTER = 4;



// Works on its own copy, so the caller's text stays as it was. The cast matters: a Latin-1 letter
// above 127 is negative where char is signed. An empty string comes back empty.
std::string raised(std::string s) {
    if (!s.empty()) s[0] = char(latin1_upper((unsigned char)s[0]));
    return s;
}


// The grade is cut out of the quality byte: a quality of 0x0D gives 0x0D & 0x07 = 5, which is_good
// accepts.
int request_grade_of(const ObjectRecord& r) { return r.quality & GRADE_BITS; }
// Only grade 4 and 5 are good enough to be asked for.
bool is_good(const ObjectRecord& r) { return request_grade_of(r) == 4 || request_grade_of(r) == 5; }


// ------------------------------------------------------------ herbs

const char* const BLENDS[] = {"All Healing herbal blend", "Essential herbal blend", "Forest Force herbal blend",
                              "Bear Strong herbal blend"};

void herb_script(QuestRecord& q, const char* herbs, const char* herb, const char* blend) {
    quest_line(q, 0, "I see you have an eye for herbs. I just might have use for your knowledge of herblore if "
                     "you're interested.");
    quest_option(q, 0, "Oh, I'm sure you have a much sharper eye for local herbs than I do.", "TALKLINE 2");
    quest_option(q, 0, "I am available if my herblore skills are of any use to you.",
                 "TALKLINE 3:That's good to hear.");
    quest_line(q, 1, "I really need to find someone to help me in restocking my herb stores.");
    quest_option(q, 1, "Wait, I'm still willing to try to help you.", "TALKLINE 3:That's the spirit.");
    quest_option(q, 1, "Good luck with that.", "REJECT:Damn right!", "[confirmopt]");
    quest_line(q, 2, "Perhaps once, but age has weakened my eyes and my knees. In my day I wandered the shores and "
                     "the groves from dawn to dusk looking for healing plants.");
    quest_option(q, 2, "I see. So where do my herblore skills come into picture?", "TALKLINE 3");
    quest_option(q, 2, "Well I might be younger, but I'm nevertheless weak in herblore skills.",
                 "TALKLINE 1:That's too bad.");
    quest_line(q, 3, "My store of healing herbs is growing low, and these old legs won't carry me far anymore. "
                     "So perhaps you would like to help me out and go find a little something I'm short of?");
    quest_option(q, 3, "Of course. What do you need me to get for you?", "TALKLINE 4:You are a good person.");
    quest_option(q, 3, "Sorry, I don't have time to pick your weeds.", "REJECT:", "[confirmopt]");
    quest_option(q, 3, "Unfortunately I'm not familiar with the plants around here.", "TALKLINE 1");
    quest_line(q, 4, quest_filled("If you could bring me %s I would be very grateful.", herbs).c_str());
    quest_option(q, 4, "Okay, I can do that for you.", "TALKLINE 7");
    quest_option(q, 4, "Is there some benefit in it for me?", "TALKLINE 5", "[summary]");
    quest_option(q, 4, "I'm sorry, but I just don't know the area that well.", "TALKLINE 1");
    quest_line(q, 5, "I can offer you a dose that will cure anything that ails you. A cure of my own making, and "
                     "none better in these parts.");
    quest_option(q, 5, "And just what sort of dose contains that kind of healing force?", "TALKLINE 6", "[summary]");
    quest_option(q, 5, "That sounds good, I'll help you.", "TALKLINE 7");
    quest_option(q, 5, "No, I'm not interested.", "REJECT:As you wish.", "[confirmopt]");
    // The filled text is a temporary string that lives until the end of this statement, so its
    // c_str() is good for the call but must not be kept beyond it.
    quest_line(q, 6, quest_filled("It's an herbal cure I make with the most potent herbs around. I call it %s. A pinch of it "
                         "in hot water and you'll feel the strength of the forest.",
                         blend)
                         .c_str());
    quest_option(q, 6, "That sounds good, I'll help you.", "TALKLINE 7");
    quest_option(q, 6, "No, I'm not interested.", "REJECT:", "[confirmopt]");
    quest_line(q, 7, "Wonderful, come back when you have the herbs I need.", "[accept]");
    quest_option(q, 7, "I'll bring them to you soon.", "EXIT:I'll be here.");
    quest_option(q, 7, "...but I also want some reward for the effort.", "TALKLINE 5:Fair enough.");
    quest_line(q, 15, "How is it going with the herb picking?");
    quest_option(q, 15, "Could you refresh my memory about the herbs?", "TALKLINE 4", "[ask summary]");
    quest_option(q, 15, "I'm working on to find and fetch your herbs.", "EXIT:");
    quest_option(q, 15, "Sorry, but I can't do it.", "REJECT:That is unfortunate.", "[confirmopt]");
    quest_line(q, 19, "Here, take this herbal blend. It's good for wounds and makes a healthy herbal beverage too. "
                      "May we meet again in friendship.",
               "[info] [claim reward] [completed]");
    quest_option(q, 19, "Thanks! See you.", "EXIT:Oh, don't mention it. Take care now!");
    quest_line(q, 25, quest_filled("Oh! You've fetched me all the precious %s I wanted! May the spirits smile on you, friend, "
                          "thank you.",
                          herb)
                          .c_str(),
               "[completed] [befriend] [repinc:1] [cant cancel]");
    quest_option(q, 25, "You are welcome. You also had something for me, right?", "TALKLINE 19", "[ifsaid 5]");
    quest_option(q, 25, "You are welcome.", "TALKLINE 19:Oh, and I insist to reward you for your service",
                 "[ifnsaid 5]");
}

// ------------------------------------------------------------ gear

bool owns_bow(int giver) {
    const CreatureRecord& c = Cre[giver];
    for (int i = 0; i < 20; ++i) {
        // Empty slots and ids that are no longer valid are passed over before the record is
        // fetched.
        if (c.inv_id[i] == 0 || !obj_id_is_valid(c.inv_id[i])) continue;
        ObjectRecord r;
        obj_record(c.inv_id[i], r);
        if (r.subclass == SUBCLASS_BOW) return true;
        // Weapons that are not of the bow subclass still count when their skill text contains BOW.
        // Arrows are shut out first, so that a giver who carries only arrows is not taken for an
        // archer.
        if (r.item_class == ITEM_WEAPON && r.subclass != SUBCLASS_ARROW &&
            has(quest_field_text(r.skill, sizeof r.skill).c_str(), "BOW"))
            return true;
    }
    return false;
}

void gear_script(QuestRecord& q, const char* gear, const char* item, const RewardOffer& offer) {
    std::string opening = quest_filled("It appears you've got %s and that's just what I happen to need. ", gear);
    opening += quest_filled("Say, would it be possible for you to give me %s, huh?", item);
    quest_line(q, 0, opening.c_str(), "[info]");
    quest_option(q, 0, "Well, if that's what you truly need you can have it.", "TALKLINE 3");
    quest_option(q, 0, "Why would I just hand out my gear to you?",
                 "TALKLINE 1:I just thought we would have helped each others.");
    quest_option(q, 0, "No no, you won't get it from me.",
                 "REJECT:Keep it then. Thinking again, they don't seem that good to me after all.", "[confirmopt]");
    // The reward's short name begins a sentence here, so its first letter is raised.
    quest_line(q, 1, quest_filled("I need all my gear, <plr_identity>, and if you do also then so be it. %s is all I can trade "
                         "away, if you care.",
                         raised(offer.short_name).c_str())
                         .c_str());
    quest_option(q, 1, offer.question, "TALKLINE 2");
    quest_option(q, 1, "Sounds good to me. It is a deal.", "TALKLINE 3");
    quest_option(q, 1, "Nah, I'm not interested.", "REJECT:As you wish. Your gear is not that fine after all.",
                 "[confirmopt]");
    // This line has no options of its own. "[keep options]" leaves those of the line the player
    // came from, 1 or 3, so without the tag the talk would have nothing to go on with.
    quest_line(q, 2, offer.explanation, "[info] [once] [keep options]");
    quest_line(q, 3, quest_filled("I appreciate your kindness, <plr_identity>. So, %s is what I'm asking.", item).c_str(),
               "[accept]");
    quest_option(q, 3, "So let me give it to you...", "DELIVER");
    quest_option(q, 3, "I would have appreciated to get something in return.",
                 "TALKLINE 2:Unfortunately I need all my gear, but maybe I have something for you too.");
    quest_line(q, 19, offer.closing, quest_filled("[info] %s", offer.closing_tags).c_str());
    quest_option(q, 19, "Alright. Good know this.", "EXIT:Yes. So, farewell then.");
    quest_line(q, 25, "This was very helpful of you, <plr_identity>. Many thanks.",
               "[cant cancel] [completed] [befriend]");
    quest_option(q, 25, quest_filled("You're welcome. %s", offer.claim).c_str(), "TALKLINE 19:Here you go.", "[ifsaid 2]");
    quest_option(q, 25, "You're welcome.", "TALKLINE 19:Now before we part, let me thank you with something.",
                 "[ifnsaid 2]");
}

// ------------------------------------------------------------ the wounded adventurer

void adventurer_script(QuestRecord& q, const char* weapon, const char* beast, const char* where, const char* terrain,
                       const RewardOffer& offer) {
    quest_line(q, 1, "You bet. I can't even think about walking as it hurts so much. I guess I'm stuck here for "
                     "couple of weeks.");
    quest_option(q, 1, "What happened?", "TALKLINE 3");
    quest_option(q, 1, "Oh, I'll leave you to rest then.", "TALKLINE 2");
    quest_option(q, 1, "You must need healing herbs and sauna.", "TALKLINE 9:I've had my share already.");
    quest_line(q, 2, "Well, I have no trouble talking and my wounds have already started to heal.");
    quest_option(q, 2, "How did you get that wounded?", "TALKLINE 3");
    quest_option(q, 2, "I don't want to bother you anyway.", "REJECT:Alright. Farewell then.", "[confirmopt]");
    std::string three = "I had been travelling for a week, and stopped for a night. I made a quick shelter and slept "
                        "tight. ";
    three += quest_filled("Early in the morning, as I was gathering branches for a fire, I suddenly stumbled into an angry %s. "
                 "It charged at me before I could reach my weapons.",
                 beast);
    quest_line(q, 3, three.c_str(), "[info]");
    quest_option(q, 3, "How did the struggle end?", "TALKLINE 4");
    quest_option(q, 3, "Good that you survived! Where was that?", "TALKLINE 7");
    quest_line(q, 4, "The beast managed to hit me hard couple of times until I landed a fierce counter-strike which "
                     "made it to retreat into the woods. I didn't dare to stay for my gear, as the beast could have "
                     "come back any moment, so I left everything at the shelter and crawled away.");
    quest_option(q, 4, "So you lost your items there?", "TALKLINE 5");
    quest_option(q, 4, "It must have been one painful travel!", "TALKLINE 7");
    quest_option(q, 4, "What did the locals say when you crawled here?", "TALKLINE 9");
    quest_line(q, 5, quest_filled("The only precious item that was left there is my %s. My father gave it to me when I was a "
                         "kid, and it's the only thing left of my family.",
                         weapon)
                         .c_str(),
               "[info]");
    quest_option(q, 5, quest_filled("Hey, I can help you. I will seek that %s of yours.", weapon).c_str(),
                 "TALKLINE 6:That would be a noble deed!", "[summary]");
    quest_option(q, 5, "Precious enough to reward the one who finds it?",
                 quest_filled("TALKLINE 8:Would you help me then? If so, I can offer %s.", offer.short_name).c_str(),
                 "[summary]");
    quest_option(q, 5, "I hope you get it back one day, though I can't help you.", "EXIT:", "[confirmopt]");
    // The names filled in count towards the 450 characters a line may hold (QUEST_TEXT_LIMIT), so
    // leave room for a long weapon or reward name when lengthening the text.
    std::string six = quest_filled("I surely want my %s back if you care to go look for it. If you find my shelter, the %s "
                          "should be lying right beside it. ",
                          weapon, weapon);
    six += quest_filled("If I get it back, you'll get rewarded with %s. Watch out though: there may still be blood and tracks "
               "of the beast around.",
               offer.short_name);
    quest_line(q, 6, six.c_str(), "[accept] [info]");
    quest_option(q, 6, "So tell me where was that shelter of yours?", "TALKLINE 7", "[ifnsaid 7] [summary]");
    quest_option(q, 6, "Alright. I'll do my best.", "TALKLINE 10", "[ifsaid 7] [summary]");
    quest_option(q, 6, offer.question, "TALKLINE 8", "[summary]");
    std::string seven = quest_filled("It was %s. ", where);
    seven += quest_filled("I remember building my shelter at %s.", terrain);
    quest_line(q, 7, seven.c_str(), "[once] [keep options] [info] [area]");
    quest_line(q, 8, offer.explanation, "[info] [keep options] [once]");
    quest_line(q, 9, "The locals are good people. They tended my wounds and gave me a safe place to rest. I'll pay "
                     "them back once I can stand on my own feet again.",
               "[once]");
    quest_option(q, 9, "How about the items you had to leave?", "TALKLINE 5", "[ifsaid 4]");
    quest_option(q, 9, "I hope you recover soon, but what exactly happened?", "TALKLINE 3", "[ifnsaid 4]");
    quest_line(q, 10, quest_filled("I don't care to get back anything else than the %s. Rest of my equipment out there is yours "
                          "to keep, if you find them useful.",
                          weapon)
                          .c_str(),
               "[info]");
    quest_option(q, 10, "Good. See you then.", "EXIT:I'll wait.");
    quest_line(q, 15, quest_filled("How is it going, have you found the %s yet?", weapon).c_str());
    quest_option(q, 15, "Tell me again how was it?", "TALKLINE 5", "[ask summary]");
    quest_option(q, 15, "Sorry, but I just can not find it.", "REJECT:", "[confirmopt]");
    quest_line(q, 19, offer.closing, offer.closing_tags);
    quest_option(q, 19, "Thank you for this. Well, farewell then.", "EXIT:Farewell, you kind soul.");
    quest_line(q, 25, quest_filled("My %s! You really found it! I'm ever so thankful for your help.", weapon).c_str(),
               "[cant cancel] [completed] [befriend] [leave]");
    quest_option(q, 25, "Good. You also mentioned compensating my efforts?", "TALKLINE 19", "[ifsaid 8]");
    quest_option(q, 25, "You are welcome.", quest_filled("TALKLINE 19:Oh, and let me reward you with %s.", offer.short_name).c_str(),
                 "[ifnsaid 8]");
}

// The wounds that keep him in the village: the thigh and the knee of one
// side, and a blow to the head. Quietly: nobody sees it happen.
void wound_adventurer(int slot) {
    // The old setting is saved and put back rather than simply switched off, so a caller that had
    // already silenced messages stays silent afterwards.
    const bool quiet = messages_suppressed;
    messages_suppressed = true;
    // Drawn once and used for both leg wounds, so thigh and knee are on the same side, 1 or 2.
    const int side = random_below(2) + 1;
    cre_inflict_wound(slot, DAMAGE_BITE, 18, PART_THIGH, side, INFLICTER_HARMLESS);
    cre_inflict_wound(slot, DAMAGE_BITE, 18, PART_KNEE, side, INFLICTER_HARMLESS);
    const int part = roll_body_part_hit(HEAD_ZONE, slot, 0);
    // A blow of 6 to 10. The part and the impact are drawn in statements of their own because C++
    // does not fix the order in which arguments are evaluated. last_hit_side is read after the
    // part has been rolled and belongs to that roll.
    const int impact = random_below(5) + 6;
    cre_inflict_wound(slot, DAMAGE_BITE, impact, part, last_hit_side, INFLICTER_HARMLESS);
    messages_suppressed = quiet;
}

// The beast of the shelter, wounded by the adventurer's blow, into the
// creature file: its reference, or CRE_NO_CREATURE.
int make_shelter_beast(int kind) {
    // The template is built in the shared CreScratch and copied out, so the changes below are made
    // to a private record.
    creature_template(kind);
    CreatureRecord beast = CreScratch;
    beast.hyokkaavyys = uint8_t(random_below(50) + 50);
    beast.attack_threshold = uint8_t(random_below(20) + 20);
    beast.flee_threshold = 95;
    beast.move_mode = MOVE_MODE_BEAST_AT_SHELTER;
    // The beast has to be loaded into a slot for a moment, because the wounding works on slots and
    // not on loose records. The result is a slot number offset by CRE_REF_BASE.
    const int loaded = append_and_load_creature(beast);
    if (loaded == CRE_NO_CREATURE) return CRE_NO_CREATURE;
    const int slot = loaded - CRE_REF_BASE;
    // The file reference must be read now: it is what the caller puts into the camp scene, and the
    // slot's entry is zeroed below.
    const int ref = CreSlotRefs[slot];
    const bool quiet = messages_suppressed;
    messages_suppressed = true;
    const int impact = random_below(6) + 8;
    const int part = roll_body_part_hit(HEAD_ZONE, slot, 0);
    cre_inflict_wound(slot, DAMAGE_CUT, impact, part, last_hit_side, INFLICTER_HARMLESS);
    messages_suppressed = quiet;
    // Stores the wounded state in the file record. If the slot were emptied before this, the beast
    // at the shelter would be unhurt.
    write_crs_record(ref, Cre[slot]);
    // Its place is the shelter's map, not this one.
    Cre[slot] = CreatureRecord{};
    // Cleared along with the record, because scratch_slot takes a slot as free only when both its
    // class and its reference are empty.
    CreSlotRefs[slot] = 0;
    return ref;
}

// A free slot of the creature table that no map object or file record
// names, to work on a record there for a moment; -1 when the table is full.
int scratch_slot() {
    for (int s = 0; s < CRE_SLOTS; ++s)
        if (Cre[s].cre_class == CRE_CLASS_FREE && CreSlotRefs[s] == 0) return s;
    return -1;
}

// The wounds and the reward, worked out on a scratch slot before he is
// made: false when they leave him walking or would kill him on his first
// turn, or when he has nothing to offer. The wounds are a few days old when
// the player meets him: the shock is over, he lies awake. The heirloom's
// tag number is taken with a good offer, or before a treasure's map is
// made (ids go in their order: the mark, then whatever that map takes);
// the treasure offer alone lays something into the world (its hiding
// place), and only when it is made.
bool wound_and_offer(CreatureRecord& man, int culture, int32_t& mark, QuestRecord& q, RewardOffer& offer) {
    const int s = scratch_slot();
    // Nothing has been changed at this point, so a full table leaves the man, the mark and the
    // quest as they were.
    if (s < 0) return false;
    // His hands are empty before the blows: nothing falls from them.
    man.wielded = 0;
    man.shield = 0;
    man.shield_cover = 0;
    // This empties the caller's record too, since man is a reference. The knife is therefore
    // handed over only after he has been made.
    std::fill(std::begin(man.inv_id), std::end(man.inv_id), 0);
    std::fill(std::begin(man.inv_count), std::end(man.inv_count), uint8_t(0));
    Cre[s] = man;
    wound_adventurer(s);
    // Tested before an offer is worked out, so a man who can still walk, or whose injury reaches
    // 100 percent, costs no quest number and no treasure.
    bool fit = cre_locomotion_disability(s) >= 1 && cre_injury_percent(s) < 100;
    if (fit) {
        CreatureRecord& c = Cre[s];
        c.cre_flags |= CRE_ADVENTURER_RESTS;
        // Only shock and fainting are turned into lying down. A body state other than these two is
        // kept as the wounds left it.
        if (c.body_state == BODY_SHOCKED || c.body_state == BODY_FAINTED) c.body_state = BODY_FALLEN;
        // The wounded record goes back to the caller here. Changes made to the scratch slot after
        // this line are lost when it is emptied.
        man = c;
        reward_offer_lesson(s, q, offer);
        // A lesson is always tried first. One time in five a treasure takes its place, whether or
        // not the lesson was valid, so the treasure can also fill in for a missing lesson.
        if (random_below(5) == 0) {
            mark = next_quest_id();
            char tags[100];
            format_text(tags, sizeof tags, "[trscult:%d]", random_neighbour_culture(man.home_culture));
            // The lesson offer worked on the same quest record, so its reward kind and skill are
            // wiped; otherwise the quest could promise a treasure and still teach the skill.
            q.reward_kind = 0;
            q.reward_skill[0] = 0;
            reward_offer_treasure(plr_world_x(), plr_world_y(), offer, culture, tags, sizeof tags, q);
        }
        fit = offer.valid != 0;
        // A mark of 0 means the treasure branch did not run, since that branch has already taken a
        // number. This relies on the caller starting mark at 0.
        if (fit && mark == 0) mark = next_quest_id();
    }
    // Done for a fit man and an unfit one alike, so the borrowed slot is free again when he is
    // loaded for real. CreSlotRefs was not touched here and needs no reset.
    Cre[s] = CreatureRecord{};
    return fit;
}

}  // namespace

// ------------------------------------------------------------ generators

void quest_herb_gathering(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    // Cleared before the first test, so each return ahead of quest_header leaves an all-zero
    // record, whose valid field is 0.
    std::memset(&q, 0, sizeof q);
    if (!cre_slot_valid(giver)) return;
    ObjectRecord herb;
    pick_random_region_herb(world_x, world_y, herb);
    const std::string herb_name = quest_field_text(herb.name, sizeof herb.name);
    // An empty name means there is no herb to ask for here. It would also make the wanted pattern
    // a bare "*".
    if (herb_name.empty()) return;
    // Gives 30, 40, 50 or 60; a roll of 2 makes 2 * 10 + 30 = 50.
    const int count = random_below(4) * 10 + 30;
    // The herb is a loose record without an id in the object store, so it is laid in
    // naming_scratch and -1 is passed in place of an id.
    naming_scratch = herb;
    const std::string herbs = obj_name_with_unit(-1, count, NAME_WITH_COUNT);
    const char* blend_name = BLENDS[random_below(4)];
    ObjectRecord blend;
    make_herb_item(blend_name, blend);
    // The last step that can fail, so no blend is left in the store by the earlier returns.
    const int blend_id = obj_store_record(blend);
    if (blend_id == 0) return;

    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 30;
    q.offer_period = 30;
    q.notice = 1;
    q.objective_mode = FETCH_AND_DELIVER;
    copy_text(q.title, sizeof q.title, herb_name.c_str());
    copy_text(q.summary, sizeof q.summary, "herbs");
    q.gen_a = 1;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 15");
    // The leading * lets words stand before the herb's name in the delivered item's name.
    format_text(q.wanted_item, sizeof q.wanted_item, "*%s", herb_name.c_str());
    q.wanted_weight = float(count) * herb.weight;
    q.reward_item = blend_id;
    herb_script(q, herbs.c_str(), quest_lowered(herb_name).c_str(), blend_name);
}

void quest_gear_request(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    std::memset(&q, 0, sizeof q);
    if (!cre_slot_valid(giver)) return;
    // Arrows are asked for only by a giver who has a bow to shoot them with. Otherwise only knives
    // are considered.
    const bool bow = owns_bow(giver);
    int arrow_slot = -1, knife_slot = -1, knives = 0;
    for (int i = 0; i < PLR_INV_SLOTS; ++i) {
        const int id = Plr.plr_inv_id[i];
        if (id == 0 || Plr.plr_inv_count[i] <= 0 || !obj_id_is_valid(id)) continue;
        ObjectRecord r;
        obj_record(id, r);
        // Filters every stack first, so poor or ineligible knives do not add to the count of
        // spares below.
        if ((r.ownflag & NOT_FREE_TO_GIVE) || !is_good(r)) continue;
        // At least six arrows are needed. A later matching stack replaces an earlier one, so the
        // last in the inventory is chosen.
        if (bow && r.subclass == SUBCLASS_ARROW && Plr.plr_inv_count[i] > 5) arrow_slot = i;
        const std::string skill = quest_field_text(r.skill, sizeof r.skill);
        if ((has(skill.c_str(), "DAGGER") || has(skill.c_str(), "KNIFE")) && !(r.material & MATERIAL_NOT_A_BLADE)) {
            // Knives are added up over all slots, and a slot is noted only once the sum passes 1,
            // so the player is not asked for the only good one. With one knife in slot 3 and one
            // in slot 8, slot 3 brings the sum to 1 and is not noted; slot 8 brings it to 2 and
            // is.
            knives += Plr.plr_inv_count[i];
            if (knives > 1) knife_slot = i;
        }
    }
    // Arrows go before knives when both are found.
    const int slot = arrow_slot >= 0 ? arrow_slot : knife_slot;
    if (slot < 0) return;
    const int id = Plr.plr_inv_id[slot];
    int count = 1;
    if (arrow_slot >= 0) {
        // Half the stack, rounded down: 6 arrows give 3 and 19 give 9. From 20 up the half would
        // pass 9, and 3 to 7 are asked for instead. A knife request keeps the count of 1.
        count = Plr.plr_inv_count[slot] / 2;
        if (count > 9) count = random_below(5) + 3;
    }
    ObjectRecord wanted;
    obj_record(id, wanted);
    const std::string item = count == 1 ? quest_filled("one %s", obj_name_with_unit(id, 1, 0))
                                        : std::to_string(count) + " of those " + obj_name_with_unit(id, count, 0);
    RewardOffer offer;
    reward_offer_spell("[hunting] [fishing]", offer);
    const int here_x = plr_world_x(), here_y = plr_world_y();
    const int culture = world_culture_at(here_x, here_y);
    // A spell is the usual reward. In the cultures numbered up to 9 a treasure replaces it one
    // time in ten; the roll is not made for a higher number.
    if (culture <= 9 && random_below(10) == 0) {
        char tags[100];
        format_text(tags, sizeof tags, "[trscult:%d]", random_neighbour_culture(culture));
        reward_offer_treasure(here_x, here_y, offer, culture, tags, sizeof tags, q);
    }
    // Checked before a quest number is taken and before the giver is marked, so a request without
    // a reward leaves the giver untouched.
    if (!offer.valid) return;

    q.id = next_quest_id();
    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 3;
    q.offer_period = 7;
    q.notice = 1;
    q.objective_mode = FETCH_AND_DELIVER;
    const char* gear = arrow_slot >= 0 ? "quality arrows" : "nice knives";
    format_text(q.title, sizeof q.title, "Need for %s", gear);
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 0");
    // Its quality word may differ from the player's other stacks of it.
    format_text(q.wanted_item, sizeof q.wanted_item, "*%s", obj_name(id, 1, NAME_NO_QUALITY));
    q.wanted_count = uint8_t(count);
    // The stack passed is_good, so this is 4 or 5, and a delivery must be at least as good as what
    // the giver saw.
    q.wanted_grade = uint8_t(request_grade_of(wanted) ? request_grade_of(wanted) : 3);
    gear_script(q, gear, item.c_str(), offer);
    // The giver is marked only now, when nothing further can stop the request. The stamp needs
    // q.id and the offer period, so both have to be set before it.
    Cre[giver].cre_flags |= CRE_GIVER_MARKS;
    stamp_quest_holder(giver, q.id, false, q.offer_period);
}

// The giver argument is left unnamed and unused: the adventurer is created here and gives the
// quest himself.
void quest_wounded_adventurer(int type, int, int world_x, int world_y, QuestRecord& q) {
    std::memset(&q, 0, sizeof q);
    const int culture = world_culture_at(world_x, world_y);
    // Every question that can be answered no comes before anything is made:
    // after them only a full creature file, object store or a failed write
    // can stop him, and the quest's undo takes back what was made.
    const MapPoint floor = pick_floor_cell_in_world_cell(world_x, world_y);
    if (floor.x == 0 && floor.y == 0) return;
    // A wolf one time in three, otherwise a bear. The same kind is used for the name in the story
    // and for the beast placed at the shelter.
    const int beast_kind = random_below(3) == 0 ? KIND_WOLF : KIND_BEAR;
    const std::string beast = quest_lowered(creature_record_name(0, CreTemplates[beast_kind]));
    const int weapon = random_weapon_name(culture, 1);
    if (weapon <= 0) return;
    ObjectRecord heirloom;
    // A copy of the stored weapon. The mark is put on this copy, which is then stored under an id
    // of its own, so the weapon it was taken from stays unmarked.
    obj_record(weapon, heirloom);
    const std::string weapon_name = quest_lowered(quest_field_text(heirloom.name, sizeof heirloom.name));
    const MapPoint shelter = pick_world_site_cell(world_x, world_y, 20, 50, 0, 0, 0);
    if (shelter.x == 0 && shelter.y == 0) return;

    CreatureRecord man;
    creature_template_for_culture(KIND_ADVENTURER, culture, man, 0);
    if (man.cre_class == CRE_CLASS_FREE) return;
    man.map_flags |= MAP_NOT_REACTING;
    man.cre_flags |= CRE_ADVENTURER_MARK;
    man.cre_status = STATUS_WOUNDED_ADVENTURER;
    // Chosen here but given only after he is loaded, because wound_and_offer empties his
    // inventory. A result of 0 or less just leaves him without a knife.
    const int knife = random_knife_name(man.home_culture);
    RewardOffer offer;
    int32_t mark = 0;
    if (!wound_and_offer(man, culture, mark, q, offer)) return;

    // He is made and laid on the floor.
    const int loaded = append_and_load_creature(man);
    if (loaded == CRE_NO_CREATURE) return;
    const int slot = loaded - CRE_REF_BASE;
    if (knife > 0) cre_add_item(slot, knife, 1);
    if (put_object_on_map(MK_CREATURE, floor.x, floor.y, loaded, 1) < 0) return;

    // The shelter with the beast, the blood and the heirloom.
    const int beast_ref = make_shelter_beast(beast_kind);
    if (beast_ref == CRE_NO_CREATURE) return;
    // The same number goes into q.wanted_mark below. That match is what tells this heirloom from
    // another weapon of the same name.
    heirloom.extra_value = mark;
    const int heirloom_id = obj_store_record(heirloom);
    // The test runs left to right: the map is prepared only after the heirloom has been stored.
    if (heirloom_id == 0 || !quest_prepare_stored_map(shelter.x, shelter.y)) return;
    zoom_place_camp_scene(heirloom_id, beast_ref, "[blood]");
    // The camp scene becomes part of the shelter's map only through this save, so a failure here
    // ends the quest before its header is written.
    if (!save_zoommap(shelter.x, shelter.y, 1)) return;

    quest_header(q, type, slot, plr_world_x(), plr_world_y());
    q.time_limit = 14;
    q.offer_period = 7;
    q.objective_mode = FETCH_AND_DELIVER;
    q.gen_a = 2;
    copy_text(q.summary, sizeof q.summary, "we've got one wounded adventurer here");
    // Shifts the marked area by -8 to +7 cells on each axis, so the map shows only roughly where
    // to search. With the shelter at x 1200 and a roll of 3, the area lies at 1195.
    q.area_x = shelter.x + random_below(16) - 8;
    q.area_y = shelter.y + random_below(16) - 8;
    copy_text(q.area_label, sizeof q.area_label, "Possible location of the shelter");
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 15");
    copy_text(q.opening_option, sizeof q.opening_option, "You seem to be badly wounded.|TALKLINE 1");
    q.opening_flag = 1;
    copy_text(q.permissions, sizeof q.permissions, "[ok] [noname_ok]");
    q.wanted_mark = mark;
    // Measured to the shifted area and not to the shelter, so the spoken direction agrees with the
    // mark on the map. The terrain below is read at the true shelter.
    const std::string where = direction_distance_text(plr_world_x(), plr_world_y(), q.area_x, q.area_y, 0);
    const std::string terrain = terrain_area_text(shelter.x, shelter.y);
    adventurer_script(q, weapon_name.c_str(), beast.c_str(), where.c_str(), terrain.c_str(), offer);
    // Taken after the heirloom's mark, so the quest's own id and the mark are two different
    // numbers. Do not use one for the other.
    q.id = next_quest_id();
    format_text(q.title, sizeof q.title, "Adventurer's %s", weapon_name.c_str());
    // Reports the slot of the new adventurer, which the caller could not know beforehand, as the
    // holder of this quest.
    quest_generated_holder = slot;
}
