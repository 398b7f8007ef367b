// Orders a quest hands to a craftsman: what he was brought is used up, and
// the ordered thing lies by him as a work in progress until it is done.
#pragma once

#include "society/quest_records.h"

// "[claim craft]": the person (a Cre slot) starts the quest's order. The
// thing marked with the quest's second craft value (the one its objective
// stamped) is used up, one of it, and where it lay a work in progress
// (map-object kind 6) holds the ordered object until the quest's third
// craft value in minutes has passed; the person's main task tells that he
// is working on it. 1 when the order was started on a thing found on the
// map, 0 when only the main task was set (nothing marked lies here) or
// there is no order.
int start_craft_order(int person, const QuestRecord& q);
// The person's main task while the order is worked on, and once it is ready.
constexpr int CRAFT_ORDER_WORKING = 1, CRAFT_ORDER_READY = 2;
