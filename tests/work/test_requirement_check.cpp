// The requirement screen a task passes through: a task with no lines goes
// on at once, a place that fails refuses, ESC at the last question puts the
// pack back byte for byte (once only), the ground items a task reserved
// are spent or set aside once, the tables go round a ring of files, and a
// creature's tools are found in its hands or its pack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "console/console.h"
#include "creatures/creature_files.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "maps/terrain_types.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/message_line.h"
#include "work/requirement_check.h"
#include "work/requirements.h"
#include "work_fixture.h"

namespace {

using work_fixture::PX;
using work_fixture::PY;
using work_fixture::take_a_knife;
// An alias of the fixture's counter, so that take_a_knife and take_nothing count their calls in
// the same place.
int& selections = work_fixture::knife_selections;

// Builds a record by value only. It has no object id until it is carried or passed to
// obj_store_new.
ObjectRecord tool(const char* name, int kind, const char* skill = NO_SKILL) {
    ObjectRecord r;
    obj_clear_record(r);
    r.item_class = ITEM_TOOL;
    r.kind = kind;
    copy_text(r.name, name);
    copy_text(r.skill, skill);
    r.weight = r.full_weight = 1.0f;
    return r;
}

// Appends one requirement line to the table. The scratch is cleared first, since add_requirement
// takes the line from there and fields of an earlier line would otherwise come along.
void add_line(int type) {
    clear_requirement_scratch();
    requirement_scratch.type = type;
    add_requirement();
}

// A copy of the pack to compare against later: the three slot arrays in full, and the object
// records the slots point to. The records are copied because a task may change an object while its
// id stays in the same slot.
struct PackState {
    std::vector<int32_t> ids, counts;
    std::vector<uint8_t> states;
    std::vector<ObjectRecord> records;
};
PackState pack_state() {
    PackState p;
    p.ids.assign(Plr.plr_inv_id, Plr.plr_inv_id + PLR_INV_SLOTS);
    p.counts.assign(Plr.plr_inv_count, Plr.plr_inv_count + PLR_INV_SLOTS);
    p.states.assign(Plr.plr_inv_state, Plr.plr_inv_state + PLR_INV_SLOTS);
    // Only instance ids lead to a record; an empty slot or an id such as 120000 would index
    // outside the instances. The records are therefore packed, and record i need not belong to
    // slot i.
    for (int id : p.ids)
        if (obj_id_is_instance(id)) p.records.push_back(Objects[id - FIRST_INSTANCE_ID]);
    return p;
}
bool same_pack(const PackState& a, const PackState& b) {
    // Equal ids put the records of both copies in the same order, so comparing these first lets
    // the loop pair them by index; the size check keeps it inside both lists.
    if (a.ids != b.ids || a.counts != b.counts || a.states != b.states || a.records.size() != b.records.size())
        return false;
    // Compares every byte, including what follows the end of a name, so a record that was rebuilt
    // and merely looks alike does not pass.
    for (size_t i = 0; i < a.records.size(); ++i)
        if (std::memcmp(&a.records[i], &b.records[i], sizeof(ObjectRecord)) != 0) return false;
    return true;
}

// A selection that takes nothing and says it took part.
int take_nothing(int) {
    ++selections;
    return 0;
}

struct RequirementScreen : work_fixture::LocalWork {
    void SetUp() override {
        LocalWork::SetUp();
        // The counter belongs to the fixture's header and outlives a test, so each one starts it
        // at 0.
        selections = 0;
    }
    bool any_working_file() const {
        for (const char* name : {"COLLECT.PLR", "COLLECT2.PLR", "KAYTTO0.DAT", "KAYTTO1.DAT"})
            if (folder.exists(name)) return true;
        return false;
    }
};

TEST_F(RequirementScreen, NoLinesGoOnAtOnceAndNothingIsWritten) {
    QueuedKeys keys;  // no key is there to read
    clear_requirement_tables();
    // With an empty table the screen returns 1, go on, before it reaches any question.
    EXPECT_EQ(Kay_Tarvikelista("Test task"), 1);
    EXPECT_EQ(keys.left(), 0u);
    EXPECT_FALSE(quit_request) << "no prompt asked for a key";
    EXPECT_FALSE(any_working_file());
}

TEST_F(RequirementScreen, EscAtTheLastQuestionPutsThePackBackByteForByteOnce) {
    ScreenSession screen;
    carry(tool("Knife", 1, "KNIFE"));
    carry(tool("Rope", 333), 3);
    // A state and a count other than 1 are set in slot 1, so that a restore bringing back the ids
    // alone would be noticed.
    Plr.plr_inv_state[1] = 0x40;
    Plr.plr_inv_id[2] = 120000;  // no object: nothing of it is kept or written
    Plr.plr_inv_count[2] = 1;
    const PackState before = pack_state();
    clear_requirement_tables();
    add_line(53);
    // The selector is the hook the screen calls to choose an item for a line; here it stands in
    // for the player's choice.
    required_item_selector = take_a_knife;
    {
        QueuedKeys keys{KEY_ESC};
        // One selection is made for the line, then ESC answers the closing question: the screen
        // returns 0 and undoes the knife's selection as well.
        EXPECT_EQ(Kay_Tarvikelista("Remove teeth from a skull"), 0);
    }
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(std::string(last_message), "!Canceled.");
    EXPECT_TRUE(same_pack(before, pack_state()));
    EXPECT_FALSE(any_working_file());

    // The snapshot is spent: a second restore changes nothing.
    Plr.plr_inv_count[1] = 1;
    // The rope's count was 3 in the snapshot. Had the snapshot survived the first restore, this
    // call would return 1 and bring the 3 back over the 1 just set.
    EXPECT_EQ(restore_collect_snapshot(), 0);
    EXPECT_EQ(Plr.plr_inv_count[1], 1);
}

TEST_F(RequirementScreen, SpaceGoesOnAndTheTaskCanStillBeUndoneUntilItEnds) {
    ScreenSession screen;
    carry(tool("Knife", 1, "KNIFE"));
    const PackState before = pack_state();
    clear_requirement_tables();
    add_line(53);
    required_item_selector = take_a_knife;
    {
        QueuedKeys keys{KEY_SPACE};
        EXPECT_EQ(Kay_Tarvikelista("Carve"), 1);
    }
    // The selector really changes the pack; without this check the comparison after the restore
    // would prove nothing.
    EXPECT_FALSE(same_pack(before, pack_state()));
    // The work is broken off: the pack goes back.
    EXPECT_EQ(restore_collect_snapshot(), 1);
    EXPECT_TRUE(same_pack(before, pack_state()));

    // Once the task has ended there is nothing to go back to.
    {
        QueuedKeys keys{KEY_SPACE};
        // The restore above used up its snapshot, so the screen is passed a second time to take a
        // new one. The requirement line is still in the table.
        EXPECT_EQ(Kay_Tarvikelista("Carve"), 1);
    }
    const PackState chosen = pack_state();
    // Dropping is what a finished task does: the snapshot goes without being applied, the pack
    // stays as chosen, and a later restore returns 0.
    drop_collect_snapshot();
    EXPECT_EQ(restore_collect_snapshot(), 0);
    EXPECT_TRUE(same_pack(chosen, pack_state()));
}

TEST_F(RequirementScreen, SwitchedOffTheCheckAsksNothing) {
    carry(tool("Knife", 1, "KNIFE"));
    const PackState before = pack_state();
    clear_requirement_tables();
    add_line(53);
    required_item_selector = take_a_knife;
    // With the check off the screen returns 1 without calling the selector or reading a key. It
    // still takes its snapshot, which is why the restore below returns 1 and not 0.
    requirement_check_off = 1;
    QueuedKeys keys;
    EXPECT_EQ(Kay_Tarvikelista("Carve"), 1);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(restore_collect_snapshot(), 1);
    EXPECT_TRUE(same_pack(before, pack_state())) << "nothing was chosen, nothing changes";
}

TEST_F(RequirementScreen, ARefusedPlaceOrARoundThatTakesNothingEndsTheTask) {
    ScreenSession screen;
    carry(tool("Knife", 1, "KNIFE"));
    const PackState before = pack_state();
    clear_requirement_tables();
    add_line(53);
    add_line(56);  // no fire here
    required_item_selector = take_a_knife;
    // The queue is empty on purpose: neither the refused place nor the fruitless round may wait
    // for a key.
    QueuedKeys keys;
    EXPECT_EQ(Kay_Tarvikelista("Light a torch"), 0);
    EXPECT_EQ(std::string(last_message), "!The setting you are at now doesn't meet the requirements!");
    EXPECT_TRUE(same_pack(before, pack_state())) << "the knife chosen for the first line is back";

    clear_requirement_tables();
    add_line(53);
    required_item_selector = take_nothing;
    // The first half already counted a selection, so the counter starts again before the single
    // call is checked.
    selections = 0;
    EXPECT_EQ(Kay_Tarvikelista("Carve"), 0);
    EXPECT_EQ(selections, 1) << "a round that takes nothing is not asked again";
    EXPECT_EQ(keys.left(), 0u);
}

TEST_F(RequirementScreen, ACarcassBesideThePlayerNotBeingWorkedIsPreferred) {
    clear_requirement_tables();
    add_line(52);
    // With no carcass on the map the check returns 0 and says how near one must be.
    EXPECT_EQ(check_place_requirement(0), 0);
    EXPECT_EQ(std::string(last_message), "!You should have the carcass nearby on the ground, one step away at the most.");
    // Three carcasses are laid out: one under the player with a mark on its square, which makes it
    // the one being worked, one a diagonal step away without a mark, and one two steps away, which
    // is out of reach. The nearest is thus not the one expected.
    const int worked = put_object_on_map(MK_CARCASS, PX, PY, 1005, 1);
    put_object_on_map(MK_CARCASS_MARK, PX, PY, 1, 1);
    const int free_one = put_object_on_map(MK_CARCASS, PX + 1, PY - 1, 1006, 1);
    put_object_on_map(MK_CARCASS, PX + 2, PY, 1007, 1);
    EXPECT_EQ(check_place_requirement(0), 1);
    EXPECT_EQ(std::string(last_message), "Ok. There's a carcass beside you.");
    // A passed check leaves the index of the chosen map object in the line's place.
    EXPECT_EQ(requirements[0].place, free_one);
    // Freeing the record by its type alone leaves the others where they are, so the index in
    // worked still holds.
    Data[free_one].TYPE = MK_FREED;
    EXPECT_EQ(check_place_requirement(0), 1);
    EXPECT_EQ(requirements[0].place, worked) << "a worked one serves when it is the only one";
}

// ------------------------------------------------------------ reserved ground items

struct GroundItems : RequirementScreen {
    // Lays a new object on the player's row, dx squares away, and reserves it as a task would: the
    // state marks it and subkind holds how many of the pile are to be spent. A reserved count of 0
    // means the item is used but not used up. Without reserve the count is ignored.
    int lay(const char* name, int kind, int count, int dx, int reserved_count, bool reserve = true) {
        const int i = put_object_on_map(MK_ITEM, PX + dx, PY, obj_store_new(tool(name, kind)), count);
        if (reserve) {
            Data[i].state = MAP_STATE_RESERVED;
            Data[i].subkind = uint8_t(reserved_count);
        }
        return i;
    }
    // Adds up the amounts of all matching records rather than stopping at the first, so items put
    // down twice show up as a doubled sum.
    static int set_aside_count(int object_id, int x, int y, uint8_t mark) {
        int n = 0;
        for (const MapObject& o : Data)
            if (o.TYPE == MK_SET_ASIDE && o.DATA == object_id && o.x == x && o.y == y && o.subkind == mark)
                n += o.amount;
        return n;
    }
};

TEST_F(GroundItems, ConsumingSpendsTheReservedCountsAndFreesWhatIsUsedUp) {
    const int sticks = lay("Stick", 203, 5, 1, 2);
    const int stones = lay("Stone", 300, 2, -1, 2);
    const int axe = lay("Axe", 50, 1, 0, 0);
    const int loose = lay("Rock", 300, 4, 1, 0, false);
    // The ids are noted before the call, because consuming packs the table and the indexes from
    // lay may then point at other records.
    const int stick_id = Data[sticks].DATA, stone_id = Data[stones].DATA, axe_id = Data[axe].DATA,
              rock_id = Data[loose].DATA;
    consume_reserved_ground_items();
    // Packed: look the items up by object.
    auto amount_of = [](int id) {
        // A state that is still set adds 1000, so one number checks both amount and mark: the
        // sticks must give 5 - 2 = 3, and would give 1003 if left reserved. An object no longer on
        // the map gives 0.
        for (const MapObject& o : Data)
            if (o.TYPE == MK_ITEM && o.DATA == id) return int(o.amount) + (o.state != 0 ? 1000 : 0);
        return 0;
    };
    EXPECT_EQ(amount_of(stick_id), 3);
    EXPECT_EQ(amount_of(stone_id), 0) << "all used: freed";
    EXPECT_EQ(amount_of(axe_id), 1) << "a tool is only unmarked";
    EXPECT_EQ(amount_of(rock_id), 4);
}

TEST_F(GroundItems, ReleasingMovesTheCountsToTheTrapOnce) {
    const int sticks = lay("Stick", 203, 5, 1, 2);
    const int axe = lay("Axe", 50, 1, 0, 0);
    const int stick_id = Data[sticks].DATA;
    release_reserved_ground_items(PX + 3, PY);
    // The two reserved sticks become a set-aside record at the trap, and 5 - 2 = 3 stay where they
    // lay. The axe, reserved with 0, loses its mark and adds nothing.
    EXPECT_EQ(set_aside_count(stick_id, PX + 3, PY, SET_ASIDE_FOR_TRAP), 2);
    EXPECT_EQ(Data[sticks].amount, 3);
    EXPECT_EQ(Data[sticks].state, 0);
    EXPECT_EQ(Data[axe].state, 0);
    // Nothing twice: a second release and a consumption take no more.
    release_reserved_ground_items(PX + 3, PY);
    // Consuming spends reserved counts, so it would take two more sticks here if the release had
    // left the reservation standing.
    consume_reserved_ground_items();
    EXPECT_EQ(set_aside_count(stick_id, PX + 3, PY, SET_ASIDE_FOR_TRAP), 2);
    // Looked up by object this time, since the consumption may have moved the record away from its
    // old index.
    int left = 0;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_ITEM && o.DATA == stick_id) left += o.amount;
    EXPECT_EQ(left, 3);
}

TEST_F(GroundItems, PlacingPutsDownTheGroundAndThePackLinesWithTheWorksMark) {
    const int sticks = lay("Stick", 203, 4, 1, 4);
    const int stick_id = Data[sticks].DATA;
    // The cord exists only as an object named by the chosen lines; it is never put in a pack or on
    // the map beforehand. What appears on the map therefore comes from the lines.
    const int cord = obj_store_new(tool("Cord", 327));
    requirements_chosen[0].type = 327;
    requirements_chosen[0].found_item = cord;
    requirements_chosen[0].count = 2;
    requirements_chosen[0].source = REQ_SOURCE_PACK;
    requirements_chosen[0].placed = 1;
    // Same cord and count, but with placed at 0, so only the first line's 2 may reach the ground.
    requirements_chosen[1] = requirements_chosen[0];
    requirements_chosen[1].placed = 0;  // kept by the work itself
    place_reserved_items(PX, PY + 1, 40);
    // The second call must find nothing left to put down: neither the 4 reserved sticks nor the 2
    // cords may double.
    place_reserved_items(PX, PY + 1, 40);
    EXPECT_EQ(set_aside_count(stick_id, PX, PY + 1, 40), 4);
    EXPECT_EQ(set_aside_count(cord, PX, PY + 1, 40), 2) << "once";

    // Traps and cooking leave the used-up pack lines.
    clear_requirement_tables();
    requirements_chosen[0].type = 327;
    requirements_chosen[0].found_item = cord;
    requirements_chosen[0].count = 1;
    requirements_chosen[0].source = REQ_SOURCE_PACK;
    requirements_chosen[0].remove = 1;
    // Three lines of one cord each: used up from the pack, the same but kept, and used up from the
    // ground. Leaving items at a trap puts down the first two, which makes 2. Cooking skips the
    // kept one too, which makes 1. Neither puts down the ground line.
    requirements_chosen[1] = requirements_chosen[0];
    requirements_chosen[1].kept = 1;
    requirements_chosen[2] = requirements_chosen[0];
    requirements_chosen[2].source = REQ_SOURCE_GROUND;
    leave_used_items_at(PX - 2, PY);
    EXPECT_EQ(set_aside_count(cord, PX - 2, PY, SET_ASIDE_FOR_TRAP), 2);
    // The lines are still there after the trap call, so cooking works from the same three. It uses
    // the player's own square and mark 0.
    leave_used_items_cooking(30);
    EXPECT_EQ(set_aside_count(cord, PX, PY, 0), 1) << "the kept line stays off the map";
    // The 30 minutes passed above are added to the current game minute, 100000 in this test.
    for (const MapObject& o : Data)
        if (o.TYPE == MK_SET_ASIDE && o.x == PX && o.y == PY) { EXPECT_EQ(o.expire_minute, 100030u); }
}

// ------------------------------------------------------------ the ring

TEST_F(RequirementScreen, TheTablesGoRoundARingOfFifteenFiles) {
    clear_requirement_tables();
    add_line(50);
    add_line(55);
    requirements_chosen[0].found_item = 50007;
    // Plain byte copies of both tables, because they are about to be cleared and must come back
    // exactly.
    std::vector<uint8_t> a(sizeof requirements), b(sizeof requirements_chosen);
    std::memcpy(a.data(), requirements, a.size());
    std::memcpy(b.data(), requirements_chosen, b.size());
    std::vector<std::string> written;
    for (int push = 0; push < 16; ++push) {
        ASSERT_EQ(push_requirement_tables(), 1);
        // The position moves before the write, so after a push it names the file just written.
        // Starting from 0, the first push writes file 1, the fourteenth file 14, the fifteenth
        // wraps to file 0 and the sixteenth writes file 1 again.
        written.push_back("KAYTTO" + std::to_string(requirement_ring_position) + ".DAT");
    }
    EXPECT_EQ(written.front(), "KAYTTO1.DAT");
    EXPECT_EQ(written[13], "KAYTTO14.DAT");
    EXPECT_EQ(written[14], "KAYTTO0.DAT");
    EXPECT_EQ(written[15], "KAYTTO1.DAT");
    for (int n = 0; n < REQUIREMENT_RING_FILES; ++n)
        EXPECT_EQ(file_size(folder.file("KAYTTO" + std::to_string(n) + ".DAT")), 111200) << n;

    // Emptied first, so that the comparison can succeed only if the pop brings the tables back.
    clear_requirement_tables();
    ASSERT_EQ(pop_requirement_tables(), 1);
    EXPECT_EQ(std::memcmp(a.data(), requirements, a.size()), 0);
    EXPECT_EQ(std::memcmp(b.data(), requirements_chosen, b.size()), 0);
    EXPECT_EQ(requirement_ring_position, 1) << "pop does not move the ring";

    // A short or missing file changes nothing.
    clear_requirement_tables();
    add_line(65);
    // The file has 1000 bytes where 111200 are needed. The pop must notice this before it touches
    // the tables: line type 65 stays in place.
    folder.write("KAYTTO1.DAT", std::string(1000, 'x'));
    EXPECT_EQ(pop_requirement_tables(), 0);
    EXPECT_EQ(requirements[0].type, 65);
    remove_file(folder.file("KAYTTO1.DAT"));
    EXPECT_EQ(pop_requirement_tables(), 0);
    EXPECT_EQ(requirements[0].type, 65);
}

// A push writes exactly the two tables, whatever file stood at its place,
// and asks no flush of the disk: a village's stocking cooks dozens of
// dishes, each through the ring.
TEST_F(RequirementScreen, APushWritesJustTheTablesOverWhateverStoodThere) {
    clear_requirement_tables();
    add_line(50);
    requirements_chosen[0].found_item = 50007;
    // The expected file content is the two tables end to end, requirements first.
    std::string tables(reinterpret_cast<const char*>(requirements), sizeof requirements);
    tables.append(reinterpret_cast<const char*>(requirements_chosen), sizeof requirements_chosen);
    const struct {
        const char* what;
        int size;  // -1: no file
    } before[] = {{"no file", -1}, {"a longer file", 200000}, {"a shorter file", 10}};
    for (const auto& b : before) {
        SCOPED_TRACE(b.what);
        // Set back in each round, so that the next push lands on KAYTTO1.DAT, the file prepared
        // here.
        requirement_ring_position = 0;
        remove_file(folder.file("KAYTTO1.DAT"));
        // The longer file, 200000 bytes against 111200, would leave its tail behind if the push
        // merely wrote over the start.
        if (b.size >= 0) folder.write("KAYTTO1.DAT", std::string(size_t(b.size), 'x'));
        // The number is compared before and after the push, so syncs made elsewhere do not matter.
        const uint64_t syncs = file_syncs_made();
        ASSERT_EQ(push_requirement_tables(), 1);
        EXPECT_EQ(file_syncs_made(), syncs);
        EXPECT_TRUE(folder.read("KAYTTO1.DAT") == tables);
        clear_requirement_tables();
        ASSERT_EQ(pop_requirement_tables(), 1);
        EXPECT_EQ(std::memcmp(tables.data(), requirements, sizeof requirements), 0);
    }
    // A push goes through a temporary file, and after a successful one none may remain in the
    // folder.
    for (const DirEntry& e : list_matching(folder.file("*.*")))
        EXPECT_EQ(e.name.find(".tmp"), std::string::npos) << e.name << " left behind";
}

// However a push fails, the check is never given an older push's tables
// back as its own: the old file not taken away, the write or the rename
// failing, the disk full. The ring's file then holds this push's tables
// whole, or there is none. A program killed in the middle of a push (it
// runs no further: after a restart the ring starts afresh and every pop
// follows its own push) never leaves a file of two pushes mixed under the
// ring's name: the cut write stays in its own temporary file.
TEST_F(RequirementScreen, AFailedOrCutPushNeverGivesOlderOrMixedTablesBack) {
    // FAULT makes one file operation fail, DISK_FULL lets the space run out at it, and KILL stops
    // the push there as if the program had ended.
    enum Way { FAULT, DISK_FULL, KILL };
    const struct {
        const char* what;
        Way way;
        int nth;  // the push's operations: remove the old file, write, rename
    } cases[] = {
        {"the old file stays", FAULT, 1},   {"the write fails", FAULT, 2}, {"the rename fails", FAULT, 3},
        {"the disk is full", DISK_FULL, 2}, {"killed before", KILL, 1},    {"killed in the write", KILL, 2},
        {"killed at the rename", KILL, 3},
    };
    auto bytes = [] {
        std::string t(reinterpret_cast<const char*>(requirements), sizeof requirements);
        return t.append(reinterpret_cast<const char*>(requirements_chosen), sizeof requirements_chosen);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The two pushes differ in both tables (a write cut in half mixes
        // the first of one with the second of the other).
        requirement_ring_position = 0;
        clear_requirement_tables();
        add_line(50);
        requirements_chosen[0].found_item = 50007;
        const std::string older = bytes();
        // Fifteen pushes from position 0 fill files 1 to 14 and then 0. Every file now holds the
        // older tables and the position is back at 0, so the next push goes to KAYTTO1.DAT, where
        // an older one stands.
        for (int push = 0; push < REQUIREMENT_RING_FILES; ++push) ASSERT_EQ(push_requirement_tables(), 1);
        clear_requirement_tables();
        add_line(65);
        requirements_chosen[0].found_item = 50009;
        const std::string newer = bytes();
        // Armed only after the older pushes, so that nth counts the operations of the newer push
        // alone.
        if (c.way == FAULT) arm_file_fault(c.nth);
        if (c.way == DISK_FULL) arm_disk_full(c.nth);
        if (c.way == KILL) arm_file_stop(c.nth);
        const int pushed = push_requirement_tables();
        // Disarmed before the test's own reading and removing, which must not run into the failure
        // set for the push.
        disarm_file_fault();
        const std::string name = folder.file("KAYTTO1.DAT");
        const std::string now = folder.exists("KAYTTO1.DAT") ? folder.read("KAYTTO1.DAT") : "";
        // For a killed program the return value means nothing and is not checked. The older tables
        // may still stand in the file; a mixture may not.
        if (c.way == KILL) {
            EXPECT_TRUE(now.empty() || now == older || now == newer) << now.size() << " bytes, of no one push";
        } else {
            EXPECT_TRUE(now.empty() || now == newer) << now.size() << " bytes";
            // The result and the file must agree: 1 with the newer tables in place, or 0 with no
            // file at all.
            EXPECT_EQ(pushed == 1, !now.empty());
            clear_requirement_tables();
            // A third value, different from both pushes, tells the outcomes apart: 65 came from
            // the newer push, 70 means the pop left the tables alone, and 50 would be the older
            // push.
            add_line(70);
            if (pop_requirement_tables() == 1) EXPECT_EQ(requirements[0].type, 65);
            else EXPECT_EQ(requirements[0].type, 70) << "nothing is put back";
        }
        // A killed write leaves its temporary file behind; it is cleared away so that the next
        // case starts without it.
        for (const DirEntry& e : list_matching(folder.file(".*tmp*")))
            remove_file(folder.file(e.name));
    }
}

// ------------------------------------------------------------ creatures

TEST_F(RequirementScreen, ACreatureCarriesOrWieldsWhatTheListNeeds) {
    constexpr int WORKER = 5;
    // The creature table is shared with other tests, so this record is saved here and put back at
    // the end. The checks between are EXPECTs, which do not leave the test early.
    const CreatureRecord kept_worker = Cre[WORKER];
    std::memset(&Cre[WORKER], 0, sizeof Cre[WORKER]);
    clear_requirement_list(creature_requirement_list);
    clear_requirement_scratch();
    requirement_scratch.type = 50;
    add_requirement_to_list(creature_requirement_list);
    // The scratch is reused for the second line; only its type changes. The list now asks for two
    // things, and both must be met.
    requirement_scratch.type = 327;
    add_requirement_to_list(creature_requirement_list);
    EXPECT_EQ(cre_has_required_items(WORKER, creature_requirement_list), 0);
    // The axe's kind is 1, not the 50 the line asks for, so a match on the kind number alone would
    // miss it. The cord below does have the kind its line names.
    Cre[WORKER].wielded = obj_store_new(tool("Axe", 1, "AXE"));
    EXPECT_EQ(cre_has_required_items(WORKER, creature_requirement_list), 0) << "no cord yet";
    Cre[WORKER].inv_id[7] = obj_store_new(tool("Cord", 327));
    EXPECT_EQ(cre_has_required_items(WORKER, creature_requirement_list), 0) << "none of it carried";
    // An id in a pack slot is not enough; the count must be above 0 as well.
    Cre[WORKER].inv_count[7] = 1;
    EXPECT_EQ(cre_has_required_items(WORKER, creature_requirement_list), 1);
    // The cord is still carried, so the 0 below comes from the missing axe alone.
    Cre[WORKER].wielded = 0;
    EXPECT_EQ(cre_has_required_items(WORKER, creature_requirement_list), 0);
    Cre[WORKER] = kept_worker;
}

}  // namespace
