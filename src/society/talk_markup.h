// A quest speaks through the lines of its record: the tags of a line say
// what speaking it does, the reply options with their conditions say what
// the player may answer and where that leads. This runs that small language
// on the quest in the talk buffer (the quest of the person talked to).
#pragma once

#include <cstddef>

// "QUEST INI" (the talk turns to the quest), "QUEST COMPLETED", "DEBUG
// ACCEPT": 1 when the quest took over the conversation.
int quest_talk(const char* request);
// Speaks the line whose number follows "TALKLINE " and applies its tags.
void show_talkline(const char* response);
// The line's reply options whose conditions hold, into the chat options.
void list_talkline_options(int line);
// One reply-option text ("words|ACTION:answer") as a chat option; the
// line and option numbers are kept unless line is -1000. The option's
// index, -1 when it is not offered (no bar, or the table is full).
int add_quest_option(const char* option_text, int line, int option);
// The tags of a chosen quest option, applied by the conversation loop
// before its answer is spoken: accept, summary mode, "[once]", the
// confirmation of "[confirmopt]", "[close]".
void apply_chosen_quest_option(int chat_index);
// 1 when the person holds a quest that is not completed.
int npc_has_open_quest(int creature);

// The value of a valued tag ("[repinc 2]", "[pending:TALKLINE 4]"): the
// text after the keyword (and one ':' or blank) up to the closing bracket;
// false when the keyword is absent (`out` then holds the default).
bool tag_value_of(const char* tags, const char* keyword, char* out, size_t cap, const char* fallback);
