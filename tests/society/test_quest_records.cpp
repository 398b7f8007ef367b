// Quest records and their files: the record's layout on disk, the creation
// stamp, files that are short, damaged or can't be written, the scans of
// the index with their filters and order, closing a quest, and a game with
// hundreds of quests.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/platform.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "game/save_set.h"
#include "game/turn_state.h"
#include "society/quest_issue.h"
#include "society/quest_records.h"
#include "support/play_folder.h"

namespace {

class QuestRecords : public ::testing::Test {
protected:
    void SetUp() override {
        copy_text(kept_name, character_name);
        copy_text(character_name, "TESTER");
        make_folder("TESTER");
        // What the player is told of the quest files comes from the catalogue.
        std::filesystem::copy(std::string(KSM_DATA_DIR) + "/messages", "messages",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        kept_plr = Plr;
        Plr.day = 12;
        Plr.month = 4;
        Plr.winters = 3;
        Plr.days_played = 100;
        reset_quests();
    }
    void TearDown() override {
        disarm_file_fault();
        reset_quests();
        Plr = kept_plr;
        copy_text(character_name, sizeof character_name, kept_name);
    }

    static QuestRecord quest(int32_t id, int type = 30, bool accepted = true, int accepted_day = 50,
                             bool closed = false, int completed = 0, int created = 40) {
        QuestRecord r;
        std::memset(&r, 0, sizeof r);
        r.id = id;
        r.type = int16_t(type);
        r.valid = 1;
        r.accepted = accepted;
        r.accept_days_played = accepted_day;
        r.closed = closed;
        r.completed_day = completed;
        r.created_day = 1;
        r.created_month = 1;
        r.created_days_played = created;
        format_text(r.title, sizeof r.title, "Quest %d", int(id));
        return r;
    }

    // Writes a copy (the write stamps what it writes).
    static bool put(QuestRecord r) { return write_quest_record(r); }

    static std::string log_text() {
        std::string text;
        read_text_file("debug_!quests.txt", text);
        return text;
    }

    PlayFolder folder{false};
    char kept_name[sizeof character_name];
    PlayerRecord kept_plr;
};

TEST_F(QuestRecords, TheFileHoldsTheRecordByteForByteAtItsOffsets) {
    QuestRecord r = quest(7);
    r.line[0].said = 1;
    r.line[3].said = 1;
    r.line[28].said = 1;
    r.pending = 1;
    copy_text(r.pending_reply, "TALKLINE 5");
    r.completed_day = 0x01020304;
    ASSERT_TRUE(write_quest_record(r));
    std::vector<uint8_t> b;
    ASSERT_TRUE(read_whole_file("TESTER/7.QST", b));
    ASSERT_EQ(b.size(), 61920u);
    for (int n : {0, 3, 28}) EXPECT_EQ(b[size_t(652 + 2076 * n + 2072)], 1) << n;
    EXPECT_EQ(b[size_t(652 + 2076 * 1 + 2072)], 0);
    EXPECT_EQ(b[60856], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[60857])), "TALKLINE 5");
    EXPECT_EQ(b[61230], 1);
    EXPECT_EQ(get_le32(&b[61236]), 0x01020304u);
}

TEST_F(QuestRecords, ACreationDateIsStampedOnceAndSurvivesLaterWrites) {
    QuestRecord r = quest(3);
    r.created_day = r.created_month = 0;
    r.created_days_played = 0;
    ASSERT_TRUE(write_quest_record(r));
    Plr.day = 20;
    Plr.days_played = 108;
    QuestRecord back;
    ASSERT_EQ(read_quest_record(3, back), 1);
    EXPECT_EQ(back.created_day, 12);
    EXPECT_EQ(back.created_month, 4);
    EXPECT_EQ(back.created_winters, 3);
    EXPECT_EQ(back.created_days_played, 100);
    back.accepted = 1;
    ASSERT_TRUE(write_quest_record(back));
    ASSERT_EQ(read_quest_record(3, back), 1);
    EXPECT_EQ(back.created_day, 12);
    EXPECT_EQ(back.created_days_played, 100);
}

TEST_F(QuestRecords, AShortOrDamagedFileReadsAsMissingIsKeptAsideAndTold) {
    QuestRecord r = quest(4);
    ASSERT_TRUE(write_quest_record(r));
    std::vector<uint8_t> b(61919, 0);
    ASSERT_TRUE(write_file_atomic("TESTER/4.QST", b.data(), b.size()));
    QuestRecord back;
    std::memset(&back, 0x55, sizeof back);
    EXPECT_EQ(read_quest_record(4, back), 0);
    EXPECT_EQ(back.id, 0) << "the buffer stays cleared";
    EXPECT_EQ(back.title[0], 0);
    // Told by the title the index knew, the damaged file kept aside.
    EXPECT_NE(log_text().find("The quest 'Quest 4' could not be read and is left out; its file is kept as 4.QST.BAD."),
              std::string::npos)
        << log_text();
    EXPECT_EQ(folder.read("TESTER/4.QST.BAD"), std::string(b.begin(), b.end()));

    // Whole in size but not the bytes the save wrote.
    ASSERT_TRUE(write_quest_record(r));
    std::vector<uint8_t> whole;
    ASSERT_TRUE(read_whole_file("TESTER/4.QST", whole));
    whole[500] ^= 1;
    ASSERT_TRUE(write_file_atomic("TESTER/4.QST", whole.data(), whole.size()));
    EXPECT_EQ(read_quest_record(4, back), 0);

    // A file of another size is left out of the index made at game start.
    ASSERT_TRUE(write_quest_record(r));
    ASSERT_TRUE(write_file_atomic("TESTER/9.QST", b.data(), b.size()));
    load_quest_index();
    ASSERT_EQ(quest_index().size(), 1u);
    EXPECT_EQ(quest_index()[0].id, 4);
    EXPECT_NE(log_text().find("9.QST"), std::string::npos);
    EXPECT_EQ(read_quest_record(5, back), 0) << "no file at all";
}

// A damaged quest is told by the title of its last whole load, never by
// the bytes of a damaged copy: a flipped bit in the title of the file and
// of its previous copy would name a quest the player never had.
TEST_F(QuestRecords, ADamagedQuestIsToldByTheTitleOfItsLastWholeLoad) {
    QuestRecord r = quest(4);
    copy_text(r.title, sizeof r.title, "Old man's punt");
    const size_t space = offsetof(QuestRecord, title) + std::strlen("Old man's");
    const auto damage_both = [&] {
        QuestRecord before = r;
        before.accepted = 0;
        ASSERT_TRUE(write_quest_record(before));
        ASSERT_TRUE(write_quest_record(r));  // the save before keeps a copy
        for (const std::string& file : {std::string("4.QST"), previous_name("4.QST")}) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(read_whole_file("TESTER/" + file, bytes)) << file;
            bytes[space] ^= 0x10;  // ' ' becomes '0'
            ASSERT_TRUE(write_file_atomic("TESTER/" + file, bytes.data(), bytes.size()));
        }
    };
    QuestRecord back;
    // In play: the index holds the title the quest was last read whole with.
    damage_both();
    EXPECT_EQ(read_quest_record(4, back), 0);
    EXPECT_NE(log_text().find("The quest 'Old man's punt' could not be read"), std::string::npos) << log_text();
    // At a game's start nothing was read whole before: told by its file.
    std::remove("debug_!quests.txt");
    damage_both();
    reset_quests();
    load_quest_index();
    EXPECT_TRUE(quest_index().empty());
    EXPECT_EQ(log_text().find("0punt"), std::string::npos) << log_text();
    EXPECT_NE(log_text().find("The quest file 4.QST is damaged"), std::string::npos) << log_text();
}

TEST_F(QuestRecords, AFailedWriteKeepsTheOldFileAndAnswersFalse) {
    QuestRecord r = quest(5);
    copy_text(r.title, "Old title");
    ASSERT_TRUE(write_quest_record(r));
    copy_text(r.title, "New title");
    arm_file_fault(1, true);
    EXPECT_FALSE(write_quest_record(r));
    disarm_file_fault();
    QuestRecord back;
    ASSERT_EQ(read_quest_record(5, back), 1);
    EXPECT_STREQ(back.title, "Old title");
    EXPECT_NE(log_text().find("quest #5 could not be written"), std::string::npos);
}

TEST_F(QuestRecords, ScansListByTheirFiltersNewestAcceptanceFirst) {
    // Eight crafted records: id, type, accepted, acceptance day, closed,
    // completion day, creation day (valid unless noted).
    put(quest(1, 30, true, 50, false, 0));       // open
    put(quest(2, 30, true, 60, false, 70));      // completed
    put(quest(3, 10, true, 60, false, 0));       // open, same day as 2
    put(quest(4, 30, true, 40, true, 0));        // closed
    put(quest(5, 30, false, 0, false, 0, 95));   // offered, new
    put(quest(6, 20, false, 0, true, 0));        // offered, closed
    put(quest(7, 10, true, 55, false, 0));       // open
    QuestRecord invalid = quest(8, 30, true, 80);
    invalid.valid = 0;
    write_quest_record(invalid);

    auto listed = [](const char* filter) {
        const int n = scan_quest_files(filter);
        return std::vector<int32_t>(quest_scan_ids.begin(), quest_scan_ids.begin() + n);
    };
    struct Case {
        const char* filter;
        std::vector<int32_t> ids;
    } cases[] = {
        {"", {2, 3, 7, 1, 4}},                     // every accepted one, newest first, 2 before 3 (file order)
        {"[uncompleted]", {3, 7, 1}},
        {"[completed]", {2}},
        {"[uncompleted][completed]", {}},
        {"[completed][new]", {5}},                 // "[new]" ignores the tags before it
        {"[new]", {5}},
        {"[nameid:30]", {2, 1, 4, 5}},             // every valid type 30, whatever its state
        {"[nameid:10]", {3, 7}},
        {"[new][igndaygap:10]", {5}},              // made on day 95, within 10 days of 100
        {"[igndaygap:5]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(c.filter), c.ids) << c.filter;
    ASSERT_EQ(scan_quest_files("[uncompleted]"), 3);
    EXPECT_EQ(quest_scan_keys, (std::vector<int32_t>{60, 55, 50})) << "the keys are the acceptance days";
}

TEST_F(QuestRecords, AClosedQuestKeepsItsFileAndLosesItsSideQuests) {
    QuestRecord main_quest = quest(20);
    main_quest.completed_day = 90;
    main_quest.side_quest[0] = 21;
    main_quest.side_quest[3] = 22;
    ASSERT_TRUE(write_quest_record(main_quest));
    ASSERT_TRUE(put(quest(21)));
    ASSERT_TRUE(put(quest(22)));

    close_quest(20);
    QuestRecord back;
    ASSERT_EQ(read_quest_record(20, back), 1);
    EXPECT_EQ(back.accepted, 0);
    EXPECT_EQ(back.closed, 1);
    EXPECT_EQ(back.completed_day, 0);
    EXPECT_FALSE(path_exists("TESTER/21.QST"));
    EXPECT_FALSE(path_exists("TESTER/22.QST"));
    EXPECT_EQ(read_quest_record(21, back), 0);
    EXPECT_EQ(scan_quest_files(""), 0) << "a closed quest is never listed again";
    close_quest(99);  // no file: nothing happens
    EXPECT_FALSE(path_exists("TESTER/99.QST"));
}

TEST_F(QuestRecords, SideQuestsOpenAndCompleteUnlessLocked) {
    QuestRecord a = quest(31), b = quest(32);
    copy_text(a.permissions, "[noname_ok]");
    b.completion_lock = 1;
    ASSERT_TRUE(write_quest_record(a));
    ASSERT_TRUE(write_quest_record(b));
    open_side_quest(31);
    complete_side_quest(31);
    complete_side_quest(32);
    open_side_quest(0);
    QuestRecord back;
    ASSERT_EQ(read_quest_record(31, back), 1);
    EXPECT_STREQ(back.permissions, "[noname_ok][ok]");
    EXPECT_EQ(back.completed_day, 100);
    ASSERT_EQ(read_quest_record(32, back), 1);
    EXPECT_EQ(back.completed_day, 0);
}

TEST_F(QuestRecords, NumbersTheGameNeverHandsOutAreLeftOutAndANewQuestTakesAFreeNumber) {
    ASSERT_TRUE(put(quest(5)));
    // Files of numbers no quest of the game has: planted whole records (the
    // largest one a counter can hold), a zero, a number written otherwise.
    struct Planted {
        const char* file;
        int32_t id;
    } planted[] = {{"2147483647.QST", 2147483647}, {"1000000000.QST", 1000000000}, {"0.QST", 0}, {"05.QST", 5}};
    for (const Planted& p : planted) {
        QuestRecord r = quest(p.id);
        ASSERT_TRUE(write_file_atomic(std::string("TESTER/") + p.file, &r, sizeof r));
    }
    load_quest_index();
    ASSERT_EQ(quest_index().size(), 1u);
    EXPECT_EQ(highest_quest_id(), 5);
    for (const Planted& p : planted) {
        // Left out with a notice, kept beside the save, told once.
        EXPECT_NE(log_text().find(std::string(p.file) + " is numbered outside the quests the game hands out"),
                  std::string::npos)
            << p.file << "\n" << log_text();
        EXPECT_FALSE(path_exists(std::string("TESTER/") + p.file)) << p.file;
        EXPECT_TRUE(path_exists(std::string("TESTER/") + p.file + ".BAD")) << p.file;
    }

    // The next quest follows the highest whole one, and is written.
    QuestRecord made = quest(0);
    ASSERT_EQ(issue_generated_quest(-1, made), 1);
    EXPECT_EQ(made.id, 6);
    EXPECT_TRUE(path_exists("TESTER/6.QST"));
    // A counter at the very end (a damaged record's) never overflows: the
    // next number is the first free one, never a file already there.
    Plr.quest_id_counter = 2147483647;
    made = quest(0);
    ASSERT_EQ(issue_generated_quest(-1, made), 1);
    EXPECT_EQ(made.id, 1);
    Plr.quest_id_counter = QUEST_ID_MOST - 1;
    ASSERT_TRUE(write_file_atomic("TESTER/999999999.QST", "x", 1));  // a stray file of that name
    made = quest(0);
    ASSERT_EQ(issue_generated_quest(-1, made), 1);
    EXPECT_EQ(made.id, 2);
    QuestRecord back;
    for (int32_t id : {1, 2, 5, 6}) EXPECT_EQ(read_quest_record(id, back), 1) << id;
}

TEST_F(QuestRecords, ThreeHundredQuestsAreSavedIndexedAtTheNextStartAndAllListed) {
    for (int id = 1; id <= 300; ++id) ASSERT_TRUE(put(quest(id, 30, true, id % 7)));
    reset_quests();
    load_quest_index();
    EXPECT_EQ(quest_index().size(), 300u);
    EXPECT_EQ(highest_quest_id(), 300);
    ASSERT_EQ(scan_quest_files("[uncompleted]"), 300);
    EXPECT_EQ(quest_scan_keys.front(), 6);
    EXPECT_EQ(quest_scan_keys.back(), 0);
    QuestRecord back;
    ASSERT_EQ(read_quest_record(257, back), 1);
    EXPECT_STREQ(back.title, "Quest 257");
}

TEST_F(QuestRecords, AnOfferedPersonsLinkIsClearedWhenItsQuestIsDropped) {
    ASSERT_TRUE(put(quest(40)));
    CreatureRecord kept = Cre[3];
    Cre[3].quest_id = 40;
    Cre[3].quest_done = 9;
    Cre[3].expiry_day = 130;
    Cre[3].cre_flags = CRE_HAS_NEWS | CRE_AWAY;
    drop_npc_quest(3, 40);
    EXPECT_EQ(Cre[3].quest_id, 0);
    EXPECT_EQ(Cre[3].quest_done, 0);
    EXPECT_EQ(Cre[3].expiry_day, 0);
    EXPECT_EQ(Cre[3].cre_flags, CRE_AWAY);
    QuestRecord back;
    ASSERT_EQ(read_quest_record(40, back), 1);
    EXPECT_EQ(back.closed, 1);
    Cre[3] = kept;
}

TEST_F(QuestRecords, TheDebugDumpCountsEveryTooLongPart) {
    QuestRecord r = quest(50);
    std::memset(r.line[0].text, 'a', 460);
    copy_text(r.line[0].tags, "[area]");
    copy_text(r.line[0].option[0].text, "Yes.|TALKLINE 2:Good.");
    std::memset(r.line[2].text, 'b', 10);
    std::memset(r.line[2].tags, 't', 96);
    std::memset(r.line[2].option[1].text, 'c', 95);
    r.line[2].option[1].text[92] = '|';
    std::memset(r.line[2].option[1].tags, 'd', 60);
    EXPECT_EQ(dump_quest_text(r), 0) << "nothing without the debug switch";
    EXPECT_FALSE(path_exists("TESTER/QUEST-50.TXT"));
    debug_logs_on = 1;
    const int errors = dump_quest_text(r);
    debug_logs_on = 0;
    EXPECT_EQ(errors, 4);
    std::string text;
    ASSERT_TRUE(read_text_file("TESTER/QUEST-50.TXT", text));
    EXPECT_EQ(text.rfind(" BigLoc: 0,0\n\nTALKLINE 0\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n -Yes.|TALKLINE 2:Good. \n"), std::string::npos);
    EXPECT_NE(text.find("*** ERROR! LINE TOO LONG! ***\nMAXSTRING WOULD BE:\n"), std::string::npos);
    EXPECT_NE(text.find("*** ERROR! TAGS LINE TOO LONG! ***\n"), std::string::npos);
    EXPECT_NE(log_text().find("Quest #50 - ERRORS: 4"), std::string::npos);
}

}  // namespace
