// The chat screen: the player's box above, the person's box below, each
// with its picture, the lines of both printed word by word, and the box in
// which a person's action is told.
#pragma once

#include <string>
#include <vector>

// The speech cursors (canvas pixels): where the next word of the person
// and of the player goes.
constexpr int NPC_SAY_LEFT = 15, NPC_SAY_TOP = 255, NPC_SAY_WRAP = 300;
constexpr int PLAYER_SAY_LEFT = 175, PLAYER_SAY_TOP = 55, PLAYER_SAY_WRAP = 458;
// The lowest a line of the person (or the player) is drawn at: lower, the
// box is drawn anew and the words go on at its top.
constexpr int NPC_SAY_BOTTOM = 405, PLAYER_SAY_BOTTOM = 205;
extern int npc_say_x, npc_say_y;
extern int player_say_x, player_say_y;

// The whole screen: the background, "Chatting with <person>" and both
// boxes (the person is talk.talk_target). The map view stays off until the
// talk's end puts the screen back.
void draw_chat_screen();
void draw_player_talk_box();
void draw_npc_talk_box();
// The person's box drawn anew, its cursor back at the start.
void reset_npc_talk_box();
void reset_player_talk_box();
// A line of the person, word by word (presented as it goes), and of the
// player.
void npc_say(const char* text);
// The person's next words start a row of their own (nothing when its
// cursor stands at the row's start).
void npc_say_new_row();
void player_say(const char* text);
// A person's action ("shuts up.") in a box until a key; with_name puts the
// person's name in front; an empty text is a plain pause.
void emote_box(int with_name, const char* text);

// What was said and done in the talks, oldest first: the person's lines
// ("< "), the player's ("> ") and the actions ("* "), the last
// TALK_TRANSCRIPT_LINES of them; also written on the "talk" debug channel.
constexpr size_t TALK_TRANSCRIPT_LINES = 64;
extern std::vector<std::string> talk_transcript;
