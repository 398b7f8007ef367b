// Barter: what goods are worth to the person the player trades with, the
// prices a village's history shifts, the player's offer item by item with
// the reasons an item is refused, and how close an offer comes. The offer
// pile and the village record are the conversation's (society/conversation.h).
#pragma once

#include <cstdint>

// One row of the goods the player asked for (32 bytes).
struct WantedEntry {
    int32_t type;       // the list row's kind
    int32_t object_id;
    int32_t count;
    int32_t slot;       // the person's carried slot
    int32_t spare[4];
};
static_assert(sizeof(WantedEntry) == 32, "a wanted row is 32 bytes");
constexpr int WANTED_LIST_SIZE = 500;
extern WantedEntry wanted_list[WANTED_LIST_SIZE];
extern int32_t wanted_count;
// The reason of the last refusal ("" when an item was refused without a
// word).
extern char goods_refusal[1024];

// The offer pile emptied (nothing goes back to the player) and the third
// list cleared.
void clear_trade_piles();
// What lies on the offer pile: the trade value and the weight of each
// object times its count.
float pile_value();
float pile_weight();
// 1 when the person talked to trades for a village: a villager (human, of
// a group, no companion, no foreign trader, neither fleeing nor bound).
int talk_partner_is_trader();
// A trader's village notes an offer above the asked value: true when it
// counts as generous (generosity grows), else a surplus pays forgiven debt
// down.
bool note_generosity(float offered, float asked);
// A price as the trader's village history shifts it.
float quote(float value);
// How close an offer comes, and a part of a whole, in words.
const char* closeness_text(float offered, float asked);
const char* fraction_text(float part, float whole);

// accept_offered_item flags.
constexpr int ACCEPT_FOR_DEBT = 0x1;       // a debt payment
constexpr int ACCEPT_SKIP_WANTS = 0x2;     // no wanted-goods or carrying checks
// Whether the person takes `count` of the object into the pile; on a
// refusal goods_refusal holds the reason.
bool accept_offered_item(int object_id, int count, int flags);
// The player picks goods to offer; the accepted ones go on the pile and
// leave the inventory, the refused ones are answered (each reason once).
void offer_items(int debt);
// After an offer: a deal when the pile (with the credit in a trade) reaches
// the asked value, else how close it came.
void evaluate_offer(int debt);

// The village's goods on the current map and in its people's packs: how
// many items pass the filter (kind code, item class, subclass; 0 = any),
// and the weight of those that meet a requirement type. Kept through a
// conversation; forget_village_stock drops what was counted (every change
// of the goods does).
int village_stock_count(int32_t village, int kind, int item_class, int subclass);
float village_stock_weight(int32_t village, int requirement_type);
void forget_village_stock();

// The panel of the bargain beside the options: what is bargained about and
// the goods on the pile, green with a deal on the table (talk_loop.cpp).
void draw_bargain_panel();
