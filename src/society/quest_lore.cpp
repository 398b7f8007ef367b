// Old lore and lost things: an elder who teaches the player to meet the
// water folk or the spirit of the forest, an old man fond of the forest
// maids of his youth, a village animal that the forest cover took, and an
// old fisherman whose punt broke.
#include <cstdarg>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "body/skills.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/creature_species.h"
#include "creatures/creature_table.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_draw.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "society/quest_generators.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/rituals.h"
#include "society/talk_topics.h"

namespace {

// Builds the talk scripts and records of quests about spirits, forest maids, a lost animal and a
// broken punt. A generator clears the record it is given, tests its conditions, makes the people,
// creatures and things it needs, and then lets a script function fill the numbered lines and their
// options. Other persons in the story get side records with ids of their own, and these are
// written here, while the main record is left in q for the caller. The title of q is set last,
// after every step that can fail.
constexpr uint8_t REWARD_LESSON = 1;
// This quest type gets the water folk in quest_spirit_lore; any other type passed there gets the
// spirit of the forest.
constexpr int WATER_FOLK = 51;
// Bits of two different fields: the first two are tested in plr_deed_flags, the maids' bit in
// Plr.forest_maids.
constexpr uint8_t MET_WATER_FOLK = 0x04, MET_FOREST_SPIRIT = 0x10, MET_FOREST_MAIDS = 0x02;
constexpr int KIND_UNCLE = 560, KIND_CARVER = 580;
constexpr int LOG_REQUIREMENT = 200;
// Equal numbers with separate uses: one is the state asked of the log in the carver's objective,
// the other goes into the punt's MAGIC field.
constexpr uint8_t PROPER_LOG = 3, PUNT_STATE = 3;
// Means numbers of rites. The scripts of the uncle and the sage repeat 25 and 225 as digits in
// their tags, so a change here must be made there too, or the rite told and the rite learned would
// differ.
constexpr int PUNT_TREE_RITE = 100, ANIMAL_RELEASE_RITE = 225, MAIDS_FIRE_RITE = 25;
constexpr int FISHING_SPELLS = 100;
// The draw in quest_missing_animal is made with a fixed 4, so a change in the length of this list
// must be carried there.
constexpr int BEASTS[] = {605, 608, 611, 602};

std::string joined(std::string a, const char* b) { return a + b; }


// A quest written for another person than the giver: it is offered once
// the main quest's talk opens it.

// The village id of a cell, from its map marker (0 none).
int32_t village_of_cell(int wx, int wy) {
    // The slot found is trusted only when its marker lies exactly on the asked cell; any other
    // outcome gives 0.
    const int slot = marker_slot(wx, wy);
    if (slot != MARKER_NONE && Markers[slot].world_x == wx && Markers[slot].world_y == wy)
        return Markers[slot].village_id;
    return 0;
}

// Raises a plain letter a to z only. An empty text, or one that starts with another character,
// comes back unchanged.
std::string raised_first(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

// The id is noted with the quest transaction only after the record was written; a failed write
// returns false and leaves no note.
bool write_side_quest(QuestRecord& q) {
    if (!write_quest_record(q)) return false;
    quest_transaction_note_quest(q.id);
    return true;
}

// ------------------------------------------------------------ spirit lore

void water_folk_script(QuestRecord& q) {
    // Numbers tie the script together: quest_line sets what is said at a number, and quest_option
    // hangs an answer on it whose "TALKLINE n" names the next one. Here 0 opens, 1 and 2 are two
    // ways in that both reach 3, 3 to 12 hold the lore, 15 is for a later visit, and 16 and 17
    // follow the meeting. A new option must name a number that has a line.
    quest_line(q, 0, "You know what, <plr_identity>, I've been thinking it is the time you should get to know the "
                     "water folk.");
    quest_option(q, 0, "Oh, the water folk?", "TALKLINE 2:Yes.");
    quest_option(q, 0, "Aha, and what has made you think so?", "TALKLINE 1:I've been watching you.");
    quest_line(q, 1, "You can fish, and you can row a boat well enough. But you lack the knowledge of those who rule "
                     "and guard the waters, and without it a fisherman is only half a fisherman.",
               "[introduce]");
    quest_option(q, 1, "Then tell me about them.", "TALKLINE 3");
    quest_option(q, 1, "I don't need any such knowledge.", "REJECT:Hmpf. I must have been wrong about you.",
                 "[confirmopt]");
    quest_line(q, 2, "Your fishing shows that the time has come. The lore of the water folk is not for everyone, but "
                     "you have earned the right to hear it.",
               "[introduce]");
    quest_option(q, 2, "I'm listening.", "TALKLINE 3");
    quest_option(q, 2, "Are you sure I'm the right one?", "TALKLINE 1");
    quest_line(q, 3, "Every lake and every pond has a guardian spirit dwelling in its depths. The water folk are "
                     "mighty and moody, and they are to be respected. Now and then they show themselves to people.",
               "[info]");
    quest_option(q, 3, "How could one meet them?", "TALKLINE 4");
    quest_option(q, 3, "Might they appear for me too?", "TALKLINE 4", "[summary]");
    quest_option(q, 3, "What are they like?", "TALKLINE 5", "[summary]");
    quest_line(q, 4, "The old lake dwellers seldom come to the campfire of even the most loyal fisherman. One must "
                     "seek an audience with them. I can advise you how, where and when.");
    quest_option(q, 4, "Tell me, then.", "TALKLINE 6", "[summary]");
    quest_option(q, 4, "What are they like?", "TALKLINE 5");
    quest_option(q, 4, "Should I really meet them?", "TALKLINE 6");
    quest_line(q, 5, "They dress in reeds and grass and speak with a bright voice, like a woman's. The oldest are bowed "
                     "gaffers with long beards; the younger are graceful men with reddish skin, big brown eyes and long "
                     "black hair.",
               "[info] [once] [keep options]");
    // The advice is put together from the ritual's own text, so the talk follows the rite's data.
    // The numbers in the tags below must be the same 135 and 0 as in the call.
    std::string six = "Like many otherworldly beings, also the water folk must be met alone, and at night. ";
    six += ritual_part_text(135, 0);
    six += " Seeing them is one thing, manners to notice their messages is another, more important thing.";
    quest_line(q, 6, six.c_str(), "[info] [magicmeans:135] [magicvar:0]");
    quest_option(q, 6, "What do they look like again?", "TALKLINE 5");
    quest_option(q, 6, "How should I behave with them?", "TALKLINE 8", "[summary]");
    quest_line(q, 8, "Wait and observe. Their looks tell their mood: gentle looks or fine clothes mean good catches, "
                     "gloomy looks mean misfortune, or that sacrifices are needed. Let them do the talking.",
               "[info] [accept]");
    quest_option(q, 8, "And their looks, once more?", "TALKLINE 5");
    quest_option(q, 8, "Anything else I should know about?", "TALKLINE 12", "[summary]");
    quest_line(q, 12, "Spells and means are many, and the rest is yours to decide. But I would be glad to hear of it "
                      "once you have met them.",
               "[info]");
    quest_option(q, 12, "Very well. We'll see how it goes.", "EXIT:Good. Take care now.");
    // The line for a player who comes back: quest_spirit_lore puts "TALKLINE 15" into
    // pending_reply.
    quest_line(q, 15, "Bear in mind, <plr_identity>, what I've told you about the water folk.");
    quest_option(q, 15, "Tell me again about them?", "TALKLINE 3", "[ask summary]");
    quest_option(q, 15, "I think I have met the spirit of the water!", "TALKLINE 16", "[ifcond 0]");
    quest_line(q, 16, quest_filled("It can be tricky and demanding, but try to stay in good terms with spirits of the water and "
                          "you'll be favoured. I'm sure that over time you'll learn the many means to please and cope "
                          "with the water folk, but there is one last spell I would like to tell you. I am talking "
                          "about %s, which is something to bear in mind if you are to live off the waters.",
                          ritual_name(111))
                          .c_str(),
               "[cant cancel] [befriend]");
    quest_option(q, 16, "Go on.", "TALKLINE 17");
    // The tag names the part in the short form, which apply_magic_tags splits at the dot into
    // means 111 and variant 0. They match the text fetched for the line, so the spell heard is the
    // spell learned.
    quest_line(q, 17, joined(ritual_part_text(111, 0),
                             " Mmm. Now you are off to live and learn. Remember what you've heard and seen, and respect "
                             "the beings who watch over the waters.")
                          .c_str(),
               "[completed] [info] [tk:111.0]");
    quest_option(q, 17, "Very well. Thank you for your guidance.", "EXIT:");
}

void forest_spirit_script(QuestRecord& q) {
    quest_line(q, 0, "Tell me, <plr_identity>, how would you like to get to know those whose forests you roam?");
    quest_option(q, 0, "Who you might be talking about?", "TALKLINE 2:The spirits, silly. Who else?");
    quest_option(q, 0, "What's it to you where I roam?", "TALKLINE 1:To me? Sigh.");
    quest_line(q, 1, "You have had your share of prey, that I can see. But you lack the knowledge of those who rule "
                     "the forests and the animals in them.",
               "[introduce]");
    quest_option(q, 1, "Then tell me about them.", "TALKLINE 3");
    // A refusal here also carries [befoe], which the water folk's refusal does not.
    quest_option(q, 1, "I don't need any such knowledge.", "REJECT:Begone then, you ignorant fool!",
                 "[confirmopt] [befoe]");
    quest_line(q, 2, "Your hunting shows that the time has come to share the lore of the spirit of the forest. He is a "
                     "ruler every hunter ought to know closely.",
               "[introduce]");
    quest_option(q, 2, "I'm listening.", "TALKLINE 3");
    quest_option(q, 2, "Are you sure I'm the right one?", "TALKLINE 1");
    quest_line(q, 3, "The spirit of the forest rules the forest and every animal in it. A hunter keeps his rules and "
                     "makes his sacrifices, or goes home empty-handed. Now and then the spirit shows himself to people.",
               "[info]");
    quest_option(q, 3, "How could one meet him?", "TALKLINE 4");
    quest_option(q, 3, "Might he appear for me too?", "TALKLINE 4", "[summary]");
    quest_option(q, 3, "What is he like?", "TALKLINE 5", "[summary]");
    quest_line(q, 4, "By himself he appears only in great satisfaction or in fury, and neither is a thing to wish for. "
                     "But there are means to seek him. I can advise you how, where and when.");
    quest_option(q, 4, "Tell me, then.", "TALKLINE 6", "[summary]");
    quest_option(q, 4, "What is he like?", "TALKLINE 5");
    quest_option(q, 4, "Should I really meet him?", "TALKLINE 6");
    // Like the description in the other script this line has no answers of its own and keeps those
    // of the line that led here.
    quest_line(q, 5, "An old man with a very long beard, grey like tree lichen, dressed in lichen and moss. At first he "
                     "stands as tall as the forest itself.",
               "[info] [once] [keep options]");
    // The rite text and the tags name the same part, 190 and 0; they have to be changed together.
    quest_line(q, 6, joined(ritual_part_text(190, 0),
                            " Not only what the spirit might tell you, but also how he looks like, are both important "
                            "messages from the forest you need to observe.")
                         .c_str(),
               "[info] [magicmeans:190] [magicvar:0]");
    quest_option(q, 6, "What does he look like again?", "TALKLINE 5");
    quest_option(q, 6, "How should I behave with him?", "TALKLINE 8", "[summary]");
    quest_line(q, 8, "Wait and observe, and let the spirit talk. Gentle big brown eyes mean that the forest is pleased "
                     "with you; a gloomy expression means misfortune, or that sacrifices are needed.",
               "[info] [accept]");
    quest_option(q, 8, "And his looks, once more?", "TALKLINE 5");
    quest_option(q, 8, "Anything else I should know about?", "TALKLINE 12", "[summary]");
    quest_line(q, 12, "An angered spirit of the forest takes revenge with sickness, or leads one astray. Use the "
                      "hunting spells and make your sacrifices; the rest is yours to decide. I would be glad to hear "
                      "of your meeting.",
               "[info]");
    quest_option(q, 12, "Very well. We'll see how it goes.", "EXIT:Good. Take care now.");
    quest_line(q, 15, "As you roam the woods, <plr_identity>, remember what I've told you about the spirit of the "
                      "forest.");
    quest_option(q, 15, "Tell me again about him?", "TALKLINE 3", "[ask summary]");
    quest_option(q, 15, "You were right! I did meet the spirit of the forest!", "TALKLINE 16", "[ifcond 0]");
    quest_line(q, 16, quest_filled("Stay away from angering the spirit of the forest. Always be humble and modest, and you'll be "
                          "favoured. Over time you'll learn more from your own experience. But now, there is this one "
                          "spell I would like to teach you. It is %s, which is something to bear in mind if you'd like "
                          "to see your trapping and hunting prosperous.",
                          ritual_name(192))
                          .c_str(),
               "[cant cancel] [befriend]");
    quest_option(q, 16, "Go on.", "TALKLINE 17");
    // Means 192, variant 0, in both the fetched text and the [tk] tag.
    quest_line(q, 17, joined(ritual_part_text(192, 0),
                             " With all this knowledge you are now on a solid path. Remember that the spirits of the "
                             "forest are always watching you.")
                          .c_str(),
               "[completed] [info] [tk:192.0]");
    quest_option(q, 17, "Very well. Thank you for your guidance.", "EXIT:");
}

// ------------------------------------------------------------ forest maids

void old_man_maids_script(QuestRecord& q, const char* young_man, int32_t young_man_quest) {
    quest_line(q, 0, "It's this time of the year again, <plr_identity>. Always gets me thinking if they have been met "
                     "yet. Forest maids, I mean. Met by you, by any chance?");
    quest_option(q, 0, "Forest maids, huh? I wouldn't know.", "TALKLINE 3");
    quest_option(q, 0, "What is it about this time of the year?", "TALKLINE 2");
    quest_option(q, 0, "You just dream on, old man.", "TALKLINE 1", "[femalepc]");
    quest_option(q, 0, "Oh you babbling oldsters!", "TALKLINE 1", "[malepc]");
    quest_line(q, 1, "You don't care to listen to an old man?");
    quest_option(q, 1, "Well, alright, go on then.", "TALKLINE 2");
    quest_option(q, 1, "No. I don't.", "REJECT:As you wish.", "[confirmopt] [befoe]");
    quest_line(q, 2, "The dark of the fall is the season of the spirits and of the dead. The forest is restless then, "
                     "and the forest maids go looking for lone campfires in the woods.");
    quest_option(q, 2, "Just what kind of creatures are you talking about?", "TALKLINE 3", "[ifnsaid 3]");
    quest_option(q, 2, "Maids who come at campfires? For what?", "TALKLINE 6", "[ifnsaid 3] [malepc]");
    quest_option(q, 2, "Silly maids. I always build campfires of my own.", "TALKLINE 7", "[ifnsaid 3] [femalepc]");
    quest_option(q, 2, "I see, but what is that they come or appear for?", "TALKLINE 6",
                 "[ifsaid 3] [summary] [malepc]");
    quest_option(q, 2, "I see, but what is that they come or appear for?", "TALKLINE 7",
                 "[ifsaid 3] [summary] [femalepc]");
    quest_line(q, 3, "Forest maids are the fair daughters of the forest folk. From the front they look like the "
                     "loveliest of girls, but seen from behind they are hollow like a rotten stump.",
               "[info]");
    quest_option(q, 3, "And what do they want?", "TALKLINE 6", "[ifnsaid 6] [malepc] [summary]");
    quest_option(q, 3, "And what do they want?", "TALKLINE 7", "[ifnsaid 7] [femalepc] [summary]");
    quest_option(q, 3, "Something special about these days then?", "TALKLINE 2", "[summary] [ifnsaid 2]");
    quest_option(q, 3, "And you have met forest maids yourself?", "TALKLINE 10", "[ifsaid 6] [malepc] [summary]");
    quest_option(q, 3, "Sure. In the eyes and minds of men at least.", "TALKLINE 10", "[ifsaid 7] [femalepc] [summary]");
    quest_line(q, 6, "They are playful creatures, keen on delighting lone woodsmen. Their company has always been good "
                     "to me, I must say.",
               "[info]");
    quest_option(q, 6, "Oh! You don't seem to be talking about quite ordinary maids at all?",
                 "TALKLINE 3:Oh no. They are not people at all.", "[ifnsaid 3]");
    quest_option(q, 6, "I'm all ears now.", "TALKLINE 3:Well...", "[ifnsaid 3]");
    quest_option(q, 6, "Oh, you have actually met them?",
                 "TALKLINE 10:I was fortunate to meet a few during my younger years.", "[ifsaid 3]");
    quest_option(q, 6, "What is it like, their company?",
                 "TALKLINE 10:Well, I can tell you some of it. I was fortunate to meet a few during my younger years.",
                 "[ifsaid 3] [summary]");
    quest_line(q, 7, "They are playful creatures, keen on delighting lone woodsmen. Whether they also appear to women "
                     "wanderers, that I can't say for sure.",
               "[info]");
    quest_option(q, 7, "Whatever they are, they sound like generous maids.",
                 "TALKLINE 3:Ahem. But they are not people at all.", "[ifnsaid 3]");
    quest_option(q, 7, "Don't be shy. I'm all ears.", "TALKLINE 3:Oh. Well...", "[ifnsaid 3]");
    quest_option(q, 7, "You are telling me to have actually met a forest maid?",
                 "TALKLINE 10:Yes, if you care to listen. I was fortunate to meet a few during my younger years.",
                 "[ifsaid 3]");
    quest_option(q, 7, "And how was the company of a forest maid like?",
                 "TALKLINE 10:Well, I can tell you some of it. I was fortunate to meet a few during my younger years.",
                 "[ifsaid 3] [summary]");
    quest_line(q, 10, "When I was young I spent many a night alone by a campfire in the woods. Sometimes a maid came "
                      "out of the dark and sat with me till dawn. Those were nights one does not forget.",
               "[info]");
    quest_option(q, 10, "Oh, now I'd like to meet a forest maid myself too.", "TALKLINE 13", "[summary] [malepc]");
    quest_option(q, 10, "Yeah, right, but I'm a maid myself too, so...", "TALKLINE 13", "[summary] [femalepc]");
    quest_option(q, 10, "So have you heard about sightings of them?", "TALKLINE 12", "[summary]");
    quest_line(q, 12, quest_filled("It was last year that our %s met a forest maid. I can speak of my encounters but I don't "
                          "gossip, so if you are interested have a word with him yourself.",
                          young_man)
                          .c_str(),
               quest_numbered("[once] [info] [keep options] [openQno:%d]", young_man_quest).c_str());
    quest_line(q, 13, quest_filled("They tend to come at nighttime campfires of those who they fancy. That's how it went with %s "
                          "too. He was always keen to meet them, and eventually he did. Maybe it goes the same for you "
                          "too. And should that happen, I would be delighted to hear about it.",
                          young_man)
                          .c_str(),
               "[accept]");
    quest_option(q, 13, quest_filled("And who is %s?", young_man).c_str(), "TALKLINE 12", "[malepc] [summary]");
    quest_option(q, 13, quest_filled("You think? Well, who is %s?", young_man).c_str(), "TALKLINE 12", "[femalepc] [summary]");
    quest_option(q, 13, "Very well. We shall see.", "EXIT:Alright. Bye for now, youngster.", "[ifsaid 12] [summary]");
    quest_line(q, 15, "Well, <plr_identity>, there they prance in the woods, the forest maids. Hmm.");
    quest_option(q, 15, "Tell me again about the forest maids?", "TALKLINE 3", "[ask summary]");
    quest_option(q, 15, "And I think I have seen one!", "TALKLINE 16", "[ifcond 0]");
    // Completes the quest with words alone: the line has no reward tag, and quest_forest_maids
    // sets no reward fields itself.
    quest_line(q, 16, "Ah! Then hear my last advice. A forest maid leaves a gift behind the trees near where she was "
                      "met. Go and look for it, but tell nobody of it, or it is lost.",
               "[completed] [info]");
    quest_option(q, 16, "Thank you for your guidance.", "EXIT:Take care, and stay in good terms with the forest folk.");
}

void young_man_script(QuestRecord& q, const char* old_man, const char* maiden, int32_t maiden_quest, const char* uncle,
                      const char* uncle_where, int32_t uncle_quest) {
    quest_line(q, 0, "Aha. So you have heard, <plr_identity>. From who?");
    quest_option(q, 0, "Just somebody.", "TALKLINE 1");
    quest_option(q, 0, quest_filled("It was %s who told me.", old_man).c_str(), "TALKLINE 2");
    // The maiden's quest opens only through this line. A player who names the old man and asks no
    // further goes 0, 2, 3 and misses her, but still reaches the uncle.
    quest_line(q, 1, quest_filled("Let me guess: %s. She laughs at me and tells everybody I dreamed it all.", maiden).c_str(),
               quest_numbered("[openQno:%d]", maiden_quest).c_str());
    quest_option(q, 1, "Never mind her. What happened?", "TALKLINE 3");
    quest_option(q, 1, "Oh, but it wasn't her who told me.", "TALKLINE 2", "[ifnsaid 2]");
    quest_line(q, 2, "Good. I'm glad it wasn't that gossiper, then. The old man knows what he speaks of.");
    quest_option(q, 2, "Umm, about whom are you talking?", "TALKLINE 1", "[ifnsaid 1]");
    quest_option(q, 2, "So what happened?", "TALKLINE 3");
    quest_line(q, 3, "Last fall I made a campfire deep in the spruce mire and stayed there alone for the night. Near "
                     "midnight a maid came out of the dark, and she was more beautiful than any girl of the villages.",
               "[info]");
    quest_option(q, 3, "And then?", "TALKLINE 4");
    quest_line(q, 4, "She sat by my fire till dawn. In the morning she was gone, and so was my axe. I looked for it "
                     "everywhere, but it had gone with her.",
               "[info]");
    quest_option(q, 4, "Is there a way to meet them?", "TALKLINE 5");
    // The uncle's id was drawn before this script was built, so the number in the tag is already
    // that of his record.
    quest_line(q, 5, "If there is, my uncle knows it. He taught me everything I know of the forest folk.",
               quest_numbered("[openQno:%d]", uncle_quest).c_str());
    quest_option(q, 5, "Your uncle?", "TALKLINE 6");
    std::string six = quest_filled("My uncle %s lives in a village %s. ", uncle, uncle_where);
    six += "If forest maids still interest you just go find him.";
    quest_line(q, 6, six.c_str(), "[info] [ol:Could you tell your forest maid story again?|TALKLINE 1:Sure!]");
    quest_option(q, 6, "Very well. Nice that you told me.", "EXIT:");
}

void maiden_script(QuestRecord& q, const char* young_man) {
    // Her lines carry no tags at all: she opens nothing, teaches nothing and has no part in
    // completing the main quest. Both of her final answers are farewells, one for each sex.
    quest_line(q, 0, quest_filled("%s? He dreamed it all, if you ask me. Or drank too much.", young_man).c_str());
    quest_option(q, 0, "He seemed quite sure of it.", "TALKLINE 1");
    quest_option(q, 0, "What do you know of forest maids, then?", "TALKLINE 2");
    quest_line(q, 1, "He lost his axe in the woods and made up a tale so that nobody would laugh at him. Well, everybody "
                     "laughs now.");
    quest_option(q, 1, "And the forest maids?", "TALKLINE 2");
    quest_line(q, 2, "Men say all sorts of things of the maids next door. Forest maids are only the ones who can't say "
                     "anything back.");
    quest_option(q, 2, "Is that so?", "EXIT:You heard me. Bye, bye.", "[malepc]");
    quest_option(q, 2, "Is that so?", "EXIT:Fellow maiden, that's the way it is. See you around", "[femalepc]");
}

void uncle_script(QuestRecord& q, const char* young_man) {
    quest_line(q, 1, quest_filled("Yes, that's me. So %s has told you about his encounter. Mmm. Forest maids, always so "
                         "unpredictable.",
                         young_man)
                         .c_str());
    quest_option(q, 1, "Where could I meet them?", "TALKLINE 2");
    quest_option(q, 1, "He said you know about them.", "TALKLINE 2");
    quest_option(q, 1, "Unpredictable, how?", "TALKLINE 2");
    quest_line(q, 2, "They dwell in the spruce mires, and they are seen in the fall and the dirt months, when the nights "
                     "are long and dark.");
    quest_option(q, 2, "What is it like to meet one?", "TALKLINE 4");
    quest_option(q, 2, "How does one call them?", "TALKLINE 3");
    quest_line(q, 3, ritual_part_text(MAIDS_FIRE_RITE, 0), "[once] [keep options] [info] [magicmeans:25] [magicvar:0]");
    quest_line(q, 4, "A maid comes out of the dark and sits by the fire. Treat her well and never look behind her, and "
                     "she may leave you a gift. Anger her, and you may lose more than an axe.",
               "[info]");
    quest_option(q, 4, "How does one call them?", "TALKLINE 3", "[ifnsaid 3]");
    quest_option(q, 4, "Anything else?", "TALKLINE 5", "[ifsaid 3]");
    quest_line(q, 5, "That is all there is to it. Be patient, and take care out there.",
               "[reset once] [ol:About forest maids again...|TALKLINE 2:I told it all.]");
    quest_option(q, 5, "Alright. Take care you too.", "EXIT:Mmm. Bye for now.");
}

// ------------------------------------------------------------ a missing animal

struct AnimalTexts {
    // These pointers own nothing. They point into strings of quest_missing_animal, which must stay
    // alive until both scripts have been built.
    const char* word;       // "sheep"
    const char* direction;  // of the cell from the quest's place
    const char* distance;
    const char* sage;       // his kind word, long form
    const char* sage_name;  // his personal name
};

void owner_script(QuestRecord& q, const AnimalTexts& t) {
    // strchr also finds the closing zero of its list, so an empty word would count as a vowel
    // without the second test. Small letters suffice, since the word was lowered before: "sheep"
    // gives "a sheep", "ox" gives "an ox".
    const bool vowel = std::strchr("aeiou", t.word[0]) != nullptr && t.word[0] != 0;
    quest_line(q, 0, quest_filled("Extra eyes and ears are needed if you happen to roam %s from here, <plr_identity>. We've got "
                         "%s missing in the forest there.",
                         t.direction, (std::string(vowel ? "an " : "a ") + t.word).c_str())
                         .c_str());
    quest_option(q, 0, quest_filled("I might try to help you with that %s.", t.word).c_str(), "TALKLINE 3");
    quest_option(q, 0, quest_filled("How did you manage to lose a %s just like that?", t.word).c_str(), "TALKLINE 5");
    quest_option(q, 0, "I'm not too eager to run after stray animals.", "TALKLINE 2");
    quest_line(q, 2, quest_filled("It is not your %s being lost, <plr_identity>, but we would surely appreciate some help.", t.word)
                         .c_str());
    quest_option(q, 2, "First tell me what happened and I'll think about it.", "TALKLINE 3");
    quest_option(q, 2, "Sorry, but I'm really of no use right now.", "REJECT:", "[confirmopt]");
    quest_line(q, 3, quest_filled("Something scared it at the edge of the village and it ran off into the woods. I went after it "
                         "and followed its trail, but then the trail went cold. I fear the forest cover has taken the "
                         "poor %s.",
                         t.word)
                         .c_str(),
               "[info]");
    quest_option(q, 3, "In the forest cover, huh?", "TALKLINE 5", "[ifnsaid 5] [summary]");
    quest_option(q, 3, "If that's so is there anything left to be done at all?", "TALKLINE 6", "[ifsaid 5] [summary]");
    quest_option(q, 3, "Any details about where in the forest it seemed to disappear?", "TALKLINE 4", "[summary]");
    std::string four = quest_filled("I was able to follow it for %s to the %s from here, but then the trail went cold. ",
                           t.distance, t.direction);
    four += quest_filled("That was some days ago and now the tracks have all faded, but the poor %s is likely somewhere around "
                "there...in the forest cover.",
                t.word);
    quest_line(q, 4, four.c_str(), "[keep options] [info] [once]");
    // [opensq:0] opens the side quest in place 0 of side_quest, which quest_missing_animal fills
    // with the sage's id. Until the owner has said this line the sage does not bring the matter
    // up.
    quest_line(q, 5, quest_filled("Our %s says this %s is in the forest cover, that is, hidden and covered by spirits of the forest. "
                         "He claims that it can't be found by any of us, but I wouldn't want to give up the search.",
                         t.sage, t.word)
                         .c_str(),
               "[info] [opensq:0]");
    quest_option(q, 5, "What happened, then?", "TALKLINE 3", "[ifnsaid 3]");
    quest_option(q, 5, "Is there anything left to be done?", "TALKLINE 6", "[summary]");
    quest_option(q, 5, "Where did it disappear?", "TALKLINE 4", "[summary]");
    quest_option(q, 5, quest_filled("Umm, what %s speaks of confuses me.", t.sage_name).c_str(), "TALKLINE 6");
    quest_line(q, 6, quest_filled("%s has bound the forest, so that it would not take anything more from us. But the days go by, "
                         "and our hope grows thinner.",
                         t.sage_name)
                         .c_str(),
               "[info]");
    quest_option(q, 6, "Where did it disappear?", "TALKLINE 4", "[ifnsaid 4] [summary]");
    quest_option(q, 6, "I would still like to help if I can.", "TALKLINE 8", "[ifsaid 4] [summary]");
    quest_option(q, 6, quest_filled("Now %s did what, exactly?", t.sage_name).c_str(), "TALKLINE 7", "[summary]");
    quest_option(q, 6, "Sorry, but I have to give up already. If a sage can't help then neither can I.", "REJECT:",
                 "[confirmopt] [summary]");
    quest_line(q, 7, quest_filled("Binding the forest is a sage thing. Ask %s himself, I can't tell how it is done.", t.sage_name)
                         .c_str(),
               "[keep options] [once]");
    // The third of the value promised here is what missing_animal_reward works out, so the words
    // and that formula have to change together. Acceptance comes with hearing the terms; the
    // refusal is still offered after it.
    quest_line(q, 8, quest_filled("If you can find the poor %s and bring it back to me I will make sure that you will be "
                         "rewarded up to one third of its value with any of our goods you desire. How's that?",
                         t.word)
                         .c_str(),
               "[info] [accept]");
    quest_option(q, 8, "Sounds fair. I'll see what I can do.", "TALKLINE 10", "[summary]");
    quest_option(q, 8, "Nah, I don't think that's worth the trouble.", "REJECT:Hmpf. Begone then.",
                 "[confirmopt] [summary]");
    quest_line(q, 10, quest_filled("If it's still alive and found by you I'm sure it won't hesitate to follow. Just stay safe from "
                          "beasts of the forest, both of you. I'll put my hope in you and await to see you return back "
                          "to me with the %s.",
                          t.word)
                          .c_str());
    quest_option(q, 10, "Very well. I'll do my best.", "EXIT:Thank you, and take care out in the forest.");
    // The line of a later visit, named in pending_reply. From here the player can hear the story
    // again, put the matter off or give up.
    quest_line(q, 15, quest_filled("No luck with finding the %s yet, hmm?", t.word).c_str());
    quest_option(q, 15, quest_filled("Could you refresh my memory about that %s?", t.word).c_str(), "TALKLINE 3", "[ask summary]");
    quest_option(q, 15, "Not yet, but I'm trying my best.", "EXIT:");
    quest_option(q, 15, "Sorry, but I have to give up on this.", "REJECT:", "[confirmopt]");
    // No answer leads here. The generator names 25 as the line of its objective, the animal
    // brought back, and [cant cancel] goes with it.
    quest_line(q, 25, quest_filled("Now look at that, you found and brought our runaway %s back! Now it is our turn to take good "
                          "care of it, and to settle your reward.",
                          t.word)
                          .c_str(),
               "[cant cancel] [befriend]");
    quest_option(q, 25, "Yes. All is well, then.", "TALKLINE 26");
    quest_line(q, 26, "You have done a great deed, <plr_identity>.", "[completed] [claim reward] [repinc:1]");
    quest_option(q, 26, "Thank you. I am grateful for this.",
                 quest_filled("EXIT:You're welcome. We are grateful for getting our %s back.", t.word).c_str());
}

void sage_script(QuestRecord& q, const AnimalTexts& t, const char* where, const char* owner) {
    quest_line(q, 0, "Yes. The forest is bound now, so that it takes nothing more from us.", "[reset once]");
    quest_option(q, 0, "Bound? How is that done?", "TALKLINE 2");
    quest_option(q, 0, "Why did the forest take it?", "TALKLINE 3");
    quest_option(q, 0, quest_filled("I was thinking if I could help to find this %s.", t.word).c_str(), "TALKLINE 5");
    quest_line(q, 2, "Three young birch trees, their crowns bent down and tied together, with the right words said. The "
                     "forest knows the sign and keeps its hands off what is ours.");
    quest_option(q, 2, "Why did the forest take it?", "TALKLINE 3", "[ifnsaid 3]");
    quest_option(q, 2, quest_filled("Could I help to find this %s?", t.word).c_str(), "TALKLINE 5");
    // The owner's name comes from the main quest's giver, so the sage's account points back to the
    // person who asked for help.
    quest_line(q, 3, quest_filled("%s's children left the gate open, and the animal wandered out. The forest takes what is left "
                         "unguarded, and the spirits were not pleased with us this year.",
                         owner)
                         .c_str());
    quest_option(q, 3, quest_filled("Could I help to find this %s?", t.word).c_str(), "TALKLINE 5");
    quest_option(q, 3, "Bound? How is the forest bound?", "TALKLINE 2", "[ifnsaid 2]");
    quest_line(q, 5, "Creatures in the forest cover are in the world of spirits. They walk among us, but we can't see "
                     "them, and they can't find their way home.",
               "[info]");
    quest_option(q, 5, "So what can be done?", "TALKLINE 6");
    quest_line(q, 6, "A guide is needed, one on good terms with the forest spirits, who dares to go and hasten the "
                     "forest to let it go.",
               quest_filled("[info] [ol:About that %s...|TALKLINE 2:Didn't I tell you already?]", t.word).c_str());
    quest_option(q, 6, "I could be that guide.", "TALKLINE 7");
    quest_option(q, 6, "These things are not for me.", "EXIT:That is alright. These things are not for everyone.");
    // The place in words and the area on the map describe the same cell: [area] goes with the area
    // fields that quest_missing_animal sets in this record.
    std::string seven = quest_filled("I have seen it in a dream that the %s is %s. ", t.word, where);
    seven += "In the forest cover the animal itself is invisible to us, but its tracks are not. And therein lies your "
             "chance to locate it, and to hasten the forest to release it with sage's advice. With a spell, if you can "
             "and dare.";
    quest_line(q, 7, seven.c_str(), "[info] [area]");
    quest_option(q, 7, "Tell me the spell.", "TALKLINE 8");
    quest_option(q, 7, "I will think about it.", "EXIT:");
    // The fetched text is that of ANIMAL_RELEASE_RITE, and the tags under it teach the same part
    // by its digits.
    std::string eight = quest_filled("Go where the %s is, and there you can perform this spell. ", t.word);
    eight += ritual_part_text(ANIMAL_RELEASE_RITE, 0);
    eight += " Then it's my binds together with beating with force of the fire, and the forest can nothing but release "
             "it.";
    quest_line(q, 8, eight.c_str(), "[info] [magicmeans:225] [magicvar:0]");
    quest_option(q, 8, "And then?", "TALKLINE 9");
    quest_line(q, 9, quest_filled("If the %s is still alive it's to be found around there when the spirits release it from the "
                         "forest cover. Keep it safe from the beasts and I trust it's eager to follow you. Guide it "
                         "back to %s. He must have promised you a reward.",
                         t.word, owner)
                         .c_str(),
               quest_filled("[info] [ol:About that %s...|TALKLINE 6:Having hesitations?]", t.word).c_str());
    quest_option(q, 9, "I will.", "EXIT:We all would be glad to see you succeed.");
}

// ------------------------------------------------------------ the punt

constexpr const char* FORCE_OF_WATER = "force of water";

struct PuntReward {
    bool spells = false;
    int first_ritual = 0, first_part = 0, second_ritual = 0, second_part = 0;
};

void old_man_punt_script(QuestRecord& q, const char* carver, const char* carver_where, const PuntReward& reward) {
    quest_line(q, 0, "Oh, this miserable season... Woe is me...");
    quest_option(q, 0, "You seem quite sad. What is wrong?", "TALKLINE 2");
    quest_option(q, 0, "Sorry for disturbing you. Maybe I'd better go now.", "TALKLINE 1");
    quest_line(q, 1, "You are not disturbing. It's just these sorrows of mine.");
    quest_option(q, 1, "Would you like to tell me your tale of woe?", "TALKLINE 2");
    quest_option(q, 1, "Sorry to hear that, but I'm not interested in your sorrows.",
                 "REJECT:Then I won't bother you with them.", "[confirmopt]");
    quest_line(q, 2, "I've been fishing for as long as I can remember. But now my dear old punt is broken. Oh, woe and "
                     "sorrow! It was such a good punt!",
               "[info]");
    // The three answers reach 3, 4 and 5, and those lines lead on towards 5, where the help is
    // asked for.
    quest_option(q, 2, "Oh. If I catch fish I'll give some to you.",
                 "TALKLINE 3:Oh, thanks. But it is not just the fish - it is fishing itself.");
    quest_option(q, 2, "It must have been a very special punt to you.", "TALKLINE 4:It was.");
    quest_option(q, 2, "Would you buy a punt if I trade you one?", "TALKLINE 5:No thanks. I don't approve just any punt.");
    quest_line(q, 3, "Everytime I hear a Kuikka calling I want to be out at the lake, to paddle down to the places where "
                     "I've spent so many golden moments. But it's all broken now, that trusty punt of mine.");
    quest_option(q, 3, "You really should get yourself a new punt.", "TALKLINE 5:But not just any punt.");
    quest_option(q, 3, "You really must have liked that punt.",
                 "TALKLINE 4:We had good times. And were given good catches too.");
    quest_line(q, 4, quest_filled("It had %s in it like a proper punt ought to have. Water folk was pleased with us. Going out at "
                         "the lake with just any punt is not for me.",
                         FORCE_OF_WATER)
                         .c_str(),
               "[info]");
    quest_option(q, 4, "Oh! I'm interested in what you are saying.",
                 "TALKLINE 5:Mmm. If you would care to help me you might learn a bit more.");
    quest_option(q, 4, "Now how can you ever find a new punt like that?",
                 "TALKLINE 5:It can't be found, it needs to be carved.");
    quest_line(q, 5, quest_filled("See, %s already promised to make me a new punt if I just bring him a log to be carved. But I'm "
                         "too old to cut down a tree and to haul a log.",
                         carver)
                         .c_str(),
               "[info]");
    quest_option(q, 5, "Maybe I can help you.", "TALKLINE 7");
    quest_option(q, 5, quest_filled("Who is this %s?", carver).c_str(), "TALKLINE 6");
    quest_option(q, 5, "I hope you find a helping hand. It's not me, though.", "REJECT:Fine. You were not the right one.",
                 "[confirmopt]");
    quest_line(q, 6, quest_filled("%s. He lives nearby in a village %s.", carver, carver_where).c_str(),
               "[opensq:0] [keep options] [info] [once]");
    quest_line(q, 7, quest_filled("You would need to fell a proper tree and carve it into a log. Then haul the log to %s and tell "
                         "my regards. Once the punt is ready, bring it to me and I will surely reward your efforts.",
                         carver)
                         .c_str(),
               "[info] [summary]");
    quest_option(q, 7, "Very well. I think I can manage.", "TALKLINE 8", "[ifsaid 6] [summary]");
    quest_option(q, 7, quest_filled("Where would I find this %s?", carver).c_str(), "TALKLINE 6", "[summary]");
    quest_option(q, 7, "What sort of reward you had in mind?", "TALKLINE 9", "[summary]");
    quest_option(q, 7, "Sorry, sounds like too much work to me.", "REJECT:", "[confirmopt]");
    std::string eight = quest_filled("The log you should bring to %s needs to be carved out of not just any tree. ", carver);
    eight += ritual_part_text(PUNT_TREE_RITE, 0);
    eight += " Follow this advice, or otherwise it's no good for my punt.";
    quest_line(q, 8, eight.c_str(), "[info] [summary] [accept]");
    quest_option(q, 8, "Very well. I will back with your new punt.", "EXIT:I hope you do. ");
    quest_line(q, 15, "How is it with the punt?");
    quest_option(q, 15, "Umm, what was I supposed to do?", "TALKLINE 7", "[ask summary]");
    quest_option(q, 15, "I'm working on it.", "EXIT:");
    quest_option(q, 15, "Sorry, but I can't do it.", "REJECT:Oh. That is unfortunate, but what can you do.",
                 "[confirmopt]");
    if (reward.spells) {
        quest_line(q, 9, "I happen to know some fishing tricks and spells that you too might appreciate. Give me a hand "
                         "here and I'll teach you some for the trouble.",
                   "[info] [keep options]");
        char tags[100];
        format_text(tags, sizeof tags, "[info] [magicmeans:%d] [magicvar:%d]", reward.first_ritual, reward.first_part);
        quest_line(q, 19, quest_filled("Here's a fishing spell that might interest you. %s",
                              ritual_part_text(reward.first_ritual, reward.first_part))
                              .c_str(),
                   tags);
        quest_option(q, 19, "A-ha. I see.", "TALKLINE 20");
        format_text(tags, sizeof tags, "[info] [magicmeans:%d] [magicvar:%d]", reward.second_ritual, reward.second_part);
        quest_line(q, 20, quest_filled("And there's one more spell you ought to know. %s",
                              ritual_part_text(reward.second_ritual, reward.second_part))
                              .c_str(),
                   tags);
        quest_option(q, 20, "Thank you for these.", "EXIT:Don't mention it. Take care now, friend!");
    } else {
        quest_line(q, 9, "You must know quite a bit about fishing already, but if you help me with the punt I'll teach "
                         "you to improve those skills a bit more.",
                   "[info] [keep options]");
        // Here the reward goes through [claim reward], that is through the reward fields of the
        // record, where the generator has set the lesson. The spell form has no such tag, as its
        // tags do the teaching.
        quest_line(q, 19, "It's some fishing instructions for you then. ", "[claim reward]");
        quest_option(q, 19, "Thank you for this.", "EXIT:Don't mention it. Take care now, friend!");
    }
    quest_line(q, 25, quest_filled("That is my new punt! Thanks to you, %s and %s I'll be out at the lake again.", carver,
                          FORCE_OF_WATER)
                          .c_str(),
               "[cant cancel] [completed] [befriend] [leave]");
    quest_option(q, 25, "Good! Now I'm eager to hear your fishing advices.", "TALKLINE 19", "[ifsaid 9]");
    quest_option(q, 25, "Good! I'm happy to have helped.", "TALKLINE 19:You know what, you deserve a reward.",
                 "[ifnsaid 9]");
}

void carver_script(QuestRecord& q, const char* old_man) {
    quest_line(q, 0, quest_filled("A-ha, punt for %s. Sure. I just need a log to get started.", old_man).c_str(), "[info]");
    quest_option(q, 0, "I have the log.", "TALKLINE 2", "[ifcond 0]");
    quest_option(q, 0, "I have a log.", "TALKLINE 3:Well, I don't think it's a proper kind.", "[ifsemicond 0]");
    quest_option(q, 0, "Indeed. You need that log.", "TALKLINE 3:Mmm. And I don't see that log lying around here.",
                 "[ifncond 0]");
    // [claim craft] belongs with the craft fields set in quest_old_mans_punt: the finished thing,
    // the log's tag and the working time.
    quest_line(q, 2, "You brought the log. Good. I'll start carving right away.", "[claim craft] [close]");
    // The spoken "about a week" covers the 5 to 7 days that punt_craft_minutes can give.
    quest_option(q, 2, "How long does it take? I promised to take the punt to him.",
                 "EXIT:About a week. I'll do my best.");
    std::string three = quest_filled("%s must have told you what kind of log it should be, right? ", old_man);
    three += "Let's talk again when you have hauled it over to me so that I can see you've got a proper one.";
    quest_line(q, 3, three.c_str());
    quest_option(q, 3, "Very well.", "EXIT:I'm in no hurry.");
}

}  // namespace

// ------------------------------------------------------------ generators

int is_woodsman() {
    // One of the three skills is enough, by either measure: a level of 80, or 2 steps of
    // advancement. TRACKING at 80 passes even if the other two are low.
    for (const char* skill : {"TRACKING", "TRAPPING", "HIDEWORKING"})
        if (cre_skill_level(-1, skill) >= 80 || plr_skill_advancement(skill) >= 2) return 1;
    return 0;
}

// Makes the lore quest for either spirit. Nothing is created outside q, so every early return just
// leaves the cleared record. The type chooses between two sets of tests, limits, words and titles.
void quest_spirit_lore(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    std::memset(&q, 0, sizeof q);
    if (!cre_slot_valid(giver)) return;
    const bool water = type == WATER_FOLK;
    // The met flags used here lie in the low byte of the deed flags; the higher bits are cut off.
    const uint8_t met = uint8_t(Plr.plr_deed_flags & 0xFF);
    if (water) {
        if (met & MET_WATER_FOLK) return;
        // Either measure will do: FISHING at 79 is still accepted with 4 steps of advancement, and
        // at 80 with none.
        if (cre_skill_level(-1, "FISHING") < 80 && plr_skill_advancement("FISHING") < 4) return;
    } else {
        if (met & MET_FOREST_SPIRIT) return;
        if (!is_woodsman()) return;
    }
    // The header comes after the tests and before the fields below, which are set on top of it.
    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = water ? 90 : 240;
    q.offer_period = 30;
    copy_text(q.summary, sizeof q.summary, water ? "fishing related matters" : "forest manners");
    q.gen_a = 7;
    // Must name a line that both scripts have, as it is set for either of them.
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 15");
    if (water) water_folk_script(q);
    else forest_spirit_script(q);
    copy_text(q.title, sizeof q.title, water ? "The water folk" : "Spirit of the Forest");
}

// Makes the old man's quest together with three side quests, for the young man, the maiden and the
// uncle. The first two must already live in the giver's village, while the uncle is created in
// another one. The order is tests, then the uncle, then ids, scripts, and last the writing,
// because the scripts have to quote the ids.
void quest_forest_maids(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    // Static records keep what the last call left in them, so they are cleared at the top along
    // with q.
    static QuestRecord young_quest, uncle_quest, maiden_quest;
    std::memset(&q, 0, sizeof q);
    std::memset(&young_quest, 0, sizeof young_quest);
    std::memset(&uncle_quest, 0, sizeof uncle_quest);
    std::memset(&maiden_quest, 0, sizeof maiden_quest);
    if (!cre_slot_valid(giver)) return;
    // Every check comes before anything is made or numbered.
    if (Plr.month == 9 && Plr.day < 15) return;
    // Once the player has met the maids there is no more quest of this kind.
    if (Plr.forest_maids & MET_FOREST_MAIDS) return;
    const int32_t village = Cre[giver].lauma;
    const uint32_t giver_sotu = Cre[giver].sotu;
    const int young_man = find_role_npc("[young man]", village, giver_sotu);
    // A negative answer means that the village has no such person, and without both of them the
    // story cannot be told.
    if (young_man < 0) return;
    const int maiden = find_role_npc("[maiden]", village, giver_sotu);
    if (maiden < 0) return;
    const int culture = Cre[giver].home_culture;
    const MapPoint cell = pick_village_cell(plr_world_x(), plr_world_y(), 10, 50, culture);
    // The cell 0, 0 stands for no village found.
    if (cell.x == 0 && cell.y == 0) return;
    if (!quest_prepare_stored_map(cell.x, cell.y)) return;

    CreatureRecord uncle;
    creature_template_for_culture(KIND_UNCLE, culture, uncle, 0);
    const int32_t uncle_id = next_quest_id();
    // The uncle's id is drawn before his record is appended, so the record is stored with its
    // quest already in it. The other two exist already and are stamped at the end instead.
    uncle.quest_id = uncle_id;
    uncle.quest_done = 0;
    // He belongs to the village whose marker lies on the cell, or to none when the cell has no
    // marker.
    uncle.lauma = village_of_cell(cell.x, cell.y);
    const int uncle_ref = append_creature_record(uncle);
    if (uncle_ref == CRE_NO_CREATURE) return;
    if (!zoom_put_object_in_stored(uncle_ref, cell.x, cell.y)) return;
    // Drawn before any script is built, since the [openQno] tags and the side_quest list both need
    // the numbers.
    const int32_t young_id = next_quest_id();
    const int32_t maiden_id = next_quest_id();

    const std::string old_name = quest_person_name(Cre[giver]);
    const std::string young_name = quest_person_name(Cre[young_man]);
    const std::string maiden_name = quest_person_name(Cre[maiden]);
    const std::string uncle_name = quest_person_name(uncle);
    // Reckoned from the quest's place to the chosen village, so the young man's directions hold
    // where he stands.
    const std::string uncle_where = direction_distance_text(world_x, world_y, cell.x, cell.y, 0);

    quest_side_header(young_quest, young_id, type, "Forest Maids", int32_t(Cre[young_man].sotu), world_x, world_y);
    copy_text(young_quest.opening_option, sizeof young_quest.opening_option,
              "I heard you have met a forest maid.|TALKLINE 0");
    // He waits for the old man to send the player: only then is his story told.
    young_quest.opening_flag = 1;
    young_man_script(young_quest, old_name.c_str(), maiden_name.c_str(), maiden_id, uncle_name.c_str(),
                     uncle_where.c_str(), uncle_id);

    quest_side_header(maiden_quest, maiden_id, type, "Forest Maids", int32_t(Cre[maiden].sotu), world_x, world_y);
    format_text(maiden_quest.opening_option, sizeof maiden_quest.opening_option,
                "You know about %s and the forest maid?|TALKLINE 0:Heh, sure I do. Doesn't everybody?",
                young_name.c_str());
    maiden_quest.opening_flag = 1;
    maiden_script(maiden_quest, young_name.c_str());

    // His place is the far cell and not that of the old man, and his person is the record just
    // appended.
    quest_side_header(uncle_quest, uncle_id, type, "Forest Maids", int32_t(uncle_ref), cell.x, cell.y);
    format_text(uncle_quest.opening_option, sizeof uncle_quest.opening_option,
                "%s's uncle, right? And you know about forest maids?|TALKLINE 1", young_name.c_str());
    uncle_quest.opening_flag = 1;
    uncle_script(uncle_quest, young_name.c_str());

    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 60;
    q.offer_period = 15;
    copy_text(q.summary, sizeof q.summary, "talkative about the certain creatures again");
    q.gen_a = 3;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 15");
    // Links the side quests to the main record. The scripts of this quest open them by id and not
    // by place, so the order here matters to no line in them.
    q.side_quest[0] = young_id;
    q.side_quest[1] = uncle_id;
    q.side_quest[2] = maiden_id;
    old_man_maids_script(q, young_name.c_str(), young_id);

    // The records are written before the two holders are stamped, so a stamp is not set for a
    // record that failed to be written. The first failure stops the rest.
    if (!write_side_quest(young_quest) || !write_side_quest(uncle_quest) || !write_side_quest(maiden_quest)) return;
    stamp_quest_holder(young_man, young_id, false, 0);
    stamp_quest_holder(maiden, maiden_id, false, 0);
    copy_text(q.title, sizeof q.title, "Forest Maids");
}

// The days times 1440 minutes: a draw of 0 gives 5 days or 7200 minutes, a draw of 2 gives 7 days
// or 10080.
int punt_craft_minutes(int draw) { return 1440 * (5 + draw); }

int missing_animal_reward(float value) {
    // A third of the value, turned from eighths into hides and rounded up: 100 gives 33.3, that is
    // 4.17 hides, and so 5. The credit later multiplies by 8 again, which makes 40.
    const double hides = std::ceil(double(value) / 3.0 * 0.125);
    // At least one hide is paid, even for a value of 0, and at most 255, so the result fits the
    // byte of reward_count.
    return int(std::clamp(hides, 1.0, 255.0));
}

// Takes a real animal from the village's animals for sale and moves it to a far cell, with a beast
// beside it; the owner's and the sage's records are then written around that. The tests, the names
// and the reward all come before the move, because they need the village as it was.
void quest_missing_animal(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    static QuestRecord sage_quest;
    std::memset(&q, 0, sizeof q);
    std::memset(&sage_quest, 0, sizeof sage_quest);
    if (!cre_slot_valid(giver)) return;
    // The list has to be made before first_sale_animal can pick from it.
    list_animals_for_sale();
    const int animal = first_sale_animal();
    // No animal for sale ends the attempt, and so does a dog as the first one listed.
    if (!cre_slot_valid(animal) || Cre[animal].kind == KIND_DOG) return;
    const int sage = find_role_npc("[sage]", Cre[giver].lauma, Cre[giver].sotu);
    // The sage must be there, as his lines hold the rite that frees the animal.
    if (sage < 0) return;
    const MapPoint cell = pick_world_site_cell(world_x, world_y, 30, 60, 2, 0, 0);
    if (cell.x == 0 && cell.y == 0) return;
    if (!quest_prepare_stored_map(cell.x, cell.y)) return;

    // The texts are taken while the animal is still in its slot, which the move below clears away.
    const std::string word = quest_lowered(creature_name(animal, 0));
    const std::string sage_word = quest_lowered(creature_name(sage, 8));
    const std::string sage_name = quest_person_name(Cre[sage]);
    const std::string owner = quest_person_name(Cre[giver]);
    const std::string direction = direction_text(world_x, world_y, cell.x, cell.y, 6);
    const std::string distance = distance_text(world_x, world_y, cell.x, cell.y, 2);
    const std::string where = direction_distance_text(world_x, world_y, cell.x, cell.y, 0);
    // Valued before the removal, for the same reason.
    const int reward = missing_animal_reward(animal_value(Cre[animal]));
    const int32_t sage_id = next_quest_id();

    // The move: off this map first, so that nothing of the removal reaches
    // the record written after it; then the record, held by the forest, on
    // the far cell's map.
    CreatureRecord moved = Cre[animal];
    // The record number outlives the slot. From here on the animal is known by it: in the file, on
    // the far map and as the quest's target.
    const uint32_t sotu = moved.sotu;
    Poista_Olento(animal);
    moved.cre_flags |= CRE_AWAY;
    Cre[animal].cre_flags |= CRE_AWAY;
    // Noted before the write, so the transaction knows of the animal even if the write fails.
    quest_transaction_note_creature(int(sotu));
    if (!write_crs_record(int(sotu), moved)) return;
    if (!zoom_put_object_in_stored(int(sotu), cell.x, cell.y)) return;
    // The template fills CreScratch, and the next line appends that as a new record, so nothing
    // that uses the scratch record may come between them.
    creature_template(BEASTS[random_below(4)]);
    const int beast = append_creature_record(CreScratch);
    if (beast == CRE_NO_CREATURE) return;
    // Placed on the same cell as the animal: the beasts that the owner and the sage warn of are
    // real.
    if (!zoom_put_object_in_stored(beast, cell.x, cell.y)) return;

    const AnimalTexts t{word.c_str(), direction.c_str(), distance.c_str(), sage_word.c_str(), sage_name.c_str()};
    quest_side_header(sage_quest, sage_id, type, "", int32_t(Cre[sage].sotu), world_x, world_y);
    format_text(sage_quest.title, sizeof sage_quest.title, "%s in the forest cover", raised_first(word).c_str());
    format_text(sage_quest.opening_option, sizeof sage_quest.opening_option,
                "I heard there's a %s in the forest cover.|TALKLINE 0", word.c_str());
    sage_quest.opening_flag = 1;
    sage_quest.area_x = cell.x;
    sage_quest.area_y = cell.y;
    format_text(sage_quest.area_label, sizeof sage_quest.area_label, "Assumed whereabouts of the %s", word.c_str());
    sage_quest.area_shown = 1;
    sage_script(sage_quest, t, where.c_str(), owner.c_str());

    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 15;
    q.offer_period = 15;
    format_text(q.summary, sizeof q.summary, "we've got some %s troubles", word.c_str());
    q.gen_a = 6;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 15");
    q.objective_target[0] = int32_t(sotu);
    q.objective_line[0] = 25;
    q.objective_type[0] = OBJ_BROUGHT_BACK;
    q.reward_kind = REWARD_GOODS;
    // The cast loses nothing, since the reward was held between 1 and 255.
    q.reward_count = uint8_t(reward);
    // Place 0 is the one that [opensq:0] in the owner's script refers to.
    q.side_quest[0] = sage_id;
    owner_script(q, t);

    // The sage is stamped only after his record has been written.
    if (!write_side_quest(sage_quest)) return;
    stamp_quest_holder(sage, sage_id, false, 0);
    format_text(q.title, sizeof q.title, "%s in the forest cover", raised_first(word).c_str());
}

// Makes the old man's quest for a punt and the side quest of the carver who builds it. The punt is
// stored in advance and tied to the quest by a tag, and a second tag ties the log to the carver's
// work. The chain runs from the log through the craft to the punt and back to the old man.
void quest_old_mans_punt(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    static QuestRecord carver_quest;
    std::memset(&q, 0, sizeof q);
    std::memset(&carver_quest, 0, sizeof carver_quest);
    if (!cre_slot_valid(giver)) return;
    // Every check comes before anything is made or numbered.
    const int culture = Cre[giver].home_culture;
    const MapPoint cell = pick_village_cell(plr_world_x(), plr_world_y(), 5, 50, culture);
    if (cell.x == 0 && cell.y == 0) return;
    // Looked up ahead of the carver and the ids, so a catalogue without a punt ends the attempt
    // before anything has been made.
    const int punt_type = obj_template_by_name("Punt", 1);
    if (punt_type <= 0) {
        debug_log("!quests", "Old man's punt: the item catalogue has no \"Punt\", so no quest is made");
        return;
    }
    if (!quest_prepare_stored_map(cell.x, cell.y)) return;

    CreatureRecord carver;
    creature_template_for_culture(KIND_CARVER, culture, carver, 0);
    const int32_t carver_id = next_quest_id();
    // His record is appended with the quest id in it, so unlike the sage he needs no stamp later.
    carver.quest_id = carver_id;
    carver.quest_done = 0;
    carver.lauma = village_of_cell(cell.x, cell.y);
    const int carver_ref = append_creature_record(carver);
    if (carver_ref == CRE_NO_CREATURE) return;
    // The carver is put into the map data in memory and the next line saves that under the cell,
    // so no other map may be loaded between the two steps.
    if (zoom_add_data(-1, 0, MK_CREATURE, carver_ref, 1) == ZOOM_FAIL) return;
    if (!save_zoommap(cell.x, cell.y, 1)) return;
    // The reward, once the carver stands in his village: two fishing
    // spells the player does not know (not the punt tree's rite, which the
    // old man tells anyway), else a FISHING lesson.
    PuntReward reward;
    char offered[16];
    // Gives "[100.0]", the rite's means and part in brackets, as the list of parts the pick must
    // pass over.
    format_text(offered, sizeof offered, "[%d.0]", PUNT_TREE_RITE);
    const int found = pick_unknown_ritual_parts(FISHING_SPELLS, offered, &reward.first_ritual, &reward.first_part,
                                                &reward.second_ritual, &reward.second_part);
    // A single unknown spell is not enough, because the script tells two; with fewer than two
    // found the lesson is given instead.
    reward.spells = found > 1 && reward.first_ritual != 0;
    // Both tags come from the counter of quest ids, so they differ from each other and from the
    // ids drawn there before.
    const int32_t log_tag = next_quest_id();
    const int32_t punt_tag = next_quest_id();
    ObjectRecord punt;
    obj_record(punt_type, punt);
    punt.MAGIC = PUNT_STATE;
    // item_fits_quest compares this value with wanted_mark, so another punt, however good, is not
    // taken for this one.
    punt.extra_value = punt_tag;
    // Stored as a record of its own, so the tag does not touch the catalogue's punt. An id of 0
    // means it could not be stored, and the quest is given up.
    const int punt_id = obj_store_record(punt);
    if (punt_id == 0) return;

    const std::string old_name = quest_person_name(Cre[giver]);
    const std::string carver_name = quest_person_name(carver);
    const std::string carver_where = direction_distance_text(world_x, world_y, cell.x, cell.y, 0);

    quest_side_header(carver_quest, carver_id, type, "Old man's punt", int32_t(carver_ref), cell.x, cell.y);
    format_text(carver_quest.opening_option, sizeof carver_quest.opening_option,
                "Greetings from old %s. He said you'll make him a new punt.|TALKLINE 0", old_name.c_str());
    carver_quest.opening_flag = 1;
    // The five fields at index 0 describe the log that the [ifcond 0] answers of the carver test:
    // its requirement, state, mark, count and kind.
    carver_quest.objective_requirement[0] = LOG_REQUIREMENT;
    carver_quest.objective_state[0] = PROPER_LOG;
    carver_quest.objective_mark[0] = log_tag;
    carver_quest.objective_count[0] = 1;
    carver_quest.objective_type[0] = OBJ_ITEMS;
    // The reward of the work is the punt stored above, tag and all. The log's tag is given again
    // as the craft's value, equal to the objective's mark.
    carver_quest.craft_item = punt_id;
    carver_quest.craft_value = log_tag;
    carver_quest.craft_value2 = punt_craft_minutes(random_below(3));
    carver_script(carver_quest, old_name.c_str());

    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 30;
    q.offer_period = 30;
    // deliver_quest_item takes goods only in this mode; without it the punt would pass as a plain
    // gift.
    q.objective_mode = FETCH_AND_DELIVER;
    copy_text(q.summary, sizeof q.summary, "wistful for his old fishing days");
    q.gen_a = 3;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 15");
    // The tag and a count of 1 are the wants set here: the first delivery of the marked punt
    // completes the goods.
    q.wanted_mark = punt_tag;
    q.wanted_count = 1;
    q.fetch_tip = 1;
    if (!reward.spells) {
        q.reward_kind = REWARD_LESSON;
        copy_text(q.reward_skill, sizeof q.reward_skill, "FISHING");
    }
    q.side_quest[0] = carver_id;
    old_man_punt_script(q, carver_name.c_str(), carver_where.c_str(), reward);

    if (!write_side_quest(carver_quest)) return;
    copy_text(q.title, sizeof q.title, "Old man's punt");
}
