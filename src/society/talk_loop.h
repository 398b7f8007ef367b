// One pass of a conversation: the lines the player may say in the current
// chat mode, the person's greeting, the panel of a bargain, and what a
// chosen line does (its tag).
#pragma once

// Fills the chat options and says the person's opening lines for the
// current chat mode; again 1 lists them anew after names were told.
void list_topics(int again);
// The person's greeting; mode_text holds "[questmode]" when the person
// holds an open quest.
void greet(const char* mode_text);
// Carries out a chosen line's tag.
void dispatch_response(const char* tag);
// The bargain given up: no_goodbye and the options cleared, then as
// reset_bargain.
void end_bargain();
// Nothing asked, no subject, the animals for sale listed anew, no bargain.
void reset_bargain();
