// What people say of themselves, of others and of the player's standing:
// names, "How is it going?" with its rumours, where somebody is, skills,
// the refusals of a village that thinks ill of the player, word of the
// player's thefts and killings, and the debts. A villager of village 41
// stands beside the player; what he says is read from the talk transcript.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/text_ring.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_record.h"
#include "creatures/creature_services.h"
#include "creatures/task_queue.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "maps/map_view.h"
#include "objects/item_catalogue.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/ownership.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/quest_commands.h"
#include "society/quest_records.h"
#include "society/standing.h"
#include "society/standing_talk.h"
#include "society/talk_ground.h"
#include "society/talk_topics.h"
#include "society/villages.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

#include "village_ground.h"

namespace {

// The village the news comes from in the word-of-mouth test. It has to differ from VILLAGE, since
// both get a record of their own; SetUp places them by (id - VILLAGE) * 3, so with VILLAGE at 41
// this one lies three world cells east of it.
constexpr int SOURCE = 42;

// Adds to TalkGround one speaker in slot S, a fixed date and two saved villages. A test calls a
// talk function directly and then reads the answer through said(), with no keys or screen between;
// what it wants changed it sets in Cre[S], in talk or in a saved village beforehand.
class VillageTalk : public TalkGround {
protected:
    void SetUp() override {
        TalkGround::SetUp();
        kept_view.assign(view_layer, view_layer + MAP_CELLS);
        // The layer is global, so each test starts with no cell seen, whatever ran before it. A
        // test that needs a seen cell has to mark it itself.
        std::memset(view_layer, VIEW_UNSEEN, MAP_CELLS);
        build_item_catalogue();
        Plr.sex = 1;
        Plr.day = 10;
        Plr.month = 6;
        // Ten days of 1440 minutes, 14400. The banishment in the word-of-mouth test is measured
        // from this clock.
        Plr.total_minutes = 10 * 1440;
        for (int id : {VILLAGE, SOURCE}) {
            VillageRecord v{};
            v.isox = world_x_of(PX) + (id - VILLAGE) * 3;
            v.isoy = world_y_of(PY);
            ASSERT_TRUE(save_village(id, v));
        }
        person(S, "tribesman", "Juhan", PX + 1, PY);
        // The speaker belongs to the village whose record the talk then loads. The records have to
        // be saved before this load, and tests that save a new one load it again.
        Cre[S].lauma = VILLAGE;
        talk.talk_target = S;
        load_talk_village(VILLAGE);
        // Cleared last, so that nothing written during the set-up counts as said in the test.
        talk_transcript.clear();
    }
    void TearDown() override {
        std::copy(kept_view.begin(), kept_view.end(), view_layer);
        TalkGround::TearDown();
    }

    // A human in slot s on the map, awake, of the display and personal name.
    static void person(int s, const char* display, const char* own, int x, int y) {
        CreatureRecord& c = Cre[s];
        // Zeroing the whole record lets a slot be used again and leaves status, skills, quest and
        // move mode at 0. Anything a test wants in those fields has to be set after this call, or
        // it is wiped.
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        c.kind = 530;
        copy_text(c.name, display);
        copy_text(c.personal_name, sizeof c.personal_name, own);
        c.weight = 70.0f;
        // The identity follows from the slot: slot 5 gets 2005, the number the rumour test looks
        // for in a chat option's tag. The slot table has to hold the same number, while the map
        // object refers to the slot itself through CRE_REF_BASE.
        c.sotu = uint32_t(2000 + s);
        CreSlotRefs[s] = int32_t(c.sotu);
        put_object_on_map(MK_CREATURE, x, y, CRE_REF_BASE + s, 1);
    }

    // What the person said since the last look, one line each.
    static std::vector<std::string> said() {
        // Reading uses the transcript up: lines starting with "< " are returned without that mark,
        // the others are dropped, and a second call straight after gives nothing. A test that
        // needs the lines twice has to keep the result.
        std::vector<std::string> out;
        for (const std::string& line : talk_transcript)
            if (line.rfind("< ", 0) == 0) out.push_back(line.substr(2));
        talk_transcript.clear();
        return out;
    }
    // Joins the lines for tests that look for a word wherever it falls. It empties the transcript
    // as said() does.
    static std::string all_said() {
        std::string out;
        for (const std::string& line : said()) out += line + "\n";
        return out;
    }

    // The view layer as SetUp found it, all MAP_CELLS of it. TearDown puts it back before the base
    // class tears down, so that the blanked layer does not reach other tests.
    std::vector<uint8_t> kept_view;
};

TEST_F(VillageTalk, APersonTellsItsNameAndAnswersTheSameEveryTime) {
    tell_name();
    const std::vector<std::string> name = said();
    ASSERT_EQ(name.size(), 1u);
    EXPECT_NE(name[0].find("Juhan."), std::string::npos);
    EXPECT_NE(Cre[S].name_known & NAME_KNOWN, 0);

    // The whole answer is compared, rumours and other added lines included, so a repeated question
    // may neither reword nor add a line.
    how_is_it_going();
    const std::vector<std::string> first = said();
    how_is_it_going();
    EXPECT_EQ(said(), first);
    // The game's own draws are the same with the question asked or not.
    seed_random(5);
    // The first draw after seed 5 is the yardstick. If the question took even one number from the
    // same generator, the draw after it would be the second of the sequence and the comparison
    // would fail.
    const int plain = ksm_rand();
    seed_random(5);
    how_is_it_going();
    EXPECT_EQ(ksm_rand(), plain);
}

// The child is recognised by its status, the old man by his display name, so the status goes back
// to 0 before the name is changed. Which of the three remarks the old man makes is left open.
TEST_F(VillageTalk, AChildAndAnOldManAddTheirOwnWords) {
    Cre[S].cre_status = STATUS_CHILD;
    how_is_it_going();
    std::vector<std::string> lines = said();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "That's what the adults tell me.");
    Cre[S].cre_status = 0;
    copy_text(Cre[S].name, "old man");
    how_is_it_going();
    lines = said();
    ASSERT_GE(lines.size(), 3u) << "answer, weather, forecast";
    EXPECT_TRUE(lines[1] == "What weather we've been having!" || lines[1] == "Some weather we've had." ||
                lines[1] == "Days go by.")
        << lines[1];
}

// The rumour needs both halves: a valid quest record on file and a creature whose quest_id points
// to it. The sentence is then put together from the quest's summary and the informant's name.
TEST_F(VillageTalk, ARumourOfAnOpenQuestNamesItsInformant) {
    person(5, "tribesman", "Aki", PX + 30, PY + 30);
    QuestRecord q{};
    q.id = 7;
    q.valid = 1;
    copy_text(q.title, "Restless");
    copy_text(q.summary, sizeof q.summary, "restless times");
    q.gen_a = 4;
    ASSERT_TRUE(write_quest_record(q));
    Cre[5].quest_id = 7;
    how_is_it_going();
    const std::vector<std::string> lines = said();
    ASSERT_EQ(lines.size(), 2u);
    // The name is taken from creature_name rather than written out, so the test follows the naming
    // rules and checks only how the sentence is built round it.
    EXPECT_EQ(lines[1], std::string("Actually, we're living restless times now, our ") + creature_name(5, 8) +
                            " can explain.");
    // The player may ask where the informant is.
    bool asked = false;
    // The tag and the text have to be found in the same option, but its place in the list does not
    // matter. The 2005 is the informant's identity, from slot 5.
    for (const ChatOption& o : ChatOptions)
        asked |= std::strcmp(o.tag, "[NPC SOTU QUERY:2005]") == 0 &&
                 std::string(o.text).find("\"Where can I find Aki then?\"") != std::string::npos;
    EXPECT_TRUE(asked);
}

TEST_F(VillageTalk, WhereSomebodyIsDependsOnHowFarAndWhetherSeen) {
    Cre[S].move_mode = 8;  // asleep: the speaker sees nothing
    // `want` is compared as the beginning of the answer, so a sentence that goes on with a
    // direction is given only up to there. The distances 8, 12, 20 and 60 each call for a
    // different wording.
    struct Case {
        int dx;
        const char* status_name;  // display name
        uint8_t status;
        std::string want;
    } cases[] = {
        {8, "tribesman", 0, "At least a moment ago he was wandering around here just around the corner."},
        {12, "tribesman", 0, std::string("At least a moment ago he was wandering around here just nearby ")},
        {20, "tribesman", 0, std::string("At least a moment ago he was wandering around here ")},
        {8, "girl", STATUS_CHILD, "At least a moment ago she was wandering around here just around the corner."},
        {60, "tribesman", 0, "I think he is around here, but I don't know where exactly."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dx);
        // Without this the person asked about would still stand on the cell of the case before. It
        // takes the speaker off the map too, so he is put back; his record, and with it his sleep,
        // is untouched.
        reset_map_object_table();
        put_object_on_map(MK_CREATURE, PX + 1, PY, CRE_REF_BASE + S, 1);
        person(6, k.status_name, "Lempi", PX + k.dx, PY);
        // Has to follow person(), which zeroes the status.
        Cre[6].cre_status = k.status;
        where_is(int32_t(Cre[6].sotu));
        const std::vector<std::string> lines = said();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(k.want, 0), 0u) << lines[0];
        if (k.dx == 12) { EXPECT_GT(lines[0].size(), k.want.size() + 1) << "a direction"; }
        // The beginning wanted at 20 cells also fits the "just nearby" answer of 12 cells, so that
        // word has to be ruled out separately.
        if (k.dx == 20) { EXPECT_EQ(lines[0].find("nearby"), std::string::npos); }
    }
    // Asked about itself, the person says so and tells its name.
    where_is(int32_t(Cre[S].sotu));
    const std::vector<std::string> lines = said();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Well, here I am.");
    EXPECT_NE(lines[1].find("Juhan"), std::string::npos);
    // People made here have identities of 2000 plus their slot, so nobody answers to this number.
    where_is(99999);
    EXPECT_EQ(said(), std::vector<std::string>{"I don't know."});
}

// One skill at level 50 replaces the knife answer, and the level's word comes from
// skill_level_word, so a change of that scale does not break the test. The sages are then told
// apart by activity and identity.
TEST_F(VillageTalk, SkillsAndCraftsAreToldInTheirWords) {
    tell_weapon_skills();
    EXPECT_EQ(said(), std::vector<std::string>{"I can hold a knife if need be but that's about it."});
    copy_text(Cre[S].skill_slot_name[0], sizeof Cre[S].skill_slot_name[0], "AXE");
    Cre[S].skill_slot_level[0] = 50;
    tell_weapon_skills();
    EXPECT_EQ(said(), std::vector<std::string>{std::string("I'm ") + skill_level_word(50) + " with axes but that's about it."});
    Cre[S].cre_status = STATUS_SAGE;
    struct Case {
        uint8_t activity;
        uint32_t sotu;
        const char* want;
    } sages[] = {
        {0, 2001, "I'm soothsayer old as time. I know more than I can even remember."},
        {5, 2002, "Curious you may be, but my expertise is beyond your understanding."},
        {8, 2001, "I'm a mere negotiator between the people and the spirit world."},
        {12, 2003, "Who has beard has the power."},
    };
    for (const auto& k : sages) {
        Cre[S].activity = k.activity;
        // Only the record's identity changes; the slot table and the map still hold the old
        // reference, which tell_crafts does not need here.
        Cre[S].sotu = k.sotu;
        tell_crafts();
        EXPECT_EQ(said(), std::vector<std::string>{k.want});
    }
}

// Pins the border: level 2 is refused, with exactly one line, and level 3 passes without a word.
TEST_F(VillageTalk, LowStandingRefusesFavours) {
    talk_standing.overall_level = 2;
    EXPECT_TRUE(low_standing_refusal());
    EXPECT_EQ(said().size(), 1u);
    talk_standing.overall_level = 3;
    EXPECT_FALSE(low_standing_refusal());
    EXPECT_TRUE(said().empty());
}

TEST_F(VillageTalk, TradeIsRefusedByWhoThePersonIsAndByTheVillagesBan) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and change the global creature
        // and talk state.
        void (*set)();
        bool allowed;
    } cases[] = {
        {"a villager", [] {}, true},
        {"a robber", [] { Cre[S].cre_status = STATUS_ROBBER; }, false},
        {"a child", [] { Cre[S].cre_status = STATUS_CHILD; }, false},
        {"owed for services", [] { Cre[S].life_bits |= LIFE_AWAITS_PAY; }, false},
        {"a trade ban", [] { talk.talk_village.trade_ban = 1; talk.talk_village.trade_ban_end_day = 20; }, false},
        {"a ban running out later", [] { talk.talk_village.trade_ban_end_day = 20; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case changes lasting state, so status, life bits and the talk's copy of the village
        // are put back first. The last case therefore has trade_ban at 0 and is refused for its
        // end day alone.
        Cre[S].cre_status = 0;
        Cre[S].life_bits = 0;
        load_talk_village(VILLAGE);
        k.set();
        // A result other than 0 means that trade may go on. Silence has to go with it: a refusal
        // is spoken, a permission is not.
        EXPECT_EQ(trade_refusal() != 0, k.allowed);
        EXPECT_EQ(said().empty(), k.allowed);
    }
}

TEST_F(VillageTalk, ACollectorBansClaimsOrAsksForPaymentByTheVillagesBan) {
    // A thing of the village not for trade, carried unpaid.
    ObjectRecord pot;
    // Cleared first, so that the fields not set below hold no leftovers when the record is stored.
    obj_clear_record(pot);
    pot.item_class = ITEM_TOOL;
    copy_text(pot.name, "pot");
    pot.ownerID = VILLAGE;
    pot.ownflag = OWN_UNPAID;
    pot.special_kind = OBJ_SPECIAL_KIND;
    const int pot_id = obj_store_new(pot);
    ASSERT_NE(pot_id, 0);
    struct Case {
        const char* what;
        uint8_t ban;
        bool carried;
        const char* first_words;  // nullptr: the chat line of TRADE_BANNED
        bool collects;            // the talk ends with the collection running
    } cases[] = {
        {"a trade ban", 1, true, nullptr, true},
        {"a ban for a thing not for trade, carried", 2, true, "Give our pot back! It's not for trade!", true},
        {"that ban, the thing not carried", 2, false, "You need to pay your debt right now.", false},
        {"no ban", 0, true, "You need to pay your debt right now.", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The case before may have ended the talk or opened the debt table. The reset clears that,
        // and the speaker and village have to be set again after it.
        reset_conversation();
        talk.talk_target = S;
        load_talk_village(VILLAGE);
        // A reference to the talk's own copy: the ban and debt written here are what
        // trade_ban_talk sees, and its collecting flag is read back from the same place.
        VillageRecord& v = talk.talk_village;
        v.trade_ban = k.ban;
        v.perinta = 2;
        v.item_debts[0].in_use = 1;
        v.item_debts[0].object_id = pot_id;
        v.item_debts[0].count = 1;
        // The debt names the pot in all four cases; only the pack differs. With ban 2 that decides
        // between asking for the pot back and asking for payment.
        Plr.plr_inv_id[0] = k.carried ? pot_id : 0;
        Plr.plr_inv_count[0] = k.carried ? 1 : 0;
        trade_ban_talk();
        const std::vector<std::string> lines = said();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], k.first_words ? k.first_words : "We don't trade with you any more.");
        if (k.ban == 1) { EXPECT_EQ(lines.size(), 2u) << "and the goods are asked back"; }
        EXPECT_EQ((v.state_flags & VILLAGE_COLLECTING) != 0, k.collects);
        EXPECT_EQ(talk.exit_talk != 0 && talk.end_now != 0, k.collects);
        // Otherwise the person asks to be paid: the debt is on the table.
        EXPECT_EQ(talk.chat_mode == CHAT_DEBT, !k.collects);
    }
    // The pack is global and the last case leaves the pot in it.
    Plr.plr_inv_id[0] = 0;
    Plr.plr_inv_count[0] = 0;
}

TEST_F(VillageTalk, WordOfMouthChargesOrSuspectsByWhatTheNewsSays) {
    struct Case {
        const char* what;
        bool murder;
        int level, count, source_thefts;
        int ban_days;        // trade stoppage from today, 0 none
        int banished_days;   // 0 none
        uint8_t killing;
    } cases[] = {
        {"a theft reported at level 2", false, 2, 1, 1, 0, 30, 0},
        {"a suspected thief, 2 thefts", false, 3, 2, 3, 21, 0, 0},
        {"a murder reported at level 2", true, 2, 1, 0, 0, 0, 1},
        {"three murders at level 3", true, 3, 3, 0, 0, 180, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The case before has saved its ban or banishment, so both villages are made anew.
        reset_villages();
        VillageRecord here{};
        here.isox = world_x_of(PX);
        here.isoy = world_y_of(PY);
        // Theft and murder news have the same shape, so one reference fills whichever the case is
        // about; the matching pending mark is set below.
        VillageNews& news = k.murder ? here.murder_news : here.theft_news;
        news.count = uint8_t(k.count);
        news.level = uint8_t(k.level);
        news.village = SOURCE;
        news.weight = uint8_t(k.count);
        (k.murder ? here.pending_murder_news : here.pending_theft_news) = 1;
        here.wom_pending = 1;
        ASSERT_TRUE(save_village(VILLAGE, here));
        VillageRecord source{};
        // The village of origin keeps its own count of thefts: in the second case it has 3 while
        // the news speaks of 2.
        source.thefts = uint8_t(k.source_thefts);
        ASSERT_TRUE(save_village(SOURCE, source));
        load_talk_village(VILLAGE);
        word_of_mouth();
        const std::string words = all_said();
        // Loads the saved record again, so the checks below see what word_of_mouth stored and not
        // just the talk's copy.
        set_current_village(VILLAGE);
        const VillageRecord& v = CurVillage;
        EXPECT_EQ(v.wom_pending, 0);
        EXPECT_EQ(v.pending_theft_news + v.pending_murder_news, 0);
        // A stoppage of 21 days ends on days_played + 21; a case without one must leave exactly 0.
        EXPECT_EQ(v.trade_ban_end_day, k.ban_days ? Plr.days_played + k.ban_days : 0) << words;
        EXPECT_EQ(v.banish, k.banished_days ? 1 : 0) << words;
        if (k.banished_days) {
            EXPECT_EQ(v.banished_until, Plr.days_played + k.banished_days);
            // Told in talk, the banishment starts ten minutes on.
            EXPECT_EQ(v.banished_from, Plr.total_minutes + 10);
        }
        EXPECT_EQ(v.killing, k.killing);
        EXPECT_NE(words.find(k.murder ? "a murderer" : "thief"), std::string::npos) << words;
    }
}

TEST_F(VillageTalk, ADebtSummaryNamesTheGoodsAndStopsWhenLong) {
    // The identity of the ROPE template, 0 if there is none. All debts of a case point to it, so
    // the summary lists the same goods repeatedly.
    const int axe = obj_template_by_name("ROPE", 1);
    ASSERT_NE(axe, 0);
    struct Case {
        int debts;
        const char* ends;
    } cases[] = {{1, "."}, {3, "."}, {30, " and so on."}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.debts);
        // Drops the debts of the case before, so that exactly k.debts entries are in use.
        load_talk_village(VILLAGE);
        for (int i = 0; i < k.debts; ++i) {
            talk.talk_village.item_debts[i].in_use = 1;
            talk.talk_village.item_debts[i].object_id = axe;
            talk.talk_village.item_debts[i].count = 1;
        }
        tell_debt_summary();
        const std::vector<std::string> lines = said();
        ASSERT_GE(lines.size(), 2u);
        const std::string& summary = lines[0];
        EXPECT_EQ(summary.rfind("You've got ", 0), 0u) << summary;
        EXPECT_EQ(summary.substr(summary.size() - std::strlen(k.ends)), k.ends) << summary;
        // The list of goods may take 199 characters. With 11 for the opening and 11 for " and so
        // on.", the summary is at most 221 long.
        EXPECT_LE(summary.size(), std::strlen("You've got ") + 199 + std::strlen(" and so on."));
        if (k.debts == 3) { EXPECT_NE(summary.find(", "), std::string::npos); }
        // Three debts read as "a, b and c". With thirty, the ending " and so on." already holds
        // the word.
        if (k.debts >= 3) { EXPECT_NE(summary.find(" and "), std::string::npos); }
        EXPECT_EQ(lines[1], "That's what you have to pay for.");
    }
}

}  // namespace
