// The exchange of blows: outcome tables, the one sentence that tells it,
// the combat sounds and the tactical advantage.
#include "body/melee_exchange.h"

#include <cctype>
#include <cstdarg>
#include <cstring>

#include "base/debug_log.h"
#include "base/platform.h"
#include "body/fighters.h"
#include "body/wound_checks.h"
#include "creatures/creature_files.h"
#include "creatures/creature_queries.h"
#include "creatures/creature_services.h"
#include "game/turn_state.h"
#include "objects/item_commands.h"
#include "ui/catalogue.h"
#include "ui/message_line.h"
#include "ui/sound.h"

namespace {

// Adapts play_sample, which takes a second argument, to the one-argument shape that exchange_sound
// points at.
void play_combat_sample(const char* name) { play_sample(name, 0); }

}  // namespace

// The functions below make their sounds through this pointer and call it without testing for null,
// so a replacement has to be a real function.
void (*exchange_sound)(const char* name) = play_combat_sample;
// Called only from blow_lands, straight after the smash. It takes milliseconds and must not be
// null either.
void (*exchange_pause)(uint32_t milliseconds) = [](uint32_t ms) { sound_pause(int(ms)); };

namespace {

using Table = OutcomeCell[4][4];

// In a code the first letter names the side (A attacker, D defender, B both) and the second what
// befalls it: F a fumble, S a stumble, * a blow that this side lands. The level becomes the dice
// of that effect. A good attack (row 2) on a marginal block (column 1) reads A* 1, so the attacker
// strikes with one die; on a good block it reads Blk.
const Table block_table = {
    {{"BF", 4}, {"AF", 3}, {"AF", 4}, {"AF", 5}},
    {{"DF", 3}, {"Blk", 0}, {".", 0}, {"AF", 3}},
    {{"A*", 2}, {"A*", 1}, {"Blk", 0}, {".", 0}},
    {{"A*", 3}, {"A*", 2}, {"A*", 1}, {"Blk", 0}},
};
// Nothing here makes the weapons clash, so failures are stumbles instead of fumbles. DTA hands the
// defender the tactical advantage: an inferior attack against a good dodge gives it, and the level
// stays 0 because no dice follow.
const Table dodge_table = {
    {{"BS", 3}, {"AF", 3}, {"DTA", 0}, {"DTA", 0}},
    {{"DS", 3}, {".", 0}, {".", 0}, {"DTA", 0}},
    {{"A*", 2}, {"A*", 1}, {".", 0}, {".", 0}},
    {{"A*", 3}, {"A*", 2}, {"A*", 1}, {".", 0}},
};
// A missile dodged by moving: the dodge's contents, a table of its own.
const Table missile_dodge_table = {
    {{"BS", 3}, {"AF", 3}, {"DTA", 0}, {"DTA", 0}},
    {{"DS", 3}, {".", 0}, {".", 0}, {"DTA", 0}},
    {{"A*", 2}, {"A*", 1}, {".", 0}, {".", 0}},
    {{"A*", 3}, {"A*", 2}, {"A*", 1}, {".", 0}},
};
// The one table with D* and B* cells, where the defence itself can wound. A marginal attack met by
// a superior counterstrike reads D* 2; two superior grades read B* 1 and both sides are struck.
const Table counterstrike_table = {
    {{"BF", 3}, {"AF", 4}, {"D*", 2}, {"D*", 3}},
    {{"A*", 1}, {".", 0}, {"D*", 1}, {"D*", 2}},
    {{"A*", 3}, {"A*", 2}, {"B*", 1}, {"D*", 1}},
    {{"A*", 4}, {"A*", 3}, {"A*", 1}, {"B*", 1}},
};
// The columns are alike, so the defence grade has no say. The level is the attack grade plus one,
// which lets even an inferior attack land with one die.
const Table undefended_table = {
    {{"A*", 1}, {"A*", 1}, {"A*", 1}, {"A*", 1}},
    {{"A*", 2}, {"A*", 2}, {"A*", 2}, {"A*", 2}},
    {{"A*", 3}, {"A*", 3}, {"A*", 3}, {"A*", 3}},
    {{"A*", 4}, {"A*", 4}, {"A*", 4}, {"A*", 4}},
};

// These become the ends of catalogue keys, such as DODGE_GOOD for grade 2. Their order has to
// follow the grades 0 to 3.
const char* const grade_words[4] = {"INFERIOR", "MARGINAL", "GOOD", "SUPERIOR"};

// Keeps a grade usable as an index into the tables and grade_words: -1 becomes 0 and 5 becomes 3.
int clamp_grade(int g) { return g < 0 ? 0 : (g > 3 ? 3 : g); }

// The conjunction between the attack and the defence: "but" when the
// defence turns the attack's quality, "and" when it goes along with it.
const char* melee_conjunction(int attack, int defence) {
    // A good attack (2) met by a good defence (2) gives BUT, since the defence spoils it; met by a
    // marginal one (1) it gives AND.
    if (attack >= 2) return defence >= attack ? "BUT" : "AND";
    // For a weak attack the sense turns round: a marginal attack (1) against an inferior defence
    // (0) gives BUT, against a marginal one AND.
    return defence < attack ? "BUT" : "AND";
}

// Joins the launch to the flight, with grades 0 and 1 counted as poor and 2 and 3 as good. BUT
// needs a change of side: launch 0 and flight 2 give BUT, launch 0 and flight 1 give AND, launch 3
// and flight 1 give BUT.
const char* missile_conjunction(int launch, int attack) {
    if (launch < 2) return (launch < attack && attack > 1) ? "BUT" : "AND";
    return (attack < launch && attack < 2) ? "BUT" : "AND";
}

void append_key(char* out, size_t cap, const char* key) { append_text(out, cap, message_by_key(key)); }

// The grade is used as an index unchecked, so the caller passes it clamped. A kind with no case of
// its own adds nothing to the sentence.
void append_defence_phrase(char* out, size_t cap, int kind, int grade) {
    char key[64];
    switch (kind) {
    case DEFENCE_DODGE: format_text(key, sizeof key, "DODGE_%s", grade_words[grade]); break;
    case DEFENCE_BLOCK: format_text(key, sizeof key, "BLOCK_%s", grade_words[grade]); break;
    case DEFENCE_COUNTERSTRIKE:
        // The defender's chosen option decides the wording: COUNTERSTRIKE with a weapon,
        // COUNTERATTACK without.
        format_text(key, sizeof key, "%s_%s", combat.defence_option.armed ? "COUNTERSTRIKE" : "COUNTERATTACK",
                    grade_words[grade]);
        break;
    case DEFENCE_MISSILE_DODGE:
        // The values 1 and 2 are the two dodges that missile_hit_check records, and
        // reached_creature tells whether the dodge failed. Other values, such as its 3 for a
        // target too small to hit, fall to the last branch, where an aimed missile blames the body
        // part and an unaimed one the size.
        if (combat.missile_dodge == 1)
            copy_text(key, combat.reached_creature ? "MOVEMENT_DODGE_FAILURE" : "MOVEMENT_DODGE_SUCCESS");
        else if (combat.missile_dodge == 2)
            copy_text(key, combat.reached_creature ? "MOVING_DODGE_FAILURE" : "MOVING_DODGE_SUCCESS");
        else
            copy_text(key, combat.aim_modifier ? "TARGET_LOCATION_MISS" : "TARGET_SIZE_MISS");
        break;
    case DEFENCE_SHIELD_COVER: copy_text(key, "SHIELD_PROTECTS"); break;
    default: return;
    }
    append_key(out, cap, key);
}

// The one sentence of the exchange; "" when there is nothing to say.
void compose_sentence(char* out, size_t cap, int mode, int attack, int kind, int defence) {
    // Emptied first because everything after it appends.
    out[0] = 0;
    char key[64];
    if (mode == OPTION_MISSILE) {
        // The launch ("A good shot") and the flight: the flight follows on a
        // conjunction, or starts a sentence of its own when the defence
        // takes the conjunction.
        bool opens_sentence = true;
        // The narration is the launch text that fly_missile leaves in the combat state. Without it
        // the flight has to open the sentence alone.
        if (combat.narration[0]) {
            append_text(out, cap, combat.narration);
            if (kind == DEFENCE_NONE) {
                append_text(out, cap, " ");
                append_key(out, cap, missile_conjunction(clamp_grade(combat.launch_grade), attack));
                append_text(out, cap, " ");
                opens_sentence = false;
            } else {
                append_text(out, cap, ". ");
            }
        } else {
            append_text(out, cap, "&");  // the colour of the narration's class
        }
        format_text(key, sizeof key, "TRAJECTORY_%s", grade_words[attack]);
        // Remembers where the flight's phrase starts, so that its first letter can be raised once
        // the text has been appended.
        const size_t at = std::strlen(out);
        append_key(out, cap, key);
        // The cast matters: toupper on a negative char is undefined, and letters above 127 may be
        // negative. The test of out[at] skips an empty phrase.
        if (opens_sentence && out[at]) out[at] = char(std::toupper(static_cast<unsigned char>(out[at])));
    } else {
        format_text(key, sizeof key, "MELEE_%s:<attacker>", grade_words[attack]);
        append_key(out, cap, key);
    }
    // Without a defence the sentence closes here. With one, no full stop is added after the
    // defence's phrase.
    if (kind == DEFENCE_NONE) {
        append_text(out, cap, ".");
        return;
    }
    append_text(out, cap, " ");
    append_key(out, cap, melee_conjunction(attack, defence));
    append_text(out, cap, " ");
    append_defence_phrase(out, cap, kind, defence);
}

// Whether the attacker fights with a weapon in hand: a creature only when
// it is a person holding something.
bool attacker_is_armed(int attacker) {
    // The player counts as armed with something in either hand.
    if (attacker == -1) return cre_wielded_item(-1, 1) != 0 || cre_wielded_item(-1, 2) != 0;
    // The slot is checked before Cre is indexed.
    if (!fighter_is_person(attacker) || !cre_slot_valid(attacker)) return false;
    return Cre[attacker].wielded != 0 || Cre[attacker].shield != 0;
}

// Caps the table's level by what the weapon or attack can do: level 4 with max_dice 2 strikes with
// 2. With max_dice 0 the strike is 0 and resolve_exchange then neither sounds nor tells a hit. The
// upper bound lets the result fit a byte.
int strike_of(int level, int max_dice) {
    const int s = level < max_dice ? level : max_dice;
    return s < 0 ? 0 : (s > 255 ? 255 : s);
}

const char* hit_sound(int level) {
    if (level <= 1) return "hit_minor";
    if (level == 2) return "hit_serious";
    return "hit_grievous";
}

// The answer lives in one static buffer and lasts only until the next call. Level 2 uses the bare
// key: ATTACKER_STRIKE gives ATTACKER_STRIKE_LIGHT at 1 and ATTACKER_STRIKE_HARD from 3 up.
const char* strike_key(const char* base, int level) {
    static char key[64];
    if (level <= 1) format_text(key, sizeof key, "%s_LIGHT", base);
    else if (level == 2) copy_text(key, base);
    else format_text(key, sizeof key, "%s_HARD", base);
    return key;
}

// The sounds of one exchange: none when quiet, and none of a fight the
// player neither takes part in nor perceives (asked once, when needed).
struct ExchangeSounds {
    int attacker, defender;
    bool quiet;
    // -1 means not asked yet; after the first question it holds 0 or 1 for the rest of the
    // exchange.
    int perceived = -1;
    bool audible() {
        if (quiet) return false;
        if (perceived < 0) perceived = player_perceives_fight(attacker, defender) ? 1 : 0;
        return perceived == 1;
    }
    void play(const char* name) {
        if (audible()) exchange_sound(name);
    }
    // The pause sits behind the same test as the sound, so a fight that isn't heard doesn't hold
    // up the game.
    void blow_lands() {
        if (!audible()) return;
        exchange_sound("smash");
        exchange_pause(200);
    }
};

}  // namespace

// Grades are clamped here too, so a caller may pass raw ones. The reference points into a constant
// table and stays valid.
const OutcomeCell& outcome_cell(int kind, int attack, int defence) {
    const int a = clamp_grade(attack), d = clamp_grade(defence);
    switch (kind) {
    case DEFENCE_BLOCK: return block_table[a][d];
    case DEFENCE_DODGE: return dodge_table[a][d];
    case DEFENCE_MISSILE_DODGE: return missile_dodge_table[a][d];
    case DEFENCE_COUNTERSTRIKE: return counterstrike_table[a][d];
    default: return undefended_table[a][d];
    }
}

// Works in three stages: the sentence is told, the grades (or the missile's flight) are turned
// into a code and a level, and the code is run through a row of tests that fill the outcome.
// Strikes come last, after the tests have settled them, so that sound and text follow the capped
// dice.
const ExchangeOutcome& resolve_exchange(int mode, int attack_grade, int kind, int defence_grade) {
    const int attack = clamp_grade(attack_grade);
    const int defence = clamp_grade(defence_grade);
    const int attacker = combat.attacker, defender = combat.defender;
    msg_attacker = attacker;
    msg_defender = defender;

    // The sentence is put together only when someone will read it.
    if (!messages_suppressed && player_perceives_fight(attacker, -2)) {
        char sentence[MESSAGE_BYTES];
        compose_sentence(sentence, sizeof sentence, mode, attack, kind, defence);
        if (sentence[0]) {
            heard_message_text[0] = 0;  // a composed sentence is only seen
            tell_text_about(attacker, sentence);
        }
    }

    ExchangeOutcome& out = exchange_outcome;
    // The outcome is one shared record. Without clearing it, a fumble or strike of the previous
    // exchange would stay set in this one.
    std::memset(&out, 0, sizeof out);
    char code[8];
    int level = 0;
    // A missile skips the tables, because its flight has already settled whether it reached
    // anyone. A covering shield is asked first and so overrides a hit.
    if (mode == OPTION_MISSILE) {
        if (kind == DEFENCE_SHIELD_COVER) {
            copy_text(code, "Shi");
        } else if (combat.reached_creature) {
            copy_text(code, "M*");
            // A missile that reaches a creature has at least level 1: attack grades 0 and 1 both
            // give 1, and grade 3 gives 3.
            level = attack == 0 ? 1 : attack;
        } else {
            copy_text(code, "Wld");
        }
    } else {
        const OutcomeCell& cell = outcome_cell(kind, attack, defence);
        copy_text(code, cell.code);
        level = cell.level;
    }
    debug_message_format("ATTACK_RESULT: %s%d", code, level);

    const bool player_involved = attacker == -1 || defender == -1;
    ExchangeSounds sounds{attacker, defender, combat.quiet != 0};
    const bool block = kind == DEFENCE_BLOCK;
    const bool counter = kind == DEFENCE_COUNTERSTRIKE;
    // Holds the code by reference, so a code rewritten in one test is seen by those after it. AF
    // can turn into AS and DS into a plain miss, which is why AF stands before AS and DS before
    // the miss.
    auto is = [&code](const char* c) { return std::strcmp(code, c) == 0; };
    const uint8_t lv = uint8_t(level < 0 ? 0 : (level > 255 ? 255 : level));

    if (is("BF")) {
        if (block) sounds.play("block");
        if (block || counter) out.clash = uint8_t(attack + 1);
        out.attacker_fumble = out.defender_fumble = lv;
        tell_about(defender, "FUMBLE_TOGETHER");
    }
    if (is("AF")) {
        if (block && player_involved) sounds.play("block");
        // A fumbled attack clashes one step lighter than a shared fumble: the bare attack grade,
        // thus 0 for an inferior attack.
        if (block || counter) out.clash = uint8_t(attack);
        // The level carries over to the stumble. An inferior attack against a superior block reads
        // AF 5: an armed attacker gets five fumble dice, an unarmed one five stumble dice from the
        // AS test below.
        if (attacker_is_armed(attacker)) out.attacker_fumble = lv;
        else copy_text(code, "AS");  // nothing to drop: a stumble instead
    }
    if (is("DF")) {
        if (block) {
            sounds.play("block");
            out.clash = uint8_t(attack + 1);
        }
        out.defender_fumble = lv;
    }
    if (is("BS")) {
        out.attacker_stumble = out.defender_stumble = lv;
        tell_about(defender, "STUMBLE_TOGETHER");
    }
    // Sets no field of the outcome, not even missed; its effect lies in the advantage alone.
    if (is("DTA")) {
        give_tactical_advantage(defender);
        if (player_involved) sounds.play("miss");
    }
    if (is("AS")) out.attacker_stumble = lv;
    if (is("DS")) {
        // Zero from the check turns the code into a miss, which the later test picks up and marks
        // as missed.
        if (cre_stumble_check(defender, 0, 0) == 0) copy_text(code, ".");  // already down: a plain miss
        else out.defender_stumble = lv;
    }
    if (is("Blk")) {
        sounds.play("block");
        out.blocked = 1;
        // Weapons meet harder the better the attack: in the block table Blk stands at equal grades
        // 1 to 3, giving clashes of 2 to 4.
        out.clash = uint8_t(attack + 1);
        tell_about(defender, "MELEE_BLOCK");
    }
    // The same code serves every defence. Against a block it is told as a parry with the block
    // sound, though without a clash; otherwise as a miss.
    if (is(".")) {
        out.missed = 1;
        tell_about(defender, block ? "MELEE_PARRY" : "MELEE_MISS");
        if (player_involved) sounds.play(block ? "block" : "miss");
    }
    if (is("Wld")) {
        out.missed = 1;
        // A missile that went by its target is told as a miss, one that strayed as wild. One that
        // fell short is told nothing here.
        if (combat.passed_target) tell_about(defender, "MISSILE_MISS");
        else if (!combat.too_far) tell_about(defender, "MISSILE_WILD");
        if (player_involved) sounds.play("miss");
    }
    if (is("Shi")) {
        if (player_involved) {
            sounds.play("thump");
            if (!messages_suppressed) show_message(message_by_key("MISSILE_HITS_SHIELD"));
        }
    }
    // Each side's level is capped by its own option, and both strike passages below then run.
    if (is("B*")) {
        out.attacker_strike = uint8_t(strike_of(level, combat.attack_option.max_dice));
        out.defender_strike = uint8_t(strike_of(level, combat.defence_option.max_dice));
        tell_about(attacker, "BOTH_STRIKE");
    }
    const bool missile_strike = is("M*");
    if (is("A*") || missile_strike) out.attacker_strike = uint8_t(strike_of(level, combat.attack_option.max_dice));
    if (is("D*")) out.defender_strike = uint8_t(strike_of(level, combat.defence_option.max_dice));

    if (out.attacker_strike != 0) {
        if (player_involved) sounds.blow_lands();
        // The victim's sound goes by the capped strike, not the table's level: level 4 cut to 2
        // plays hit_serious. When the player is the one striking, a single sound serves for every
        // force.
        if (defender == -1) sounds.play(hit_sound(out.attacker_strike));
        if (attacker == -1) sounds.play("hit_npc");
        const char* key = nullptr;
        if (missile_strike)
            key = combat.blunt_missile ? "MISSILE_STRIKE" : strike_key("MISSILE_STRIKE", out.attacker_strike);
        else
            key = strike_key("ATTACKER_STRIKE", out.attacker_strike);
        tell_about(defender, key);
    }
    // The roles are swapped here: the attacker is the one struck, so the text is told about the
    // attacker.
    if (out.defender_strike != 0) {
        sounds.blow_lands();
        if (attacker == -1) sounds.play(hit_sound(out.defender_strike));
        if (defender == -1) sounds.play("hit_npc");
        tell_about(attacker, strike_key("DEFENDER_STRIKE", out.defender_strike));
    }
    return out;
}

// ------------------------------------------------------------ the advantage

void give_tactical_advantage(int x) {
    if (x <= COMBAT_NOBODY) {
        tactical_advantage = ADVANTAGE_NOBODY;
        last_tactical_advantage = ADVANTAGE_NOBODY;
        return;
    }
    // Whoever had it last can't get it twice running. If fighter 5 gains it and gains it again,
    // nobody holds it, and a third gain changes nothing, because the last holder is still 5 until
    // another fighter gets it.
    if (x == last_tactical_advantage) {
        tactical_advantage = ADVANTAGE_NOBODY;
        debug_message_format("TACTICAL_ADVANTAGE tupla - ei tulosta");
        return;
    }
    if (tactical_advantage == ADVANTAGE_NOBODY || tactical_advantage == x) {
        tactical_advantage = x;
        last_tactical_advantage = x;
        debug_message_format("new LAST_TACTICAL_ADVANTAGE: %d", x);
        return;
    }
    // Another fighter holds it, so the two cancel out, but the last holder is kept. With 5 holding
    // it, a gain by the player clears it, and the player's next gain then succeeds.
    tactical_advantage = ADVANTAGE_NOBODY;
    debug_message_format("TACTICAL_ADVANTAGE molemmille - ei tulosta!");
}

// Only reads the holder and leaves the advantage in place. A holder who is neither side of the
// current exchange is answered without a text.
int announce_tactical_advantage() {
    const int holder = tactical_advantage;
    if (holder == ADVANTAGE_NOBODY) return holder;
    if (holder == combat.defender) tell_about(combat.defender, "DEFENDER_ADVANTAGE");
    else if (holder == combat.attacker) tell_about(combat.attacker, "ATTACKER_ADVANTAGE");
    return holder;
}
