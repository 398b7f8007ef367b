// Deals built on barter: goods chosen from the person, the person's own
// trade opening, a village's reward that pays for goods, paying a village
// debt, the person's proposals, and closing a deal, when the goods change
// owners and the village's records change with them.
#pragma once

#include <string>
#include <vector>

// "[PERSONAL TRADE]": the player picks goods of the person.
void choose_goods_from_person();
// The person tells whether it has goods to trade, and offers the choice.
void personal_trade_opening();
// A reward the village owes pays for the goods asked (trade mode only).
void reward_covers_subject();
// "[PAY DEBT]", "[RESTART PAYDEBT]".
void open_pay_debt();
// "[DEBT ITEMPICK]": the village's own goods on the pile are taken back.
void pay_debt_with_items();
// "[TRADE SUGGESTION]": what of the player's goods the person would take
// for the asked value.
void suggest_items(float asked);
// "[TRADECOMPLETE]" in a trade, and in a debt payment.
void complete_deal();
void complete_debt_deal();
// The pile goes into the person's pack, or on the ground at it when full.
void hand_over_pile();
// The pile back into the player's pack, the three trade piles cleared.
void return_offer_pile();
// The value of the talk village's open debt.
float talk_debt_value();

// Names joined as "A, B and C"; past `limit` characters the list stops with
// "A, B, C and so on". "" for no names.
std::string join_names(const std::vector<std::string>& names, size_t limit);
