// A conversation you can hold: the quest's lines and reply options with
// their tags and conditions, the loop that offers the lines and carries out
// the chosen one, the response tags, and the deals that close a bargain or
// pay a village's debt. A villager of village 41 stands beside the player;
// his quest (a hand-written record) lies in the character folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/stubs.h"
#include "base/text_ring.h"
#include "body/body_queries.h"
#include "creatures/creature_files.h"
#include "creatures/creature_makers.h"
#include "creatures/creature_names.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "maps/terrain_types.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "objects/track_index.h"
#include "society/barter.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/deals.h"
#include "society/quest_issue.h"
#include "society/quest_life.h"
#include "society/quest_records.h"
#include "society/quest_toolkit.h"
#include "society/society_services.h"
#include "society/talk_ground.h"
#include "society/talk_loop.h"
#include "society/talk_markup.h"
#include "society/village_debts.h"
#include "society/villages.h"
#include "support/kept_globals.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "ui/catalogue.h"
#include "ui/menus.h"
#include "ui/message_line.h"

#include "village_ground.h"

namespace {

// Id of the quest that fixture_quest() builds. Tests needing a second quest file use another id
// (31, QUEST + 1, or one from the player's counter), because writing a record under this id
// replaces the villager's own quest.
constexpr int32_t QUEST = 9;

// The tests work on shared globals: Cre[S] is the villager, quest_talk_buffer the quest as the
// talk sees it, talk the state of the conversation, ChatOptions the replies on offer and
// talk_transcript what was said. A test that runs several cases must put back those it changes,
// since SetUp runs once for each test and not for each case.
class Talk : public TalkGround {
protected:
    void SetUp() override {
        TalkGround::SetUp();
        Plr.sex = 1;
        clear_stub_calls();
        // quest_log() returns the whole of this file, so lines left by an earlier test would
        // satisfy a search that this one should fail.
        std::remove("debug_!quests.txt");
        for (int id : {VILLAGE, OTHER_VILLAGE}) {
            VillageRecord v{};
            // VILLAGE gets an offset of 0 and so lies on the player's own world square.
            // OTHER_VILLAGE is moved along x by three squares for each step between the two ids,
            // which keeps the two villages apart.
            v.isox = world_x_of(PX) + (id - VILLAGE) * 3;
            v.isoy = world_y_of(PY);
            ASSERT_TRUE(save_village(id, v));
        }
        CreatureRecord& c = Cre[S];
        // Everything not set below is zero: no quest, no friendship, no greeting bits, an empty
        // inventory. Tests compare against these zeros, for example a foe_count that goes from 0
        // to 1.
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        c.kind = KIND_PERSON;
        copy_text(c.name, "tribesman");
        c.weight = 70.0f;
        // The same number is the giver in fixture_quest(), and it is the id the role search is
        // told to leave out. Change all of them together.
        c.sotu = 2003;
        c.lauma = VILLAGE;
        CreSlotRefs[S] = int32_t(c.sotu);
        // The map row holds CRE_REF_BASE + S and not the bare slot number.
        // reset_map_object_table() drops this row too, so a test that empties the table has to put
        // the villager down again.
        put_object_on_map(MK_CREATURE, PX + 1, PY, CRE_REF_BASE + S, 1);
        c.Viimeisin_X = PX + 1;
        c.Viimeisin_Y = PY;
        talk.talk_target = S;
    }

    // The fixture quest: every line's words say its number ("Line 3 <plr_identity>.").
    static QuestRecord fixture_quest() {
        // With the record cleared first, the quest is neither accepted nor pending and has no
        // objectives, time limit or reward. Each test switches on only what it is about.
        QuestRecord q;
        std::memset(&q, 0, sizeof q);
        q.id = QUEST;
        q.valid = 1;
        q.giver = 2003;
        copy_text(q.title, "The lost axe");
        for (int n = 0; n < TALK_LINES; ++n) format_text(q.line[n].text, sizeof q.line[n].text, "Line %d <plr_identity>.", n);
        // The words before the bar are what the player may say, those after it the tag, and those
        // after a colon the person's answer. This one is listed as "Yes." with the tag [TALKLINE
        // 2] and the reply "Good.".
        set_option(q, 0, 0, "Yes.|TALKLINE 2:Good.");
        set_option(q, 0, 1, "\"Already quoted.\"|TALKLINE 1");
        set_option(q, 0, 2, "No bar, never offered");
        set_option(q, 0, 3, "Odd.|TALKLINE 3", "[ifsaid 40]");
        set_option(q, 0, 4, "Heard?|TALKLINE 3", "[ifheard 12]");
        set_option(q, 1, 0, "Again.|TALKLINE 2");
        set_option(q, 2, 0, "Sure.|TALKLINE 1", "[confirmopt]");
        return q;
    }
    // Both fields are written on each call. Leaving out the tags therefore clears the conditions
    // of an option set earlier, so the fixture's options can be replaced without leftovers.
    static void set_option(QuestRecord& q, int line, int option, const char* text, const char* tags = "") {
        copy_text(q.line[line].option[option].text, sizeof q.line[line].option[option].text, text);
        copy_text(q.line[line].option[option].tags, sizeof q.line[line].option[option].tags, tags);
    }
    // The quest written and held by the villager, read into the talk.
    void hold(QuestRecord q) {
        // The quest goes through its file, so the buffer holds what a reader of the file would
        // get. The parameter is a copy: later changes to the caller's record do nothing until it
        // is held again. A failed assertion here leaves only this helper, and the calling test
        // carries on.
        ASSERT_TRUE(write_quest_record(q));
        Cre[S].quest_id = q.id;
        ASSERT_EQ(read_quest_record(q.id, quest_talk_buffer), 1);
    }
    // Returns the index of the first listed option whose tag matches in full, brackets included,
    // or -1. Entries without text count as empty, whatever tag they may still hold.
    static int option_with_tag(const char* tag) {
        for (int i = 0; i < CHAT_OPTION_COUNT; ++i)
            if (ChatOptions[i].text[0] && std::strcmp(ChatOptions[i].tag, tag) == 0) return i;
        return -1;
    }
    // The file is read afresh on each call and holds everything logged since SetUp. In a loop over
    // cases, a search can therefore match a line from an earlier case unless the text looked for
    // is different each time.
    static std::string quest_log() {
        std::string text;
        read_text_file("debug_!quests.txt", text);
        return text;
    }
    // An item of the village (its goods) or the player's.
    static int item(const char* name, float value, int32_t owner = 0) {
        // All goods made here share the class, kind 300 and a weight of 1, and differ only in
        // name, price and owner. Tests that tell goods apart by kind or weight build their own
        // records.
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = ITEM_TOOL;
        r.kind = 300;
        copy_text(r.name, name);
        r.price = value;
        r.weight = r.full_weight = 1.0f;
        r.ownerID = owner;
        return obj_store_new(r);
    }
    // The reference is to the one global CurVillage, so asking for another village changes what an
    // earlier reference shows. Changes reach the stored village only through save_village(); the
    // tests call village() again for the same id and count on their changes still being there.
    VillageRecord& village(int id = VILLAGE) {
        set_current_village(id);
        return CurVillage;
    }
    static int pile_count() {
        // Counts the slots in use, not the pieces in them: a slot holding two knives adds 1.
        int n = 0;
        for (int i = 0; i < OFFER_PILE_SLOTS; ++i) n += talk.offer_id[i] != 0;
        return n;
    }
};

// ------------------------------------------------------------ markup

TEST_F(Talk, TheQuestOpensWithLineZeroAndItsReplyOptions) {
    hold(fixture_quest());
    // The return value tells whether the quest had something to say: 1 here, 0 for the silent
    // quest further down.
    ASSERT_EQ(quest_talk("QUEST INI"), 1);
    EXPECT_TRUE(said("< Line 0 ")) << "line 0 is spoken";
    EXPECT_FALSE(said("<plr_identity>")) << "its placeholder is filled";
    EXPECT_EQ(quest_talk_buffer.line[0].said, 1);
    const int yes = option_with_tag("[TALKLINE 2]");
    ASSERT_GE(yes, 0);
    EXPECT_STREQ(ChatOptions[yes].text, "1.\"Yes.\"");
    EXPECT_STREQ(ChatOptions[yes].reply, "Good.");
    EXPECT_EQ(ChatOptions[yes].talkline, 0);
    EXPECT_EQ(ChatOptions[yes].reply_slot, 0);
    const int quoted = option_with_tag("[TALKLINE 1]");
    ASSERT_GE(quoted, 0);
    EXPECT_STREQ(ChatOptions[quoted].text, "2.\"Already quoted.\"") << "no second pair of quotes";
    // No bar: not offered; malformed conditions are false and logged.
    EXPECT_EQ(option_with_tag("[TALKLINE 3]"), -1);
    // An option without a bar has no tag to look it up by, so the words of each entry are searched
    // instead.
    for (const ChatOption& o : ChatOptions) EXPECT_EQ(std::strstr(o.text, "No bar"), nullptr);
    EXPECT_NE(quest_log().find("[ifsaid 40]"), std::string::npos) << quest_log();
    EXPECT_NE(quest_log().find("[ifheard 12]"), std::string::npos) << quest_log();
    // A silent quest says nothing when the talk opens.
    QuestRecord silent = fixture_quest();
    silent.pending = 1;
    copy_text(silent.pending_reply, "silence");
    hold(silent);
    talk_transcript.clear();
    EXPECT_EQ(quest_talk("QUEST INI"), 0);
    EXPECT_TRUE(talk_transcript.empty());
}

TEST_F(Talk, OnceMarksEveryOptionLeadingToItsLineButSummaryOnes) {
    QuestRecord q = fixture_quest();
    copy_text(q.line[4].tags, sizeof q.line[4].tags, "[once]");
    set_option(q, 1, 1, "To four.|TALKLINE 4");
    set_option(q, 3, 0, "Four again.|TALKLINE 4");
    set_option(q, 3, 1, "Sum up four.|TALKLINE 4", "[ask summary]");
    set_option(q, 3, 2, "A summary.|TALKLINE 2", "[summary]");
    hold(q);
    show_talkline("[TALKLINE 4]");
    EXPECT_EQ(quest_talk_buffer.line[1].option[1].used, 1);
    EXPECT_EQ(quest_talk_buffer.line[3].option[0].used, 1);
    EXPECT_EQ(quest_talk_buffer.line[3].option[1].used, 0) << "an [ask summary] option stays";
    EXPECT_STRNE(quest_talk_buffer.line[3].option[0].text, "") << "the text is kept for [reset once]";
    // Used options are not listed; in summary mode only [summary] ones are.
    chat_options_clear();
    list_talkline_options(3);
    EXPECT_EQ(option_with_tag("[TALKLINE 4]"), 1 - 1) << "only the summary question to line 4";
    EXPECT_STREQ(ChatOptions[0].text, "1.\"Sum up four.\"");
    chat_options_clear();
    // Now the filter turns round: "Sum up four." carries [ask summary] and drops out, while "A
    // summary.", which carries [summary], is the only entry left.
    talk.ask_summary = 1;
    list_talkline_options(3);
    EXPECT_STREQ(ChatOptions[0].text, "1.\"A summary.\"");
    EXPECT_EQ(ChatOptions[1].text[0], 0);
    talk.ask_summary = 0;
    // "[reset once]" brings them back; the file holds what was spoken.
    copy_text(quest_talk_buffer.line[5].tags, sizeof quest_talk_buffer.line[5].tags, "[reset once]");
    show_talkline("[TALKLINE 5]");
    EXPECT_EQ(quest_talk_buffer.line[3].option[0].used, 0);
    // Read from the file and not from the buffer: showing a line must also write the quest, or the
    // said marks would be lost when the talk ends.
    QuestRecord on_disk;
    ASSERT_EQ(read_quest_record(QUEST, on_disk), 1);
    EXPECT_EQ(on_disk.line[4].said, 1);
    EXPECT_EQ(on_disk.line[5].said, 1);
}

TEST_F(Talk, RepincRaisesTheVillagesHelpStandingByAtMostThree) {
    // A befriended byte below the rise takes the new help standing.
    struct Case {
        const char* tag;
        int before, after, befriended_before, befriended;
    };
    // The rise is cut to three, a negative number counts as one, and so does a missing one; zero
    // stays zero. So 10 with 7 gives 13, 10 with -2 gives 11, and 254 with 3 stops at 255. A
    // befriended value of 2 is kept for a rise of 2, which it is not below, but becomes 13 for a
    // rise of 3.
    const Case cases[] = {
        {"[repinc 7]", 10, 13, 0, 13}, {"[repinc -2]", 10, 11, 0, 11}, {"[repinc 0]", 10, 10, 0, 0},
        {"[repinc 3]", 254, 255, 0, 255}, {"[repinc]", 10, 11, 0, 11}, {"[repinc 2]", 10, 12, 2, 2},
        {"[repinc 3]", 10, 13, 2, 13},
    };
    for (const Case& c : cases) {
        QuestRecord q = fixture_quest();
        copy_text(q.line[6].tags, sizeof q.line[6].tags, c.tag);
        hold(q);
        // Loading fills the talk's own copy of the village, so it has to come before the two
        // values of the case are set, or they would be overwritten.
        load_talk_village(VILLAGE);
        talk.talk_village.help_standing = uint8_t(c.before);
        talk.talk_village.befriended = uint8_t(c.befriended_before);
        show_talkline("[TALKLINE 6]");
        EXPECT_EQ(talk.talk_village.help_standing, c.after) << c.tag;
        EXPECT_EQ(talk.talk_village.befriended, c.befriended) << c.tag;
    }
    // Not a villager: nothing changes.
    Cre[S].lauma = 0;
    talk.talk_village.help_standing = 10;
    show_talkline("[TALKLINE 6]");
    EXPECT_EQ(talk.talk_village.help_standing, 10);
}

TEST_F(Talk, LineTagsChangeThePersonAndTheQuestInTheirOrder) {
    QuestRecord q = fixture_quest();
    // The mark 77 names the object of the order, 5 goes into the task's value and 6 is its length
    // in minutes. Three different numbers show up any field that gets mixed up with another.
    q.craft_item = 77;
    q.craft_value = 5;
    q.craft_value2 = 6;
    copy_text(q.line[7].tags, sizeof q.line[7].tags, "[pending:TALKLINE 8][befriend][claim craft][leave][fetch]");
    // Tags are carried out from left to right. The reward and the completion day are written while
    // the person is still linked to the quest, and [close] cuts the link last.
    copy_text(q.line[8].tags, sizeof q.line[8].tags, "[credit reward:4][completed][close]");
    // The fixture's quest has five places for side quests, so 9 falls back to the first. [tk:-1.0]
    // names no means and teaches nothing, and the tag behind it must still be carried out.
    copy_text(q.line[9].tags, sizeof q.line[9].tags, "[opensq 9][tk:-1.0][befoe]");
    hold(q);
    show_talkline("[TALKLINE 7]");
    EXPECT_STREQ(quest_talk_buffer.pending_reply, "TALKLINE 8");
    EXPECT_EQ(quest_talk_buffer.pending, 1);
    EXPECT_EQ(quest_talk_buffer.fetch, 1);
    EXPECT_EQ(Cre[S].friendship, 1);
    EXPECT_EQ(Cre[S].main_task, 1);
    EXPECT_EQ(Cre[S].main_task_object, 77);
    // The order knows its material by the mark, and is told ready a day
    // after its minutes; a mark in the flags would end it at once.
    EXPECT_EQ(Cre[S].main_task_value, 5);
    EXPECT_EQ(Cre[S].main_task_flags, 0);
    EXPECT_EQ(Cre[S].main_task_until, Plr.total_minutes + 6 + 1440);
    EXPECT_EQ(Cre[S].map_flags & 0x10, 0x10);
    // A side-quest number past the five counts as the first (and is logged).
    QuestRecord side = fixture_quest();
    side.id = 31;
    ASSERT_TRUE(write_quest_record(side));
    quest_talk_buffer.side_quest[0] = 31;
    // Side quest 31 lies in a file of its own. Opening it has to change that file, which is why
    // the record is read back below rather than looked for in the talk's buffer.
    show_talkline("[TALKLINE 9]");
    EXPECT_NE(quest_log().find("[opensq 9]"), std::string::npos) << quest_log();
    ASSERT_EQ(read_quest_record(31, side), 1);
    EXPECT_STREQ(side.permissions, "[ok]");
    quest_talk_buffer.side_quest[0] = 0;
    EXPECT_EQ(Cre[S].friendship, 0);
    EXPECT_EQ(Cre[S].foe_count, 1);
    // Completion: the day (the giver's too), the reward, then the link goes.
    Plr.days_played = 15;
    // An older completion day on the giver must be replaced, not kept: 3 becomes 15 as soon as a
    // line with [completed] is spoken.
    Cre[S].quest_done = 3;
    copy_text(quest_talk_buffer.line[12].tags, sizeof quest_talk_buffer.line[12].tags, "[completed]");
    show_talkline("[TALKLINE 12]");
    EXPECT_EQ(Cre[S].quest_done, 15);
    show_talkline("[TALKLINE 8]");
    EXPECT_EQ(quest_talk_buffer.completed_day, 15);
    EXPECT_EQ(quest_talk_buffer.reward_kind, 2);
    EXPECT_EQ(quest_talk_buffer.reward_count, 4);
    EXPECT_EQ(Cre[S].quest_id, 0) << "[close] cleared the link";
    // A line number past 28 does nothing.
    talk_transcript.clear();
    // [close] has just taken the link away. It is put back so that the silence below can only come
    // from the line number and not from a person without a quest.
    Cre[S].quest_id = QUEST;
    show_talkline("[TALKLINE 29]");
    EXPECT_TRUE(talk_transcript.empty());
}

// An option is offered only when every condition it carries holds.
TEST_F(Talk, AnOptionIsOfferedWhenAllItsConditionsHold) {
    struct Case {
        const char* tags;
        int result1;  // objective 1's result
        bool said3;   // line 3 spoken
        int sex;
        bool offered;
    };
    // An objective's result is 1 when it is met, 2 when it is met in part and 0 when nothing is
    // done. [ifcond] holds for 1, [ifsemicond] for 2, and [ifncond] holds for 0 and fails for 1.
    // The last row has one condition that holds and one that fails, and the option stays away.
    const Case cases[] = {
        {"[ifcond 1]", 1, false, 1, true},       {"[ifcond 1]", 2, false, 1, false},
        {"[ifncond 1]", 0, false, 1, true},      {"[ifncond 1]", 1, false, 1, false},
        {"[ifsemicond 1]", 2, false, 1, true},   {"[ifsemicond 1]", 1, false, 1, false},
        {"[ifcond 7]", 0, false, 1, true},  // past the five objectives: asks nothing
        {"[ifsaid 3]", 0, true, 1, true},        {"[ifsaid 3]", 0, false, 1, false},
        {"[ifnsaid 3]", 0, false, 1, true},      {"[ifnsaid 3]", 0, true, 1, false},
        {"[malepc]", 0, false, 1, true},         {"[malepc]", 0, false, 2, false},
        {"[femalepc]", 0, false, 2, true},       {"[femalepc]", 0, false, 1, false},
        {"[ifcond 1][femalepc]", 1, false, 1, false},
    };
    for (const Case& c : cases) {
        QuestRecord q = fixture_quest();
        set_option(q, 10, 0, "Maybe.|TALKLINE 11", c.tags);
        q.objective_result[1] = uint8_t(c.result1);
        q.line[3].said = c.said3;
        hold(q);
        Plr.sex = uint8_t(c.sex);
        chat_options_clear();
        list_talkline_options(10);
        EXPECT_EQ(option_with_tag("[TALKLINE 11]") >= 0, c.offered)
            << c.tags << " result " << c.result1 << " said " << c.said3 << " sex " << c.sex;
    }
}

TEST_F(Talk, QuestCompletedSpeaksTheLastCompletedLineOrLine25) {
    QuestRecord q = fixture_quest();
    hold(q);
    ASSERT_EQ(quest_talk("QUEST COMPLETED"), 1);
    EXPECT_TRUE(said("< Line 25 "));
    // The line spoken on completion also sets this flag, which the talk's state keeps beside the
    // transcript; checking the words alone would not show it.
    EXPECT_EQ(talk.no_goodbye, 1);
    copy_text(q.line[12].tags, sizeof q.line[12].tags, "[completed]");
    copy_text(q.line[14].tags, sizeof q.line[14].tags, "[completed]");
    hold(q);
    talk_transcript.clear();
    quest_talk("QUEST COMPLETED");
    EXPECT_TRUE(said("< Line 14 "));
    EXPECT_FALSE(said("< Line 12 "));
}

TEST_F(Talk, TheDebugOptionsOfAQuestDoWhatTheySayWhenChosen) {
    KeptGlobals kept(quest_debug_on);
    quest_debug_on = 1;
    // A quest the talk has turned to before: its pending reply is spoken
    // and the debugging options follow it.
    QuestRecord q = fixture_quest();
    q.pending = 1;
    copy_text(q.pending_reply, "TALKLINE 0");
    hold(q);
    ASSERT_EQ(quest_talk("QUEST INI"), 1);
    const int accept = option_with_tag("[DEBUG ACCEPT]");
    ASSERT_GE(accept, 0) << "quest debugging offers the accepting option";
    // Makes sure that neither the opening nor the listing has accepted the quest already, so the
    // change below is the work of the chosen option.
    ASSERT_EQ(quest_talk_buffer.accepted, 0);
    char tag[100];
    // The tag is copied out first, because carrying out a response can list new options and so
    // rewrite the ChatOptions entry it was read from.
    copy_text(tag, ChatOptions[accept].tag);
    dispatch_response(tag);
    EXPECT_EQ(quest_talk_buffer.accepted, 1) << "the chosen option accepts the quest";
    EXPECT_TRUE(said("Quest accepted."));
}

// ------------------------------------------------------------ the loop

TEST_F(Talk, AGreetingHoldsTheQuestAndAnswersLeadToTheNextLine) {
    hold(fixture_quest());
    talk.chat_mode = CHAT_GREET;
    {
        // "1" answers "Yes." (to line 2); ESC says goodbye.
        KeyScriptSeam keys(folder, "[1]\n[ESC]\n");
        EXPECT_EQ(conversation_loop(), 1);
    }
    // In the transcript ">" stands before the player's words and "<" before the person's.
    // Searching with the sign shows who spoke as well as what was said.
    EXPECT_TRUE(said("> \"Yes.\""));
    EXPECT_TRUE(said("< Good."));
    EXPECT_TRUE(said("< Line 2 "));
    QuestRecord on_disk;
    ASSERT_EQ(read_quest_record(QUEST, on_disk), 1);
    EXPECT_EQ(on_disk.line[0].said, 1);
    EXPECT_EQ(on_disk.line[2].said, 1);
    EXPECT_EQ(on_disk.line[1].said, 0);
    EXPECT_EQ(Cre[S].greeting_bits & GREETED_IN_TALK, GREETED_IN_TALK);
}

TEST_F(Talk, AConfirmedLineIsAskedAgainThenDispatched) {
    QuestRecord q = fixture_quest();
    copy_text(q.pending_reply, "TALKLINE 2");
    q.pending = 1;
    hold(q);
    talk.chat_mode = CHAT_GREET;
    {
        // Line 2 offers "Sure." with [confirmopt]: chosen once the person
        // asks again and the line stands second beside "Oops"; chosen
        // again it leads to line 1.
        KeyScriptSeam keys(folder, "[1]\n[2]\n[ESC]\n");
        // The keys mean different things at each step: "1" picks "Sure.", then "2" picks the same
        // line again, because "Oops" has taken the first place in the list.
        conversation_loop();
    }
    EXPECT_TRUE(said("< Oh? Could you repeat that if you really mean it."));
    EXPECT_TRUE(said("< Line 1 "));
    EXPECT_EQ(quest_talk_buffer.line[1].said, 1);
    // "Oops" puts the line's options back with "So... ".
    hold(q);
    talk_transcript.clear();
    {
        KeyScriptSeam keys(folder, "[1]\n[1]\n[ESC]\n");
        conversation_loop();
    }
    EXPECT_TRUE(said("> \"Oops, no, I didn't mean that.\""));
    EXPECT_TRUE(said("< So... "));
    EXPECT_FALSE(said("< Line 1 "));
    // Taking the words back has to end the question too. With the state left standing, the next
    // choice would be taken for an answer to it.
    EXPECT_EQ(talk.confirm_state, 0);
}

TEST_F(Talk, TheGreetingAsksWhoThePlayerIsOnceUnlessTheQuestSpeaks) {
    enum Holds { NOTHING, LINE_ZERO, SILENCE, OPENING };
    struct Case {
        const char* what;
        Holds holds;
        bool named;  // the player knows the villager's name
        int asked;   // how often "who might you be"
    };
    const Case cases[] = {
        {"no quest", NOTHING, false, 1},
        {"a quest opening with its line 0", LINE_ZERO, false, 0},
        {"a quest kept silent", SILENCE, false, 1},
        // The opening option waits for the name: the person has nothing
        // to say of it yet, and asks once.
        {"a side quest's opening, the name not known", OPENING, false, 1},
        {"a side quest's opening offered", OPENING, true, 1},
    };
    for (const Case& c : cases) {
        // Clears the talk of the case before, its target and mode included, so both are set again
        // further down. The villager's record is not part of the talk and is cleaned by hand.
        reset_conversation();
        talk_transcript.clear();
        Cre[S].quest_id = 0;
        Cre[S].quest_done = 0;
        Cre[S].greeting_bits = 0;
        Cre[S].name_known = c.named ? NAME_KNOWN : 0;
        QuestRecord q = fixture_quest();
        if (c.holds == SILENCE) copy_text(q.pending_reply, "silence");
        if (c.holds == OPENING) {
            // The permission "[ok]" is what the tag [opensq] writes into a side quest. Together
            // with the flag and the opening words it makes the option ready to be offered; only
            // the villager's name can still hold it back.
            q.opening_flag = 1;
            copy_text(q.opening_option, "I heard you met some robbers?|TALKLINE 0");
            copy_text(q.permissions, "[ok]");
        }
        if (c.holds != NOTHING) hold(q);
        talk.talk_target = S;
        talk.chat_mode = CHAT_GREET;
        {
            // ESC alone ends the talk after the greeting, so whatever was asked came from the
            // greeting and not from an answer.
            KeyScriptSeam keys(folder, "[ESC]\n");
            conversation_loop();
        }
        int asked = 0;
        for (const std::string& line : talk_transcript) asked += line.find("who might you be") != std::string::npos;
        EXPECT_EQ(asked, c.asked) << c.what << "\n" << transcript();
    }
}

TEST_F(Talk, GreetingsFollowTheHourAndTheDaysAway) {
    struct Case {
        int hour;
        int days;
        const char* greeting;
        const char* long_time;  // "" none
    };
    // Hour 6 is morning, 12 has the plain greeting, and 23 and 3 are both night, so the night runs
    // over midnight. For the days away 3 gives nothing, 5 and 30 a long time, and 31 is the first
    // day of the longer one.
    const Case cases[] = {
        {12, 3, "GREET", ""},
        {6, 5, "GREET_MORNING", "GREET_LONG_TIME"},
        {23, 30, "GREET_NIGHT", "GREET_LONG_TIME"},
        {3, 31, "GREET_NIGHT", "GREET_LONGER_TIME"},
    };
    for (const Case& c : cases) {
        Plr.hour = uint8_t(c.hour);
        EXPECT_STREQ(greeting_line(S), c.greeting) << c.hour;
        EXPECT_STREQ(long_time_line(S, c.days), c.long_time) << c.days;
    }
}

TEST_F(Talk, DebtUnderCollectionOffersNoWayOut) {
    const int axe = item("axe", 20, VILLAGE);
    ASSERT_GE(add_village_item_debt(VILLAGE, axe, 1), 0);
    // The village's perinta is set before the record is saved, so the talk finds the debt with its
    // collection already under way.
    village().perinta = 2;
    save_village(VILLAGE, village());
    talk.chat_mode = CHAT_DEBT;
    talk.trade_state = 1;
    {
        // With no keys in the script nothing is chosen. What is looked at afterwards is the list
        // as the debt talk left it in list_header and list_items.
        KeyScriptSeam keys(folder, "");
        conversation_loop();
    }
    bool goodbye = false, back = false, wont_pay = false;
    // ESC and '0' are looked for by their key codes, whatever words stand beside them. The refusal
    // has no fixed key and is looked for by its words.
    for (int i = 0; i < list_header.count; ++i) {
        goodbye = goodbye || list_items[i].code == KEY_ESC;
        back = back || list_items[i].code == '0';
        wont_pay = wont_pay || std::strstr(list_items[i].text, "I will never pay you!");
    }
    EXPECT_FALSE(goodbye);
    EXPECT_FALSE(back);
    EXPECT_TRUE(wont_pay);
}

TEST_F(Talk, ResponseTagsChangeTheTalk) {
    struct Case {
        const char* what;
        int mode_before;
        std::vector<const char*> tags;
        int mode_after;
        bool ends;
    };
    // A tag must match as a whole: [XGOODBYEX] holds the word and still does not end the talk.
    // [NODEAL] leaves a trade as it is but takes a debt talk back to the greeting, and a refusal
    // to pay that is taken back ends in the debt talk again.
    const Case cases[] = {
        {"goodbye", CHAT_GREET, {"[GOODBYE]"}, CHAT_GREET, true},
        {"bye", CHAT_GREET, {"[BYE]"}, CHAT_GREET, true},
        {"a tag that holds goodbye", CHAT_GREET, {"[XGOODBYEX]"}, CHAT_GREET, false},
        {"no deal in a trade", CHAT_TRADE, {"[NODEAL]"}, CHAT_TRADE, false},
        {"no deal in a debt", CHAT_DEBT, {"[NODEAL]"}, CHAT_GREET, false},
        {"won't pay, then will", CHAT_DEBT, {"[I WONT PAY]", "[RESTART PAYDEBT]"}, CHAT_DEBT, false},
        {"shut up", CHAT_GREET, {"[SHUT UP]"}, CHAT_GREET, true},
    };
    for (const Case& c : cases) {
        reset_conversation();
        talk.talk_target = S;
        load_talk_village(VILLAGE);
        talk.chat_mode = c.mode_before;
        clear_stub_calls();
        // The tags of a case go through one after the other without a reset in between, as
        // [RESTART PAYDEBT] answers the state that [I WONT PAY] has left behind.
        for (const char* tag : c.tags) dispatch_response(tag);
        EXPECT_EQ(talk.chat_mode, c.mode_after) << c.what;
        EXPECT_EQ(talk.end_now != 0, c.ends) << c.what;
    }
    // "[I WONT PAY]" offers to take it back or to rob; taking it back
    // brings the reminder.
    reset_conversation();
    talk.talk_target = S;
    talk.chat_mode = CHAT_DEBT;
    dispatch_response("[I WONT PAY]");
    EXPECT_GE(option_with_tag("[RESTART PAYDEBT]"), 0);
    EXPECT_GE(option_with_tag("[I STEAL]"), 0);
    clear_stub_calls();
    talk_transcript.clear();
    dispatch_response("[RESTART PAYDEBT]");
    ASSERT_FALSE(talk_transcript.empty());
    // The reminder has to be the very first thing said after the refusal is taken back, so the
    // front of the transcript is compared and not just searched.
    EXPECT_EQ(talk_transcript.front(), "< I would like you to pay for the goods you've got.");
    EXPECT_STREQ(talk.trade_subject_text, "paying your debt");
    // A hiring is answered, with a refusal when the village thinks too
    // little of the player.
    talk_standing = neutral_standing(S);
    // An overall level of 3 is the lowest shown here that is not refused, and 2 gets the refusal,
    // so the pair pins the border between them.
    talk_standing.overall_level = 3;
    talk_transcript.clear();
    dispatch_response("[RECRUIT WORK]");
    EXPECT_FALSE(said("I'd rather not.") || said("I won't do anything for the likes of you.")) << transcript();
    EXPECT_FALSE(talk_transcript.empty());
    talk_standing.overall_level = 2;
    talk_transcript.clear();
    dispatch_response("[RECRUIT WORK]");
    // The refusal has two wordings and either will do. The check on level 3 above has to rule out
    // both for the same reason.
    EXPECT_TRUE(said("I'd rather not.") || said("I won't do anything for the likes of you.")) << transcript();
}

TEST_F(Talk, TheFireCommandBesideABurningFireIsDeclined) {
    // The fire lies one square beyond the villager, who stands at PX + 1, and so two squares from
    // the player.
    put_object_on_map(MK_FIRE, PX + 2, PY, 1, 1);
    dispatch_response("[FIRE COMMAND]");
    EXPECT_TRUE(said("< But we do have a perfectly good fire already burning.")) << transcript();
    EXPECT_EQ(talk.end_now, 0);
}

TEST_F(Talk, ItemsLeftOnThePileGoBackWhenTheTalkEnds) {
    const int knife = item("knife", 4);
    // Three knives go in and two of them are laid on the pile by hand, which leaves one in the
    // stack. The end of the talk must bring the stack back to three and empty the pile. The test
    // counts on the first gift landing in slot 0.
    plr_give_item(knife, 3);
    const int before = Plr.plr_inv_count[0];
    talk.offer_id[0] = knife;
    talk.offer_count[0] = 2;
    Plr.plr_inv_count[0] = uint8_t(before - 2);
    talk.chat_mode = CHAT_GREET;
    {
        KeyScriptSeam keys(folder, "[ESC]\n");
        conversation_loop();
    }
    EXPECT_EQ(Plr.plr_inv_id[0], knife);
    EXPECT_EQ(Plr.plr_inv_count[0], before);
    EXPECT_EQ(pile_count(), 0);
}

// ------------------------------------------------------------ deals

TEST_F(Talk, ADealWorthTheWholeCreditUsesItUp) {
    village().credit = 30;
    village().whole_reward = 30;
    save_village(VILLAGE, village());
    // The talk below is to work from the saved record, so no village is left current with a copy
    // of its own.
    clear_current_village();
    load_talk_village(VILLAGE);
    talk.chat_mode = CHAT_TRADE;
    // The price equals the credit of 30 exactly. The credit and the whole reward both end at zero,
    // which is when the person says that the reward is used up.
    talk.asking_value = 30;
    complete_deal();
    // The deal changes the talk's own copy of the village. It has to be saved before
    // load_village() can show the new totals.
    save_talk_village();
    EXPECT_TRUE(said("< Now you are fully rewarded from our behalf."));
    const VillageRecord stored = load_village(VILLAGE);
    EXPECT_EQ(stored.credit, 0.0f);
    EXPECT_EQ(stored.whole_reward, 0.0f);
    EXPECT_EQ(talk.chat_mode, CHAT_GREET);
    EXPECT_EQ(talk.trade_state, 0);
}

TEST_F(Talk, AProposalForNothingLooksForGoodsWorthAlmostNothing) {
    load_talk_village(VILLAGE);
    // At 0.09 the pebble is worth next to nothing but not nothing, so it may be asked for in
    // return for a value of 0. The axe at 30 lies beside it to show that the search picks by value
    // and not simply what it finds.
    plr_give_item(item("pebble", 0.09f), 1);
    plr_give_item(item("axe", 30), 1);
    suggest_items(0);
    EXPECT_TRUE(said("I think we could come to an agreement if you would give me your pebble.")) << transcript();
    // Nothing worth nothing is proposed.
    talk_transcript.clear();
    // The pebble came first and lies in slot 0. Its id is replaced with that of the ash, so the
    // slot keeps its count and the pebble can no longer be proposed.
    Plr.plr_inv_id[0] = item("ash", 0);
    suggest_items(0);
    EXPECT_FALSE(said("ash"));
}

TEST_F(Talk, ReturningEveryDebtItemEndsTheDebtForGood) {
    const int axe = item("axe", 20, VILLAGE), pot = item("pot", 8, VILLAGE);
    ASSERT_GE(add_village_item_debt(VILLAGE, axe, 1), 0);
    ASSERT_GE(add_village_item_debt(VILLAGE, pot, 1), 0);
    ASSERT_EQ(village().has_debt, 1);
    save_village(VILLAGE, village());
    load_talk_village(VILLAGE);
    talk.chat_mode = CHAT_DEBT;
    // The goods are laid on the pile directly. The payment reads offer_id and offer_count slot by
    // slot, so each id needs its count beside it.
    talk.offer_id[0] = axe;
    talk.offer_count[0] = 1;
    talk.offer_id[1] = pot;
    talk.offer_count[1] = 1;
    {
        KeyScriptSeam keys(folder, "");
        pay_debt_with_items();
    }
    EXPECT_TRUE(said("< You want to return our axe and pot."));
    EXPECT_TRUE(said("< You just returned all of our goods. Nothing traded."));
    EXPECT_EQ(talk.exit_talk, 1);
    // Another village made current, then this one read back: no debt.
    set_current_village(OTHER_VILLAGE);
    const VillageRecord stored = load_village(VILLAGE);
    EXPECT_EQ(stored.has_debt, 0);
    // The flag on the village and the entries behind it must go together. An entry still in use
    // would leave something owed by a village that says it has no debt.
    for (const VillageDebt& d : stored.item_debts) EXPECT_FALSE(d.in_use);
    EXPECT_EQ(village().has_debt, 0);
    // Goods handed back leave the pile for good; they are not left there to be returned to the
    // player when the talk ends.
    EXPECT_EQ(pile_count(), 0);
}

// Starting a debt payment over with a reward owed: a reward that covers the
// whole debt lets the player keep the goods and ends the bargain; one that
// covers only part of it leaves the payment open for a new offer.
TEST_F(Talk, ADebtPaymentStartedOverEndsOnlyWhenTheRewardCoversTheWholeDebt) {
    const struct {
        const char* what;
        float credit;
        const char* words;
        int trade_state;
    } cases[] = {
        {"a reward above the debt", 1000.0f, "< Of course. In case you don't want those goods then bring them back where you got them.", 0},
        {"a reward of a part of it", 0.5f, "< Well, give me another offer then if you want it...", 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        reset_conversation();
        talk.talk_target = S;
        const int axe = item("axe", 20, VILLAGE);
        ASSERT_GE(add_village_item_debt(VILLAGE, axe, 1), 0);
        // 1000 is far above the price of one axe and covers the debt; 0.5 lies below it and covers
        // a part. The debt itself is the same in both cases, so only the reward decides.
        village().credit = k.credit;
        save_village(VILLAGE, village());
        load_talk_village(VILLAGE);
        // Were the debt worth less than the partial reward, the second case would quietly test the
        // same thing as the first.
        ASSERT_GT(total_debt_value(talk.talk_village), 1.0f) << "more than the partial reward";
        talk.chat_mode = CHAT_DEBT;
        talk.trade_state = 1;
        talk_transcript.clear();
        dispatch_response("[TRADECLEAR]");
        EXPECT_TRUE(said(k.words)) << transcript();
        EXPECT_EQ(talk.trade_state, k.trade_state);
        // Takes off whatever this case has left owing, so that the next one starts with a single
        // axe and not with two.
        remitemdebt(VILLAGE, -1, 1);
    }
}

// Goods taken in the village's sight may have split into records of their
// own since (one taken in hand): an identical one offered pays the debt as
// the debt's own record does; goods of another kind do not.
TEST_F(Talk, IdenticalGoodsOfAnotherRecordPayTheDebt) {
    const int knife = item("knife", 20, VILLAGE);
    ObjectRecord r;
    obj_record(knife, r);
    // Only this state bit differs from the stored knife. Name, kind, price and weight are the
    // same, and the debt has to be matched by those and not by the record's id.
    r.state_bits |= OBJ_IN_FIRST_HAND;
    const int in_hand = obj_store_new(r);  // the same knife taken in hand, a record of its own
    ASSERT_NE(in_hand, knife);
    // item() gives the pot the same kind, price and weight as the knife, so the name is all that
    // keeps it from paying. It lies in the first slot, where a payment that took whatever came
    // first would use it up.
    const int pot = item("pot", 20, VILLAGE);
    ASSERT_GE(add_village_item_debt(VILLAGE, knife, 1), 0);
    save_village(VILLAGE, village());
    load_talk_village(VILLAGE);
    talk.chat_mode = CHAT_DEBT;
    talk.offer_id[0] = pot;
    talk.offer_count[0] = 1;
    talk.offer_id[1] = in_hand;
    talk.offer_count[1] = 1;
    {
        KeyScriptSeam keys(folder, "");
        pay_debt_with_items();
    }
    EXPECT_TRUE(said("< You want to return our knife.")) << transcript();
    EXPECT_TRUE(said("< You just returned all of our goods. Nothing traded.")) << transcript();
    EXPECT_EQ(talk.offer_id[0], pot) << "the pot was never owed";
    // The knife's slot is emptied while the pot stays in the slot before it: what remains on the
    // pile is not moved together.
    EXPECT_EQ(talk.offer_id[1], 0);
    set_current_village(OTHER_VILLAGE);
    EXPECT_EQ(load_village(VILLAGE).has_debt, 0);
}

// A debt paid settles the goods it was for wherever they are now: the
// debt's own record, the thing it was made from (the cup of a cup of
// water), and the unpaid records the goods split into since (aged), of the
// same kind and name; the marks of other goods, of goods of the same name
// taken out of sight (never in the debt) and of other villages stay.
TEST_F(Talk, APaidDebtFreesTheGoodsWhereverTheirRecordsGo) {
    // Unlike item(), this one also sets kind, weight, ownership marks and contents. These are the
    // things by which a paid debt decides which records it frees.
    auto goods = [](const char* name, int32_t kind, float weight, int32_t owner, uint8_t marks, int contents = 0) {
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = ITEM_TOOL;
        r.kind = kind;
        copy_text(r.name, name);
        r.price = 8.0f;
        r.weight = r.full_weight = weight;
        r.ownerID = owner;
        r.ownflag = marks;
        r.contents = contents;
        return obj_store_new(r);
    };
    const int cup = goods("Wooden cup", 351, 1.0f, VILLAGE, OWN_UNPAID);
    // The weight has gone from 1.0 to 0.9 with age. Kind, name and owner still agree, and that
    // must be enough to free it.
    const int cup_worn = goods("Wooden cup", 351, 0.9f, VILLAGE, OWN_UNPAID);
    const int cup_taken = goods("Wooden cup", 351, 0.8f, VILLAGE, OWN_TAKEN);
    // It shares kind 351 with the cups but not their name, so the debt for the cups does not reach
    // it. It is freed through the water, which names it in its contents.
    const int tub = goods("Wooden tub", 351, 3.0f, VILLAGE, OWN_UNPAID);
    const int water = goods("Water", 55, 1.0f, VILLAGE, OWN_UNPAID, tub);
    const int pot = goods("Pot", 351, 2.0f, VILLAGE, OWN_UNPAID);
    const int other_cup = goods("Wooden cup", 351, 1.0f, OTHER_VILLAGE, OWN_UNPAID);
    // Name, owner and mark are those of the owed cup and only the kind is another. Matching by
    // name alone would free it by mistake.
    const int other_kind = goods("Wooden cup", 352, 1.0f, VILLAGE, OWN_UNPAID);
    // The debt is entered for two cups under one record, although the second now lies in a record
    // of its own.
    ASSERT_GE(add_village_item_debt(VILLAGE, cup, 2), 0);
    ASSERT_GE(add_village_item_debt(VILLAGE, water, 1), 0);
    save_village(VILLAGE, village());
    load_talk_village(VILLAGE);
    talk.chat_mode = CHAT_DEBT;
    complete_debt_deal();
    const struct {
        const char* what;
        int id;
        uint8_t marks;
    } cases[] = {
        {"the debt's cup", cup, 0},
        {"a cup worn since, in a record of its own", cup_worn, 0},
        {"a cup taken unseen, never in the debt", cup_taken, OWN_TAKEN},
        {"the water the debt was for", water, 0},
        {"the tub the water is in", tub, 0},
        {"a pot nobody paid for", pot, OWN_UNPAID},
        {"another village's cup", other_cup, OWN_UNPAID},
        {"goods of another kind under the cup's name", other_kind, OWN_UNPAID},
    };
    for (const auto& k : cases) {
        ObjectRecord r;
        obj_record(k.id, r);
        // Only the two marks that belong to the debt are compared, so other bits of the ownership
        // flags do not matter here.
        EXPECT_EQ(r.ownflag & (OWN_UNPAID | OWN_TAKEN), k.marks) << k.what;
    }
    set_current_village(OTHER_VILLAGE);
    const VillageRecord stored = load_village(VILLAGE);
    EXPECT_EQ(stored.has_debt, 0);
    for (const VillageDebt& d : stored.item_debts) EXPECT_FALSE(d.in_use);
}

// A person keeps the first four things he carries for himself: what he
// carries beyond them is on offer, and goods marked for his village or
// for trade wherever they lie; magic things and goods not the village's
// never are. One with nothing to offer says so and, as a villager, points
// the player to the others and to the village's stores.
TEST_F(Talk, APersonOffersWhatHeCarriesBeyondHisFirstFourThings) {
    const int plain = item("Cup", 2.0f);
    ObjectRecord r;
    obj_record(plain, r);
    r.MAGIC = 1;
    // The same cup as a second record that differs only in being magic. It shows that the magic,
    // and not the name or the price, keeps it off the offer.
    const int magic = obj_store_new(r);
    struct Case {
        const char* what;
        std::vector<int> items;     // carried, slot by slot
        std::vector<uint8_t> marks;  // slot marks, slot by slot (0 when short)
        std::vector<int> offered;   // the slots on offer
    } cases[] = {
        {"four things", {plain, plain, plain, plain}, {}, {}},
        {"six things: the fifth and sixth", {plain, plain, plain, plain, plain, plain}, {}, {4, 5}},
        {"village goods among the first four", {plain, plain, plain}, {0, 1, 2}, {1, 2}},
        {"a magic fifth thing stays", {plain, plain, plain, plain, magic, plain}, {}, {5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CreatureRecord& c = Cre[S];
        // All three arrays are cleared together. A mark left from the case before would put a slot
        // on offer that this case does not mark.
        std::memset(c.inv_id, 0, sizeof c.inv_id);
        std::memset(c.inv_count, 0, sizeof c.inv_count);
        std::memset(c.inv_state, 0, sizeof c.inv_state);
        for (size_t i = 0; i < k.items.size(); ++i) {
            c.inv_id[i] = k.items[i];
            c.inv_count[i] = 1;
            // In the third case slots 1 and 2 carry the marks 1 and 2, and both are offered
            // although they are among the first four. The unmarked slot 0 stays his own.
            c.inv_state[i] = i < k.marks.size() ? k.marks[i] : 0;
        }
        load_talk_village(VILLAGE);
        chat_options_clear();
        talk_transcript.clear();
        talk.chat_mode = CHAT_TRADE;
        personal_trade_opening();
        // The offer is read back slot by slot and not by object id, since most slots hold the same
        // cup.
        std::vector<int> on_offer;
        for (int slot = 0; slot < TRADEABLE_SLOTS; ++slot)
            if (talk.tradeable_slot[slot]) on_offer.push_back(slot);
        EXPECT_EQ(on_offer, k.offered);
        // The two outcomes exclude each other: with at least one slot on offer the trade is
        // listed, and with none the person says so and points to the others.
        EXPECT_EQ(offered("[PERSONAL TRADE]"), !k.offered.empty());
        EXPECT_EQ(said("I have nothing to trade."), k.offered.empty()) << transcript();
        EXPECT_EQ(said("Ask the others here too."), k.offered.empty()) << transcript();
    }
}

TEST_F(Talk, NamesJoinWithAndAndStopWithSoOn) {
    EXPECT_EQ(join_names({}, 150), "");
    EXPECT_EQ(join_names({"axe"}, 150), "axe");
    EXPECT_EQ(join_names({"axe", "pot", "cup"}, 150), "axe, pot and cup");
    // "axe, pot" is just eight characters long and meets the limit. The closing words are added on
    // top, so the result is longer than the number passed in; whoever copies it into a fixed
    // buffer must leave room for them.
    EXPECT_EQ(join_names({"axe", "pot", "cup"}, 8), "axe, pot and so on");
}

}  // namespace

// ------------------------------------------------------------ the quest's life

namespace {

TEST_F(Talk, NewQuestsWaitForRoomAndTwoWeeks) {
    struct Case {
        const char* what;
        int open, offered, day, last_day;
        int allowed;
    };
    // Three accepted quests are too many, and so are three still on offer. The two weeks are
    // counted in days played: 24 - 10 is 14 and allows a new quest, 23 - 10 is 13 and does not. A
    // last day of 0 means there was none before.
    const Case cases[] = {
        {"three open", 3, 0, 40, 0, 0},       {"two open, three offered", 2, 3, 40, 0, 0},
        {"day 0", 0, 0, 0, 0, 0},             {"13 days after the last", 0, 0, 23, 10, 0},
        {"14 days after the last", 0, 0, 24, 10, 1}, {"none before", 2, 2, 40, 0, 1},
    };
    for (const Case& c : cases) {
        // The quests of the case before would be counted along with these, so they are removed
        // first.
        reset_quests();
        int id = 0;
        for (int i = 0; i < c.open; ++i) {
            QuestRecord q = fixture_quest();
            q.id = ++id;
            // This flag alone makes the difference between the two loops: a quest counts as open
            // once accepted, and as offered without it.
            q.accepted = 1;
            ASSERT_TRUE(write_quest_record(q));
        }
        for (int i = 0; i < c.offered; ++i) {
            QuestRecord q = fixture_quest();
            // The ids run on from the loop before. Starting again at 1 would write over the
            // accepted quests.
            q.id = ++id;
            ASSERT_TRUE(write_quest_record(q));
        }
        Plr.days_played = c.day;
        Plr.last_quest_day = c.last_day;
        EXPECT_EQ(NewQuestsAllowed(), c.allowed) << c.what;
    }

    // A refusal goes to the quest debug output, which the developer's
    // debug messages show as well as quest debugging.
    KeptGlobals kept(debug_messages_on, quest_debug_on, messages_suppressed);
    Plr.days_played = 0;
    for (int32_t* on : {&debug_messages_on, &quest_debug_on}) {
        // Both switches are turned off and then one of them on, so each must show the message
        // without help from the other.
        debug_messages_on = quest_debug_on = 0;
        *on = 1;
        reset_last_message();
        messages_suppressed = false;
        EXPECT_EQ(NewQuestsAllowed(), 0);
        EXPECT_NE(std::string(last_message).find("NO NewQuestsAllowed - not played enough, days played 0"),
                  std::string::npos)
            << last_message;
    }
}

TEST_F(Talk, QuestsExpireAfterTheirTimeOrOfferPeriod) {
    struct Case {
        const char* what;
        bool accepted;
        int start, limit, today;
        bool closed, told;
    };
    // The last day still belongs to the quest: 100 + 30 is 130, and it closes on 131. An offer
    // made on day 50 for 7 days closes on 58 in the same way, but without a word to the player. A
    // limit of 0 on an accepted quest means no end.
    const Case cases[] = {
        {"accepted, on its last day", true, 100, 30, 130, false, false},
        {"accepted, a day late", true, 100, 30, 131, true, true},
        {"accepted, no limit", true, 100, 0, 900, false, false},
        {"offered, on its last day", false, 50, 7, 57, false, false},
        {"offered, a day late", false, 50, 7, 58, true, false},
    };
    for (const Case& c : cases) {
        reset_quests();
        QuestRecord q = fixture_quest();
        q.created_day = 1;
        q.created_month = 1;
        // Once accepted, the time runs from the day of acceptance with the time limit; before that
        // it runs from the day the quest was made with the offer period. Each case fills only the
        // pair that applies to it.
        if (c.accepted) {
            q.accepted = 1;
            q.accept_day = 3;
            q.accept_days_played = c.start;
            q.time_limit = uint8_t(c.limit);
        } else {
            q.created_days_played = c.start;
            q.offer_period = uint8_t(c.limit);
        }
        ASSERT_TRUE(write_quest_record(q));
        load_quest_index();
        Plr.days_played = c.today;
        reset_last_message();
        // Messages are let through just for this call, since the test reads the result from
        // last_message, and are held back again right after it.
        messages_suppressed = false;
        expire_quests();
        messages_suppressed = true;
        QuestRecord after;
        ASSERT_EQ(read_quest_record(QUEST, after), 1) << c.what;
        EXPECT_EQ(after.closed != 0, c.closed) << c.what;
        const bool told = std::string(last_message).find("The lost axe quest has expired and is removed from the quest journal.") !=
                          std::string::npos;
        EXPECT_EQ(told, c.told) << c.what << ": " << last_message;
    }
}

TEST_F(Talk, TheGiverTakesTheQuestsGoodsInParts) {
    QuestRecord q = fixture_quest();
    q.accepted = 1;
    q.objective_mode = 1;
    // A pattern with stars fits anywhere in a name, so "Cranberry" is wanted and "stone" is not.
    copy_text(q.wanted_item, sizeof q.wanted_item, "*berr*");
    q.wanted_count = 5;
    hold(q);
    const int berry = item("Cranberry", 0.5f), stone = item("stone", 0.1f);
    plr_give_item(berry, 5);
    plr_give_item(stone, 1);
    const int stone_slot = plr_find_inventory_item(stone);
    // The delivery answers with 1 when the quest has all it wants, with 2 when the goods were
    // refused or more is still to come, and with 0 when this is no quest delivery at all.
    EXPECT_EQ(deliver_quest_item(stone_slot, 1), 2);
    EXPECT_TRUE(said("< Umm, that is not what I want right now."));
    // The slot is looked up again before each delivery instead of being kept, because a delivery
    // changes the inventory.
    EXPECT_EQ(deliver_quest_item(plr_find_inventory_item(berry), 2), 2);
    EXPECT_TRUE(said("< Good! And then 3 more and it's all done..."));
    QuestRecord on_disk;
    ASSERT_EQ(read_quest_record(QUEST, on_disk), 1);
    // Two of five are now delivered. The number must already be in the file, as the player may
    // leave and bring the other three in a later talk.
    EXPECT_EQ(on_disk.delivered_count, 2) << "a part survives the talk";
    EXPECT_EQ(deliver_quest_item(plr_find_inventory_item(berry), 3), 1);
    EXPECT_EQ(plr_find_inventory_item(berry), -1);
    // By weight: 4 lb, then 6 lb of 10.
    QuestRecord w = fixture_quest();
    w.accepted = 1;
    w.objective_mode = 1;
    // Each piece of bark weighs 2, so two pieces bring 4 of the 10 and three more bring the
    // remaining 6. No count is asked for in this round.
    w.wanted_weight = 10;
    hold(w);
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    r.kind = 300;
    copy_text(r.name, "Bark");
    r.weight = r.full_weight = 2.0f;
    const int bark = obj_store_new(r);
    plr_give_item(bark, 5);
    EXPECT_EQ(deliver_quest_item(plr_find_inventory_item(bark), 2), 2);
    EXPECT_TRUE(said("< Good! But this is not all I want."));
    EXPECT_EQ(deliver_quest_item(plr_find_inventory_item(bark), 3), 1);
    // Weight enough but a count asked as well: the count still counts.
    w.wanted_weight = 4;
    w.wanted_count = 3;
    // The local record was never delivered to, so holding it again also sets the delivered amounts
    // back to zero.
    hold(w);
    plr_give_item(bark, 4);
    // Two pieces weigh 4 and meet the weight, but the count stands at 2 of 3. With both asked for,
    // both must be met before the answer is 1.
    EXPECT_EQ(deliver_quest_item(plr_find_inventory_item(bark), 2), 2);
    EXPECT_TRUE(said("< Good! And then 1 more and it's all done..."));
    EXPECT_EQ(deliver_quest_item(plr_find_inventory_item(bark), 2), 1);
    w.wanted_count = 0;
    // Not a fetch quest: no quest delivery.
    w.objective_mode = 0;
    hold(w);
    plr_give_item(bark, 1);
    EXPECT_EQ(deliver_quest_item(plr_find_inventory_item(bark), 1), 0);
}

TEST_F(Talk, OnlyBirdCarcassesAreBirds) {
    QuestRecord q = fixture_quest();
    copy_text(q.wanted_item, sizeof q.wanted_item, "[bird]");
    hold(q);
    // This carcass was stored by hand and names no dead creature, so nothing says it was a bird
    // and it does not fit.
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_CARCASS;
    copy_text(r.name, "carcass");
    const int hare = obj_store_new(r);
    EXPECT_EQ(item_fits_quest(hare), 0) << "a carcass of no bird";
    EXPECT_EQ(item_fits_quest(item("Feather", 1)), 0);
    // Carcasses as picking one up makes them: the dead creature is named by
    // the carcass, and only a bird's will do.
    const struct {
        uint8_t cre_class;
        const char* name;
        int fits;
    } dead[] = {{21, "black grouse", 1}, {5, "hare", 0}};
    for (const auto& d : dead) {
        CreatureRecord c{};
        c.cre_class = d.cre_class;
        copy_text(c.name, d.name);
        c.weight = 1.0f;
        // The dead creature has to be in the creature records before its carcass is made, because
        // the carcass refers to it and the bird test looks at that creature's class.
        const int ref = append_creature_record(c);
        ASSERT_NE(ref, CRE_NO_CREATURE);
        EXPECT_EQ(item_fits_quest(make_corpse_object(uint32_t(ref))), d.fits) << d.name;
    }
    // A grade asked: a grade 0 counts as 3.
    QuestRecord g = fixture_quest();
    // This quest names no wanted item, so the grade alone decides. The axe has grade 0, which
    // counts as 3: too low for 4, good enough for 3.
    g.wanted_grade = 4;
    hold(g);
    EXPECT_EQ(item_fits_quest(item("axe", 1)), 0);
    g.wanted_grade = 3;
    hold(g);
    EXPECT_EQ(item_fits_quest(item("axe", 1)), 1);
}

// A credit reward is owed by a village: the giver's, or for a giver of no
// village the one the quest concerns; with neither nothing is promised.
TEST_F(Talk, ACreditRewardGoesIntoTheOwingVillagesBothTotals) {
    struct Case {
        const char* what;
        int32_t talk_village, quest_village;
        int32_t credited;  // 0: nobody, and no promise
        int32_t current;   // the village the player stands in
    } cases[] = {
        {"the giver's village", VILLAGE, OTHER_VILLAGE, VILLAGE, NO_VILLAGE},
        {"the giver's village, the current one", VILLAGE, OTHER_VILLAGE, VILLAGE, VILLAGE},
        {"a giver of no village, the quest's village", NO_VILLAGE, OTHER_VILLAGE, OTHER_VILLAGE, NO_VILLAGE},
        {"a giver of no village, the quest's village the current one", NO_VILLAGE, OTHER_VILLAGE, OTHER_VILLAGE,
         OTHER_VILLAGE},
        {"a giver of no village, no village named", NO_VILLAGE, 0, 0, NO_VILLAGE},
        {"a giver of no village, a band that is no village", NO_VILLAGE, 777, 0, NO_VILLAGE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The current village is let go first, so that the zeroing and the reading back work on
        // the stored villages, and no leftover copy from the case before gets in the way.
        clear_current_village();
        for (int id : {VILLAGE, OTHER_VILLAGE}) {
            VillageRecord v = load_village(id);
            v.credit = v.whole_reward = 0.0f;
            ASSERT_TRUE(save_village(id, v));
        }
        if (k.current != NO_VILLAGE) set_current_village(k.current);
        talk_transcript.clear();
        QuestRecord q = fixture_quest();
        // Kind 2 is the credit reward, the same that the tag [credit reward:4] writes. The count
        // is in squirrel hides, not in the units of the village's credit.
        q.reward_kind = 2;
        q.reward_count = 5;
        q.village = k.quest_village;
        hold(q);
        load_talk_village(k.talk_village);
        claim_quest_reward();
        EXPECT_EQ(said("< Thus, 5 squirrel hides worth of our goods will be handed out to you for free."),
                  k.credited != 0)
            << transcript();
        // The promise and the message to the player must stand or fall with the credit. A giver
        // who can find no village to owe the reward may not speak of one.
        EXPECT_EQ(said("Claim your reward whenever you please"), k.credited != 0);
        EXPECT_EQ(said("You are rewarded with 5 squirrel hides"), k.credited != 0);
        for (int id : {VILLAGE, OTHER_VILLAGE}) {
            const VillageRecord stored = load_village(id);
            // Five hides are entered as 40, that is 8 for each hide, and both totals get the same
            // amount. The village that does not owe the reward must stay at zero.
            const float expected = id == k.credited ? 40.0f : 0.0f;
            EXPECT_EQ(stored.credit, expected) << id;
            EXPECT_EQ(stored.whole_reward, expected) << id;
        }
        EXPECT_EQ(find_village_index(777), NO_VILLAGE) << "no village made for a band";
        // The village the player stands in holds it at once as well.
        if (k.current != NO_VILLAGE) {
            EXPECT_EQ(CurVillage.credit, k.current == k.credited ? 40.0f : 0.0f);
            EXPECT_EQ(CurVillage.whole_reward, k.current == k.credited ? 40.0f : 0.0f);
        }
    }
    clear_current_village();
}

TEST_F(Talk, MagicTagsTeachAMeansVariantInRange) {
    struct Case {
        const char* tags;
        int means, bit;  // -1: nothing learned
    };
    // The first number chooses the byte and the second the bit in it: [tk:9.3] sets byte 9 to 8.
    // Nothing is learned from a means of -1 or 300, from a variant of 6, or when the variant is
    // missing.
    const Case cases[] = {
        {"[magicmeans:7][magicvar:2]", 7, 2}, {"[tk:9.3]", 9, 3},    {"[tk:-1.0]", -1, 0},
        {"[tk:12]", -1, 0},                   {"[tk:300.1]", -1, 0}, {"[magicmeans:4][magicvar:6]", -1, 0},
    };
    for (const Case& c : cases) {
        std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
        apply_magic_tags(c.tags);
        int learned = 0;
        // With all bytes cleared before each case, a single non-zero one would betray a tag that
        // should have been refused.
        for (uint8_t b : Plr.plr_knowledge) learned += b != 0;
        if (c.means < 0) {
            EXPECT_EQ(learned, 0) << c.tags;
            EXPECT_NE(quest_log().find(c.tags), std::string::npos) << c.tags << ": " << quest_log();
        } else {
            // The whole byte is compared and not just the one bit, so a neighbouring variant
            // learned by mistake shows as well.
            EXPECT_EQ(Plr.plr_knowledge[c.means], 1u << c.bit) << c.tags;
        }
    }
}

TEST_F(Talk, AcceptingStampsTheDayAndTheGiversDeadline) {
    QuestRecord q = fixture_quest();
    q.time_limit = 12;
    hold(q);
    Plr.days_played = 40;
    Plr.day = 5;
    Plr.month = 6;
    accept_quest();
    EXPECT_EQ(quest_talk_buffer.accepted, 1);
    EXPECT_EQ(quest_talk_buffer.accept_days_played, 40);
    EXPECT_EQ(quest_talk_buffer.accept_day, 5);
    // The giver's deadline is counted in days played, 40 + 12 = 52. The calendar day 5 is stored
    // on the quest but takes no part in the sum.
    EXPECT_EQ(Cre[S].expiry_day, 52);
    EXPECT_EQ(talk.quest_joined, 1);
}

TEST_F(Talk, AnOptionThatTakesTheQuestOnAndLeavesKeepsItTakenOn) {
    // "Sure." takes the quest on and ends the talk; no line is spoken after
    // it that would write the quest.
    QuestRecord q = fixture_quest();
    q.time_limit = 30;
    // The accepting tag stands with the option's conditions, while "EXIT:" with nothing after the
    // colon ends the talk and leaves the person without a reply.
    set_option(q, 0, 0, "Sure.|EXIT:", "[accept]");
    hold(q);
    talk.chat_mode = CHAT_GREET;
    {
        KeyScriptSeam keys(folder, "[1]\n[ESC]\n");
        conversation_loop();
    }
    // The file is read and not the buffer. Elsewhere the next spoken line writes the quest; here
    // none follows, so the acceptance must be saved by itself.
    QuestRecord saved;
    ASSERT_EQ(read_quest_record(QUEST, saved), 1);
    EXPECT_EQ(saved.accepted, 1);
    EXPECT_EQ(saved.accept_days_played, 10);
    // Counted from the day of acceptance: 10 days played and a limit of 30 give 40.
    EXPECT_EQ(Cre[S].expiry_day, 40);
}

TEST_F(Talk, AnIssuedQuestIsStampedOnItsHolderAndANamelessOneChangesNothing) {
    Plr.days_played = 40;
    Plr.quest_id_counter = 4;
    QuestRecord made = fixture_quest();
    // A generator hands its quest over without an id. Issuing takes the next one from the player's
    // counter, 4 + 1 = 5, and writes it back into this record as well.
    made.id = 0;
    made.notice = 1;
    ASSERT_EQ(issue_generated_quest(S, made), 1);
    EXPECT_EQ(made.id, 5);
    EXPECT_EQ(Plr.quest_id_counter, 5);
    QuestRecord stored;
    ASSERT_EQ(read_quest_record(5, stored), 1);
    EXPECT_EQ(stored.offer_period, 30) << "an offer period of 0 becomes 30";
    EXPECT_EQ(stored.valid, 1);
    EXPECT_EQ(Cre[S].quest_id, 5);
    // The offer period of 0 becomes 30 before the deadline is worked out, so the date is 40 + 30 =
    // 70 and not the very day of issue.
    EXPECT_EQ(Cre[S].expiry_day, 70);
    EXPECT_TRUE(Cre[S].cre_flags & CRE_HAS_NEWS);

    // A generator that declines: no file, no id, the person untouched.
    const CreatureRecord before = Cre[S];
    QuestRecord nameless = fixture_quest();
    nameless.id = 0;
    // An empty title is how a generator says that it made nothing. It has to be noticed before an
    // id is used up, which is why the counter must still stand at 5 below.
    nameless.title[0] = 0;
    EXPECT_EQ(issue_generated_quest(S, nameless), 0);
    EXPECT_EQ(Plr.quest_id_counter, 5);
    EXPECT_EQ(read_quest_record(6, stored), 0);
    EXPECT_EQ(std::memcmp(&before, &Cre[S], sizeof before), 0);
    // Every generator still declines in play: no quest, no last quest day.
    EXPECT_EQ(DoQuestForNPC(3, S, 10, 10), 0);
    EXPECT_EQ(DoQuestForNPC(99, S, 10, 10), 0) << "a type without a generator";
    // A refused quest may not count as the last one given, or the player would wait two weeks for
    // nothing.
    EXPECT_EQ(Plr.last_quest_day, 0);
    EXPECT_EQ(Cre[S].quest_id, 5);
}

TEST_F(Talk, ItemsInPlaceAreCountedNearThePlayerAndTheCompletingStackIsMarked) {
    constexpr int WANTED_KIND = 57;  // what requirement 57 asks for
    auto wanted = [](int kind) {
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = ITEM_TOOL;
        r.kind = kind;
        copy_text(r.name, "Flint");
        r.weight = r.full_weight = 1.0f;
        return obj_store_new(r);
    };
    struct Case {
        const char* what;
        int requirement;
        std::vector<int> stacks;  // amounts, one square each
        int far_amount;           // lies 10 squares off
        int result;
        int marked_stack;         // the stack carrying the mark, -1 none
    };
    // In the first case 1 + 1 makes two of the three wanted; the five lying ten squares off are
    // not counted and the result is 2, met in part. Three single ones reach the count with the
    // last stack, so that one gets the mark.
    const Case cases[] = {
        {"two of three", 57, {1, 1}, 5, 2, -1},
        {"one stack of three", 57, {3}, 0, 1, 0},
        {"three single ones", 57, {1, 1, 1}, 0, 1, 2},
        {"no requirement, too few", 0, {1}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        reset_map_object_table();
        // Emptying the map table has taken the villager's row as well, so he is put back beside
        // the player before the items are laid out.
        put_object_on_map(MK_CREATURE, PX + 1, PY, CRE_REF_BASE + S, 1);
        const int flint = wanted(WANTED_KIND);
        std::vector<int> at;
        for (size_t k = 0; k < c.stacks.size(); ++k)
            at.push_back(put_object_on_map(MK_ITEM, PX - 1 - int(k), PY + 1, flint, c.stacks[k]));
        if (c.far_amount) put_object_on_map(MK_ITEM, PX + 10, PY, flint, c.far_amount);
        // Five pieces of another kind would meet the count by themselves if the requirement were
        // ignored. They are left out where there is no requirement, since nothing would then tell
        // them from the wanted ones.
        if (c.requirement) put_object_on_map(MK_ITEM, PX, PY - 1, wanted(300), 5);  // meets no requirement
        QuestRecord q = fixture_quest();
        q.objective_type[1] = 1;
        q.objective_requirement[1] = c.requirement;
        q.objective_count[1] = 3;
        q.objective_mark[1] = 77;
        q.objective_line[1] = 6;
        update_quest_objectives(q);
        EXPECT_EQ(q.objective_result[1], c.result) << c.what;
        for (size_t k = 0; k < at.size(); ++k) {
            ObjectRecord r;
            // All stacks start with the same object id, so a mark written into that shared record
            // would show on every stack. The id is therefore read back from the map row: the
            // marked stack must by then have a record of its own.
            obj_record(Data[at[k]].DATA, r);
            EXPECT_EQ(r.extra_value, int(k) == c.marked_stack ? 77 : 0) << c.what << ", stack " << k;
        }
        QuestRecord stored;
        ASSERT_EQ(read_quest_record(QUEST, stored), 1);
        if (c.result == 1) EXPECT_STREQ(stored.pending_reply, "TALKLINE 6") << c.what;
        else EXPECT_STRNE(stored.pending_reply, "TALKLINE 6") << c.what;
        EXPECT_EQ(stored.pending, 0) << c.what << ": the reply waits for the quest to be taken on";
    }
    // Met before the quest was taken on, the giver opens it as ever; taken
    // on, he speaks the line the objective made pending.
    reset_map_object_table();
    put_object_on_map(MK_CREATURE, PX + 1, PY, CRE_REF_BASE + S, 1);
    put_object_on_map(MK_ITEM, PX - 1, PY + 1, wanted(WANTED_KIND), 3);
    QuestRecord q = fixture_quest();
    q.objective_type[1] = 1;
    q.objective_requirement[1] = WANTED_KIND;
    q.objective_count[1] = 3;
    q.objective_line[1] = 6;
    hold(q);
    // The buffer itself is passed and not the local record, because the opening below speaks from
    // the buffer and would not see a reply made pending elsewhere.
    update_quest_objectives(quest_talk_buffer);
    talk_transcript.clear();
    ASSERT_EQ(quest_talk("QUEST INI"), 1);
    EXPECT_TRUE(said("< Line 0 ")) << transcript();
    EXPECT_FALSE(said("< Line 6 ")) << transcript();
    quest_talk_buffer.accepted = 1;
    talk_transcript.clear();
    ASSERT_EQ(quest_talk("QUEST INI"), 1);
    EXPECT_TRUE(said("< Line 6 ")) << transcript();
}

TEST_F(Talk, GroupObjectivesCountTheGroupsMembersInTheCreatureFile) {
    constexpr int32_t GROUP = 900;
    struct Case {
        const char* what;
        int type;
        std::vector<uint8_t> modes;  // move modes of the members
        int touched;                 // members the player has met
        int result;
        int hurt = 0;                // the first members hurt
    };
    // For type 4 all dead gives 1, some dead 2 and none dead 0. For type 2 half is enough: of the
    // two living in the fourth case one has move mode 4, which gives 1. The dead count there only
    // when they carry an injury, as the next pairs of cases show. For type 3 a single member met
    // will do.
    const Case cases[] = {
        {"all dead", 4, {MOVE_MODE_DEAD, MOVE_MODE_DEAD}, 0, 1},
        {"one survivor", 4, {MOVE_MODE_DEAD, 2}, 0, 2},
        {"none dead", 4, {2, 2}, 0, 0},
        {"half of the living roused", 2, {4, 2, MOVE_MODE_DEAD}, 0, 1},
        {"none roused", 2, {2, 2, 2}, 0, 0},
        {"the hurt among the dead count", 2, {MOVE_MODE_DEAD, MOVE_MODE_DEAD, 2, 2}, 0, 1, 2},
        {"the dead unhurt do not", 2, {MOVE_MODE_DEAD, MOVE_MODE_DEAD, 2, 2}, 0, 0, 0},
        {"one touched", 3, {2, 2}, 1, 1},
        {"none touched", 3, {2, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<CreatureRecord>& file = crs_records();
        // Members left by a longer case would otherwise still belong to the group: after three
        // members, a case with two would find a third. Clearing the class takes them out.
        for (CreatureRecord& r : file)
            if (r.lauma == GROUP) r.cre_class = 0;
        for (size_t k = 0; k < c.modes.size(); ++k) {
            CreatureRecord& r = file[100 + k];
            // The whole record is cleared, so an injury or an acquaintance from the case before
            // cannot count for this one.
            std::memset(&r, 0, sizeof r);
            r.cre_class = CRE_CLASS_HUMAN;
            r.sotu = uint32_t(CRE_REF_BASE + 100 + int(k));
            r.lauma = GROUP;
            r.move_mode = c.modes[k];
            r.acquaintance = int(k) < c.touched;
            r.injury = int(k) < c.hurt;
        }
        // This one is dead but belongs to the next group number. Counted by mistake, it would turn
        // "none dead" into a partial result.
        file[150].cre_class = CRE_CLASS_HUMAN;  // another group's dead
        file[150].lauma = GROUP + 1;
        file[150].move_mode = MOVE_MODE_DEAD;
        QuestRecord q = fixture_quest();
        q.objective_type[0] = uint8_t(c.type);
        q.objective_target[0] = GROUP;
        update_quest_objectives(q);
        EXPECT_EQ(q.objective_result[0], c.result) << c.what;
    }
}

// The year a giver keeps a completed quest runs from the day the giver was
// first seen; a giver never seen takes the completion day for it. The
// completion mark of the link stays the conversation's.
TEST_F(Talk, AGiversLinkLapsesWithItsOfferAndIsForgottenAYearAfterItWasFirstSeen) {
    struct Case {
        const char* what;
        bool file, accepted;
        int completed, expiry, today, first_seen;
        bool linked, closed;
        int first_seen_after;
    };
    // A link lasts through its expiry day: kept on 50, gone and the quest closed on 51. For a
    // completed quest the year is 365 days: from day 100 the link stands on 464 and is gone on
    // 465. With no first day known, the completion day 100 is written into its place; with one
    // known, a completion only yesterday does not lengthen the year.
    const Case cases[] = {
        {"offer running", true, false, 0, 50, 50, 40, true, false, 40},
        {"offer lapsed", true, false, 0, 50, 51, 40, false, true, 40},
        {"deadline passed", true, true, 0, 50, 51, 40, false, true, 40},
        {"never seen, completed 364 days ago", true, true, 100, 0, 464, 0, true, false, 100},
        {"never seen, completed a year ago", true, true, 100, 0, 465, 0, false, false, 100},
        {"seen 364 days ago, completed yesterday", true, true, 463, 0, 464, 100, true, false, 100},
        {"seen a year ago, completed yesterday", true, true, 464, 0, 465, 100, false, false, 100},
        {"the file is gone", false, false, 0, 0, 20, 10, false, false, 10},
    };
    for (const Case& c : cases) {
        reset_quests();
        // Gone as the game removes a quest's file (a file lost behind the
        // save's back would be taken from its previous copy).
        delete_quest_file(QUEST);
        QuestRecord q = fixture_quest();
        q.accepted = c.accepted;
        q.completed_day = c.completed;
        if (c.file) {
            ASSERT_TRUE(write_quest_record(q));
        }
        Cre[S].quest_id = QUEST;
        // The quest's own completion day is set in its file only. The mark on the person starts at
        // 0 and must still be 0 after the upkeep.
        Cre[S].quest_done = 0;
        Cre[S].expiry_day = int16_t(c.expiry);
        Cre[S].first_met_day = c.first_seen;
        Plr.days_played = c.today;
        cre_upkeep(S);
        EXPECT_EQ(Cre[S].quest_id != 0, c.linked) << c.what;
        EXPECT_EQ(Cre[S].first_met_day, c.first_seen_after) << c.what;
        EXPECT_EQ(Cre[S].quest_done, 0) << c.what;
        QuestRecord after;
        if (c.file) {
            ASSERT_EQ(read_quest_record(QUEST, after), 1);
            // Forgetting is not closing: a completed quest that lapses after its year loses its
            // link but stays unclosed in its file, unlike an offer that ran out.
            EXPECT_EQ(after.closed != 0, c.closed) << c.what;
        }
    }
    // Without a quest the link's bookkeeping is cleared; the first-seen day
    // stays the day the creature's absence is counted from.
    Cre[S].quest_id = 0;
    // Completion and expiry days mean nothing without a quest. Left standing, they would be taken
    // for those of the next quest the person gets.
    Cre[S].quest_done = 300;
    Cre[S].expiry_day = 320;
    Cre[S].first_met_day = 90;
    cre_upkeep(S);
    EXPECT_EQ(Cre[S].quest_done, 0);
    EXPECT_EQ(Cre[S].expiry_day, 0);
    EXPECT_EQ(Cre[S].first_met_day, 90);
}

TEST_F(Talk, QuestsHoldTheirRewardsAndWantedObjectsUntilClosed) {
    QuestRecord open = fixture_quest();
    open.reward_item = item("Herbal blend", 5);
    open.wanted_object = item("Lost axe", 5);
    ASSERT_TRUE(write_quest_record(open));
    QuestRecord closed = fixture_quest();
    closed.id = QUEST + 1;
    closed.reward_item = item("Old reward", 5);
    // The same kind of reward as in the open quest, but the quest is closed, so its object must
    // not be in the list.
    closed.closed = 1;
    ASSERT_TRUE(write_quest_record(closed));
    load_quest_index();
    int ids[4] = {};
    ASSERT_EQ(quest_held_object_ids(ids, 4), 2);
    EXPECT_EQ(ids[0], open.reward_item);
    EXPECT_EQ(ids[1], open.wanted_object);
    // The return value is the number held in all and not the number written. A caller that gets
    // more than its capacity has only part of the ids and must not read past the end of its array.
    EXPECT_EQ(quest_held_object_ids(ids, 1), 2) << "the count of all beyond the capacity";
}

TEST_F(Talk, AGiftToAVillagerRaisesTheVillagesHelpCountByItsValue) {
    struct Case {
        float value;
        int rise;
    };
    // The steps are uneven: 16 is still worth nothing and 17 the first point, while 200, 400 and
    // 800 bring 2, 5 and 6. The rise does not follow the value in proportion.
    const Case cases[] = {{16, 0}, {17, 1}, {200, 2}, {400, 5}, {800, 6}};
    load_talk_village(VILLAGE);
    for (const Case& c : cases) {
        // With the inventory emptied, the brooch is the only thing listed, and the key "a" is sure
        // to give that one away.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        plr_give_item(item("Silver brooch", c.value), 1);
        talk.talk_village.help = 10;
        talk_transcript.clear();
        {
            KeyScriptSeam keys(folder, "[a]\n");
            give_item_command();
        }
        EXPECT_EQ(talk.talk_village.help, 10 + c.rise) << c.value;
        EXPECT_TRUE(said("I want you to have this")) << c.value << "\n" << transcript();
        EXPECT_FALSE(said("haven't been taught")) << c.value << ": the thanks are chat lines\n" << transcript();
    }
    // The count saturates.
    plr_give_item(item("Gold ring", 800), 1);
    // The gift of 800 is worth 6 points as above, and 252 + 6 would be 258; the count is held at
    // 255.
    talk.talk_village.help = 252;
    KeyScriptSeam keys(folder, "[a]\n");
    give_item_command();
    EXPECT_EQ(talk.talk_village.help, 255);
}

// A generator's work undone on the current map: what lay on a square lies
// there again for every question about the square, and what the work put
// down is gone.
TEST_F(Talk, AnUndoneGeneratorLeavesTheSquaresAsTheyWere) {
    const int stone = item("Stone", 1.0f);
    const int row = put_object_on_map(MK_ITEM, PX + 3, PY, stone, 1);
    ASSERT_GE(row, 0);
    // From here on changes to the map are provisional. One row that was there before is freed and
    // a new one is put down, so both directions of undoing are tried.
    quest_transaction_begin();
    free_map_object(row);
    const int made = put_object_on_map(MK_ITEM, PX + 4, PY, stone, 1);
    ASSERT_GE(made, 0);
    quest_transaction_rollback();
    int rows[8];
    ASSERT_EQ(ground_rows_at(PX + 3, PY, rows, 8), 1);
    // The item must come back under its old row number. An equal item in a different row would
    // leave anything that still refers to the old row pointing at the wrong thing.
    EXPECT_EQ(rows[0], row);
    EXPECT_EQ(ground_rows_at(PX + 4, PY, rows, 8), 0);
}

TEST_F(Talk, ASecondVillagerIsFoundByRoleInTheMapsOrder) {
    struct Person {
        const char* name;
        uint8_t status;
        int kind;
        int32_t village;
    };
    // Slot 10 and on, in this order on the map; the giver is slot S.
    const Person people[] = {
        {"old sage", 13, KIND_PERSON, VILLAGE},     // 10
        {"girl", 15, KIND_PERSON, VILLAGE},         // 11
        {"woman", 14, KIND_PERSON, VILLAGE},        // 12
        {"woods elder", 0, 550, VILLAGE},              // 13
        {"hermit", 0, 580, VILLAGE},                   // 14
        {"old fisher", 0, KIND_PERSON, VILLAGE},    // 15
        {"old neighbour", 0, KIND_PERSON, OTHER_VILLAGE},  // 16
        {"busy peasant", 0, KIND_PERSON, VILLAGE},  // 17: holds a quest
        {"tribesman", 0, KIND_PERSON, VILLAGE},     // 18
    };
    for (size_t k = 0; k < std::size(people); ++k) {
        // Slot and id run together: slot 15 gets the id 2015. That is how the old fisher is named
        // as the giver further down.
        const int slot = 10 + int(k);
        CreatureRecord& c = Cre[slot];
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        copy_text(c.name, people[k].name);
        c.cre_status = people[k].status;
        c.kind = people[k].kind;
        c.lauma = people[k].village;
        c.sotu = uint32_t(2000 + slot);
        // All stand in one column with y rising by one each time, so their order on the map is the
        // order of the list above.
        put_object_on_map(MK_CREATURE, PX - 3, PY - 3 + int(k), CRE_REF_BASE + slot, 1);
    }
    // Slot 17 already has a quest and is passed over, which is why the young man found below is
    // the tribesman in slot 18.
    Cre[17].quest_id = 4;
    struct Case {
        const char* roles;
        int slot;
    };
    // With two roles asked for, the first person on the map who fits either is taken: "[woman]
    // [sage]" gives the sage in slot 10, though the woman is named first. The answer -1000 means
    // that nobody fits, and callers must check for it before using it as a slot.
    const Case cases[] = {
        {"[sage]", 10},        {"[any old man]", 10}, {"[old man]", 15}, {"[woman]", 12},
        {"[man]", 15},         {"[young man]", 18},   {"[any woodsman]", 13}, {"[woodsman]", -1000},
        {"[maiden]", -1000},   {"[woman] [sage]", 10},
    };
    for (const Case& c : cases) EXPECT_EQ(find_role_npc(c.roles, VILLAGE, Cre[S].sotu), c.slot) << c.roles;
    // The giver is never his own helper: the old fisher asks, nobody else
    // is an old man here (the sage is none).
    EXPECT_EQ(find_role_npc("[old man]", VILLAGE, 2015), -1000);
    // The same role in the other village finds the neighbour who was passed over before, so the
    // village is part of the search.
    EXPECT_EQ(find_role_npc("[old man]", OTHER_VILLAGE, 2003), 16);
}

TEST_F(Talk, ALessonOfferTeachesWhatTheGiverKnows) {
    for (int kind : {KIND_PERSON, 550}) {
        Cre[S].kind = kind;
        std::set<std::string> offered;
        // The skill is drawn at random, so one draw proves little. Over 200 seeds the set collects
        // what a giver of this kind may teach, and a skill he should not offer has many chances to
        // turn up.
        for (uint32_t seed = 0; seed < 200; ++seed) {
            seed_random(seed);
            QuestRecord q = fixture_quest();
            RewardOffer offer;
            reward_offer_lesson(S, q, offer);
            ASSERT_EQ(offer.valid, 1);
            EXPECT_EQ(q.reward_kind, 1);
            offered.insert(q.reward_skill);
        }
        // Knife, stealth and sword stand for the fighting skills. They must turn up for kind 550
        // and be missing for an ordinary villager.
        const bool fighting = offered.count("KNIFE") || offered.count("STEALTH") || offered.count("SWORD");
        EXPECT_EQ(fighting, kind == 550) << kind;
    }
    // A new player (level 5 everywhere) hears the plain words.
    seed_random(1);
    QuestRecord q = fixture_quest();
    RewardOffer offer;
    reward_offer_lesson(S, q, offer);
    const std::string skill = q.reward_skill;
    std::string lower_skill = skill;
    // The sentence has the skill's name in small letters while the record keeps it in capitals.
    // The Latin-1 rule is used so that letters beyond plain ASCII are lowered too.
    for (char& ch : lower_skill) ch = char(latin1_lower((unsigned char)ch));
    EXPECT_EQ(std::string(offer.explanation), "I reckon your " + lower_skill + " skills are of " +
                                                  skill_level_word(5) +
                                                  " level so I could surely teach you to improve with that a bit more.");
    EXPECT_STREQ(offer.closing_tags, "[claim reward]");
}

TEST_F(Talk, AnOfferThatCantBeMadeIsTheUnnamedRewardNotValid) {
    RewardOffer offer;
    // The offer is filled with rubbish first. Each field checked below must therefore have been
    // written by the function and cannot be a zero that was there already.
    std::memset(&offer, 0x55, sizeof offer);
    // A spell while the player knows none: a means and a variant to learn.
    std::memset(Plr.plr_knowledge, 0, sizeof Plr.plr_knowledge);
    reward_offer_spell("[hunting]", offer);
    EXPECT_EQ(offer.valid, 1);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the tags begin with these words. The numbers that follow depend on the draw and are left
    // open.
    EXPECT_EQ(std::string(offer.closing_tags).rfind("[info] [magicmeans:", 0), 0u) << offer.closing_tags;
    // Every spell known: nothing to teach.
    std::memset(Plr.plr_knowledge, 0xFF, sizeof Plr.plr_knowledge);
    // The same record is used again while it still holds the valid offer from above, so a failed
    // attempt has to clear the old tags and name too.
    reward_offer_spell("[hunting]", offer);
    EXPECT_EQ(offer.valid, 0);
    EXPECT_STREQ(offer.short_name, "somekind of reward");
    EXPECT_STREQ(offer.closing_tags, "");
    // Every skill well learnt: no lesson in ten tries.
    for (int i = 0; i < PLR_SKILLS; ++i) Plr.skill_level[i] = 90;
    const char* names[] = {"TRAPPING", "TRACKING", "FISHING", "BOW", "HIDEWORKING", "HERBLORE", "SPEAR"};
    // Skills are matched by name, so those a villager might teach need both a name and a high
    // level for all the tries to fail.
    for (int i = 0; i < 7; ++i) copy_text(Plr.skill_name[i], sizeof Plr.skill_name[i], names[i]);
    QuestRecord q = fixture_quest();
    reward_offer_lesson(S, q, offer);
    EXPECT_EQ(offer.valid, 0);
    EXPECT_EQ(q.reward_kind, 0);
}

TEST_F(Talk, GiftsPayAnOldWageAndAHirelingHoldsWhatItIsGivenOnLoan) {
    // A former companion owed its wage: it came with goods worth 10 and has
    // no days of service left (4 counts for the food it went without).
    CreatureRecord& c = Cre[S];
    // This bit and not the kind of person makes the gift count toward a wage. The same villager is
    // turned into a hireling further down by clearing it and giving him days of service.
    c.life_bits |= LIFE_AWAITS_PAY;
    c.pay_value = 10.0f;
    c.service_days = 0;
    struct Case {
        float value;
        const char* words;
        bool still_owed;
        float shortfall;
    };
    // Of the goods worth 10, 4 are set off for the food, which leaves 6. A gift of 3 leaves 3
    // owing, and the next one of 5 covers that. The shortfall ends at 0 and does not go below it.
    const Case cases[] = {{3, "We are still not even.", true, 3.0f}, {5, "We are even now. Better late than never.", false, 0.0f}};
    // The cases build on each other: the second gift pays the rest that the first one left, so
    // their order matters and the person is not reset.
    for (const Case& k : cases) {
        plr_give_item(item("Bronze ring", k.value), 1);
        talk_transcript.clear();
        KeyScriptSeam keys(folder, "[a]\n");
        give_item_command();
        EXPECT_TRUE(said("< Mmm. Okay.")) << transcript();
        EXPECT_TRUE(said(k.words)) << transcript();
        EXPECT_EQ((c.life_bits & LIFE_AWAITS_PAY) != 0, k.still_owed) << k.value;
        EXPECT_NEAR(c.wage_shortfall, k.shortfall, 0.01) << k.value;
    }
    // A hireling: the gift is a lent copy in a slot marked as a loan, and
    // the hiring's options follow.
    c.life_bits &= ~LIFE_AWAITS_PAY;
    c.escort_value |= 0x02 | 0x04;  // it wants food for its days
    c.service_days = 5;
    const int axe = item("Axe", 2);
    plr_give_item(axe, 1);
    KeyScriptSeam keys(folder, "[a]\n");
    give_item_command();
    int lent_slot = -1;
    // The whole inventory is searched for the loan mark, since the lent copy may land in any free
    // slot.
    for (int k = 0; k < 20; ++k)
        if (c.inv_id[k] != 0 && (c.inv_state[k] & 4)) lent_slot = k;
    ASSERT_GE(lent_slot, 0);
    ObjectRecord lent;
    obj_record(c.inv_id[lent_slot], lent);
    EXPECT_STREQ(lent.name, "Axe");
    // This mark tells the lent thing apart from the village's own goods, though it now lies in a
    // villager's hands.
    EXPECT_TRUE(lent.ownflag & OWN_NOT_VILLAGE_GOODS);
    EXPECT_GE(option_with_tag("[RETURN LOANED]"), 0) << "something lent: the loan can be taken back";
    // The axe has left the player's inventory, so the lent copy is the one he can ask back and he
    // does not own it twice.
    EXPECT_EQ(plr_find_inventory_item(axe), -1);
}

}  // namespace
