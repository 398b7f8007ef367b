// Errands for the willing: the village's chores (sauna stones, branches for
// firewood), a message carried to another village and its answer brought
// back, a wanderer lost in the forest walked to a village, and a foreign
// traveller escorted home to the player's own land.
#include <cstdarg>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/creature_traits.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_draw.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "objects/map_kinds.h"
#include "society/quest_generators.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "ui/catalogue.h"

namespace {

// The two escort errands set both codes: ESCORT as the objective mode and OBJ_ESCORT as the type
// of objective 0. A new escort errand needs the pair.
constexpr uint8_t ESCORT = 3;
constexpr uint8_t OBJ_ESCORT = 6;
constexpr int CHORE_STONES = 70;
// These go into the first objective's requirement, and the area codes below into its area. The
// choice between stones and branches picks one of each, so the two pairs must stay matched.
constexpr int STONE_REQUIREMENT = 300, BRANCH_REQUIREMENT = 203;
constexpr uint8_t NEAR_A_FEATURE = 11, IN_THE_VILLAGE = 12;
// Used both for the promise in the talk and for the reward count in the record, so the villager
// cannot promise one sum and pay another.
constexpr int CHORE_HIDES = 5;
constexpr int WANDERER_SITE_RADIUS = 10;
// Values for a creature's seek_flags. The first is used with seek_region 0, the second with a
// culture number in seek_region.
constexpr uint8_t SEEK_ANY_VILLAGE = 1, SEEK_VILLAGE_OF_CULTURE = 3;
// World cells whose culture number is this or higher are refused by the traveller's errand.
constexpr int CULTURE_LIMIT = 10;
constexpr int NEIGHBOUR_DRAWS = 10;





std::string hides_reward(int hides) {
    return quest_numbered("you will be given %d squirrel hides worth of goods of your choice", hides);
}

// ------------------------------------------------------------ chores

void chores_script(QuestRecord& q, bool stones, int count) {
    const std::string reward = hides_reward(CHORE_HIDES);
    quest_line(q, 0, "Busy busy, busy days, busy weeks it is.");
    quest_option(q, 0, "What keeps you busy? I mean, is there anything I could help with?", "TALKLINE 2");
    quest_option(q, 0, "Ah, sorry for interrupting, just go ahead with your busy chores.",
                 "TALKLINE 1:Yeah. I guess I have to.");
    quest_line(q, 1, "You don't happen to be interested in some simple work, huh?");
    quest_option(q, 1, "What kind of work?", "TALKLINE 3");
    quest_option(q, 1, "Sorry, but I have duties of my own.", "REJECT:I understand. Bye then.", "[confirmopt]");
    quest_line(q, 2, "Ah, mend this, fix that, gather, stack, store, prepare ... so many things going on all the "
                     "time!");
    if (random_below(2) == 0)
        quest_option(q, 2, "Ah, yes. So, if there is a task you could give me, I'd be glad to help.",
                     "TALKLINE 3:A task, hmm... Sure!");
    else
        quest_option(q, 2, "I see. Just let me know if there is something simple I could do on my own.",
                     "TALKLINE 3:Simple, simple. Ah, sure!");
    quest_option(q, 2, "Sounds like you might need a helping hand.", "TALKLINE 1:Or maybe even two.");
    if (stones) {
        quest_line(q, 3, quest_numbered("The sauna stove needs to be rebuilt some time soon. But we lack a pile of suitable "
                             "stones. If you could go gather say %d of stones, that would be of great help.",
                             count)
                             .c_str(),
                   "[info]");
        quest_option(q, 3, "Sounds like something I can do. Where do you want me to drop the stones?", "TALKLINE 4",
                     "[summary]");
    } else {
        quest_line(q, 3, quest_numbered("We will need heaps of branches for firewood. If you could go gather branches from the "
                             "woods, that would be of great help. We would need around %d branches for a reserve at "
                             "the moment.",
                             count)
                             .c_str(),
                   "[info]");
        quest_option(q, 3, "Good, I'll go collect the branches. Where do you want me to pile them?", "TALKLINE 4",
                     "[summary]");
    }
    quest_option(q, 3, "That sure is a simple kind of work, but I'm sorry I can't do it just now.",
                 "REJECT:Begone with your hurries then, and let me continue mine.", "[confirmopt] [summary]");
    quest_option(q, 3, "I'll do it, but I expect to be paid too.", "TALKLINE 5:Ah, I see.", "[summary]");
    // The days come from the record's time limit, so the generator must set it before it calls
    // this function; otherwise the villager would speak of 0 days.
    quest_line(q, 4,
               quest_numbered(stones ? "Just pile them up somewhere at the sauna corner. If you get the stones there in %d days, "
                            "I'll reward you."
                          : "Just pile them up anywhere in the yard. If you get them here in %d days, I'll reward you.",
                   q.time_limit)
                   .c_str(),
               "[info] [accept]");
    quest_option(q, 4, "Sounds good, I'll do my best.",
                 "EXIT:So get started with it, and come tell me when it's done.", "[summary]");
    quest_option(q, 4, "And you pay for this work, right?", "TALKLINE 5");
    quest_option(q, 4, "Sorry, but thinking again I'll have to pass.", "REJECT:Fine. Pass out of my way then.",
                 "[ifsaid 5] [summary] [confirmopt]");
    quest_line(q, 5, quest_filled("Some reward for the work. Sure. I can promise that %s.", reward.c_str()).c_str(),
               "[once] [info] [keep options]");
    quest_line(q, 8, stones ? "I suppose you're not done with the stones yet, <plr_identity>, huh?"
                            : "I suppose you're not done with the branches yet, <plr_identity>, huh?");
    quest_option(q, 8, "Umm, what was I supposed to do?", "TALKLINE 3:Oh my.", "[ask summary]");
    quest_option(q, 8, "I guess I'm not done just yet.", "EXIT:That was no news. Go continue, then.");
    quest_option(q, 8, "Sorry, but I have to give it up.", "REJECT:Hmpf. I don't even care to ask why. Bye then.",
                 "[confirmopt]");
    quest_line(q, 15, "Hey, it appears that you have got the work done. Good, thank you. Now let's settle that reward "
                      "of yours, shall we?",
               "[cant cancel] [repinc:1]");
    quest_option(q, 15, "Yes, please.", "TALKLINE 16:Very well.", "[ifsaid 5]");
    quest_option(q, 15, "Oh, I get a reward?", "TALKLINE 16:Sure thing.", "[ifnsaid 5]");
    quest_line(q, 16, "You have earned this, <plr_identity>.", "[claim reward] [completed]");
    quest_option(q, 16, "Thanks.", "EXIT:It's for the work well done. Take care now.");
}

// ------------------------------------------------------------ a message

const char* const MESSAGES[] = {"it is happening again",   "the wind is raising",     "the forest is humming",
                                "the rapids are calm",     "the old woman is asleep", "the lake turned red",
                                "the pine has spoken",     "there were two sons in a dream"};
// Drawn by random_below(7), a plain number that must grow or shrink with the table. The entries
// have no capital or full stop, because they follow "that" in both men's scripts.
const char* const REPLIES[] = {"the crow will come",         "it's best to prepare the offerings",
                               "it is in the north",         "the knot needs to be untied",
                               "it is not ready yet",        "the oath still remains",
                               "the stones have been collected"};
// Whole sentences with their own end marks, since they stand in front of "Thank you for your
// help." The pick is random_below(3).
const char* const THANKS[] = {"Aha. Of course!", "Oh, alright. I get it.", "Good, very good!"};
// Placed after the giver's name as "that %s", so each must read as a description of him.
const char* const FRIENDS[] = {"clever friend of mine", "cunning old friend", "merry old pal"};
// No closing mark here: recipient_script adds the full stop when it joins the pieces.
const char* const FEELINGS[] = {"I have to think about this", "I was hoping to hear that",
                                "Good, this is good news"};

void message_script(QuestRecord& q, const char* recipient, const char* where, const char* days, const char* message,
                    const char* reply, int32_t linked, int hides) {
    quest_line(q, 0, "Ho-hum...sometimes I wish I had faster legs.");
    quest_option(q, 0, "Heh, how come you say so?", "TALKLINE 2");
    quest_option(q, 0, "Indeed, don't we all?", "TALKLINE 1");
    quest_line(q, 1, "You don't happen to be interested in some simple work, huh?");
    quest_option(q, 1, "What kind of work?", "TALKLINE 3");
    quest_option(q, 1, "Sorry, but I have duties of my own.", "REJECT:", "[confirmopt]");
    quest_line(q, 2, "It's been too much of hopping around, keeping up with all the chores around here.");
    // His answers lead on: he thinks of a task, or wishes for extra legs.
    quest_option(q, 2, "Is there anything I could do for you?",
                 "TALKLINE 3:Hmmm... Thinking of it, I might have a task for you.");
    quest_option(q, 2, "Faster legs would do it, then?", "TALKLINE 1:Or a pair of extra legs, actually.");
    quest_line(q, 3, "Do you think you could deliver a message on my behalf?", "[info]");
    quest_option(q, 3, "Let's see. To whom should I deliver your message?", "TALKLINE 4");
    quest_option(q, 3, "Well, it depends.", "TALKLINE 6");
    quest_option(q, 3, "Sorry, but I don't think so.", "REJECT:", "[confirmopt]");
    std::string four = quest_filled("To %s, he lives in a village %s. ", recipient, where);
    four += quest_filled("If you deliver my message to %s and return a reply within %s, you have earned a little reward.",
                recipient, days);
    quest_line(q, 4, four.c_str(), "[info]");
    quest_option(q, 4, "I think I can do that. And what is the message to be delivered?", "TALKLINE 5", "[summary]");
    quest_option(q, 4, "Sorry, but I think I'll pass this task after all.", "REJECT:", "[confirmopt] [summary]");
    quest_option(q, 4, "What that little reward might be?", "TALKLINE 6", "[summary]");
    // Acceptance happens on this line, as the message is told. [opensq:0] goes with side_quest[0],
    // where the generator puts the id of the recipient's quest.
    quest_line(q, 5,
               quest_filled("Go tell to %s that %s. Then, get his reply back to me as soon as possible.", recipient, message)
                   .c_str(),
               "[info] [accept] [opensq:0] [introduce]");
    quest_option(q, 5, "Understood. I will go deliver the message.", "EXIT:", "[summary]");
    quest_option(q, 5, "Sounds suspicious! What is this?", "TALKLINE 7", "[summary]");
    quest_option(q, 5, "And you compensate my efforts somehow, right?", "TALKLINE 6");
    quest_line(q, 6, quest_filled("Get the job done and %s.", hides_reward(hides).c_str()).c_str(),
               "[once] [info] [keep options]");
    quest_line(q, 7, quest_filled("You don't need to know what it means, and I won't explain. %s will understand, that is "
                         "enough, and I need to hear his reply. So, can you deliver this message?",
                         recipient)
                         .c_str(),
               "[info]");
    quest_option(q, 7, "Oh well, no problem. I will deliver the message.", "EXIT:", "[summary]");
    quest_option(q, 7, "Maybe, but it depends on that reward.", "TALKLINE 6");
    quest_option(q, 7, "Hmm, I'm not convinced. I won't deliver the message.", "REJECT:", "[confirmopt] [summary]");
    const std::string not_heard = quest_numbered("[ifnheard %d.2]", linked);
    quest_line(q, 8, quest_filled("Got the reply from %s yet, <plr_identity>, huh?", recipient).c_str());
    quest_option(q, 8, "Umm, what was I supposed to do?", "TALKLINE 4", ("[ask summary] " + not_heard).c_str());
    quest_option(q, 8, "No, I haven't got it just yet.", "EXIT:", not_heard.c_str());
    quest_option(q, 8, "Sorry, but I have to give this up.", "REJECT:", ("[confirmopt] " + not_heard).c_str());
    // Quotes the same reply text that the recipient speaks, as the generator passes one string to
    // both scripts.
    quest_option(q, 8, quest_filled("Yes. He said that %s.", reply).c_str(), "TALKLINE 15",
                 quest_numbered("[ifheard %d.2]", linked).c_str());
    quest_line(q, 15,
               quest_filled("%s Thank you for your help. Well, let's settle that reward of yours now, shall we?",
                   THANKS[random_below(3)])
                   .c_str(),
               "[cant cancel] [repinc:1]");
    quest_option(q, 15, "Yes, please.", "TALKLINE 16", "[ifsaid 6]");
    quest_option(q, 15, "Oh, I get a reward?", "TALKLINE 16", "[ifnsaid 6]");
    quest_line(q, 16, "You have earned this, <plr_identity>.", "[claim reward] [completed]");
    quest_option(q, 16, "Thanks.", "EXIT:It's for the work well done. Take care now.");
}

void recipient_script(QuestRecord& q, const char* giver, const char* message, const char* reply) {
    const char* friend_word = FRIENDS[random_below(3)];
    const char* feeling = FEELINGS[random_below(3)];
    quest_line(q, 0, "If that's so, <plr_identity>, then let me hear it.");
    quest_option(q, 0, quest_filled("He asked me to tell you that %s.", message).c_str(), "TALKLINE 1");
    // With a giver named Ahti, the third friend and the third feeling, the line reads: "Aha! Ahti,
    // that merry old pal. Good, this is good news. Thanks for telling me."
    std::string one = quest_filled("Aha! %s, that %s. ", giver, friend_word);
    one += feeling;
    one += ". Thanks for telling me.";
    quest_line(q, 1, one.c_str(), "[info] [befriend]");
    quest_option(q, 1, "He said I should bring your reply back to him.", "TALKLINE 2");
    quest_line(q, 2, quest_filled("Ah, yes. Tell him that %s.", reply).c_str(), "[info]");
    quest_option(q, 2, quest_filled("Thanks. I will go deliver your reply back to %s.", giver).c_str(),
                 "EXIT:Good. You do that.", "[close]");
    quest_option(q, 2, "This gets sillier and sillier! What is this about?", "TALKLINE 3");
    quest_line(q, 3, quest_filled("Don't you worry about that. It is a long story. Just go tell him that %s.", reply).c_str(),
               "[info] [close]");
    quest_option(q, 3, "Aha. Alright then.", "EXIT:Yes. Well, off you go now.");
}

// ------------------------------------------------------------ a lost wanderer

void wanderer_script(QuestRecord& q, const char* animal, const RewardOffer& offer) {
    quest_line(q, 0, "Can you help me? The strangest thing happened, I got lost in the forest and can't seem to find "
                     "my way anymore.",
               "[introduce]");
    quest_option(q, 0, "Let's see, where are you heading?", "TALKLINE 4");
    quest_option(q, 0, "How come you got lost like that?", "TALKLINE 3");
    quest_option(q, 0, "I'm afraid I can't help you.", "TALKLINE 2");
    quest_line(q, 2, "Don't say that. I can't make it on my own. I fear I will eventually perish here if it happens "
                     "again.");
    quest_option(q, 2, "Umm, what happens again?", "TALKLINE 3");
    quest_option(q, 2, "Let's hope not, but unfortunately I can't take care of you.",
                 "REJECT:Fine. Let's keep our troubles to ourselves then.", "[confirmopt]");
    quest_line(q, 3, "I was walking a trail I have walked a hundred times, and all at once it turned strange: silent "
                     "and foggy, every tree a stranger. For days I went round in circles. Perhaps the forest cover "
                     "took me. Even now my head is not clear.",
               "[info]");
    quest_option(q, 3, "Quite an incident! Just tell me where to take you now?", "TALKLINE 4", "[ifnsaid 4] [summary]");
    quest_option(q, 3, "Phew! You better walk with me, then.", "TALKLINE 6", "[ifsaid 4] [summary]");
    quest_option(q, 3, "In the forest cover, huh?", "TALKLINE 5", "[summary]");
    quest_option(q, 3, "Even so, I have to leave you to manage on your own.", "REJECT:Then get lost you too!",
                 "[confirmopt] [befoe]");
    quest_line(q, 4, "Would you be able take me to nearest village? To any village at all with decent folk where I "
                     "could rest and clear my head. After how terribly lost I got I really need travel in a company.",
               "[info]");
    quest_option(q, 4, "I think I can do that.", "TALKLINE 6", "[summary]");
    quest_option(q, 4, "Just what has happened to you?", "TALKLINE 3", "[ifnsaid 3] [summary]");
    quest_option(q, 4, "Unfortunately I don't think I can do that.", "REJECT:I must hurry.", "[confirmopt]");
    quest_line(q, 5, quest_filled("They say the forest folk can draw a wanderer under the forest cover, into a world of spirits "
                         "where everything goes backwards. I should have known the signs: a certain %s had startled "
                         "me earlier, and it did not run away as it should.",
                         animal)
                         .c_str(),
               "[info] [once] [keep options]");
    // Accepting and setting off fall on the same line here, so he begins to follow as soon as the
    // player agrees. The traveller's script splits the two.
    quest_line(q, 6, quest_filled("If you know the route I will gladly follow you. Oh, and when we reach the village I would "
                         "surely like to reward you, say with %s.",
                         offer.short_name)
                         .c_str(),
               "[info] [accept] [escort:5]");
    quest_option(q, 6, "Very well. Let's go then.", "EXIT:", "[summary]");
    quest_option(q, 6, offer.question, "TALKLINE 9", "[summary]");
    quest_option(q, 6, "Thinking again, I have to leave you to manage on your own.", "REJECT:Let us both get lost then!",
                 "[confirmopt] [befoe] [summary]");
    quest_line(q, 9, offer.explanation, "[info] [keep options] [once]");
    quest_line(q, 10, "Would you please just walk me to the village, <plr_identity>.");
    quest_option(q, 10, "Umm, how was it again?", "TALKLINE 4", "[ask summary]");
    quest_option(q, 10, "Don't worry, we are getting there.", "EXIT:I have to trust you.");
    quest_line(q, 15, "Thank you for bringing me here, <plr_identity>. This is where I'll stay. But before we part now "
                      "let me reward your efforts.",
               "[cant cancel] [completed] [befriend]");
    quest_option(q, 15, "Very well. I'm glad to have helped.", "TALKLINE 16");
    quest_line(q, 16, offer.closing, offer.closing_tags);
    quest_option(q, 16, "Thank you for this.", "EXIT:Farewell now. Maybe our paths will cross again one day.");
}

// ------------------------------------------------------------ a traveller

void traveller_script(QuestRecord& q, const char* people, const char* land, const RewardOffer& offer) {
    quest_line(q, 0, quest_filled("Tell me %s fellow, would you possibly be travelling back at your homeland anytime soon? To "
                         "%s, I mean.",
                         people, land)
                         .c_str());
    quest_option(q, 0, "Yes. Possibly.", "TALKLINE 3:That is good to hear. See, I need a little help.");
    quest_option(q, 0, "Why do you ask?", "TALKLINE 2");
    quest_option(q, 0, "No. I don't think so.", "REJECT:Alright. Farewell then.", "[confirmopt]");
    quest_line(q, 2, quest_filled("I need to go to %s and would rather travel in a company with somebody who knows the route. "
                         "The wilderness between here and there is no place to wander alone.",
                         land)
                         .c_str());
    quest_option(q, 2, "I see. You want me to travel with you?", "TALKLINE 3:Yes.");
    quest_option(q, 2, "Sorry, but I'm not travelling there now.", "REJECT:", "[confirmopt]");
    quest_line(q, 3, quest_filled("Would you be able and willing to escort me to %s? After reaching any village there I can "
                         "continue on my own, and the company of someone who knows the land would mean a lot to me.",
                         land)
                         .c_str(),
               "[info]");
    quest_option(q, 3, "I think I can do that.", "TALKLINE 4:Oh, good!");
    quest_option(q, 3, "Sorry, but I don't think I can do that.", "REJECT:Fine. Farewell then.", "[confirmopt]");
    std::string four = quest_filled("Any %s village with decent folk is where I want to get. ", people);
    four += quest_filled("And when we reach the destination, know that a reward awaits. See, to compensate your efforts, I "
                "offer %s. It is worth more than it sounds.",
                offer.short_name);
    quest_line(q, 4, four.c_str(), "[info]");
    quest_option(q, 4, quest_filled("Agreed. I will escort you to %s.", land).c_str(), "TALKLINE 10", "[summary]");
    quest_option(q, 4, offer.question, "TALKLINE 7", "[summary]");
    quest_option(q, 4, "Sorry, but thinking again I'll have to pass.", "REJECT:Fine. So be it.", "[confirmopt]");
    quest_line(q, 7, offer.explanation, "[info] [once] [keep options]");
    quest_line(q, 10, "Good. Let me know when you are ready to set on our journey, and I will gladly follow you.",
               "[accept]");
    quest_option(q, 10, "I need a day or two to prepare.", "EXIT:");
    quest_option(q, 10, "I'm ready. Let us go now.", "TALKLINE 11", "[summary]");
    quest_option(q, 10, "Thinking again, I have to leave you to manage on your own.", "REJECT:",
                 "[confirmopt] [summary]");
    // Our own words for the road, where the traveller sets off.
    quest_line(q, 11, "Good! Let us go then. Many a mile lies between us and the hearth, but every step takes us "
                      "nearer.",
               "[escort:10]");
    quest_option(q, 11, "You said it.", "EXIT:One step and then the next...", "[summary]");
    quest_line(q, 12, "Many a mile still, <plr_identity>, or what?");
    quest_option(q, 12, "Umm, and where did you want to go again?", "TALKLINE 4:Oh my. Who did I get to escort me?",
                 "[ask summary]");
    quest_option(q, 12, "Don't worry, we are getting where you wanted.", "EXIT:I have to trust you.");
    quest_line(q, 15, quest_filled("So, here we are, at %s. Thank you for escorting me.", land).c_str(),
               "[cant cancel] [completed] [befriend]");
    quest_option(q, 15, quest_filled("You're welcome. %s", offer.claim).c_str(),
                 "TALKLINE 16:Yes. Let's settle that before we part.", "[ifsaid 7]");
    quest_option(q, 15, "You're welcome. I'm glad to have helped.",
                 "TALKLINE 16:Oh, and have a little reward for the trouble.", "[ifnsaid 7]");
    quest_line(q, 16, offer.closing, offer.closing_tags);
    quest_option(q, 16, "Thank you for this.", "EXIT:Farewell, and best of luck to you!");
}

}  // namespace

// ------------------------------------------------------------ generators

void quest_village_chores(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    // Cleared before the checks, so a refusal on any of them hands back a record of zeros.
    std::memset(&q, 0, sizeof q);
    if (!cre_slot_valid(giver)) return;
    const bool stones = type == CHORE_STONES;
    // Gives 25, 30, 35 or 40 stones, or 100, 120, 140 or 160 branches. The count is later stored
    // in a uint8_t, so a raised range must stay within 255: 260 would be kept as 4 while the
    // villager still asked for 260.
    const int count = stones ? 25 + 5 * random_below(4) : 100 + 20 * random_below(4);
    if (stones) {
        // Stones lie by the shore of the giver's own cell; the world map has
        // no squares to look at.
        const MapRect rect = world_cell_local_rect(world_x, world_y);
        // Without a usable rectangle there is no middle to search from, so the chore is refused.
        if (rect.w <= 0 || rect.h <= 0) return;
        const int cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
        // The search runs from the middle of the cell with half its width as radius. A cell 20
        // squares wide starting at x 40 has its middle at 50 and a radius of 10, reaching 40 to
        // 60.
        if (!terrain_within_radius(cx, cy, FEATURE_TERRAIN, rect.w / 2)) return;
    }
    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 5;
    q.offer_period = 7;
    copy_text(q.summary, sizeof q.summary, "some chores");
    q.gen_a = 1;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 8");
    q.objective_requirement[0] = stones ? STONE_REQUIREMENT : BRANCH_REQUIREMENT;
    q.objective_area[0] = stones ? NEAR_A_FEATURE : IN_THE_VILLAGE;
    q.objective_count[0] = uint8_t(count);
    q.objective_line[0] = 15;
    q.objective_type[0] = OBJ_ITEMS;
    q.reward_kind = REWARD_GOODS;
    q.reward_count = CHORE_HIDES;
    // Comes after the time limit is set, because the script reads it from the record.
    chores_script(q, stones, count);
    copy_text(q.title, sizeof q.title, stones ? "Sauna stones" : "Collecting branches");
}

// The distance is in world cells and the division drops the remainder: 30 gives 5 hides, 39 also
// 5, and 60 gives 8. The floor of 3 matters only below 10, where the sum would be 2.
int message_delivery_hides(int distance) { return std::max(3, distance / 10 + 2); }

// Makes two quests at once: the sender's, returned in q, and the recipient's, stored from here.
// The recipient has to exist in the creature file and on his village's map before either script is
// written, since both need his name or his reference. Until then a failure returns with q still
// zeroed.
void quest_message_delivery(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    // Static, so it keeps its contents between calls. It must be cleared each time, or fields not
    // set below would carry over from an earlier message, and the function must not be entered
    // again while it runs.
    static QuestRecord linked;
    std::memset(&q, 0, sizeof q);
    std::memset(&linked, 0, sizeof linked);
    if (!cre_slot_valid(giver)) return;
    // The village is sought by the giver's own culture and the recipient is made from it too, so
    // the two men are of one people.
    const int culture = Cre[giver].home_culture;
    const MapPoint cell = pick_village_cell(plr_world_x(), plr_world_y(), 30, 60, culture);
    // A cell of 0, 0 is taken as no village found.
    if (cell.x == 0 && cell.y == 0) return;
    // Must come before the recipient is placed: the placing call below names no cell and works on
    // the map made ready here.
    if (!quest_prepare_stored_map(cell.x, cell.y)) return;

    // The recipient holds his quest from the start: his id is stamped before
    // he goes into the creature file.
    CreatureRecord man;
    // The template fills the record first; the quest id and village set afterwards therefore
    // stand.
    creature_template_for_culture(KIND_PERSON, culture, man, 0);
    const int32_t linked_id = next_quest_id();
    man.quest_id = linked_id;
    man.quest_done = 0;
    const int slot = marker_slot(cell.x, cell.y);
    // The marker's own coordinates are compared with the cell as well, so a village id is taken
    // only from a marker on exactly this cell. Otherwise the template's value stays.
    if (slot != MARKER_NONE && Markers[slot].world_x == cell.x && Markers[slot].world_y == cell.y)
        man.lauma = Markers[slot].village_id;
    // The reference returned here is used twice: for the creature put on the map and as the giver
    // of the linked quest.
    const int ref = append_creature_record(man);
    if (ref == CRE_NO_CREATURE) return;
    if (zoom_add_data(-1, 0, MK_CREATURE, ref, 1) == ZOOM_FAIL) return;
    // The map is saved before any quest is written, so no quest is stored that points to a man who
    // could not be placed.
    if (!save_zoommap(cell.x, cell.y, 1)) return;

    // The larger of the two differences counts as the distance, measured from the giver's cell
    // although the village was picked around the player. From 100, 200 to 135, 180 the differences
    // are 35 and 20, so 35 counts and pays 5 hides.
    const int hides = message_delivery_hides(std::max(std::abs(cell.x - world_x), std::abs(cell.y - world_y)));
    // Message and reply are drawn once and handed to both scripts, so that the two men tell the
    // same story.
    const char* message = MESSAGES[random_below(8)];
    const char* reply = REPLIES[random_below(7)];
    const std::string recipient = quest_person_name(man);
    const std::string giver_name = quest_person_name(Cre[giver]);
    const std::string where = direction_distance_text(world_x, world_y, cell.x, cell.y, 0);
    // The 3 here is what the player is told; the time limit set below is what the record holds.
    // Change them together.
    const std::string days = message_by_key("TIMESPAN_DAY:3");

    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 3;
    q.offer_period = 7;
    copy_text(q.summary, sizeof q.summary, "some chores");
    q.gen_a = 1;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 8");
    q.reward_kind = REWARD_GOODS;
    q.reward_count = uint8_t(hides);
    // Links the sender's quest to the recipient's, by the same id that is stamped on the man.
    q.side_quest[0] = linked_id;
    message_script(q, recipient.c_str(), where.c_str(), days.c_str(), message, reply, linked_id, hides);

    // The id must be the one already given to the recipient. The giver and the location are his as
    // well, not those of the man who sent the message.
    linked.id = linked_id;
    linked.type = int16_t(type);
    format_text(linked.title, sizeof linked.title, "\"%s\"", message);
    linked.giver = int32_t(ref);
    linked.location_x = cell.x;
    linked.location_y = cell.y;
    linked.valid = 1;
    linked.offer_period = 30;
    format_text(linked.opening_option, sizeof linked.opening_option, "Erm, I have a message to you from %s.|TALKLINE 0",
                giver_name.c_str());
    linked.opening_flag = 1;
    recipient_script(linked, giver_name.c_str(), message, reply);
    // Only q goes back to the caller, so the linked record has to be stored here. Its id is noted
    // for the transaction only after the write has succeeded.
    if (!write_quest_record(linked)) return;
    quest_transaction_note_quest(linked_id);
    format_text(q.title, sizeof q.title, "\"%s\"", message);
}

void quest_lost_wanderer(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    std::memset(&q, 0, sizeof q);
    if (!cre_slot_valid(giver)) return;
    // No settlement near where the player stands; the quest itself is of
    // the cell it was given, where the wanderer was met.
    if (site_within_radius(plr_world_x(), plr_world_y(), WANDERER_SITE_RADIUS)) return;
    // Somebody who already has a pet with him is not used as a wanderer.
    if (cre_first_pet(giver) != CRE_NO_CREATURE) return;
    RewardOffer offer;
    // Even odds between a lesson and a hunting spell. The lesson also receives the quest record,
    // so q must have been cleared before this point.
    if (random_below(2) == 1)
        reward_offer_lesson(giver, q, offer);
    else
        reward_offer_spell("[hunting]", offer);
    // The script takes its reward lines from the offer, so an offer that failed ends the errand
    // before anything is written to the wanderer.
    if (!offer.valid) return;

    CreatureRecord& c = Cre[giver];
    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 5;
    q.offer_period = 5;
    q.notice = 1;
    q.objective_mode = ESCORT;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 10");
    q.objective_line[0] = 15;
    q.objective_type[0] = OBJ_ESCORT;
    // The animal in his story is drawn from his home culture, not from the player's.
    wanderer_script(q, random_culture_animal_name(c.home_culture), offer);
    // Changed only now that the offer stands: a refusal leaves him as he was.
    c.cre_flags |= CRE_GIVER_MARKS;
    // Region 0 goes with the any-village flag, as no culture is asked for.
    c.seek_region = 0;
    c.seek_flags = SEEK_ANY_VILLAGE;
    c.talk_value = 0;  // he knows nothing of the land any more
    // The name is lowered to fit inside the title: "Woodsman" gives "Disoriented woodsman".
    format_text(q.title, sizeof q.title, "Disoriented %s", quest_lowered(quest_field_text(c.name, sizeof c.name)).c_str());
}

void quest_traveller_escort(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    std::memset(&q, 0, sizeof q);
    if (!cre_slot_valid(giver)) return;
    const int settlement = world_culture_at(world_x, world_y);
    CreatureRecord& c = Cre[giver];
    const int home = c.home_culture, player = Plr.culture;
    // The errand needs a foreigner met abroad: the cell must belong to a culture below the limit
    // that is not the player's, and the giver must not share the player's culture.
    if (settlement >= CULTURE_LIMIT || home == player || settlement == player) return;
    bool neighbours = false;
    // Neighbourhood is tested by sampling, so a true neighbour can be missed. If a home had four
    // neighbours drawn with equal chance, ten draws would miss the player's about 6 times in 100,
    // and the errand would then be refused.
    for (int i = 0; i < NEIGHBOUR_DRAWS; ++i) {
        const int drawn = random_neighbour_culture(home);
        if (drawn == player) neighbours = true;
    }
    if (!neighbours) return;
    RewardOffer offer;
    reward_offer_default(offer);
    char tags[100];
    // A fresh draw, separate from the ten above, so the culture in the treasure's tag may be any
    // neighbour of the traveller's home. A draw of 4 gives "[trscult:4]".
    format_text(tags, sizeof tags, "[trscult:%d]", random_neighbour_culture(home));
    reward_offer_treasure(plr_world_x(), plr_world_y(), offer, home, tags, sizeof tags, q);
    if (!offer.valid) return;

    quest_header(q, type, giver, world_x, world_y);
    q.time_limit = 15;
    q.offer_period = 30;
    q.notice = 1;
    q.objective_mode = ESCORT;
    copy_text(q.summary, sizeof q.summary, "travelling");
    q.gen_a = 1;
    q.gen_value_a = 0;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 12");
    q.objective_line[0] = 15;
    q.objective_type[0] = OBJ_ESCORT;
    // The player's land serves three times: in the script, as the end of the title and, by its
    // culture number, as the region the traveller seeks.
    const char* land = culture_area_name(player);
    traveller_script(q, culture_name(player), land, offer);
    // Changed only now that the offer stands.
    c.cre_flags |= CRE_GIVER_MARKS;
    // Paired with the flag below, this makes a village of the player's culture the goal, matching
    // the "any village there" he asks for in the talk.
    c.seek_region = uint8_t(player);
    c.seek_flags = SEEK_VILLAGE_OF_CULTURE;
    c.talk_value = 0;
    // The first name is the land where he was met, which need not be his home.
    format_text(q.title, sizeof q.title, "From %s to %s", culture_area_name(settlement), land);
}
