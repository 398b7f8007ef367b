// The quests that put people and beasts into the wider world: the woman
// whose lover runs as a bewitched wolf, and the foreign robbers camping in
// the forests of the player's own people (and the camps themselves, which
// the start of a game seeds too).
#include <cstdarg>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/terrain_queries.h"
#include "mapgen/scenes.h"
#include "objects/item_makers.h"
#include "objects/map_kinds.h"
#include "objects/object_store.h"
#include "society/quest_generators.h"
#include "society/quest_issue.h"
#include "society/quest_toolkit.h"
#include "society/villages.h"

namespace {

// The kind handed to creature_template_for_culture for each camp member; the culture given beside
// it varies with the camp.
constexpr int KIND_CAMP_PERSON = 551;
// Added to the current day to get a camp member's leave_day: a camp made on day 10 gives its
// people leave_day 100.
constexpr int CAMP_STAY_DAYS = 90;
// Bits of the flags argument of create_npc_camp, tested one by one with &, so they can be joined:
// 3 means no scene and the culture of the cell. A new flag must take the next free bit, 4, not 3.
constexpr int CAMP_NO_SITE = 1, CAMP_CULTURE_OF_CELL = 2;
// The wolf story is generated only while Plr.plr_wolf_quest holds this value; the generator reads
// the field but does not change it.
constexpr uint8_t WOLF_STORY_UNTOUCHED = 0;
// Givers of these two home cultures get no robber quest, even when the player shares their
// culture.
constexpr int CULTURE_WANDERERS = 10, CULTURE_13 = 13;



// Builds short script tags that carry numbers, such as "[ifheard 12.5]". The attribute makes the
// compiler check the arguments against the format, as with printf. Results have to fit in 200
// bytes with the terminator; the returned string is a copy, so it outlives the local buffer.
__attribute__((format(printf, 1, 2))) std::string num(const char* format, ...) {
    char out[200];
    va_list args;
    va_start(args, format);
    vformat_text(out, sizeof out, format, args);
    va_end(args);
    return out;
}

// A person as the scripts name them: the personal name, else the kind.
std::string person_name(int slot) {
    // The slot is used as an index without a check, so callers must pass one they have already
    // tested.
    const CreatureRecord& c = Cre[slot];
    std::string name = quest_field_text(c.personal_name, sizeof c.personal_name);
    return name.empty() ? quest_field_text(c.name, sizeof c.name) : name;
}

// "Aino, the peasant".
std::string named_with_kind(int slot) {
    // Used for the robber quest, where witness and giver speak of each other by name and trade.
    // Someone with no personal name comes out as "the peasant", so the result fits in the middle
    // of a sentence either way.
    const CreatureRecord& c = Cre[slot];
    std::string name = quest_field_text(c.personal_name, sizeof c.personal_name);
    const std::string kind = quest_lowered(quest_field_text(c.name, sizeof c.name));
    return name.empty() ? "the " + kind : name + ", the " + kind;
}


// ------------------------------------------------------------ wolf and woman

void man_script(QuestRecord& q, int32_t woman_quest, const char* woman) {
    const std::string heard = num("[ifheard %d.5]", woman_quest);
    quest_line(q, 0, "Have you've been told about the wolf yet?");
    quest_option(q, 0, "What wolf?", "TALKLINE 1:Let me tell you.", "[malepc]");
    quest_option(q, 0, "What wolf?", "TALKLINE 2:Well, it's nothing out of the ordinary.", "[femalepc]");
    quest_option(q, 0, quest_filled("Yes, I've heard about a certain wolf from %s.", woman).c_str(), "TALKLINE 5", heard.c_str());
    quest_line(q, 1, "There's a lone, troublesome wolf around here and able men are needed to hunt it down. "
                     "Wouldn't you want to go after it and get yourself a nice fur, huh?",
               "[info] [introduce] [pending:TALKLINE 1]");
    quest_option(q, 1, "Maybe, if I knew where it roams. Have you seen it yourself?",
                 "TALKLINE 6:It ran past the village not long ago, and it looked bloodthirsty to me.");
    quest_option(q, 1, "Nah, I'm not into wolf hunt right now.", "TALKLINE 8");
    quest_line(q, 2, "Womenfolk shouldn't interfere with such matters. If you ask me, it would be best for you to "
                     "leave the region for a while.",
               "[info] [introduce]");
    quest_option(q, 2, "Why? What is so special about this wolf?", "TALKLINE 3");
    quest_option(q, 2, "I'm only curious. Tell me more.", "TALKLINE 3");
    // A dead end until the woman's tale is known: the only other option than leaving carries the
    // condition built at the top.
    quest_line(q, 3, "I think you should leave now, <plr_identity>.", "[pending:TALKLINE 3]");
    quest_option(q, 3, "I'm still curious about that wolf.", "EXIT:");
    quest_option(q, 3, quest_filled("%s told me all about this wolf you seem to know.", woman).c_str(),
                 "TALKLINE 5:Mind you tongue, woman!", heard.c_str());
    quest_line(q, 5, quest_filled("%s is telling you women's tales. I'm not going to speak more about this with you, "
                         "<plr_identity>. Why don't you just leave.",
                         woman)
                         .c_str(),
               "[befoe]");
    quest_line(q, 6, "It howls at night at the edge of the forest. A lone wolf is easier prey than a pack, so a "
                     "brave hunter has nothing to fear.",
               "[info]");
    quest_option(q, 6, "I'll keep my eyes open.", "TALKLINE 8:Hunt it at will.");
    quest_option(q, 6, "Maybe I will go after it.", "TALKLINE 8:Hunt it at will.");
    quest_line(q, 8, "Down with the lone troublesome wolves.", "[pending:TALKLINE 8]");
    quest_option(q, 8, quest_filled("%s told me a different tale about that wolf.", woman).c_str(), "TALKLINE 5", heard.c_str());
    quest_option(q, 8, "Okay, okay, I heard you.", "TALKLINE 9");
    quest_option(q, 8, "Could you repeat it all again?", "TALKLINE 1", "[malepc]");
    quest_line(q, 9, "And in this matter I'm the one to listen to around here.", "[keep options]");
}

void elder_script(QuestRecord& q) {
    quest_line(q, 0, "I know the man was turned by the affairs of a woman, and jealousy is a wicked counsellor. I "
                     "hope it all ends well for her and her cherished one.");
    quest_option(q, 0, "Yes, and I'd like to help her out.",
                 "TALKLINE 1:Truly? That would mean to find the bewitched wolf and make it a man again.");
    quest_line(q, 1, "I can tell you how the curse is turned back. But she should stay in the village and wait; "
                     "the wilderness is no place for her now.");
    quest_option(q, 1, "Very well. Just tell me what to do?", "TALKLINE 3");
    quest_line(q, 3, "They say that if bewitched wolf gets to eat bread the cursed person is released back into "
                     "people's world in his human form. Wolves don't fancy bread, so you must go close and trick it, "
                     "or throw the bread right into its mouth.",
               "[info]");
    quest_option(q, 3, "Oh. Can it be dangerous?", "TALKLINE 4:Of course.");
    quest_line(q, 4, "Approaching a beast is always dangerous, let alone tossing bread at it. A wolf is a wolf, "
                     "whatever it was before.");
    quest_option(q, 4, "Okay. Thank you.", "EXIT:Your help is appreciated, but be careful.");
}

void woman_script(QuestRecord& q, int32_t man_quest, const char* man, const char* elder, const char* where,
                  uint32_t man_sotu) {
    quest_line(q, 0, quest_filled("You have talked to %s, right? You should not take his words for granted. He is not the man "
                         "he pretends to be.",
                         man)
                         .c_str());
    quest_option(q, 0, "He told me about a wolf that should be hunted down.", "TALKLINE 3",
                 num("[ifheard %d.1]", man_quest).c_str());
    quest_option(q, 0, "He warned me about a wolf and told me to leave.", "TALKLINE 3",
                 num("[ifheard %d.2]", man_quest).c_str());
    quest_option(q, 0, "Umm..what exactly are you talking about?", "EXIT:", num("[ifnheard %d.1]", man_quest).c_str());
    quest_line(q, 3, "I'm begging you, please don't hunt that wolf. Whatever he told you, there is more to it than "
                     "he will ever say.",
               "[introduce]");
    quest_option(q, 3, "I have no time for bleeding-heart maidens. A wolf is a wolf.", "TALKLINE 4");
    quest_option(q, 3, "Well maybe you should tell me then.", "TALKLINE 5");
    quest_line(q, 4, "But it isn't a wolf at all! Please, at least listen to me before you go.", "[introduce]");
    quest_option(q, 4, "Alright, I'm listening.", "TALKLINE 5");
    quest_option(q, 4, "You're out of your mind, maiden. I'm leaving.", "REJECT:You'll be sorry!", "[confirmopt]");
    // The man's script tests whether this line was heard, so the start of her tale has to stay at
    // number 5.
    quest_line(q, 5, "It began in a hard winter. An adventurer came to our village, half frozen, and asked for "
                     "shelter until the worst cold had passed.",
               "[info] [summary]");
    quest_option(q, 5, "Go on.", "TALKLINE 6");
    quest_option(q, 5, "An adventurer, you say?", "TALKLINE 6");
    quest_line(q, 6, "We met by the fireside in the long evenings. He told of the places he had seen, and I could "
                     "not stop listening.");
    quest_option(q, 6, "And then?", "TALKLINE 7", "[summary]");
    quest_line(q, 7, "The nights were cold, and I shared my furs with him.", "[info]");
    quest_option(q, 7, "You did what?!", "TALKLINE 8", "[malepc]");
    quest_option(q, 7, "I see. Maybe not the smartest thing to do, huh?", "TALKLINE 8", "[femalepc]");
    quest_option(q, 7, "And what has all this to do with the wolf?", "TALKLINE 9", "[summary]");
    quest_line(q, 8, "When the spring came he left for the wilderness, promising to return to me before the first "
                     "snow.");
    quest_option(q, 8, "Did he return?", "TALKLINE 9", "[malepc]");
    quest_option(q, 8, "And you believed him?", "TALKLINE 9", "[femalepc]");
    quest_option(q, 8, "Go on.", "TALKLINE 9", "[summary]");
    quest_line(q, 9, quest_filled("%s saw the stranger leave. He has wanted me for himself for years, and he could not bear "
                         "it. So he acted.",
                         man)
                         .c_str());
    quest_option(q, 9, "What did he do?", "TALKLINE 10");
    quest_option(q, 9, "What do you think he's done?", "TALKLINE 10:Wicked magic! That's what he did!", "[summary]");
    quest_line(q, 10, "There are old spells that can curse a man to take the form of a wolf. The wolf appeared the "
                      "very week my beloved adventurer vanished. I know it is him.",
               "[info]");
    quest_option(q, 10, "Sounds like a far-fetched tale, but I've heard stranger things.", "TALKLINE 12", "[summary]");
    quest_option(q, 10, "A man turned into a wolf? Nonsense.", "REJECT:", "[malepc] [confirmopt]");
    quest_option(q, 10, "Dear, you are dreaming. Let him go.", "REJECT:", "[femalepc] [confirmopt]");
    quest_line(q, 12, "I saw the wolf once at the edge of the forest. It looked at me and did not run. I know "
                      "it's him. Can I put my hope in you?");
    quest_option(q, 12, "How can one ever find a particular lone wolf in the wilderness?", "TALKLINE 14", "[summary]");
    quest_option(q, 12, "And you believe the curse can broken too?", "TALKLINE 16", "[ifsaid 14] [summary]");
    quest_line(q, 14, quest_filled("The morning I saw my beloved adventurer the last time he spoke about a place %s. He was "
                          "heading there to dwell for a while.",
                          where)
                          .c_str(),
               "[info] [area] [keep options] [once]");
    // The number in opensq is an index into q.side_quest, where 1 is the elder and 0 the man.
    // Swapping the two in the generator would open the wrong person's talk here.
    quest_line(q, 16, quest_filled("I think %s, one of our village elders, might be able to help to turn back the curse. He "
                          "refuses to tell me anything. Maybe you could speak to him and find out what can be done?",
                          elder)
                          .c_str(),
               "[info] [opensq:1]");
    // Taking it on enters the journal; so it also expires by its limit.
    quest_option(q, 16, "Sure. I will help you with this.", "EXIT:", "[summary] [accept]");
    quest_option(q, 16, "Nah. Take care of your own love troubles and leave me out of it.", "REJECT:",
                 "[confirmopt]");
    quest_line(q, 20, "Oh how I long to see my beloved adventurer again - alive. <plr_identity>, I seek help from "
                      "you...");
    quest_option(q, 20, "Could you repeat how it all went?", "TALKLINE 7", "[ask summary]");
    quest_option(q, 20, "Just try to hang on, I'm working hard to save him.", "EXIT:");
    quest_option(q, 20, "I'm afraid there is nothing I can do to help you.", "REJECT:Then go and leave me to mourn...",
                 "[confirmopt]");
    // The ending, reached through objective_line[0]. The man's sotu is written into the tag as a
    // number, so that the tag points at him and not at the giver.
    quest_line(q, 25, "He came back! He walked into the village on his own two feet, a man again. I don't know how "
                      "to thank you.",
               num("[cant cancel] [completed] [befriend] [sotu_befoe:%d]", int(man_sotu)).c_str());
    quest_option(q, 25, "What does he remember?", "TALKLINE 26");
    quest_line(q, 26, "He woke up in the forest devouring bread, among wolf tracks, with no memory of the months "
                      "gone by.");
    quest_option(q, 26, "Erm, I guess that is fine.", "TALKLINE 27");
    // Hands over q.reward_item, the garment strip that the generator makes and stores beforehand.
    quest_line(q, 27, "Take this strip of my garment. Worn on the loin it keeps the bears away - my grandmother "
                      "swore by it. Now we leave this village and its jealous men behind.",
               "[claim reward] [info] [leave]");
    quest_option(q, 27, "My, that is exceptional. Good luck to you both.", "EXIT:I will remember you. Farewell.");
}

// ------------------------------------------------------------ robbers

void robbers_script(QuestRecord& q, const char* witness, const char* culture, const char* area) {
    quest_line(q, 0, "I must warn you for there are robbers around our forests.");
    quest_option(q, 0, "Robbers you say?", "TALKLINE 1:Unfortunately that's how it seems.");
    quest_option(q, 0, "Damned! Where they nest?", "TALKLINE 4");
    quest_option(q, 0, "Oh my, I hope to never meet them.", "TALKLINE 2");
    quest_line(q, 1, "True forest robbers are nesting in our vicinity. There they lurk in the woods, sneaking around "
                     "and robbing lone wanderers - at our lands!");
    quest_option(q, 1, "Who are they?", "TALKLINE 3");
    quest_option(q, 1, "Thanks for the warning. I better travel safe then.", "TALKLINE 2");
    quest_line(q, 2, "Nobody wants to meet them, but nobody wants them around either.");
    quest_option(q, 2, "Hmm. Maybe I should learn more about them.", "TALKLINE 3");
    quest_option(q, 2, "And I don't want to get involved in this.", "REJECT:", "[confirmopt]");
    quest_line(q, 3, quest_filled("They aren't our own people, that's for sure. It's most likely a band of %s men. But little "
                         "we know about them as they know how to keep hidden.",
                         culture)
                         .c_str(),
               "[info]");
    quest_option(q, 3, "You don't know their whereabouts?", "TALKLINE 4");
    quest_option(q, 3, "It might be wise to keep guard around here.", "TALKLINE 5");
    quest_option(q, 3, "I take the warning and try to avoid ever meeting them.", "TALKLINE 2");
    quest_line(q, 4, quest_filled("They move around %s and can be lurking anywhere out there now. Nobody has seen them near "
                         "the village, but now our %s has met them too!",
                         area, witness)
                         .c_str(),
               "[once] [info]");
    quest_option(q, 4, "And who are they exactly?", "TALKLINE 3", "[ifnsaid 3]");
    quest_option(q, 4, "What if they will find their way right here?", "TALKLINE 5");
    quest_option(q, 4, quest_filled("%s met them? So he saw these robbers?", witness).c_str(), "TALKLINE 6", "[summary]");
    quest_line(q, 5, quest_filled("They avoid settled areas. Only %s has met them, and that was far from any settlement.",
                         witness)
                         .c_str());
    quest_option(q, 5, quest_filled("%s saw them? What? Where?", witness).c_str(), "TALKLINE 6");
    quest_option(q, 5, "So you know who they are?", "TALKLINE 3", "[ifnsaid 3]");
    quest_line(q, 6, quest_filled("%s was out in the woods and stumbled into them by accident. He was lucky to get away. You "
                         "really should go talk to %s and ask him the whole story.",
                         witness, witness)
                         .c_str(),
               "[once] [info] [accept] [opensq:0]");
    quest_option(q, 6, "Somebody should do something about it.", "TALKLINE 7");
    quest_option(q, 6, "Damn! Now I might go hunting these robbers.", "TALKLINE 8", "[summary]");
    quest_line(q, 7, "I've been waiting for someone brave to step forward and go chase them away.", "[introduce]");
    quest_option(q, 7, "That brave one would be me. I will go after them.", "TALKLINE 8");
    quest_option(q, 7, "I just might go after them, if there is a reward?", "TALKLINE 9");
    quest_option(q, 7, "Don't look at me. I will not go after them.", "REJECT:", "[confirmopt]");
    quest_line(q, 8, "Be prepared to fight once you find them. They are armed and they won't leave our forests "
                     "just because you ask them to.",
               "[accept] [info]");
    quest_option(q, 8, "I will do what it takes.", "EXIT:", "[summary]");
    quest_option(q, 8, "If I can make it I expect to be rewarded.", "TALKLINE 9", "[summary]");
    quest_line(q, 9, "There is nothing much to offer except the products and possessions of our village. But those "
                     "you can have, on our account, if you rid us of them.",
               "[once] [info]");
    quest_option(q, 9, "Fair enough. I will go after the robbers.", "TALKLINE 8", "[ifnsaid 8]");
    quest_option(q, 9, "Your offer is accepted. I'll be back.", "EXIT:", "[ifsaid 8] [summary]");
    quest_option(q, 9, "Umm.. Now I don't think this robber hunt is for me after all.", "REJECT:", "[confirmopt]");
    // The numbers after ifcond, ifncond and ifsemicond are places in the objective list that
    // quest_homeland_robbers fills: 0 stands behind having found the robbers, 1 behind having
    // dealt with them, 2 behind having made them run. Reordering that list changes which answers
    // are offered here.
    quest_line(q, 15, "I'm awaiting good news about the robber chase...");
    quest_option(q, 15, "I could talk about it again.", "TALKLINE 4", "[ask summary] [ifncond 0]");
    quest_option(q, 15, "And I have news for you. I did find the robbers.", "TALKLINE 16", "[ifcond 0]");
    quest_option(q, 15, "I'm sorry, but I have to give up on this.", "REJECT:", "[ifncond 0] [confirmopt]");
    quest_line(q, 16, "Now I'm eager to hear how it ended up there. Tell me everything!",
               "[credit reward:50] [cant cancel] [befriend]");
    quest_option(q, 16, "I fought them hard and cut down at least some of them.", "TALKLINE 17", "[ifsemicond 1]");
    quest_option(q, 16, "Let's just say that I made sure they won't be robbing no one no more.", "TALKLINE 18",
                 "[ifcond 1]");
    quest_option(q, 16, "I'm afraid they still just might be lurking in the woods....", "TALKLINE 19", "[ifncond 1]");
    quest_line(q, 17, "You have earned a reward, <plr_identity>. ", "[completed] [claim reward] [repinc:1]");
    quest_option(q, 17, "I'm very grateful for this.", "EXIT:");
    quest_line(q, 18, "A hero needs a reward and you shall be given one. ",
               "[credit reward:100] [claim reward] [completed] [repinc:3]");
    quest_option(q, 18, "Thank you.", "EXIT:You are welcome, champion.");
    quest_line(q, 19, "So you found them, but didn't manage to chase them away?", "[credit reward:20]");
    quest_option(q, 19, "Umm.. Yes... Something like that.", "EXIT:", "[ifncond 2]");
    quest_option(q, 19, "I caused them some trouble, and most of them ran for their lives.", "TALKLINE 17",
                 "[ifcond 2]");
}

// The side quest of the man who met the band. It gives what the giver cannot: the number of
// robbers and a direction. It then sends the player back to the giver by name, since only the
// giver's script accepts the hunt and pays for it.
void witness_script(QuestRecord& q, const char* land, const char* culture, int count, const char* where,
                    const char* giver) {
    // Turned into text because the filled lines take strings; both places that tell the number use
    // this one value, so the story cannot contradict itself.
    const std::string many = std::to_string(count);
    quest_line(q, 0, quest_filled("I sure did! And I was lucky it didn't end up to be the last time for me to roam in forests "
                         "of %s. Down with them pitiless bunch!",
                         land)
                         .c_str(),
               "[reset once]");
    quest_option(q, 0, "Now how did it happen?", "TALKLINE 2");
    quest_option(q, 0, "Do you know who they are?", "TALKLINE 4");
    quest_line(q, 2, "I got lost on a hunting trip, and when the night fell I smelled smoke. I followed it, hoping "
                     "for a warm fire and company, and walked right to their campfire.");
    quest_option(q, 2, "What they were doing?", "TALKLINE 5");
    quest_option(q, 2, "Did you charge them?", "TALKLINE 6");
    quest_option(q, 2, "Did you get to see who they are?", "TALKLINE 4", "[once]");
    quest_line(q, 4, quest_filled("They are one filthy band of %s men - I took a notice of that. And there were %s of them, all "
                         "armed and fit.",
                         culture, many.c_str())
                         .c_str(),
               "[once] [keep options] [info]");
    quest_line(q, 5, "As soon as they noticed me they grabbed their blades and stepped forward. One of them "
                     "commanded me to hand over my belongings, and the others laughed. Only then I realized they "
                     "were no hunters.",
               "[once]");
    quest_option(q, 5, "So, what did you do?", "TALKLINE 6");
    quest_option(q, 5, "What did they look like?", "TALKLINE 4");
    quest_option(q, 5, "I see you survived, and that's what counts. Just tell me where you met them?", "TALKLINE 7");
    quest_line(q, 6, quest_filled("I escaped. There were %s of them and I couldn't have fought such a band of armed %s men "
                         "alone. I ran, and it took me two days to find my way home.",
                         many.c_str(), culture)
                         .c_str());
    quest_option(q, 6, "Can you tell me exactly where you met them?", "TALKLINE 7");
    quest_option(q, 6, "And you saw them properly?", "TALKLINE 4");
    quest_option(q, 6, "And they attacked you?", "TALKLINE 5");
    // Joined from two parts, as only the second needs filling. The place named is measured to the
    // shifted marker, not to the camp itself, so the words agree with the [area] shown.
    std::string seven = "I was lost in the woods when I met them and then ran for my life without watching scenery. ";
    seven += quest_filled("But if I think about it, I guess it might have been %s. They move a lot, though.", where);
    quest_line(q, 7, seven.c_str(), "[info] [area]");
    quest_option(q, 7, "Maybe I could try to find them.", "TALKLINE 8");
    quest_option(q, 7, "Okay. We better be careful around that area then.", "EXIT:");
    quest_line(q, 8, quest_filled("If you really are up to confronting them you should talk to %s about it. The village would "
                         "be grateful.",
                         giver)
                         .c_str());
    quest_option(q, 8, "Very well. Let's see how it goes.", "EXIT:We'll see. Take care and be careful.");
}

}  // namespace

// ------------------------------------------------------------ camps

int create_npc_camp(int world_x, int world_y, int society_id, int culture_type, int count, int flags) {
    // A camp of nobody is no camp: no map is made for it.
    if (count <= 0) return 0;
    // Returns how many people were really placed, or 0 on failure. The counter has already moved
    // on by the time a later step can fail, so a failed camp still uses up a number.
    Plr.quest_id_counter += 1;
    int culture = culture_type;
    // With this flag the culture_type argument is ignored and the culture of the land at the cell
    // is used.
    if (flags & CAMP_CULTURE_OF_CELL) culture = world_culture_at(world_x, world_y);
    // Has to come first: the scene and the people below are added without world coordinates, so
    // they go to the map made ready here, which save_zoommap stores at the end.
    if (!quest_prepare_stored_map(world_x, world_y)) return 0;
    if (!(flags & CAMP_NO_SITE)) zoom_place_camp_scene(0, 0, "[camping]");
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        CreatureRecord person;
        creature_template_for_culture(KIND_CAMP_PERSON, culture, person, society_id);
        // The society number is what ties the people together: the robber quest passes a number of
        // its own and names the same one as the target of its objectives.
        person.lauma = society_id;
        person.home_x = world_x;
        person.home_y = world_y;
        // Joined with |= so that flags set by the template are kept.
        person.map_flags |= MAP_NOT_REACTING;
        person.leave_day = Plr.days_played + CAMP_STAY_DAYS;
        const int ref = append_creature_record(person);
        // One failed person does not spoil the camp: the loop goes on to the next and leaves this
        // one uncounted.
        if (ref == CRE_NO_CREATURE) continue;
        if (zoom_add_data(-1, 0, MK_CREATURE, ref, 1) == ZOOM_FAIL) continue;
        // Reached only with both a creature record and a map entry made. If count is 5 and one of
        // them fails, the camp returns 4.
        ++placed;
    }
    // People placed on a map that could not be saved do not count, so the result is 0 and not
    // placed.
    if (!save_zoommap(world_x, world_y, 1)) return 0;
    return placed;
}

// ------------------------------------------------------------ generators

void quest_wolf_and_woman(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    // Being static, these keep what the last call left in them, so they are cleared below before
    // use. It also means that calls must not overlap.
    static QuestRecord man_quest, elder_quest;
    // Cleared before the first check, so every return before the area fields are set leaves q all
    // zero. The title is filled last of all; an empty one means that the making stopped on the
    // way.
    std::memset(&q, 0, sizeof q);
    std::memset(&man_quest, 0, sizeof man_quest);
    std::memset(&elder_quest, 0, sizeof elder_quest);
    if (!cre_slot_valid(giver) || Plr.plr_wolf_quest != WOLF_STORY_UNTOUCHED) return;
    const int culture = Cre[giver].home_culture;
    if (culture >= 7 && culture <= 9) return;
    const int32_t village = Cre[giver].lauma;
    const uint32_t giver_sotu = Cre[giver].sotu;
    // The elder is spoken for while the man is sought (an old man passes
    // for a man too): never one person in both roles.
    const int elder = find_role_npc("[any old man]", village, giver_sotu);
    if (elder < 0) return;
    const int32_t elder_held = Cre[elder].quest_id;
    // Having quest_id at -1 for the length of one search is what keeps the elder from being picked
    // again as the man. The old value is put back before the result is tested, so a failed search
    // does not leave him marked.
    Cre[elder].quest_id = -1;
    const int man = find_role_npc("[man]", village, giver_sotu);
    Cre[elder].quest_id = elder_held;
    if (man < 0) return;
    const MapPoint cell = pick_world_site_cell(world_x, world_y, 30, 100, 0, 0, 0);
    // The point 0,0 is the answer for no site found. Nothing has been created up to here, so
    // giving up costs nothing.
    if (cell.x == 0 && cell.y == 0) return;

    CreatureRecord wolf;
    make_wolf_creature(wolf);
    const int wolf_ref = append_creature_record(wolf);
    // The wolf's record comes first because its reference is what gets put on the map. If the
    // record fails, the || stops there and the map is not prepared.
    if (wolf_ref == CRE_NO_CREATURE || !quest_prepare_stored_map(cell.x, cell.y)) return;
    zoom_put_object_in_stored(wolf_ref, cell.x, cell.y);

    // Her number is drawn before anything of hers is written, because the man's script has to name
    // it; her own script in turn needs the man's number and so is built last.
    const int32_t woman_id = next_quest_id();
    // The marker is shifted by up to one cell each way: draws of 0 to 2 become -1 to 1, so a wolf
    // at 120 is marked somewhere from 119 to 121.
    q.area_x = cell.x + random_below(3) - 1;
    q.area_y = cell.y + random_below(3) - 1;
    copy_text(q.area_label, sizeof q.area_label, "Area where the wolf might dwell");
    q.area_marker = 1;
    const std::string woman_name = person_name(giver);
    const std::string man_name = person_name(man);
    const std::string elder_name = person_name(elder);

    const int32_t man_id = next_quest_id();
    quest_side_header(man_quest, man_id, type, "Of wolf and woman", Cre[man].sotu, world_x, world_y);
    man_script(man_quest, woman_id, woman_name.c_str());
    // The man is stamped as holder only after his quest has been written, so he is not made to
    // hold a quest that could not be saved. The elder and the robbers' witness follow the same
    // order.
    if (!write_quest_record(man_quest)) return;
    quest_transaction_note_quest(man_id);
    stamp_quest_holder(man, man_id, true, 0);

    const int32_t elder_id = next_quest_id();
    quest_side_header(elder_quest, elder_id, type, "Of wolf and woman", Cre[elder].sotu, world_x, world_y);
    format_text(elder_quest.opening_option, sizeof elder_quest.opening_option,
                "Let us speak of wolf and %s.|TALKLINE 0:She told you? Good.", woman_name.c_str());
    elder_quest.opening_flag = 1;
    elder_script(elder_quest);
    if (!write_quest_record(elder_quest)) return;
    quest_transaction_note_quest(elder_id);
    stamp_quest_holder(elder, elder_id, false, 0);

    // Only the two side quests are written to store here; the main quest is left in q for the
    // caller.
    q.id = woman_id;
    q.type = int16_t(type);
    q.time_limit = 30;
    q.offer_period = 60;
    copy_text(q.summary, sizeof q.summary, "some wolf he wants hunted down");
    // The summary field holds two texts, the second starting at byte 64. The first must therefore
    // stay within 63 characters and its terminator, and the size passed here is lessened by the
    // same 64.
    copy_text(q.summary + 64, sizeof q.summary - 64, "seemingly upset lately");
    q.gen_a = 5;
    q.gen_b = 3;
    q.gen_value_a = int32_t(Cre[man].sotu);
    q.giver = int32_t(giver_sotu);
    q.location_x = world_x;
    q.location_y = world_y;
    // Must match the line in woman_script where she waits for news.
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 20");
    // Must match the line in woman_script where her lover has come back.
    q.objective_line[0] = 25;
    ObjectRecord strip;
    make_garment_strip_item("", strip);
    q.reward_item = obj_store_record(strip);
    if (q.reward_item == 0) return;
    q.side_quest[0] = man_id;
    q.side_quest[1] = elder_id;
    // Where he went is where the wolf is: its own cell, not the marker's.
    const std::string where = direction_distance_text(world_x, world_y, cell.x, cell.y, 0);
    woman_script(q, man_id, man_name.c_str(), elder_name.c_str(), where.c_str(), Cre[man].sotu);
    copy_text(q.title, sizeof q.title, "Of wolf and woman");
}

void quest_homeland_robbers(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    static QuestRecord witness_quest;
    std::memset(&q, 0, sizeof q);
    std::memset(&witness_quest, 0, sizeof witness_quest);
    if (!cre_slot_valid(giver)) return;
    const int culture = Cre[giver].home_culture;
    const int robbers = random_robber_culture(culture);
    // The player must be of the giver's own culture, since the whole tale speaks of "our" forests
    // and of foreigners in them.
    if (culture == CULTURE_WANDERERS || culture == CULTURE_13 || culture != Plr.culture) return;
    const int witness = find_role_npc("[man]", Cre[giver].lauma, Cre[giver].sotu);
    if (witness < 0) return;
    // Unlike the search for the wolf's cell, this one also passes the giver's culture, and its
    // distance figures are larger: 100 and 200 against 30 and 100.
    const MapPoint camp = pick_world_site_cell(world_x, world_y, 100, 200, 1, culture, 0);
    if (camp.x == 0 && camp.y == 0) return;

    // One number drawn from the same source as the quest numbers. It serves as the society of the
    // camp, the target of all three objectives and q.village, and so links the quest to these
    // robbers and no others.
    const int32_t group = next_quest_id();
    // Draws of 0 to 3 give a band of 3 to 6.
    const int count = random_below(4) + 3;
    char line[160];
    format_text(line, sizeof line, "do r_lair (%d num) at %d,%d / soc %d cult %d", count, camp.x, camp.y, int(group),
                robbers);
    debug_log("quest", line);
    // The camp is made before any text, so no one tells of robbers who do not exist; on failure q
    // is still all zero. Flags of 0 mean that the campsite scene is laid out and the chosen robber
    // culture is kept. A band that came out smaller than count is accepted.
    if (create_npc_camp(camp.x, camp.y, group, robbers, count, 0) <= 0) return;
    debug_log("quest", "r_lair done");

    const std::string witness_name = named_with_kind(witness);
    const std::string giver_name = named_with_kind(giver);
    const std::string people = culture_name(robbers);
    q.type = int16_t(type);
    q.time_limit = 30;
    q.offer_period = 60;
    q.notice = 1;
    q.objective_mode = 2;
    copy_text(q.summary, sizeof q.summary, "restless times");
    q.gen_a = 4;
    q.giver = int32_t(Cre[giver].sotu);
    q.location_x = world_x;
    q.location_y = world_y;
    // Must match the line in robbers_script where the giver waits for news.
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 15");
    // The order matters more than it seems: the position in this list, not the value, is the
    // number that the conditions in robbers_script test.
    const uint8_t objectives[3] = {3, 4, 2};
    for (int s = 0; s < 3; ++s) {
        q.objective_type[s] = objectives[s];
        q.objective_target[s] = group;
    }
    q.village = group;
    // The narrowing loses nothing, as count is 6 at most.
    q.gen_count = uint8_t(count);
    q.reward_kind = 2;
    q.reward_count = 100;
    // The giver gets only the name of the area around the camp; the direction is left for the
    // witness to tell, which gives the player a reason to visit him.
    robbers_script(q, witness_name.c_str(), people.c_str(), culture_area_text(camp.x, camp.y, 1));

    const int32_t witness_id = next_quest_id();
    quest_side_header(witness_quest, witness_id, type, "Homeland robbers", Cre[witness].sotu, world_x, world_y);
    // Shifted by -8 to 7 cells each way for draws of 0 to 15: a camp at 200 with a draw of 3 is
    // marked at 195. The shift is much wider than the wolf's, so the player still has to search.
    witness_quest.area_x = camp.x + random_below(16) - 8;
    witness_quest.area_y = camp.y + random_below(16) - 8;
    copy_text(witness_quest.area_label, sizeof witness_quest.area_label, "Probable area where the robbers were met");
    copy_text(witness_quest.opening_option, sizeof witness_quest.opening_option,
              "I heard you met some robbers?|TALKLINE 0");
    witness_quest.opening_flag = 1;
    // Measured to the shifted marker, where the wolf story measures to the true cell. Using the
    // camp here would give away the place that the marker only hints at.
    const std::string where =
        direction_distance_text(world_x, world_y, witness_quest.area_x, witness_quest.area_y, 0);
    witness_script(witness_quest, culture_area_name(culture), people.c_str(), count, where.c_str(), giver_name.c_str());
    if (!write_quest_record(witness_quest)) return;
    quest_transaction_note_quest(witness_id);
    stamp_quest_holder(witness, witness_id, false, 0);
    q.side_quest[0] = witness_id;
    // Set last, after the camp and the witness's quest are both in place, so a filled title goes
    // only with a finished quest.
    copy_text(q.title, sizeof q.title, "Homeland robbers");
}
