// One exchange of blows: every cell of the outcome tables with the nine
// bytes it decides and what it tells, the sentence that opens it, the
// sounds and pauses only a fight the player is in or sees has, and the
// tactical advantage.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "body/attack_resolver.h"
#include "body/attack_setup.h"
#include "body/hit_wounds.h"
#include "body/melee_exchange.h"
#include "combat_fixture.h"
#include "creature_slots.h"
#include "scripted_draws.h"
#include "support/key_script.h"

namespace {

// Checks how one exchange of blows is decided and told. The expected outcome tables are written as
// text; cells_of splits a row, expected_of turns a cell into the outcome bytes and message keys,
// and these are compared with what resolve_exchange returns and what told() collects. The fixture
// puts two armed people and a wolf on the ground, and fight() loads a pair into the global combat
// record, which must happen before an exchange is resolved. Later tests cover wording, sounds,
// pauses and the passing of the tactical advantage, and the last one follows a kick through to the
// wound it leaves.
constexpr int WARRIOR = 3, GUARD = 4;

// The four tables, row by row (attack grade 0-3), each cell "code level".
struct TableText {
    int kind;
    // The row is the attack grade and the position within it the defence grade, each from 0 to 3.
    const char* rows[4];
};
// The last character of a cell is its level and the rest its code, so "AF5" is AF at level 5 and
// ".0" is a dot at level 0. Levels must therefore stay single digits.
const TableText tables[] = {
    {DEFENCE_BLOCK, {"BF4 AF3 AF4 AF5", "DF3 Blk0 .0 AF3", "A*2 A*1 Blk0 .0", "A*3 A*2 A*1 Blk0"}},
    {DEFENCE_DODGE, {"BS3 AF3 DTA0 DTA0", "DS3 .0 .0 DTA0", "A*2 A*1 .0 .0", "A*3 A*2 A*1 .0"}},
    {DEFENCE_MISSILE_DODGE, {"BS3 AF3 DTA0 DTA0", "DS3 .0 .0 DTA0", "A*2 A*1 .0 .0", "A*3 A*2 A*1 .0"}},
    {DEFENCE_COUNTERSTRIKE, {"BF3 AF4 D*2 D*3", "A*1 .0 D*1 D*2", "A*3 A*2 B*1 D*1", "A*4 A*3 A*1 B*1"}},
    {DEFENCE_NONE, {"A*1 A*1 A*1 A*1", "A*2 A*2 A*2 A*2", "A*3 A*3 A*3 A*3", "A*4 A*4 A*4 A*4"}},
};

// Splits at white space and does not check the count; the caller asserts four cells before
// indexing them.
std::vector<std::string> cells_of(const char* row) {
    std::istringstream in(row);
    std::vector<std::string> cells;
    std::string cell;
    while (in >> cell) cells.push_back(cell);
    return cells;
}

// What a cell decides between two armed people standing upright, and what
// it tells after the opening sentence.
struct Expected {
    // Starts zeroed, so every byte a code does not mention is expected to be 0.
    ExchangeOutcome bytes{};
    std::vector<std::string> keys;
};
// Translates one cell independently of the game's own code. DTA matches no branch on purpose: it
// decides no byte and tells no further line, and its effect on the advantage is checked by the
// caller.
Expected expected_of(const std::string& code, int level, int kind, int attack) {
    Expected e;
    ExchangeOutcome& o = e.bytes;
    const uint8_t lv = uint8_t(level);
    const bool weapons_meet = kind == DEFENCE_BLOCK || kind == DEFENCE_COUNTERSTRIKE;
    // Level 1 takes the light text, 2 the plain one and anything else the hard one, so levels 3
    // and 4 read alike.
    auto strike = [](const char* base, int n) {
        return std::string(base) + (n == 1 ? "_LIGHT" : n == 2 ? "" : "_HARD");
    };
    if (code == "BF") {
        // A clash is expected only where weapons meet, in a block or a counterstrike. BF stands in
        // the rows of attack grade 0, so its clash is 1.
        if (weapons_meet) o.clash = uint8_t(attack + 1);
        o.attacker_fumble = o.defender_fumble = lv;
        e.keys = {"FUMBLE_TOGETHER"};
    } else if (code == "AF") {
        // Here the clash is the bare attack grade, without the 1 added elsewhere: AF3 against a
        // block gives 0 at grade 0 and 1 at grade 1.
        if (weapons_meet) o.clash = uint8_t(attack);
        o.attacker_fumble = lv;
    } else if (code == "DF") {
        if (kind == DEFENCE_BLOCK) o.clash = uint8_t(attack + 1);
        o.defender_fumble = lv;
    } else if (code == "BS") {
        o.attacker_stumble = o.defender_stumble = lv;
        e.keys = {"STUMBLE_TOGETHER"};
    } else if (code == "DS") {
        o.defender_stumble = lv;
    } else if (code == "Blk") {
        o.blocked = 1;
        // The clash grows with the attack: a Blk cell at grades 1, 2 and 3 gives 2, 3 and 4.
        o.clash = uint8_t(attack + 1);
        e.keys = {"MELEE_BLOCK"};
    } else if (code == ".") {
        o.missed = 1;
        // The same missed byte is told as a parry against a block and as a miss against the other
        // defences.
        e.keys = {kind == DEFENCE_BLOCK ? "MELEE_PARRY" : "MELEE_MISS"};
    } else if (code == "B*") {
        o.attacker_strike = o.defender_strike = lv;
        // The order of keys is checked: the line for both comes first, then the attacker's strike,
        // then the defender's.
        e.keys = {"BOTH_STRIKE", strike("ATTACKER_STRIKE", level), strike("DEFENDER_STRIKE", level)};
    } else if (code == "A*") {
        o.attacker_strike = lv;
        e.keys = {strike("ATTACKER_STRIKE", level)};
    } else if (code == "D*") {
        o.defender_strike = lv;
        e.keys = {strike("DEFENDER_STRIKE", level)};
    }
    return e;
}

// Compares byte by byte so that a failure names the byte as well as the cell.
void expect_bytes(const ExchangeOutcome& got, const ExchangeOutcome& want, const std::string& where) {
    EXPECT_EQ(got.attacker_strike, want.attacker_strike) << where;
    EXPECT_EQ(got.defender_strike, want.defender_strike) << where;
    EXPECT_EQ(got.blocked, want.blocked) << where;
    EXPECT_EQ(got.attacker_stumble, want.attacker_stumble) << where;
    EXPECT_EQ(got.defender_stumble, want.defender_stumble) << where;
    EXPECT_EQ(got.attacker_fumble, want.attacker_fumble) << where;
    EXPECT_EQ(got.defender_fumble, want.defender_fumble) << where;
    EXPECT_EQ(got.missed, want.missed) << where;
    EXPECT_EQ(got.clash, want.clash) << where;
}

// Fixture for exchanges between the Warrior and the Guard, who share one stored sword, with a wolf
// on the player's other side. Tests that need another pair call fight() again.
class Exchange : public CombatGround {
protected:
    // A creature as the messages name it (2: with its article).
    static std::string the(int creature, int flags = 2) { return catalogue_questions.creature_name(creature, flags); }
    void SetUp() override {
        CombatGround::SetUp();
        const int sword = store(weapon_record("Iron sword", "SWORD", 200, 3, 2, 3.0f));
        creature(WARRIOR, 1, "Warrior", PX + 1, PY).wielded = sword;
        creature(GUARD, 1, "Guard", PX + 2, PY).wielded = sword;
        wolf(WOLF, PX - 1, PY);
        fight(WARRIOR, GUARD);
    }
    // Clears both options before filling them, so nothing from an earlier pairing remains. Any
    // change a test makes to combat's options has to come after this call.
    static void fight(int attacker, int defender) {
        combat.attacker = attacker;
        combat.defender = defender;
        clear_attack_option(combat.attack_option);
        clear_attack_option(combat.defence_option);
        combat.attack_option.option_kind = OPTION_MELEE;
        // Nine dice lie above the highest level in the tables, 5, so the limit on strikes stays
        // out of the way unless a test lowers it.
        combat.attack_option.max_dice = 9;
        combat.defence_option.max_dice = 9;
        combat.defence_option.armed = 1;
    }
    // An unarmed attack as the game sets it up and words it (the player's
    // kick, or a creature's attack in a slot): aimed at the body, the part
    // drawn first.
    static void attacks_unarmed(int attack, int attacker, int target) {
        // The key and the scripted draw must be in place before cre_prepare_attack runs, since
        // they answer its choice of aim and its draw of the part.
        QueuedKeys aim{'B'};
        ScriptedDraws part{0};
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_EQ(cre_prepare_attack(attack, attacker, 0, target, 0), 1);
        // The prepared attack arrives in work_option and replaces the whole option fight() filled
        // in, its dice limit included.
        combat.attack_option = combat.work_option;
        set_attack_words(combat.attack_option);
    }
};

TEST_F(Exchange, EveryCellDecidesItsNineBytesAndTellsItsKeysInOrder) {
    for (const TableText& t : tables) {
        for (int a = 0; a < 4; ++a) {
            const std::vector<std::string> cells = cells_of(t.rows[a]);
            ASSERT_EQ(cells.size(), 4u);
            for (int d = 0; d < 4; ++d) {
                const std::string& cell = cells[d];
                const std::string code = cell.substr(0, cell.size() - 1);
                const int level = cell.back() - '0';
                const std::string where = "kind " + std::to_string(t.kind) + " cell " + std::to_string(a) +
                                          "/" + std::to_string(d) + " " + cell;
                const OutcomeCell& c = outcome_cell(t.kind, a, d);
                EXPECT_EQ(std::string(c.code), code) << where;
                EXPECT_EQ(c.level, level) << where;
                // The missile table is compared cell by cell above, but no exchange is resolved
                // with it here.
                if (t.kind == DEFENCE_MISSILE_DODGE) continue;  // a melee exchange never uses it

                // Both values are reset because the same fighter cannot hold the advantage twice
                // in a row: the second of two neighbouring DTA cells would otherwise leave nobody
                // holding it.
                tactical_advantage = last_tactical_advantage = ADVANTAGE_NOBODY;
                // Drops lines told earlier, so that the count below covers this exchange alone.
                told();
                const Expected want = expected_of(code, level, t.kind, a);
                expect_bytes(resolve_exchange(OPTION_MELEE, a, t.kind, d), want.bytes, where);
                EXPECT_EQ(tactical_advantage, code == "DTA" ? GUARD : ADVANTAGE_NOBODY) << where;

                const std::vector<std::string> lines = told();
                // One more than the keys, for the opening sentence. Being an assertion, it also
                // guards the indexing that follows.
                ASSERT_EQ(lines.size(), want.keys.size() + 1) << where;
                char melee[40];
                format_text(melee, sizeof melee, "MELEE_%s:<attacker>",
                            (const char* const[]){"INFERIOR", "MARGINAL", "GOOD", "SUPERIOR"}[a]);
                // Tests the start of the line only, because the defence's part of the sentence
                // follows.
                EXPECT_EQ(lines[0].rfind(text_of(melee), 0), 0u) << where << ": " << lines[0];
                for (size_t k = 0; k < want.keys.size(); ++k)
                    EXPECT_EQ(lines[k + 1], text_of(want.keys[k].c_str())) << where << " key " << want.keys[k];
            }
        }
    }
}

// In these cases the joining word is "but" when attack and defence grades lie in the same half,
// 0-1 or 2-3, and "and" when they do not. Grades 2 and 2 give "but", 3 and 1 give "and", and 1 and
// 0 give "but" again.
TEST_F(Exchange, ADefencesSentenceTurnsOnButOrAnd) {
    fight(-1, WOLF);
    attacks_unarmed(PLAYER_KICK, -1, WOLF);
    const std::string wolf = the(WOLF);
    struct Case {
        int attack, kind, defence;
        std::string sentence;
    } cases[] = {
        {2, DEFENCE_DODGE, 2, "You attack with a good kick but " + wolf + " dodges nimbly."},
        {3, DEFENCE_DODGE, 1, "You attack with a masterly kick and " + wolf + " twists away too late."},
        {1, DEFENCE_DODGE, 0, "Your attack is a weak one but " + wolf + " dodges clumsily."},
        {0, DEFENCE_DODGE, 3, "You attack clumsily and " + wolf + " dodges with ease."},
        {2, DEFENCE_BLOCK, 3, "You attack with a good kick but " + wolf + " blocks with ease."},
        {2, DEFENCE_NONE, 0, "You attack with a good kick."},
    };
    for (const Case& c : cases) {
        told();
        resolve_exchange(OPTION_MELEE, c.attack, c.kind, c.defence);
        const std::vector<std::string> lines = told();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.sentence);
    }
    // A counterstrike reads by whether the defender strikes back armed.
    fight(WOLF, -1);
    attacks_unarmed(0, WOLF, -1);
    // Has to follow fight(), which marks the defender as armed; unarmed, the counterstrike reads
    // as lashing back.
    combat.defence_option.armed = 0;
    told();
    resolve_exchange(OPTION_MELEE, 2, DEFENCE_COUNTERSTRIKE, 2);
    EXPECT_EQ(told()[0], "It attacks with a good bite but you lash back at once.");
}

// The rule runs opposite to the one for defences: launch and flight are joined by "and" when both
// grades lie in the same half and by "but" when they differ. Launch 0 with flight 2 gives "but",
// launch 3 with flight 2 gives "and".
TEST_F(Exchange, AMissileSentenceJoinsItsFlightByTheLaunchGrade) {
    fight(-1, WOLF);
    combat.attack_option.option_kind = OPTION_MISSILE;
    combat.reached_creature = 1;
    // The leading & does not appear in the sentence told, which starts at "You".
    copy_text(combat.narration, "&You throw the spear");
    struct Case {
        int launch, attack;
        const char* joint;
    } cases[] = {
        {0, 2, " but "}, {0, 1, " and "}, {1, 3, " but "}, {1, 1, " and "},
        {2, 1, " but "}, {3, 0, " but "}, {3, 2, " and "}, {2, 3, " and "},
    };
    for (const Case& c : cases) {
        combat.launch_grade = c.launch;
        told();
        resolve_exchange(OPTION_MISSILE, c.attack, DEFENCE_NONE, 0);
        const std::string first = told()[0];
        EXPECT_EQ(first.find("You throw the spear" + std::string(c.joint) + "the missile"), 0u)
            << c.launch << "/" << c.attack << ": " << first;
    }
    // A shot's grade opens the sentence; with a defence the flight starts
    // a second one.
    copy_text(combat.narration, message_by_key("MISSILE_GOOD"));
    combat.launch_grade = 2;
    told();
    resolve_exchange(OPTION_MISSILE, 2, DEFENCE_NONE, 0);
    EXPECT_EQ(told()[0], "A good shot and the missile flies well.");
    copy_text(combat.narration, message_by_key("MISSILE_SUPERIOR"));
    combat.launch_grade = 3;
    combat.missile_dodge = 0;
    combat.aim_modifier = 0;
    told();
    resolve_exchange(OPTION_MISSILE, 3, DEFENCE_MISSILE_DODGE, 1);
    const std::string dodged = told()[0];
    EXPECT_EQ(dodged.rfind("An excellent shot. The missile flies straight and true ", 0), 0u) << dodged;
    // The shot's text must run on into the flight as a plain sentence, so no exclamation mark may
    // remain in the line.
    EXPECT_EQ(dodged.find_first_of("!"), std::string::npos) << dodged;
    // Without a launch to tell, the flight opens the sentence.
    combat.narration[0] = 0;
    told();
    resolve_exchange(OPTION_MISSILE, 2, DEFENCE_NONE, 0);
    EXPECT_EQ(told()[0], "The missile flies well.");
}

TEST_F(Exchange, AStrikeNeverExceedsTheSidesDiceAndAnAnimalFumbleIsAStumble) {
    combat.attack_option.max_dice = 2;
    // The cell is A*4, cut to the two dice allowed. The next one, A*1, is below the limit and
    // stays 1, so the limit never raises a strike.
    EXPECT_EQ(resolve_exchange(OPTION_MELEE, 3, DEFENCE_NONE, 0).attacker_strike, 2);
    EXPECT_EQ(resolve_exchange(OPTION_MELEE, 0, DEFENCE_NONE, 0).attacker_strike, 1);
    // A wolf has nothing to drop: its fumble against a block is a stumble.
    fight(WOLF, GUARD);
    // The cell is AF4: its level 4 moves unchanged from the fumble byte to the stumble byte.
    const ExchangeOutcome& o = resolve_exchange(OPTION_MELEE, 0, DEFENCE_BLOCK, 2);
    EXPECT_EQ(o.attacker_fumble, 0);
    EXPECT_EQ(o.attacker_stumble, 4);
    EXPECT_EQ(o.clash, 0);
    // A defender already down is simply missed.
    Cre[GUARD].body_state = 1;
    // The cell is DS3, which would make a standing defender stumble.
    const ExchangeOutcome& m = resolve_exchange(OPTION_MELEE, 1, DEFENCE_DODGE, 0);
    EXPECT_EQ(m.defender_stumble, 0);
    EXPECT_EQ(m.missed, 1);
}

TEST_F(Exchange, ThePlayersBlowIsHeardAndGivesItsPause) {
    fight(-1, WOLF);
    // A*3, a strike by the player, gives two sounds and one pause.
    resolve_exchange(OPTION_MELEE, 3, DEFENCE_DODGE, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"smash", "hit_npc"}));
    EXPECT_EQ(pauses, 1);
    // Without this the first exchange's sounds would still stand before the second's.
    sounds.clear();
    fight(WOLF, -1);
    resolve_exchange(OPTION_MELEE, 3, DEFENCE_DODGE, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"smash", "hit_grievous"}));
    // The quiet flag silences all of it.
    sounds.clear();
    pauses = 0;
    combat.quiet = 1;
    resolve_exchange(OPTION_MELEE, 3, DEFENCE_DODGE, 0);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(pauses, 0);
}

TEST_F(Exchange, FiftyExchangesOutOfViewPlayNoSoundAndNeverWait) {
    // Two people fighting behind the player's back, far out of sight.
    const int sword = Cre[WARRIOR].wielded;
    creature(6, 1, "Robber", PX + 40, PY).wielded = sword;
    creature(7, 1, "Hunter", PX + 41, PY).wielded = sword;
    // Both squares are hidden, so neither fighter is in view and the player is not in the fight.
    unsee(PX + 40, PY);
    unsee(PX + 41, PY);
    fight(6, 7);
    seed_random(11);
    for (int i = 0; i < 50; ++i) {
        // Picks one of three consecutive values starting at DEFENCE_BLOCK, so the numbering of the
        // defence constants matters here.
        const int kind = DEFENCE_BLOCK + random_below(3);
        const int a = random_below(4);
        const int d = random_below(4);
        resolve_exchange(OPTION_MELEE, a, kind, d);
    }
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(told().empty());
}

// Walks through the hand-over in sequence, each call relying on the state the last one left.
// Fighter 5 gains it, loses it on a second grant, 7 then gains it, and a grant to 5 while 7 holds
// it leaves nobody with it.
TEST_F(Exchange, TheAdvantageCannotBeHeldTwiceInARow) {
    give_tactical_advantage(5);
    EXPECT_EQ(tactical_advantage, 5);
    give_tactical_advantage(5);
    EXPECT_EQ(tactical_advantage, ADVANTAGE_NOBODY);
    give_tactical_advantage(7);
    EXPECT_EQ(tactical_advantage, 7);
    give_tactical_advantage(5);  // a second fighter while 7 holds it
    EXPECT_EQ(tactical_advantage, ADVANTAGE_NOBODY);
    give_tactical_advantage(-1);  // the player can hold it
    EXPECT_EQ(tactical_advantage, ADVANTAGE_PLAYER);
    EXPECT_EQ(last_tactical_advantage, ADVANTAGE_PLAYER);
    // Clears the last holder too, so the exchange below starts with no history.
    give_tactical_advantage(COMBAT_NOBODY);
    EXPECT_EQ(tactical_advantage, ADVANTAGE_NOBODY);
    EXPECT_EQ(last_tactical_advantage, ADVANTAGE_NOBODY);

    // A dodge that leaves the attacker open hands it to the defender, who
    // is told.
    told();
    // Attack 0 against dodge 3 is a DTA cell, which gives the advantage to the defender.
    resolve_exchange(OPTION_MELEE, 0, DEFENCE_DODGE, 3);
    EXPECT_EQ(announce_tactical_advantage(), GUARD);
    const std::vector<std::string> lines = told();
    // text_of words the message for the creature in msg_npc, so it is set before the expected line
    // is built.
    msg_npc = GUARD;
    EXPECT_EQ(lines.back(), text_of("DEFENDER_ADVANTAGE"));
}

// The acceptance's exchange: the player kicks a wolf, the wolf's dodge
// comes too late; the kick grazes a hind leg and the wolf goes down.
TEST_F(Exchange, ThePlayerAgainstAWolfToldInOrderThroughTheMessageLine) {
    fight(-1, WOLF);
    attacks_unarmed(PLAYER_KICK, -1, WOLF);
    combat.attack_option.max_dice = 3;
    // The strike's sentence names the part from this buffer, and no part has been chosen by a
    // wound yet.
    copy_text(msg_bodypart, "hind leg");
    told();
    const ExchangeOutcome& o = resolve_exchange(OPTION_MELEE, 2, DEFENCE_DODGE, 1);
    ASSERT_EQ(o.attacker_strike, 1);
    // One die of 6 and a bonus of 2; a light bruise (points 1 + 4), and a
    // stumble of four dice (6 each) beats the wolf's agility 12.
    ScriptedDraws draws{5, 4, 5, 5, 5, 5};
    // Uses up the first draw. Draws count from 0, so 5 is a six on the die, and 6 + 2 = 8.
    const int impact = RealImpact(o.attacker_strike, 2, 0);
    EXPECT_EQ(impact, 8);
    // An impact of 8 lies in the second blunt step, 7 to 12. The next draw gives 1 + 4 = 5 points,
    // and the last four give 24 against agility 12, so the wolf falls.
    cre_inflict_wound(WOLF, DAMAGE_BLUNT, impact, PART_THIGH, SIDE_LEFT, -1);
    EXPECT_EQ(announce_tactical_advantage(), ADVANTAGE_PLAYER);

    const std::vector<std::string> lines = told();
    std::string wolf_stumbles = the(WOLF, 0) + " stumbles and falls!";
    // The name opens the sentence and needs a capital; the cast matters because toupper is
    // undefined for negative char values.
    wolf_stumbles[0] = char(std::toupper(static_cast<unsigned char>(wolf_stumbles[0])));
    const std::vector<std::string> want = {
        "You attack with a good kick and " + the(WOLF) + " twists away too late.",
        "You graze " + the(WOLF) + " in the hind leg.",
        wolf_stumbles,
        "You gain the upper hand!",
    };
    // Comparing the whole list fixes the order of the four lines and rules out any extra one.
    EXPECT_EQ(lines, want);
    EXPECT_EQ(Cre[WOLF].body_state, 1);
    EXPECT_EQ(Cre[WOLF].injury, 5);
    EXPECT_EQ(Cre[WOLF].wounds[CW_KIND][0], WOUND_BLUNT);
    EXPECT_EQ(sounds, (std::vector<std::string>{"smash", "hit_npc"}));
    EXPECT_EQ(pauses, 1);
}

}  // namespace
