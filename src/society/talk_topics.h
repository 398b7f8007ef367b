// What a conversation asks of the topics that other parts of the society
// code answer: robbers, companions and recruits, small talk and names,
// directions and healing, the village's standing in a talk, animals for
// sale, and the quest's life cycle, deliveries and rewards.
#pragma once

#include <cstdint>

#include "society/quest_records.h"

// Robbers (opening 6 and the "[ROB ...]" answers; society/robbers_talk.cpp):
// the demand, the questions, the goods named, the resistance, giving in
// (the goods taken, the character's robbery mark set), the fight (the
// whole group turns on the player), and the robbers sending the player off
// (task 151 for their group). Every step bars the plain goodbye.
void robbers_open();
void robbers_query();
void robbers_demand();
void robbers_resist();
void robbers_allow();
void robbers_fight();
void robbers_leave();
// Per game: no wanted goods remembered.
void reset_robbers_talk();

// The party_flags bit of a person hired who has not yet set out with the
// player (the contract of the hiring).
constexpr int32_t PARTY_CONTRACT = 0x400;

// Companions and recruits (society/companion_talk.cpp): the help lines
// (chat mode 7), the command lines (5) with a staying companion's remark;
// the answer to a hiring for `days` with its requirement and role words;
// a companion's complaints and reminders (in_talk 0 when it came to talk),
// its leaving with its pay claim; lent gear given back, a hiring called
// off; whether a companion or the player's animal may stay put here (1,
// and it does for an hour).
void help_lines();
void command_lines();
void staying_remark();
void recruit(int days, int requirements, int role_flags);
void companion_demands(int in_talk);
void companion_leave();
void return_loaned_gear();
void clear_contract();
int may_stay(int creature);

// Small talk, names and whereabouts (society/small_talk.cpp): the person
// tells its name; hears the player's; answers "How is it going?" the same
// way every time, with a rumour of an open quest; tells where the person
// of an identity is; offers the lines that ask after quest holders; tells
// how the player's craft order is coming along, and its skills.
void tell_name();
void introduce_player();
void how_is_it_going();
void where_is(int32_t identity);
void person_search_lines();
void craft_order_answer();
void tell_weapon_skills();
void tell_crafts();

// Directions, water, sages and healing (society/directions.cpp): the
// questions about the land, the answers found in the stored world and on
// the local map, and the sage's offer and treatment.
void directions_menu();
void give_directions(int world_code, const char* kind_name, int distant);
void water_supply_answer();
void sage_answer();
void healing_offer();
void heal_player();

// The village's standing in a talk (society/standing_talk.cpp): 1 when
// trade is allowed, else the person said why; the trade ban of a debt
// talk; word of the player's thefts and killings; the telling-off for
// mischief; a payment the player can't make; the reminder of the debt;
// the summary of it; whether the village's reward credit covers an amount
// (0 no credit, 1 it does, 2 it falls short).
int trade_refusal();
void trade_ban_talk();
void word_of_mouth();
void mischief_telling_off();
void failed_payment();
const char* debt_reminder_line();
void tell_debt_summary();
int reward_credit_covers(float amount);

// Animals for sale (society/animal_sale.cpp): the sale list made anew for
// the player's place (1 when it holds an animal; only the third and later
// animals of a kind are sold, the first two of each kept); its entries;
// whether the village keeps the animals it has; the Cre slot of the first
// listed animal that is not a dog (-1000 when none); the bought animal
// (trade_subject) handed over with a rope; and a pet named by the player.
int list_animals_for_sale();
int sale_animal_count();
const char* sale_animal_name(int index);
float sale_animal_price(int index);
bool animals_kept_for_themselves();
int first_sale_animal();
void hand_over_animal();
// name_pet: society/society_services.h.
// The asking price of an animal of the kind and weight whose meat costs
// meat_price a unit of weight: 3 x the weight's meat value rounded up, and
// three times that for a dog.
float animal_sale_price(int kind, float weight, float meat_price);
// The name the player typed for the pet: an empty line (or ESC, a text
// starting with 27) cancels and changes nothing (false); otherwise the
// name, cut to 15 characters, is the pet's and it counts as named.
bool give_pet_name(int creature, const char* typed);

// Quests (society/quest_life.cpp): accepting the quest in the talk
// buffer, "[DELIVER]" (a quest's goods or a gift), its option, the reward
// of "[claim reward]", the magic tags, and whether an object is what the
// quest wants.
void accept_quest();
void update_quest_objectives(QuestRecord& record);
void give_item_command();
void offer_deliver_option();
// A hireling's needs: 1 when the talk settled them, else 0 with the
// options to give it more, take the loan back or call the hiring off.
int offer_loan_options();
// 1 when the person spoken with has what it needs for `days` of service
// (food and weapons, as its requirement word asks); a recruit under
// contract that has it joins the party there and then.
int recruit_ready(int days);
void claim_quest_reward();
// A credit reward of `hides` squirrel hides, owed by the talk's village or,
// for a person of no village, by the village the quest concerns (0 none):
// its credit totals rise and its record is written. False when no village
// owes it.
bool credit_reward_to_village(int32_t quest_village, int hides);
void apply_magic_tags(const char* tags);
int item_fits_quest(int object_id);
