// The requirement screen every task passes through before its work: the
// place lines are tested, the items of the other lines chosen, and the
// player goes on or cancels; a cancelled (or refused) task puts the pack
// back as it was before the screen. Also the ground items a task reserved,
// the ring of saved requirement tables, and whether a creature carries what
// a task needs.
#pragma once

#include <cstdint>

#include "objects/object_store.h"
#include "work/equipment_selection.h"  // select_required_item, show_used_items

struct Requirement;

// The requirement screen for the task of that title: non-zero when the task
// may go on. The pack is kept first (see restore_collect_snapshot); with no
// lines the task goes on at once.
int Kay_Tarvikelista(const char* title);
// Tests line `row` of the task's requirements that names a place, a fire, a
// carcass or water, or chooses the items of any other line: 1 when met.
int check_place_requirement(int row);
// The requirement window: the task's title, its lines from y 182 with the
// line being looked at told in words, or, with no such line, that
// everything is at hand.
void draw_requirement_list();
// What line `row` still asks for, in the window's words with its count,
// amount or length ("!You need Slender trunk * 2."): a refusal tells it on
// the message line, which keeps it in sight when the window is gone. Ring
// text.
const char* requirement_need_text(int row);
// The line the window tells of (-1: all are met), and the task's title.
extern int requirement_row_shown;
extern char requirement_task_title[100];

// The snapshot of the pack that the requirement screen keeps for its task:
// the inventory's ids, counts and slot bytes and the records of the object
// instances carried. Put back when the task is cancelled; non-zero when it
// was (0: none kept for this task, or already put back).
int restore_collect_snapshot();
// The task has ended: its snapshot is no longer needed.
void drop_collect_snapshot();

// Ground items reserved by the task: an item record of state
// MAP_STATE_RESERVED with the reserved count in `subkind`.
// Each loses its reserved count (freed at 0) and its mark; then the table
// is packed.
void consume_reserved_ground_items();
// Each reserved count moves out of its ground item into a set-aside record
// at (x, y) marked for a trap; the marks are cleared.
void release_reserved_ground_items(int x, int y);
// The reserved ground items and the chosen pack lines marked placed become
// set-aside records at (x, y) with the work's mark.
void place_reserved_items(int x, int y, int act);

// The ring of saved requirement tables in the game folder: push writes the
// next file (both tables), pop reads the current one back. 0 when the file
// could not be written or read (a missing or short file changes nothing).
constexpr const char* REQUIREMENT_RING_FILE = "KAYTTO%d.DAT";
constexpr int REQUIREMENT_RING_FILES = 15;
int push_requirement_tables();
int pop_requirement_tables();
extern int32_t requirement_ring_position;

// 1 when every line of the list (up to 25, ended by type 0) is met by one of
// the creature's carried items or the one it wields.
int cre_has_required_items(int creature, const Requirement* list);

// The selection the screen runs: select_required_item unless a test puts
// its own.
extern int (*required_item_selector)(int row);

// The per-game reset: the snapshot, the screen's title and the ring's
// position.
void reset_requirement_check();
