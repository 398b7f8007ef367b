// The bird thief: a villager's snares are emptied by a man of a
// neighbouring village. An old man teaches a proven bird hunter the fire
// rite that makes a thief burn until he confesses; the feathers left at
// the trapping site carry the thief's mark.
#include <cstdarg>
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_record.h"
#include "creatures/creature_species.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/markers.h"
#include "maps/terrain_queries.h"
#include "mapgen/scenes.h"
#include "objects/item_makers.h"
#include "objects/object_store.h"
#include "society/quest_generators.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/rituals.h"
#include "ui/catalogue.h"

namespace {

constexpr int BIRDS_OF_THE_CULTURE = 4;
constexpr int FIRE_RITE = 160, FIRE_RITE_PART = 0;
constexpr int VILLAGE_MIN = 5, VILLAGE_RADIUS = 25;
constexpr int SITE_MIN = 10, SITE_RADIUS = 40;



// Gives the record's name field in lower case for use inside a sentence. For the thief it must be
// called before his personal name is written into that same field.
std::string kind_word(const CreatureRecord& c) { return quest_lowered(quest_field_text(c.name, sizeof c.name)); }



// Builds the giver's talk as numbered lines whose options jump by "TALKLINE n" within the same
// quest. The numbers have gaps and are referred to from elsewhere: no option leads to 18 or 25,
// which quest_bird_thief names in pending_reply and objective_line. Renumbering a line means
// changing every option, tag and field that names it.
void giver_script(QuestRecord& q, const char* site_where, const char* site_place, const char* old_man,
                  int32_t old_man_quest, const char* thief, const char* thief_village) {
    quest_line(q, 0, "Now may I ask you, <plr_identity>, have you tried trapping birds around here lately?");
    quest_option(q, 0, "Yes, I have done some bird trapping here.", "TALKLINE 2");
    quest_option(q, 0, "No. Not really.", "TALKLINE 1");
    quest_option(q, 0, "Might be, but not all that much.", "TALKLINE 1");
    quest_line(q, 1, "Is it not worth the trouble any more, or what keeps you from it?");
    quest_option(q, 1, "A fox might snatch a bird from a snare before I get there.", "TALKLINE 2");
    quest_option(q, 1, "No. It's just that this doesn't concern or interest me at all.", "TALKLINE 3");
    quest_option(q, 1, "Now what exactly are you trying to say?", "TALKLINE 2");
    quest_line(q, 2, "The thing is that there's a creature more cunning than a fox around here that keeps stealing "
                     "birds - at least from my traps. And he walks on two feet.",
               "[info]");
    quest_option(q, 2, "Are you sure it isn't just a fox after all?", "TALKLINE 5");
    quest_option(q, 2, "Now wait, you think there's a bird thief?", "TALKLINE 4");
    quest_option(q, 2, "Bad for you.", "TALKLINE 3");
    quest_line(q, 3, "I kind of hoped that you could have helped me with this matter.");
    quest_option(q, 3, "Oh, go on then. Tell me.", "TALKLINE 4");
    quest_option(q, 3, "Sorry, but I'm not interested.", "REJECT:Very well. So be it.");
    quest_line(q, 4, "My snares are emptied again and again. Somebody walks the line of my traps before I do and "
                     "takes the birds.");
    quest_option(q, 4, "How do you know it isn't an animal?", "TALKLINE 5");
    quest_option(q, 4, "Who could this somebody be?", "TALKLINE 6");
    quest_option(q, 4, "Every trap, every time?", "TALKLINE 7");
    quest_option(q, 4, "I wish you better times in the future, but this is not my problem.", "REJECT:", "[confirmopt]");
    quest_line(q, 5, "There are footprints by the snares, and feathers, but never blood. A fox leaves blood. He may "
                     "even visit my last trapping site again.",
               "[once]");
    quest_option(q, 5, "And who could he be?", "TALKLINE 6", "[ifsaid 4] [summary]");
    quest_option(q, 5, "Where are your traps?", "TALKLINE 7");
    quest_option(q, 5, "So what happens at your traps?", "TALKLINE 4", "[ifnsaid 4]");
    quest_option(q, 5, "Why not lie in ambush and catch him?", "TALKLINE 8");
    quest_line(q, 6, "I have my suspicions, but I want the thief revealed in a righteous manner, without bad blood "
                     "between villages.",
               "[summary] [introduce]");
    quest_option(q, 6, "In a righteous manner?", "TALKLINE 10", "[summary]");
    quest_option(q, 6, "Why not just catch him in the act?", "TALKLINE 8");
    quest_option(q, 6, "This is no business of mine.", "REJECT:", "[confirmopt]");
    // The direction and the terrain differ with each quest, so they are filled in here and become
    // fixed text in the record.
    std::string seven = quest_filled("My last trapping site lies %s at %s. ", site_where, site_place);
    seven += "Go and look if you don't believe me.";
    quest_line(q, 7, seven.c_str(), "[area] [info] [once] [keep options]");
    quest_line(q, 8, "Theft is a serious matter, but an ambush is worse. And a man who steals birds so cunningly may "
                     "know harmful witchcraft too.",
               "[keep options] [once]");
    quest_line(q, 10, "The old bird hunters know spells for revealing bird thieves. That is the righteous way.",
               "[summary]");
    quest_option(q, 10, "Spells you say?", "TALKLINE 11", "[summary]");
    quest_option(q, 10, "Why not lie in ambush instead?", "TALKLINE 8");
    quest_option(q, 10, "I won't meddle with spells.", "REJECT:Begone then.", "[confirmopt]");
    // The gender word is put in now, when the quest is made, while <plr_identity> stays in other
    // lines as a placeholder. The string behind c_str() dies at the end of the statement, so its
    // pointer must not be kept.
    quest_line(q, 11, quest_filled("Spells that make a bird thief burn until he confesses. If there only was a fair %s to do it "
                          "on my behalf.",
                          text_variable("plr_gender"))
                          .c_str(),
               "[info] [summary]");
    quest_option(q, 11, "Then let me help you.", "TALKLINE 15", "[summary]");
    quest_option(q, 11, "And what would you give in return?", "TALKLINE 14", "[summary]");
    quest_option(q, 11, "Not me. Find somebody else.", "REJECT:", "[confirmopt]");
    quest_line(q, 14, "I have no wealth to speak of, but I will find something precious for you, I promise.",
               "[keep options]");
    quest_line(q, 15, quest_filled("Our %s might know spells for the purpose, but it may be a different story to get him to "
                          "speak.",
                          old_man)
                          .c_str(),
               "[summary] [info] [accept] [opensq:0]");
    quest_option(q, 15, "Where was your trapping site?", "TALKLINE 7", "[summary] [ifnsaid 7]");
    quest_option(q, 15, "Very well. I will do my best.", "EXIT:", "[summary] [ifsaid 7]");
    quest_line(q, 18, "I guess the bird thief case isn't solved yet, or let me know if you've figured out something.");
    quest_option(q, 18, "Umm...what bird thief?", "TALKLINE 11", quest_numbered("[ifnheard %d.15] [ask summary]", old_man_quest).c_str());
    quest_option(q, 18, quest_filled("%s did tell me how to make a bird thief confess.", old_man).c_str(), "TALKLINE 19",
                 quest_numbered("[ifheard %d.15]", old_man_quest).c_str());
    quest_option(q, 18, "I'm still working to get it solved.", "EXIT:", quest_numbered("[ifnheard %d.15]", old_man_quest).c_str());
    quest_option(q, 18, "I'm sorry, but I can't do it.", "REJECT:", "[confirmopt]");
    quest_line(q, 19, "Have you performed the spell yet?");
    quest_option(q, 19, "Yes, have I performed the spell.", "TALKLINE 20");
    quest_option(q, 19, "No. Not yet.", "EXIT:");
    quest_line(q, 20, "Good. Now we must wait for the thief to confess. The heat will find him wherever he is.",
               "[pending:TALKLINE 21]");
    quest_option(q, 20, "Alright. Let's do like that.", "EXIT:");
    quest_line(q, 21, "We still have to wait, <plr_identity>. I have no news about the thief.");
    quest_option(q, 21, "I see.", "EXIT:");
    // The start of the ending, named by objective_line[0] and not by an option. From here the talk
    // runs one way, 25 to 27 to 28, and all three lines carry "cant cancel".
    quest_line(q, 25, "You know what, <plr_identity>, it did happen! The thief came to visit me and confessed it all. "
                      "Whatever you did, it worked!",
               "[cant cancel] [befriend]");
    quest_option(q, 25, "Oh! Now who was it, and what did he say?", "TALKLINE 27");
    // The last argument is a direction phrase made by direction_text, not a village name, so the
    // sentence has to read well with a direction at its end.
    quest_line(q, 27, quest_filled("It was %s from the village %s. He was sweating and burning like in a fever, and he begged me "
                          "to lift the curse. He will not touch my snares again.",
                          thief, thief_village)
                          .c_str(),
               "[info] [cant cancel] [completed] [opensq:1]");
    quest_option(q, 27, "Very good! I guess my work is done here.", "TALKLINE 28");
    quest_line(q, 28, "I have this lucky hare's paw which I now want to give you. It has kept my snares full for many "
                      "winters. I've had my share of this lucky charm and I hope it turns out to be a fine reward for "
                      "you. ",
               "[info] [cant cancel] [claim reward]");
    quest_option(q, 28, "Oh! Thank you. I'll try to be wise with it.", "EXIT:");
}

void old_man_script(QuestRecord& q) {
    quest_line(q, 0, "You may have come to the right man. Speak up, <plr_identity>, what is it?");
    quest_option(q, 0, "Well, it's about birds..and thieves...in general.", "TALKLINE 1");
    quest_line(q, 1, "I know a thing or two about both, and means against both as well.");
    quest_option(q, 1, "Do you know spells to reveal a bird thief?", "TALKLINE 3");
    quest_line(q, 3, "I speak of it only with bird hunters. If you need to know then prove yourself worthy. Go hunt a "
                     "bird, bring it to me and then we'll talk.",
               "[info] [fetch] [fetchtip] [pending:TALKLINE 4]");
    quest_option(q, 3, "Umm..you want me to bring you a whole bird?", "EXIT:");
    quest_line(q, 4, "Go ahead, <plr_identity> and prove to be a bird hunter.", "[pending:TALKLINE 4]");
    quest_option(q, 4, "What was it you wanted?", "TALKLINE 3");
    // The rite is taught with its words, so that the player knows it.
    quest_line(q, 15, ritual_part_text(FIRE_RITE, FIRE_RITE_PART),
               quest_numbered("[info] [close] [magicmeans:%d] [magicvar:0]", FIRE_RITE).c_str());
    quest_option(q, 15, "Thank you. I'm grateful for this advice.", "EXIT:");
    quest_line(q, 25, "Look at that, you brought me a bird! Seems like you are a bird hunter of a sort, "
                      "<plr_identity>.");
    quest_option(q, 25, "I did what you asked, now how about that spell?", "TALKLINE 15");
}

void thief_script(QuestRecord& q, const char* giver) {
    quest_line(q, 0, quest_filled("Apparently the word has spread. Yes, it was me who emptied the snares of %s. I have "
                         "confessed it and I am ashamed.",
                         giver)
                         .c_str());
    quest_option(q, 0, "What urged you to confess?", "TALKLINE 1");
    quest_option(q, 0, "Well, it was actually I who revealed you.", "TALKLINE 2");
    quest_line(q, 1, "I burned and sweated for days, as if a fire was lit inside me, until I went and confessed. Then "
                     "it left me. Somebody made a spell on me, I know it.");
    quest_option(q, 1, "Somebody indeed made a spell. It was me.", "TALKLINE 2");
    quest_option(q, 1, "That is what a thief deserves.", "TALKLINE 3");
    quest_line(q, 2, "You! You made me burn! Get away from my sight!", "[befoe] [close] [cant cancel]");
    quest_option(q, 2, "As you wish.", "SHUT UP:Go!");
    quest_option(q, 2, "Calm down.", "SHUT UP:Hmpf.");
    quest_line(q, 3, quest_filled("I envied the luck of %s with his snares. He always had birds and I had none. Maybe he has "
                         "some charm for it.",
                         giver)
                         .c_str(),
               "[pending:silence] [fetch]");
    quest_option(q, 3, "All right.", "EXIT:");
    quest_line(q, 15, "I can't accept your precious gift unless I can give you something in return. I have this little "
                      "valuable which is now yours to keep.",
               "[cant cancel] [claim reward] [info]");
    quest_option(q, 15, "I guess all is well then.", "EXIT:");
    quest_line(q, 25, "You are handing your hare's paw to me? The lucky charm of the snares? I don't know what to say.",
               "[cant cancel] [completed] [befriend]");
    quest_option(q, 25, "Well, I thought you might need it more than I do.", "TALKLINE 15");
}

}  // namespace

// Makes the whole plot around one giver and fills q for the caller. The order is checks, quest
// ids, the thief, the two stored maps, the paw, the three scripts, and then the writing of the two
// side quests. Each failing step returns at once. The main record q is filled but not written
// here.
void quest_bird_thief(int type, int giver, int world_x, int world_y, QuestRecord& q) {
    // Static records keep their contents between calls, so they are cleared on every entry, and
    // the function must not be entered again while it is running.
    static QuestRecord old_quest, thief_quest;
    std::memset(&q, 0, sizeof q);
    std::memset(&old_quest, 0, sizeof old_quest);
    std::memset(&thief_quest, 0, sizeof thief_quest);
    if (!cre_slot_valid(giver)) return;
    const int culture = Cre[giver].home_culture;
    const uint32_t giver_sotu = Cre[giver].sotu;
    // Every check comes before anything is made.
    const MapPoint village = pick_village_cell(world_x, world_y, VILLAGE_MIN, VILLAGE_RADIUS, culture);
    // The point 0,0 stands for "no cell found", for the village and for the site alike.
    if (village.x == 0 && village.y == 0) return;
    const MapPoint site = pick_world_site_cell(world_x, world_y, SITE_MIN, SITE_RADIUS, 0, 0, 0);
    if (site.x == 0 && site.y == 0) return;
    const int old_man = find_role_npc("[any old man]", Cre[giver].lauma, giver_sotu);
    if (old_man < 0) return;
    // Just a test that the culture has such a template; the one picked is not kept.
    if (random_culture_template(culture, BIRDS_OF_THE_CULTURE) == 0) return;
    if (!quest_prepare_stored_map(village.x, village.y)) return;

    // All three ids are drawn before any record is built, because the records name each other: the
    // thief carries thief_id from his making, and the giver's script holds old_id inside its tags.
    const int32_t giver_id = next_quest_id();
    const int32_t old_id = next_quest_id();
    const int32_t thief_id = next_quest_id();

    // The thief holds his own quest from the start.
    CreatureRecord thief;
    creature_template_for_culture(KIND_PERSON, culture, thief, 0);
    const int marker = marker_slot(village.x, village.y);
    // The slot is trusted only when its marker lies exactly on the village cell. Otherwise the
    // thief keeps the lauma that his template gave him.
    if (marker != MARKER_NONE && Markers[marker].world_x == village.x && Markers[marker].world_y == village.y)
        thief.lauma = Markers[marker].village_id;
    const std::string thief_name = quest_person_name(thief);
    char described[sizeof thief.name + 1];
    // Built in a separate buffer because the kind word is read from the very field that is
    // overwritten next. A kind "Hunter" and a personal name N give "hunter called N".
    format_text(described, sizeof described, "%s called %s", kind_word(thief).c_str(), thief_name.c_str());
    copy_text(thief.name, sizeof thief.name, described);
    thief.quest_id = thief_id;
    thief.quest_done = 0;
    // The record is appended with its quest id and new name already in it. The returned reference
    // then ties everything together: the scene, the village map, the thief's quest header and
    // q.bird_sotu all use it.
    const int thief_ref = append_creature_record(thief);
    if (thief_ref == CRE_NO_CREATURE) return;

    // The scene call takes no coordinates and works on the map prepared just before it, which
    // save_zoommap then stores under the site's cell. No other map may be prepared or loaded
    // between these three steps.
    if (!quest_prepare_stored_map(site.x, site.y)) return;
    if (!zoom_place_bird_theft_scene(culture, thief_ref)) return;
    if (!save_zoommap(site.x, site.y, 1)) return;
    // The thief himself goes to his village map, not to the site, which was saved in the step
    // before.
    if (!zoom_put_object_in_stored(thief_ref, village.x, village.y)) return;

    ObjectRecord paw;
    make_hare_paw_item("", paw);
    // The paw is stored now because the quest refers to its reward by id; 0 means that it could
    // not be stored.
    const int paw_id = obj_store_record(paw);
    if (paw_id == 0) return;
    const std::string old_name = kind_word(Cre[old_man]);
    // Directions are measured from the giver's world cell, since he is the one who speaks them.
    const std::string site_where = direction_distance_text(world_x, world_y, site.x, site.y, 0);
    const std::string site_place = terrain_area_text(site.x, site.y);
    const std::string village_where = direction_text(world_x, world_y, village.x, village.y, 1);

    quest_side_header(old_quest, old_id, 15, "Bird thief", Cre[old_man].sotu, world_x, world_y);
    // The part before the bar is what the player says to open the talk, and the part after it is
    // the line it leads to.
    copy_text(old_quest.opening_option, sizeof old_quest.opening_option,
              "Erm..I seek advice about..umm..certain spells..|TALKLINE 0");
    old_quest.opening_flag = 1;
    old_quest.objective_mode = FETCH_AND_DELIVER;
    copy_text(old_quest.wanted_item, sizeof old_quest.wanted_item, "[bird]");
    old_man_script(old_quest);

    // Placed at the thief's village and held by his reference, whereas the old man's quest lies at
    // the giver's own cell.
    quest_side_header(thief_quest, thief_id, 15, "Bird thief", uint32_t(thief_ref), village.x, village.y);
    copy_text(thief_quest.opening_option, sizeof thief_quest.opening_option,
              "It must be you who kept stealing birds around here some time ago.|TALKLINE 0");
    thief_quest.opening_flag = 1;
    thief_quest.objective_mode = FETCH_AND_DELIVER;
    thief_quest.completion_lock = 1;
    copy_text(thief_quest.wanted_item, sizeof thief_quest.wanted_item, "Hare's paw");
    thief_quest.reward_item = random_jewellery_name(culture);
    thief_script(thief_quest, quest_person_name(Cre[giver]).c_str());

    q.id = giver_id;
    q.type = int16_t(type);
    q.time_limit = 30;
    q.offer_period = 15;
    q.notice = 1;
    q.giver = int32_t(giver_sotu);
    q.location_x = world_x;
    q.location_y = world_y;
    // The site itself is marked, not its neighbourhood.
    q.area_x = site.x;
    q.area_y = site.y;
    copy_text(q.area_label, sizeof q.area_label, "Trapping site from where the birds were stolen");
    q.area_marker = 1;
    copy_text(q.pending_reply, sizeof q.pending_reply, "TALKLINE 18");
    q.objective_line[0] = 25;
    q.reward_item = paw_id;
    q.side_quest[0] = old_id;
    q.side_quest[1] = thief_id;
    // What is stored is the thief's creature reference, the same one that was given to the scene
    // at the trapping site.
    q.bird_sotu = thief_ref;
    giver_script(q, site_where.c_str(), site_place.c_str(), old_name.c_str(), old_id, thief_name.c_str(),
                 village_where.c_str());

    // Each side quest is noted in the transaction after its own write succeeded, so a quest that
    // could not be written is never noted.
    if (!write_quest_record(old_quest)) return;
    quest_transaction_note_quest(old_id);
    if (!write_quest_record(thief_quest)) return;
    quest_transaction_note_quest(thief_id);
    // The old man existed before, so he gets his quest id here, once both side quests are written.
    // The thief needs no stamp, as his record was made with his id in it.
    stamp_quest_holder(old_man, old_id, false, 0);
    // Set as the last step, so a return anywhere above leaves the title as the clearing at the
    // start made it.
    copy_text(q.title, sizeof q.title, "Bird thief");
}
