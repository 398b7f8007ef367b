// How the village's opinion of the player shows in a talk (the rest of its
// topics are declared with the other talk topics, society/talk_topics.h).
#pragma once

// A favour (recruiting, healing) asked while the village thinks little of
// the player: true when the person refused, having said so.
bool low_standing_refusal();
// "Give our <goods> back! It's not for trade!" for the last open debt of a
// goods kind the village never trades; "" when there is none.
const char* village_item_claim_text();
