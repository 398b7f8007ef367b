// The game courses: the task file of each course as written, key lines cut
// to fit, a failed write that starts nothing, events that complete the task
// they belong to and nothing else, and the bonuses a task hands out once.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/platform.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "maps/map_layers.h"
#include "objects/flora.h"
#include "objects/inventory.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "society/game_course.h"
#include "support/fixture_world.h"
#include "support/play_folder.h"
#include "ui/key_commands.h"
#include "ui/message_line.h"

namespace {

// Each test starts a course in a fixture world, moves it on by showing tasks, reporting events and
// applying bonuses, and checks the result in the player's record, the task file or the last
// message. Starting a course writes its task file and sets the player's record to task 0. Showing
// a task sets the event it waits for and may leave a bonus pending; only then can a reported event
// complete it, and only a completed task can be acknowledged. All of this runs on globals, chiefly
// Plr, CourseTask, course_pending_bonus and course_counter, so SetUp and TearDown put them back
// around each test.
class Course : public ::testing::Test {
protected:
    // Copied when the fixture is constructed, before SetUp writes to Plr, so TearDown can hand the
    // next test the record as it was.
    PlayerRecord kept = Plr;
    PlayFolder folder;
    void SetUp() override {
        make_fixture_world("TESTER");
        build_item_catalogue();
        reset_game_course();
        // With -1 no course runs, so a test that needs one has to start it.
        Plr.course_task = -1;
        // Tests that read last_message turn this off for themselves before the call they watch.
        messages_suppressed = true;
        skip_message_pauses = true;
        // A fixed seed makes the draws, such as the amounts in the agriculture kit, repeat from
        // run to run.
        seed_random(5);
    }
    // Runs even when an ASSERT ends a test early, so an armed file fault or switched-on messages
    // cannot reach the next test.
    void TearDown() override {
        reset_game_course();
        disarm_file_fault();
        messages_suppressed = false;
        skip_message_pauses = false;
        Plr = kept;
    }
    // Reads the file from disk as raw records, past the game's own reader. The division drops an
    // incomplete record at the end, so a test of exact length must look at the byte size instead.
    std::vector<CourseTaskRecord> task_file() const {
        const std::string bytes = folder.read(character_folder() + "/" + COURSE_TASK_FILE);
        std::vector<CourseTaskRecord> records(bytes.size() / sizeof(CourseTaskRecord));
        // The guard matters for an empty file, where the vector may have no buffer to copy into.
        if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(CourseTaskRecord));
        return records;
    }
    // Runs the course up to its task `index`, shown and running.
    static void at_task(int index) {
        // The index is the place in the course, not the task's id. The record is first put in the
        // state of a task not yet shown (done -1, nothing pending), so whatever is pending
        // afterwards came from showing this task. The ASSERT leaves only this helper; the calling
        // test goes on after a failure.
        Plr.course_task = index;
        Plr.course_done = -1;
        course_pending_bonus = -1;
        ASSERT_TRUE(course_show_task());
    }
};

TEST_F(Course, EachCourseWritesItsTasksInOrder) {
    ASSERT_TRUE(start_course(1));
    // 24 records of 2,568 bytes each make 61,632, so a change to the size of CourseTaskRecord
    // breaks this line and the files already written.
    EXPECT_EQ(folder.read(character_folder() + "/" + COURSE_TASK_FILE).size(), 61632u);
    EXPECT_EQ(Plr.course_task, 0);
    EXPECT_EQ(Plr.course_target, 0);
    EXPECT_EQ(Plr.course_done, -1);
    std::vector<CourseTaskRecord> tasks = task_file();
    // Place and id differ in most of the row: place 4 holds task 8, place 9 holds task 11 and
    // place 10 holds task 25. Later tests pass the place to at_task and the id to
    // report_game_course_event.
    const int one[] = {1, 2, 3, 4, 8, 5, 6, 7, 9, 11, 25, 10, 12, 13, 21, 22, 15, 16, 14, 26, 17, 18, 19, 20};
    ASSERT_EQ(tasks.size(), 24u);
    for (size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(tasks[i].task_id, one[i]) << i;
        EXPECT_EQ(tasks[i].one, 1) << i;
        EXPECT_NE(tasks[i].title[0], 0) << "task " << one[i] << " has its title";
        EXPECT_NE(tasks[i].text[0][0], 0) << "task " << one[i] << " has its description";
        EXPECT_NE(tasks[i].done_text[0][0], 0) << "task " << one[i] << " has its completion text";
        // Only the last record, at place 23, carries the end code; the picture in the next check
        // belongs to the first record alone.
        EXPECT_EQ(tasks[i].end_code, i == 23 ? 14 : 0) << i;
        EXPECT_EQ(tasks[i].picture[0] != 0, i == 0) << i;
    }
    const CourseTaskRecord& water = tasks[0];
    EXPECT_STREQ(water.title, "WATER");
    EXPECT_STREQ(water.picture, "jarvi_400x300.jpg");
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // these words.
    EXPECT_EQ(std::string(water.text[0]).rfind("Water is essential. Explore your surroundings", 0), 0u);
    EXPECT_STREQ(water.text[2], "you can take a look and examine it if it's within your field of vision.");
    EXPECT_STREQ(water.text[3], "");
    EXPECT_STREQ(water.done_text[0], "You can stay alive without food for weeks, but unless you have water you will "
                                     "die of dehydration in days.");
    // Compared with the key table instead of a fixed text, so the check holds whatever keys the
    // command has.
    EXPECT_STREQ(water.keys[0], key_command_keys(113));
    EXPECT_STREQ(water.keys[2], "");
    // The bonus codes ride on their tasks.
    for (const CourseTaskRecord& t : tasks) {
        // Five tasks carry a bonus: 7 has 10, 8 has 11, 14 has 12, 18 has 13 and 25 has 17. The
        // rest must hold 0.
        const int want = t.task_id == 7 ? 10 : t.task_id == 8 ? 11 : t.task_id == 14 ? 12 : t.task_id == 18 ? 13
                       : t.task_id == 25 ? 17 : 0;
        EXPECT_EQ(t.bonus, want) << t.task_id;
    }

    // Started while the first course's file is still there: 24 records and not 48 show that the
    // file is replaced, not added to.
    ASSERT_TRUE(start_course(2));
    tasks = task_file();
    ASSERT_EQ(tasks.size(), 24u) << "the second course replaces the first file";
    EXPECT_EQ(tasks[0].task_id, 35);
    EXPECT_EQ(tasks[22].task_id, 48);
    EXPECT_EQ(tasks[23].task_id, 49);
    EXPECT_EQ(tasks[23].end_code, 14);
    EXPECT_STREQ(tasks[0].picture, "");
    // As many different ids as records means that no task comes twice in the course.
    std::set<int> ids;
    for (const CourseTaskRecord& t : tasks) ids.insert(t.task_id);
    EXPECT_EQ(ids.size(), 24u);
    EXPECT_EQ(ids.count(23), 0u);
}

TEST_F(Course, KeyLinesLongerThanTheWindowAreCut) {
    struct Case {
        size_t length;
        // A cut line keeps 52 characters and gets two dots, 54 in all. Length 55 is the first to
        // be cut, and 54 still goes in whole.
        size_t written;
    } cases[] = {{60, 54}, {55, 54}, {54, 54}, {10, 10}};
    for (const Case& c : cases) {
        fill_course_task(11);
        std::string line(c.length, 'k');
        copy_text(CourseTask.keys[1], line.c_str());
        // Three stray bytes stand in the buffer beforehand. If the first write kept them, the size
        // would be one record and three bytes.
        std::vector<uint8_t> file{1, 2, 3};
        write_course_task(true, file);
        ASSERT_EQ(file.size(), sizeof(CourseTaskRecord)) << "first: the image starts anew";
        CourseTaskRecord r;
        std::memcpy(&r, file.data(), sizeof r);
        EXPECT_EQ(std::strlen(r.keys[1]), c.written) << c.length;
        if (c.length > 54) { EXPECT_EQ(std::string(r.keys[1]), std::string(52, 'k') + ".."); }
        // With false the record is added behind the one already there.
        write_course_task(false, file);
        EXPECT_EQ(file.size(), 2 * sizeof(CourseTaskRecord));
    }
}

TEST_F(Course, AFailedWriteIsToldAndStartsNoCourse) {
    // A first course is started without a fault, so there is an old file that the failed start
    // could spoil.
    ASSERT_TRUE(start_course(2));
    const std::string before = folder.read(character_folder() + "/" + COURSE_TASK_FILE);
    messages_suppressed = false;
    reset_last_message();
    // Set back to -1 because a start that went through would leave 0 here.
    Plr.course_task = -1;
    arm_file_fault(1, true);
    EXPECT_FALSE(start_course(1));
    disarm_file_fault();
    EXPECT_EQ(Plr.course_task, -1);
    EXPECT_NE(std::string(last_message).find("not started"), std::string::npos) << last_message;
    EXPECT_EQ(folder.read(character_folder() + "/" + COURSE_TASK_FILE), before) << "the old file stays whole";
}

// A task file that can't serve the course the record runs (damaged with no
// whole copy, or the empty file an earlier version's reset left): the
// course's tasks are made anew from the course when the record tells which
// course it is, else the course ends and its file goes; never an empty file
// in its place, and the player is told what happened.
TEST_F(Course, ATaskFileThatCannotServeTheCourseIsMadeAnewOrTheCourseEnds) {
    // Points at the second course's ids in order of play; the count must be above 5 because two[5]
    // is used below.
    const int* two = nullptr;
    ASSERT_GT(course_task_ids(2, &two), 5);
    struct Row {
        const char* label;
        bool damaged;        // else the file is left empty
        // The shown task's id is what tells which course the record follows. With 0 here there is
        // nothing to make the tasks anew from, and the course ends.
        int32_t event;       // the task shown (0: none shown yet)
        const char* told;
        bool goes_on;
    } rows[] = {
        {"damaged, task shown", true, two[5], "the tasks of the game course you follow were made anew", true},
        {"empty, task shown", false, two[5], "does not hold the task your game course is at, so the tasks of the game "
                                             "course you follow were made anew", true},
        {"empty, no task shown", false, 0, "does not hold the task your game course is at, so the game course you "
                                           "followed has ended", false},
        {"damaged, no task shown", true, 0, "so it was reset, and the game course you followed has ended", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts without the file that the row before it left.
        delete_character_file(COURSE_TASK_FILE);
        ASSERT_TRUE(start_course(2));
        const std::vector<CourseTaskRecord> whole = task_file();
        const std::string path = character_folder() + "/" + COURSE_TASK_FILE;
        if (row.damaged) {
            std::string bytes = folder.read(path);
            // One flipped bit keeps the file's length, so a check of the size alone would not
            // notice the damage. Byte 100 lies in the first record, while the course stands at the
            // sixth.
            bytes[100] ^= 0x10;
            folder.write(path, bytes);
        } else {
            // Written through the game's own writer, the empty file is not reported as damaged,
            // only as lacking the task.
            ASSERT_TRUE(write_character_file(COURSE_TASK_FILE, "", 0));
        }
        Plr.course_task = 5;
        Plr.course_event = row.event;
        // Matches the event: a shown task is waiting at 0, and one not yet shown stands at -1.
        Plr.course_done = row.event ? 0 : -1;
        clear_load_notices();
        check_course_tasks();
        ASSERT_EQ(load_notices().size(), row.damaged ? 2u : 1u);  // (and where the damaged file was kept)
        EXPECT_NE(load_notices()[0].find(row.told), std::string::npos) << load_notices()[0];
        if (row.goes_on) {
            EXPECT_EQ(Plr.course_task, 5);
            ASSERT_EQ(task_file().size(), whole.size());
            // The remade file must equal the first one byte for byte, not just hold the same ids.
            EXPECT_EQ(std::memcmp(task_file().data(), whole.data(), whole.size() * sizeof(CourseTaskRecord)), 0);
            CourseTaskRecord task;
            ASSERT_TRUE(read_course_task(5, task));
            EXPECT_EQ(task.task_id, two[5]);
        } else {
            EXPECT_EQ(Plr.course_task, -1);
            EXPECT_FALSE(folder.exists(path)) << "no task file for a course that ended";
        }
        // Told once: the next load finds nothing to tell.
        clear_load_notices();
        check_course_tasks();
        // The streamed front() is evaluated only if the expectation fails, so the empty list is
        // never read.
        EXPECT_TRUE(load_notices().empty()) << load_notices().front();
    }
    clear_load_notices();
}

TEST_F(Course, OnlyTheAwaitedEventCompletesTheShownTask) {
    ASSERT_TRUE(start_course(1));
    // Task 11 ("SPELL") is the tenth; before the screen shows it nothing counts.
    Plr.course_task = 9;
    // The id fits the task at place 9, yet done stays -1, because an event counts only once the
    // task has been shown.
    report_game_course_event(11);
    EXPECT_EQ(Plr.course_done, -1);
    at_task(9);
    EXPECT_EQ(Plr.course_event, 11);
    EXPECT_EQ(Plr.course_done, 0);
    report_game_course_event(12);
    EXPECT_EQ(Plr.course_done, 0);
    report_game_course_event(11);
    EXPECT_EQ(Plr.course_done, 1) << "target 0: the first matching event";
    EXPECT_EQ(course_counter, 0);
    report_game_course_event(11);
    EXPECT_EQ(course_counter, 0) << "a done task counts nothing more";
    // Called directly and not through at_task, which would put done back to -1 first.
    EXPECT_TRUE(course_show_task());
    EXPECT_EQ(Plr.course_done, 1) << "showing it again keeps it done";
    ASSERT_TRUE(course_acknowledge_task());
    EXPECT_EQ(Plr.course_task, 10);
    // Moving on clears the awaited event, so the next task must be shown before any event can
    // count for it.
    EXPECT_EQ(Plr.course_event, 0);
    EXPECT_EQ(Plr.course_done, -1);
    EXPECT_FALSE(course_acknowledge_task()) << "the next task is not done";

    // A target above 0 takes that many events.
    at_task(10);
    // Set by hand after the task is shown. Reports 1 and 2 leave done at 0, and the third turns it
    // to 1.
    Plr.course_target = 3;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Plr.course_done, 0) << i;
        report_game_course_event(25);
    }
    EXPECT_EQ(Plr.course_done, 1);
    // Without a course nothing counts.
    Plr.course_task = -1;
    // Event and done are left as for a waiting task, so only the missing course can hold the count
    // back.
    Plr.course_done = 0;
    Plr.course_event = 25;
    report_game_course_event(25);
    EXPECT_EQ(Plr.course_done, 0);
}

TEST_F(Course, ABonusComesOnceWhenItsTaskIsFirstShown) {
    ASSERT_TRUE(start_course(1));
    // Adds up the counts of every slot in use whose object has this name, letter case aside, so a
    // gift split over slots is still counted in full.
    const auto carried = [](const char* name) {
        int n = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_count[s] <= 0) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            if (compare_no_case(r.name, name) == 0) n += Plr.plr_inv_count[s];
        }
        return n;
    };
    at_task(7);  // task 7, the fishing rod
    EXPECT_EQ(course_pending_bonus, 10);
    apply_course_bonus();
    EXPECT_EQ(carried("Fishing rod"), 1);
    // The handled code is kept in the player's record, and that is what stops the same bonus from
    // being given again below.
    EXPECT_EQ(Plr.course_bonus_handled, 10);
    EXPECT_EQ(course_pending_bonus, -1);
    at_task(7);  // shown again, or after a load: handled already
    apply_course_bonus();
    apply_course_bonus();
    EXPECT_EQ(carried("Fishing rod"), 1);

    // The tracking lesson lifts only a skill below 80.
    for (int level : {79, 80}) {
        // Clears the mark of the first pass; otherwise the bonus would count as handled when level
        // 80 is tried.
        Plr.course_bonus_handled = 0;
        const int slot = 5;
        set_skill_name(Plr, slot, "TRACKING");
        Plr.skill_level[slot] = uint8_t(level);
        at_task(10);  // task 25
        apply_course_bonus();
        // Level 79 is raised to 99, while 80 is left as it is and not lifted to 99.
        EXPECT_EQ(Plr.skill_level[slot], level == 79 ? 99 : 80);
    }
}

TEST_F(Course, TheAgricultureKitGivesWhatTheCatalogueHas) {
    const auto given = [](int kind) {
        std::set<std::string> names;
        int n = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            if (Plr.plr_inv_count[s] <= 0) continue;
            ObjectRecord r;
            obj_record(Plr.plr_inv_id[s], r);
            // Whole plants are passed over even when their kind fits, so only pods, grains and
            // seeds are counted.
            if (r.kind != kind || r.item_class == ITEM_PLANT) continue;
            n += Plr.plr_inv_count[s];
            names.insert(r.name);
        }
        return std::make_pair(n, names);
    };
    const auto shovels = [] {
        int n = 0;
        for (int s = 0; s < PLR_INV_SLOTS; ++s) {
            ObjectRecord r;
            if (Plr.plr_inv_count[s] > 0 && compare_no_case(obj_record(Plr.plr_inv_id[s], r).name, "Shovel") == 0)
                n += Plr.plr_inv_count[s];
        }
        return n;
    };
    // The built-in catalogue alone has no pods, grains or seeds: a shovel.
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
    give_agriculture_kit();
    for (int kind : {432, 434, 435}) EXPECT_EQ(given(kind).first, 0) << kind;
    EXPECT_EQ(shovels(), 1);

    // A new game's catalogue holds the installation's plants and their
    // yields: three rounds of 2 to 4 of the first pods, grains and seeds.
    load_flora_item_types();
    // The pack is emptied again, or the shovel of the first kit would make two at the end.
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
    give_agriculture_kit();
    const struct {
        int kind;
        const char* name;
    } kit[] = {{432, "peas"}, {435, "Barley grains"}, {434, "Turnip seeds"}};
    for (const auto& k : kit) {
        // Three rounds give at least 3 x 2 = 6 and at most 3 x 4 = 12. The set of names must hold
        // one entry, so all rounds have to give the same sort.
        const auto [n, names] = given(k.kind);
        EXPECT_GE(n, 6) << k.kind;
        EXPECT_LE(n, 12) << k.kind;
        EXPECT_EQ(names, std::set<std::string>{k.name}) << k.kind;
    }
    EXPECT_EQ(shovels(), 1);
}

TEST_F(Course, CampsAndTradersWaitForTheWorldMap) {
    copy_text(Plr.map_name, "ZOOMMAP");
    Plr.course_bonus_handled = 0;
    // Put in place by hand, without a task that carries it.
    course_pending_bonus = 15;
    apply_course_bonus();
    EXPECT_EQ(course_pending_bonus, 15) << "still due on the local map";
    EXPECT_EQ(Plr.course_bonus_handled, 0);
    // The same pending bonus, untouched by the first call, now goes through on the world map.
    copy_text(Plr.map_name, "BIGMAP");
    messages_suppressed = false;
    reset_last_message();
    apply_course_bonus();
    EXPECT_NE(std::string(last_message).find("Rororad camps"), std::string::npos) << last_message;
    EXPECT_EQ(course_pending_bonus, -1);
    EXPECT_EQ(Plr.course_bonus_handled, 15);
    // Without this the words of the first gift would still be in last_message and the last check
    // would fail.
    reset_last_message();
    course_pending_bonus = 15;
    apply_course_bonus();
    EXPECT_EQ(std::string(last_message).find("Rororad"), std::string::npos) << "once only";
}

}  // namespace
