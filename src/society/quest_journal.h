// The quest journal (F2): the accepted quests five to a page, newest
// acceptance first, and the page of one quest with its giver, its place,
// its dates and the words heard about it.
#pragma once

#include <cstdint>

struct QuestRecord;

// quest_details flags.
constexpr int QUEST_PAGE_FRESH = 8;    // a fresh screen with the journal's title bar
constexpr int QUEST_PAGE_ROW = 4;      // the block is a row of the journal's list
constexpr int QUEST_PAGE_HEADING = 2;  // the heading block alone

constexpr int JOURNAL_PAGE_QUESTS = 5;

// The key of the journal's row drawn at y: '1' for the page's first place,
// '5' for its last.
int journal_row_key(int y);

// "today", "yesterday", "N days ago" (ring text).
const char* quest_age_words(int days);
// The dates of a quest as its heading shows them: "Assigned today, expires
// in 30 days.", "Completed yesterday" (ring text).
const char* quest_dates_text(const QuestRecord& record);
// Adds the quest's heard "[info]" lines to the word buffer, each quoted and
// followed by an empty line; the number added.
int add_quest_info_lines(const QuestRecord& record);

// The giver and place block of a quest at y.
void draw_quest_header(int y, int32_t giver, int world_x, int world_y);
// Draws a quest's block at y (see the flags); in the full page the words
// heard follow and the keys are run: 1 when the player asked for the map
// (F6), else 0.
int quest_details(int y, const QuestRecord& record, int flags);
// Draws the journal page from the quest at `first` of the scan (the scan
// is made anew): the number of quests listed.
int draw_journal_page(int first);
