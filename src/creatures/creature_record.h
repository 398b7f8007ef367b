// The one record of a creature: 1,384 bytes, little-endian, the same image
// in the creature table, the working record, the templates, the creature
// file ("<name>.CRS") and "CONSTANT.CRE". Its offsets are a file format:
// every field below is asserted at its offset. Bytes no field names
// (unlisted_*) are zero in every record the game makes and carried
// unchanged by every copy, load and write. Weights are in kilograms.
#pragma once

#include <cstdint>

#include "base/platform.h"

struct CreatureRecord {
    uint8_t cre_class;
    uint8_t cre_status;
    uint8_t predator;
    uint8_t unlisted_3[1];
    int32_t type_code;
    char name[40];
    char personal_name[16];
    uint8_t hideworking;
    uint8_t timbercraft;
    uint8_t unlisted_66[7];
    char second_name[20];
    uint8_t alert;
    uint8_t unlisted_94[2];
    int32_t owner;
    uint8_t stature;
    uint8_t attitude;
    uint8_t attitude2;
    uint8_t move_mode;
    uint8_t mobility;
    uint8_t activity;
    uint8_t hunts;
    uint8_t prev_move_mode;
    int32_t npc_trait;
    uint8_t flee_state;
    uint8_t unlisted_113[1];
    uint16_t threat_x;
    uint16_t threat_y;
    uint8_t spirit_turns;
    uint8_t cre_bits;
    uint8_t unlisted_120[4];
    int32_t habitat_mode;
    int32_t party_value;
    uint8_t season_from;
    uint8_t season_to;
    uint8_t service_days;
    uint8_t talk_value;
    uint8_t home_culture;
    uint8_t weight_spread;
    uint8_t attr_int;
    uint8_t attr_str;
    uint8_t attr_end;
    uint8_t attr_dex;
    uint8_t attr_agi;
    uint8_t attr_smt;
    uint8_t attr_hrg;
    uint8_t unlisted_145[3];
    float weight;
    int16_t energy;
    uint8_t unlisted_154[1];
    uint8_t sound_kind;
    uint16_t calling_months;
    uint8_t unlisted_158[2];
    float species_f1;
    float carcass_damage_factor;
    char pain_word[10];
    char call_word[10];
    int32_t kind;
    uint8_t exertion;
    uint8_t body_calc;  // the bleeding total of its wounds, summed with the body state each turn
    uint8_t LastActionBit;
    uint8_t disposition;
    uint8_t gait2;
    uint8_t species_speed;
    uint8_t blood_lost;
    uint8_t body_state;
    uint8_t species_byte;
    uint8_t dodge;
    uint8_t combat_flag;
    uint8_t obstacle;
    uint8_t unlisted_204[2];
    uint8_t birth_winter;
    uint8_t sex_age;
    // Turns of fear left, lowered at each turn of flight: a rite's burden
    // sets it, and a frightened creature flees at two thirds of its walk.
    uint8_t fear_countdown;
    // Turns a fleeing creature stays up its tree (a kick at the tree sets it).
    uint8_t tree_turns;
    uint8_t turn_value;
    uint8_t fatigue_rate;
    uint8_t injury;  // the wound load: its wounds' damage summed with the body state each turn
    uint8_t unlisted_213[3];
    float fatigue;
    uint8_t load;
    uint8_t alarm_value;
    char attack_name[3][12];
    uint8_t attack_impact[3];
    uint8_t attack_value[3];
    uint8_t attack_aspect[3];
    uint8_t attack_skill[3];
    uint8_t natural_armour[7];
    char skill_slot_name[4][12];
    uint8_t skill_slot_level[4];
    uint8_t unlisted_329[3];
    int32_t wielded;
    int32_t inv_id[20];
    uint8_t inv_count[20];
    int32_t worn[7];
    float base_weight;
    int32_t day_mark;
    int32_t acquaintance;
    uint8_t name_known;
    uint8_t bfdom;
    uint8_t carcass_bits;
    uint8_t sound_cooldown;
    int32_t first_met_day;
    int32_t party_flags;
    int32_t escort_value;
    int32_t milking_day;
    uint8_t companion_marks;  // CRE_MARK_COMPANION, CRE_MARK_ESCORT; 0x01 cleared when an animal is bought
    uint8_t unlisted_497[7];
    int32_t follow_sotu;
    int16_t birth_day;
    uint8_t unlisted_510[2];
    int32_t trapped_at;
    int32_t stay_world_x;
    int32_t stay_world_y;
    uint8_t unlisted_524[16];
    int32_t spirit_value;
    uint32_t dress_bits;
    int16_t catch_up_count;
    uint8_t unlisted_550[2];
    int32_t leave_day;
    uint8_t attack_threshold;
    uint8_t morale2;
    uint8_t attack_state;
    uint8_t caution;
    uint8_t bfagg;
    uint8_t social_bits;
    uint8_t map_flags;
    uint8_t korkeus;
    uint32_t cre_flags;
    uint8_t unlisted_568[1];
    uint8_t foe_count;
    uint8_t neglect;  // times a companion was let go hungry (saturates at 255)
    uint8_t combat_value;
    uint8_t random_a;
    uint8_t flee_threshold;
    uint8_t avoid_threshold;
    uint8_t hyokkaavyys;
    uint8_t haavat;
    uint8_t meat_a;
    uint8_t meat_b;
    uint8_t meat_c;
    uint8_t lstatus;
    uint8_t attitude_block[20];
    uint8_t friendship;
    uint8_t move_value;
    uint8_t wake_hour;
    uint8_t greeting_bits;  // GREETED_IN_TALK, PLAYER_INTRODUCED, GREETED_ON_VISIT
    uint8_t unlisted_605[10];
    uint8_t seek_region;
    uint8_t seek_flags;
    uint8_t served;
    uint8_t main_task;
    uint8_t unlisted_619[1];
    int32_t main_task_object;
    int32_t main_task_value;
    int32_t main_task_flags;
    int32_t main_task_until;
    int32_t main_task_spare;
    uint8_t unlisted_640[54];
    char picture_key[12];
    int16_t frequency;
    uint16_t nest_flags;
    uint16_t terrain_need;
    uint32_t terrain_mask;
    // A species value of the makers: 1 a kind met alone; any other value a
    // kind met in groups (a record the defaults alone made holds 0).
    uint8_t grouping;
    uint8_t nest_month;
    uint8_t unlisted_718[1];
    uint8_t shield_cover;
    int32_t shield;
    uint8_t inv_state[20];
    int16_t saved_world_x;
    int16_t saved_world_y;
    uint32_t life_bits;
    uint8_t soc_value;
    uint8_t walk_speed;
    uint8_t max_speed;
    uint8_t wounds[6][20];
    uint8_t unlisted_875[1];
    int32_t home_x;
    int32_t home_y;
    int32_t air_state;
    int32_t Suunta;
    int32_t Puuha[10];
    int32_t task_turns[10];
    int32_t trail_x[20];
    int32_t trail_y[20];
    int32_t task_state[10];
    int32_t task_x[10];
    int32_t task_y[10];
    int32_t task_target[10];
    int32_t quest_id;
    int32_t quest_done;
    uint8_t unlisted_1300[4];
    uint16_t culture_mask1;
    uint16_t culture_mask2;
    uint16_t culture_mask3;
    uint8_t unlisted_1310[2];
    int32_t leader_ref;
    uint32_t diet1;
    uint32_t diet2;
    uint32_t sotu;
    int32_t flee_x;
    int32_t flee_y;
    int32_t Viimeisin_X;
    int32_t Viimeisin_Y;
    int16_t target_dx;
    int16_t target_dy;
    int16_t target_ref;
    int16_t expiry_day;
    int32_t lauma;
    int32_t enmity;
    int32_t fight_target;
    int32_t killer;
    float pay_value;
    float wage_shortfall;  // what the player still owes a companion that left
    float body_temp;
    int32_t turn_stamp;
};
KSM_RECORD(CreatureRecord, 1384);
KSM_OFFSET(CreatureRecord, cre_class, 0);
KSM_OFFSET(CreatureRecord, cre_status, 1);
KSM_OFFSET(CreatureRecord, predator, 2);
KSM_OFFSET(CreatureRecord, type_code, 4);
KSM_OFFSET(CreatureRecord, name, 8);
KSM_OFFSET(CreatureRecord, personal_name, 48);
KSM_OFFSET(CreatureRecord, hideworking, 64);
KSM_OFFSET(CreatureRecord, timbercraft, 65);
KSM_OFFSET(CreatureRecord, second_name, 73);
KSM_OFFSET(CreatureRecord, alert, 93);
KSM_OFFSET(CreatureRecord, owner, 96);
KSM_OFFSET(CreatureRecord, stature, 100);
KSM_OFFSET(CreatureRecord, attitude, 101);
KSM_OFFSET(CreatureRecord, attitude2, 102);
KSM_OFFSET(CreatureRecord, move_mode, 103);
KSM_OFFSET(CreatureRecord, mobility, 104);
KSM_OFFSET(CreatureRecord, activity, 105);
KSM_OFFSET(CreatureRecord, hunts, 106);
KSM_OFFSET(CreatureRecord, prev_move_mode, 107);
KSM_OFFSET(CreatureRecord, npc_trait, 108);
KSM_OFFSET(CreatureRecord, flee_state, 112);
KSM_OFFSET(CreatureRecord, threat_x, 114);
KSM_OFFSET(CreatureRecord, threat_y, 116);
KSM_OFFSET(CreatureRecord, spirit_turns, 118);
KSM_OFFSET(CreatureRecord, cre_bits, 119);
KSM_OFFSET(CreatureRecord, habitat_mode, 124);
KSM_OFFSET(CreatureRecord, party_value, 128);
KSM_OFFSET(CreatureRecord, season_from, 132);
KSM_OFFSET(CreatureRecord, season_to, 133);
KSM_OFFSET(CreatureRecord, service_days, 134);
KSM_OFFSET(CreatureRecord, talk_value, 135);
KSM_OFFSET(CreatureRecord, home_culture, 136);
KSM_OFFSET(CreatureRecord, weight_spread, 137);
KSM_OFFSET(CreatureRecord, attr_int, 138);
KSM_OFFSET(CreatureRecord, attr_str, 139);
KSM_OFFSET(CreatureRecord, attr_end, 140);
KSM_OFFSET(CreatureRecord, attr_dex, 141);
KSM_OFFSET(CreatureRecord, attr_agi, 142);
KSM_OFFSET(CreatureRecord, attr_smt, 143);
KSM_OFFSET(CreatureRecord, attr_hrg, 144);
KSM_OFFSET(CreatureRecord, weight, 148);
KSM_OFFSET(CreatureRecord, energy, 152);
KSM_OFFSET(CreatureRecord, sound_kind, 155);
KSM_OFFSET(CreatureRecord, calling_months, 156);
KSM_OFFSET(CreatureRecord, species_f1, 160);
KSM_OFFSET(CreatureRecord, carcass_damage_factor, 164);
KSM_OFFSET(CreatureRecord, pain_word, 168);
KSM_OFFSET(CreatureRecord, call_word, 178);
KSM_OFFSET(CreatureRecord, kind, 188);
KSM_OFFSET(CreatureRecord, exertion, 192);
KSM_OFFSET(CreatureRecord, body_calc, 193);
KSM_OFFSET(CreatureRecord, LastActionBit, 194);
KSM_OFFSET(CreatureRecord, disposition, 195);
KSM_OFFSET(CreatureRecord, gait2, 196);
KSM_OFFSET(CreatureRecord, species_speed, 197);
KSM_OFFSET(CreatureRecord, blood_lost, 198);
KSM_OFFSET(CreatureRecord, body_state, 199);
KSM_OFFSET(CreatureRecord, species_byte, 200);
KSM_OFFSET(CreatureRecord, dodge, 201);
KSM_OFFSET(CreatureRecord, combat_flag, 202);
KSM_OFFSET(CreatureRecord, obstacle, 203);
KSM_OFFSET(CreatureRecord, birth_winter, 206);
KSM_OFFSET(CreatureRecord, sex_age, 207);
KSM_OFFSET(CreatureRecord, fear_countdown, 208);
KSM_OFFSET(CreatureRecord, tree_turns, 209);
KSM_OFFSET(CreatureRecord, turn_value, 210);
KSM_OFFSET(CreatureRecord, fatigue_rate, 211);
KSM_OFFSET(CreatureRecord, injury, 212);
KSM_OFFSET(CreatureRecord, fatigue, 216);
KSM_OFFSET(CreatureRecord, load, 220);
KSM_OFFSET(CreatureRecord, alarm_value, 221);
KSM_OFFSET(CreatureRecord, attack_name, 222);
KSM_OFFSET(CreatureRecord, attack_impact, 258);
KSM_OFFSET(CreatureRecord, attack_value, 261);
KSM_OFFSET(CreatureRecord, attack_aspect, 264);
KSM_OFFSET(CreatureRecord, attack_skill, 267);
KSM_OFFSET(CreatureRecord, natural_armour, 270);
KSM_OFFSET(CreatureRecord, skill_slot_name, 277);
KSM_OFFSET(CreatureRecord, skill_slot_level, 325);
KSM_OFFSET(CreatureRecord, wielded, 332);
KSM_OFFSET(CreatureRecord, inv_id, 336);
KSM_OFFSET(CreatureRecord, inv_count, 416);
KSM_OFFSET(CreatureRecord, worn, 436);
KSM_OFFSET(CreatureRecord, base_weight, 464);
KSM_OFFSET(CreatureRecord, day_mark, 468);
KSM_OFFSET(CreatureRecord, acquaintance, 472);
KSM_OFFSET(CreatureRecord, name_known, 476);
KSM_OFFSET(CreatureRecord, bfdom, 477);
KSM_OFFSET(CreatureRecord, carcass_bits, 478);
KSM_OFFSET(CreatureRecord, sound_cooldown, 479);
KSM_OFFSET(CreatureRecord, first_met_day, 480);
KSM_OFFSET(CreatureRecord, party_flags, 484);
KSM_OFFSET(CreatureRecord, escort_value, 488);
KSM_OFFSET(CreatureRecord, milking_day, 492);
KSM_OFFSET(CreatureRecord, companion_marks, 496);
KSM_OFFSET(CreatureRecord, follow_sotu, 504);
KSM_OFFSET(CreatureRecord, birth_day, 508);
KSM_OFFSET(CreatureRecord, trapped_at, 512);
KSM_OFFSET(CreatureRecord, stay_world_x, 516);
KSM_OFFSET(CreatureRecord, stay_world_y, 520);
KSM_OFFSET(CreatureRecord, spirit_value, 540);
KSM_OFFSET(CreatureRecord, dress_bits, 544);
KSM_OFFSET(CreatureRecord, catch_up_count, 548);
KSM_OFFSET(CreatureRecord, leave_day, 552);
KSM_OFFSET(CreatureRecord, attack_threshold, 556);
KSM_OFFSET(CreatureRecord, morale2, 557);
KSM_OFFSET(CreatureRecord, attack_state, 558);
KSM_OFFSET(CreatureRecord, caution, 559);
KSM_OFFSET(CreatureRecord, bfagg, 560);
KSM_OFFSET(CreatureRecord, social_bits, 561);
KSM_OFFSET(CreatureRecord, map_flags, 562);
KSM_OFFSET(CreatureRecord, korkeus, 563);
KSM_OFFSET(CreatureRecord, cre_flags, 564);
KSM_OFFSET(CreatureRecord, foe_count, 569);
KSM_OFFSET(CreatureRecord, neglect, 570);
KSM_OFFSET(CreatureRecord, combat_value, 571);
KSM_OFFSET(CreatureRecord, random_a, 572);
KSM_OFFSET(CreatureRecord, flee_threshold, 573);
KSM_OFFSET(CreatureRecord, avoid_threshold, 574);
KSM_OFFSET(CreatureRecord, hyokkaavyys, 575);
KSM_OFFSET(CreatureRecord, haavat, 576);
KSM_OFFSET(CreatureRecord, meat_a, 577);
KSM_OFFSET(CreatureRecord, meat_b, 578);
KSM_OFFSET(CreatureRecord, meat_c, 579);
KSM_OFFSET(CreatureRecord, lstatus, 580);
KSM_OFFSET(CreatureRecord, attitude_block, 581);
KSM_OFFSET(CreatureRecord, friendship, 601);
KSM_OFFSET(CreatureRecord, move_value, 602);
KSM_OFFSET(CreatureRecord, wake_hour, 603);
KSM_OFFSET(CreatureRecord, greeting_bits, 604);
KSM_OFFSET(CreatureRecord, seek_region, 615);
KSM_OFFSET(CreatureRecord, seek_flags, 616);
KSM_OFFSET(CreatureRecord, served, 617);
KSM_OFFSET(CreatureRecord, main_task, 618);
KSM_OFFSET(CreatureRecord, main_task_object, 620);
KSM_OFFSET(CreatureRecord, main_task_value, 624);
KSM_OFFSET(CreatureRecord, main_task_flags, 628);
KSM_OFFSET(CreatureRecord, main_task_until, 632);
KSM_OFFSET(CreatureRecord, main_task_spare, 636);
KSM_OFFSET(CreatureRecord, picture_key, 694);
KSM_OFFSET(CreatureRecord, frequency, 706);
KSM_OFFSET(CreatureRecord, nest_flags, 708);
KSM_OFFSET(CreatureRecord, terrain_need, 710);
KSM_OFFSET(CreatureRecord, terrain_mask, 712);
KSM_OFFSET(CreatureRecord, grouping, 716);
KSM_OFFSET(CreatureRecord, nest_month, 717);
KSM_OFFSET(CreatureRecord, shield_cover, 719);
KSM_OFFSET(CreatureRecord, shield, 720);
KSM_OFFSET(CreatureRecord, inv_state, 724);
KSM_OFFSET(CreatureRecord, saved_world_x, 744);
KSM_OFFSET(CreatureRecord, saved_world_y, 746);
KSM_OFFSET(CreatureRecord, life_bits, 748);
KSM_OFFSET(CreatureRecord, soc_value, 752);
KSM_OFFSET(CreatureRecord, walk_speed, 753);
KSM_OFFSET(CreatureRecord, max_speed, 754);
KSM_OFFSET(CreatureRecord, wounds, 755);
KSM_OFFSET(CreatureRecord, home_x, 876);
KSM_OFFSET(CreatureRecord, home_y, 880);
KSM_OFFSET(CreatureRecord, air_state, 884);
KSM_OFFSET(CreatureRecord, Suunta, 888);
KSM_OFFSET(CreatureRecord, Puuha, 892);
KSM_OFFSET(CreatureRecord, task_turns, 932);
KSM_OFFSET(CreatureRecord, trail_x, 972);
KSM_OFFSET(CreatureRecord, trail_y, 1052);
KSM_OFFSET(CreatureRecord, task_state, 1132);
KSM_OFFSET(CreatureRecord, task_x, 1172);
KSM_OFFSET(CreatureRecord, task_y, 1212);
KSM_OFFSET(CreatureRecord, task_target, 1252);
KSM_OFFSET(CreatureRecord, quest_id, 1292);
KSM_OFFSET(CreatureRecord, quest_done, 1296);
KSM_OFFSET(CreatureRecord, culture_mask1, 1304);
KSM_OFFSET(CreatureRecord, culture_mask2, 1306);
KSM_OFFSET(CreatureRecord, culture_mask3, 1308);
KSM_OFFSET(CreatureRecord, leader_ref, 1312);
KSM_OFFSET(CreatureRecord, diet1, 1316);
KSM_OFFSET(CreatureRecord, diet2, 1320);
KSM_OFFSET(CreatureRecord, sotu, 1324);
KSM_OFFSET(CreatureRecord, flee_x, 1328);
KSM_OFFSET(CreatureRecord, flee_y, 1332);
KSM_OFFSET(CreatureRecord, Viimeisin_X, 1336);
KSM_OFFSET(CreatureRecord, Viimeisin_Y, 1340);
KSM_OFFSET(CreatureRecord, target_dx, 1344);
KSM_OFFSET(CreatureRecord, target_dy, 1346);
KSM_OFFSET(CreatureRecord, target_ref, 1348);
KSM_OFFSET(CreatureRecord, expiry_day, 1350);
KSM_OFFSET(CreatureRecord, lauma, 1352);
KSM_OFFSET(CreatureRecord, enmity, 1356);
KSM_OFFSET(CreatureRecord, fight_target, 1360);
KSM_OFFSET(CreatureRecord, killer, 1364);
KSM_OFFSET(CreatureRecord, pay_value, 1368);
KSM_OFFSET(CreatureRecord, wage_shortfall, 1372);
KSM_OFFSET(CreatureRecord, body_temp, 1376);
KSM_OFFSET(CreatureRecord, turn_stamp, 1380);

// cre_class
constexpr uint8_t CRE_CLASS_FREE = 0;
constexpr uint8_t CRE_CLASS_HUMAN = 1;
constexpr uint8_t CRE_CLASS_SNAKE = 11;
constexpr uint8_t CRE_CLASS_BIRD = 21;
constexpr uint8_t CRE_CLASS_WATER_BODY = 24;
constexpr uint8_t CRE_CLASS_SPIRIT = 50;
// cre_status
constexpr uint8_t STATUS_FOREIGN_TRADER = 5;
constexpr uint8_t CRE_STATUS_TIED = 9;
constexpr uint8_t STATUS_SAGE = 13, STATUS_WOMAN = 14, STATUS_CHILD = 15;
constexpr uint8_t STATUS_ROBBER = 20;
// move_mode: 2 and 99 fighting, 4, 5 and 7 fleeing
constexpr uint8_t MODE_FIGHTS = 2, MODE_FIGHTS_HARD = 99;
constexpr uint8_t MODE_ESCAPES = 4, MODE_ESCAPES_5 = 5, MODE_ESCAPES_7 = 7;
constexpr uint8_t MOVE_MODE_PARTY = 6;
constexpr uint8_t MOVE_MODE_ASLEEP = 8;
constexpr uint8_t MOVE_MODE_DEAD = 13;
// A creature in one of the fighting move modes.
inline bool in_fight_mode(const CreatureRecord& c) {
    return c.move_mode == MODE_FIGHTS || c.move_mode == MODE_FIGHTS_HARD;
}
// grouping: a kind met alone, and one met in packs, herds and flocks
constexpr uint8_t GROUPING_ALONE = 1;
constexpr uint8_t GROUPING_GROUPS = 2;
// attitude that turns a creature to the player's side when it is loaded
constexpr uint8_t ATTITUDE_TO_PLAYER = 20;
// owner of the player's creatures
constexpr int32_t OWNER_PLAYER = -1;
// sex_age
constexpr uint8_t SEX_MALE = 0x01;
constexpr uint8_t SEX_YOUNG = 0x02;
// bfdom
constexpr uint8_t BFDOM_BROUGHT_BACK = 0x01;
constexpr uint8_t BFDOM_RANDOM_GAP = 0x01;   // a follower keeps 1 to 5 squares off
constexpr uint8_t BFDOM_CATCH_UP = 0x04;     // closes up to one square, then drops the bit
constexpr uint8_t BFDOM_COMES_ALONG = 0x08;  // goes along to the next map
constexpr uint8_t BFDOM_TIED = 0x10;         // tied to a tree where it stands
// party_flags
constexpr int32_t PARTY_MEMBER = 0x100;
constexpr int32_t PARTY_WAITS = 0x200;
// life_bits: the record's one status word (the turns call it status_bits;
// map_flags is another field).
constexpr uint32_t LIFE_HUNGRY = 0x01;
constexpr uint32_t LIFE_STARVING = 0x02;
constexpr uint32_t LIFE_LOW_NEED = 0x04;
constexpr uint32_t LIFE_ICE_SCARED = 0x08;       // fled breaking ice; move_value keeps the month
constexpr uint32_t LIFE_IN_PARTY = 0x10;         // the party mark of a member of the player's party
constexpr uint32_t LIFE_ESCORTEE = 0x100;        // an escorted companion seeking a settlement
constexpr uint32_t LIFE_BOUND_TO_CELL = 0x200;   // follows only within stay_world_x, stay_world_y
constexpr uint32_t LIFE_AWAITS_PAY = 0x40000;    // served the player and awaits its wage
constexpr uint32_t LIFE_LEFT_PARTY = 0x40000000; // left the party; may join again later
constexpr uint32_t LIFE_WANTS_TALK = 0x80000000u;
// cre_flags
// The wolf of the tale of the wolf and the woman, and the mark that it ate
// bread (the curse broken).
constexpr uint32_t CRE_WOLF_MARKED = 0x02, CRE_WOLF_ATE_BREAD = 0x04;
constexpr uint32_t CRE_HAS_NEWS = 0x10;  // the quest notice: the person has a quest to tell of
constexpr uint32_t CRE_AWAY = 0x80;
constexpr uint32_t CRE_GIVER_MARKS = 0x60;  // the marks of a quest's giver
constexpr uint32_t CRE_BROUGHT_BACK = 0x100;
// The person reached a settlement it was led to; hiring clears it.
constexpr uint32_t CRE_SETTLEMENT_REACHED = 0x200;
// A rite has laid its burden on the animal (fear_countdown holds it): once in
// its life.
constexpr uint32_t CRE_BURDENED = 0x400;
// cre_bits
constexpr uint8_t CRE_BITS_OWNED = 0x01;
// dress_bits: the creature picked up or was given something; the person's
// turn looks whether there is something to put on, then clears it.
constexpr uint32_t DRESS_MARK = 0x1;
// greeting_bits: the person greeted the player in a talk, the player told
// the person who they are, the person greeted the player on a visit.
constexpr uint8_t GREETED_IN_TALK = 0x01;
constexpr uint8_t PLAYER_INTRODUCED = 0x02;
constexpr uint8_t GREETED_ON_VISIT = 0x04;
// companion_marks
constexpr uint8_t CRE_MARK_COMPANION = 0x02;
constexpr uint8_t CRE_MARK_ESCORT = 0x04;
// map_flags
constexpr uint8_t MAP_ON_WAY_HOME = 0x01;
constexpr uint8_t MAP_NOT_REACTING = 0x04;
constexpr uint8_t MAP_LEAVING = 0x10;
// The last byte of attitude_block holds flags.
constexpr int ATTITUDE_FLAGS = sizeof(CreatureRecord::attitude_block) - 1;
// fight_target of a creature that fights nobody. -1 is also the player:
// target_ref tells them apart (the player's mark, or 0 for nobody), and
// cre_target_valid answers whether a creature fights anyone.
constexpr int32_t FIGHT_TARGET_NONE = -1;
// A weight in pounds (the player's body, an item) meets a creature's
// (kilograms) only through this.
inline float pounds_in_kilograms(float pounds) { return pounds * 453.0f / 1000.0f; }
// The tasks of sleeping and of robbers leaving.
constexpr int TASK_SLEEP = 4;
constexpr int32_t TASK_ROBBERS_LEAVING = 151;
// Task codes kept in a dead body's queue: slot 0 burnt, slot 1 skinning.
constexpr int32_t TASK_BURNT = 300;
constexpr int32_t TASK_SKINNING = 301;
