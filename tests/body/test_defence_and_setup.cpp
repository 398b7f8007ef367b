// Before the dice: how a defender meets an attack (a creature by its
// skills, the player from the "Defense Maneuver" menu), how an attack is
// set up (aspect, dice, damage kind, skill and aim, the "Weapon Aspect" and
// "Aiming Zone" menus), and the tests that sort weapons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "body/attack_setup.h"
#include "body/defence_choice.h"
#include "body/fighters.h"
#include "body/weapon_tests.h"
#include "base/text_ring.h"
#include "combat_fixture.h"
#include "creature_slots.h"
#include "creatures/creature_species.h"
#include "scripted_draws.h"
#include "support/key_script.h"
#include "support/screen_session.h"
#include "ui/input.h"
#include "ui/menus.h"

namespace {

constexpr uint8_t ATTACKING = 99;

// The creatures stand next to the player and face it.
class Defence : public CombatGround {
protected:
    void SetUp() override {
        CombatGround::SetUp();
        CreatureRecord& p = creature(PERSON, 1, "Warrior", PX + 1, PY);
        p.Suunta = 4;  // west, toward the player
        p.move_mode = ATTACKING;
        CreatureRecord& w = wolf(WOLF, PX - 1, PY);
        w.Suunta = 0;  // east
        // A creature with a dodge of 0 makes no defence at all, so the wolf needs a value here for
        // its tests to reach a dodge.
        w.dodge = 30;
        // -1 stands for the player, as attacker here and as defender in defend().
        combat.attacker = -1;
        clear_attack_option(combat.attack_option);
        combat.attack_option.option_kind = OPTION_MELEE;
        combat.attack_option.hand = 1;
    }
    // The player answers through the whole choice; a creature as one that
    // is awake and sees its attacker (the sight of creatures comes later).
    static int defend(int defender, bool aggressive = false) {
        // The answer is left in the shared combat.work_option, so its other fields must be read
        // before the next call replaces them.
        combat.defender = defender;
        if (defender == -1) NPCdefend();
        else creature_meets_attack(defender, aggressive);
        return combat.work_option.option_kind;
    }
    int shield(int defence_class) {
        // The defence class sits in the upper four bits and the lower four hold 1: class 3 is
        // packed as 0x31. The 200s stand for aspects the buckler does not have.
        ObjectRecord r = weapon_record("Buckler", "SHIELD", 1, 200, 200, 3.0f, uint8_t(defence_class << 4 | 1));
        return store(r);
    }
};

TEST_F(Defence, ACreatureWithoutDodgeNeverDefends) {
    // The shield and the aggressive flag would both speak for a defence; a dodge of 0 outweighs
    // them, and the creature is not marked as having defended.
    Cre[PERSON].dodge = 0;
    Cre[PERSON].shield = shield(3);
    EXPECT_EQ(defend(PERSON, true), DEFENCE_NONE);
    EXPECT_FALSE(Cre[PERSON].LastActionBit & ACTION_DEFENDED);
}

TEST_F(Defence, ACalmWolfTakesTheBlowAnAggressiveOrFleeingOneDodges) {
    // Standing about, it makes no active defence even when aggressive.
    EXPECT_EQ(defend(WOLF, true), DEFENCE_NONE);
    Cre[WOLF].move_mode = ATTACKING;
    EXPECT_EQ(defend(WOLF, false), DEFENCE_NONE);
    EXPECT_FALSE(Cre[WOLF].LastActionBit & ACTION_DEFENDED);
    EXPECT_EQ(defend(WOLF, true), DEFENCE_DODGE);
    EXPECT_STREQ(combat.work_option.skill_name, "DODGE");
    EXPECT_EQ(combat.work_option.weapon_class, 2);
    EXPECT_EQ(combat.work_option.origin_x, PX - 1);
    EXPECT_TRUE(Cre[WOLF].LastActionBit & ACTION_DEFENDED);
    Cre[WOLF].move_mode = 4;  // fleeing
    EXPECT_EQ(defend(WOLF, false), DEFENCE_DODGE);
}

TEST_F(Defence, AShieldAloneBlocksAboutTwoThirdsOfTheTimeAndNeverStrikesBack) {
    CreatureRecord& p = Cre[PERSON];
    p.dodge = 40;
    p.shield = shield(3);
    copy_text(p.skill_slot_name[1], sizeof p.skill_slot_name[1], "SHIELD");
    p.skill_slot_level[1] = 50;
    seed_random(7);
    constexpr int calls = 200000;
    // The second counter takes every answer that is neither block nor dodge, so 0 rules out both a
    // counterstrike and no defence at all.
    int blocks = 0, others = 0;
    for (int i = 0; i < calls; ++i) {
        const int kind = defend(PERSON, true);
        if (kind == DEFENCE_BLOCK) ++blocks;
        else if (kind != DEFENCE_DODGE) ++others;
    }
    EXPECT_NEAR(double(blocks) / calls, 0.685, 0.005);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(combat.work_option.hand, 2);
}

TEST_F(Defence, AMissileIsMetOnlyByACreatureOnTheMove) {
    combat.attack_option.option_kind = OPTION_MISSILE;
    Cre[WOLF].move_mode = ATTACKING;
    EXPECT_EQ(defend(WOLF), DEFENCE_NONE);  // it has neither attacked nor moved
    // The assignment replaces the whole set of action bits. The first call found neither bit and
    // gave no dodge; attacked alone gives kind 1, attacked and moved together kind 2.
    Cre[WOLF].LastActionBit = ACTION_ATTACKED;
    EXPECT_EQ(defend(WOLF), DEFENCE_MISSILE_DODGE);
    EXPECT_EQ(missile_dodge_kind, 1);
    EXPECT_STREQ(combat.work_option.skill_name, "MOVEDODGE");
    Cre[WOLF].LastActionBit = ACTION_ATTACKED | ACTION_MOVED;
    defend(WOLF);
    EXPECT_EQ(missile_dodge_kind, 2);
    combat.attacker = WOLF;
    EXPECT_EQ(defend(-1), DEFENCE_NONE);  // the player never dodges a missile so
}

// ------------------------------------------------------------ the setup

using AttackSetup = Defence;

TEST_F(AttackSetup, AFineWeaponRollsOneMoreDieACrudeOneLessAboveTwo) {
    // Grades 4 and 5 add a die, grades 1 and 2 take one away, and 0 and 3 leave the value. A value
    // of 2 is not lowered: grade 1 turns 5 into 4 but leaves 2 at 2.
    struct Case {
        int grade, value, dice;
    } cases[] = {{5, 3, 4}, {4, 1, 2}, {3, 3, 3}, {0, 3, 3}, {2, 3, 2}, {1, 2, 2}, {1, 5, 4}};
    for (const Case& c : cases) {
        // The three numbers are the blunt, edge and point values. A value of 200 marks an aspect
        // the weapon lacks, so with only the edge to draw from each case is an EDGE attack.
        ObjectRecord r = weapon_record("Sword", "SWORD", 200, uint8_t(c.value), 200, 3.0f);
        r.quality = uint8_t(c.grade);
        const int id = store(r);
        Cre[PERSON].wielded = id;
        ScriptedDraws draws{0, 0, 0};  // the aspect (one to draw from), the part struck
        // The arguments are the weapon or attack number, the attacker, 1 for a stored object or 0
        // for a natural attack, the target, and last the launcher (the object itself when thrown,
        // 0 when neither). The result is 1 when the attack is ready and 0 when the player cancels.
        ASSERT_EQ(cre_prepare_attack(id, PERSON, 1, -1, 0), 1);
        EXPECT_EQ(combat.work_option.max_dice, c.dice) << c.grade << "/" << c.value;
        EXPECT_EQ(combat.work_option.damage_kind, DAMAGE_CUT);
        EXPECT_STREQ(combat.work_option.aspect_text, "EDGE");
    }
}

TEST_F(AttackSetup, AYoungWolfsBiteIsWeaker) {
    ScriptedDraws draws{50, 50};
    ASSERT_EQ(cre_prepare_attack(0, WOLF, 0, -1, 0), 1);
    EXPECT_EQ(combat.work_option.max_dice, 3);
    EXPECT_EQ(combat.work_option.impact_cap, 10);
    EXPECT_EQ(combat.work_option.skill_level, 40);
    EXPECT_EQ(combat.work_option.damage_kind, DAMAGE_TEAR);
    EXPECT_STREQ(combat.work_option.aspect_text, "BITE");
    Cre[WOLF].birth_day = -150;  // five months old
    // The same two draws again, so the wolf's age is the only thing that differs: skill drops from
    // 40 to 10, the cap from 10 to 3 and the dice from 3 to 1.
    ScriptedDraws cub{50, 50};
    ASSERT_EQ(cre_prepare_attack(0, WOLF, 0, -1, 0), 1);
    EXPECT_EQ(combat.work_option.max_dice, 1);
    EXPECT_EQ(combat.work_option.impact_cap, 3);
    EXPECT_EQ(combat.work_option.skill_level, 10);
    EXPECT_TRUE(Cre[WOLF].LastActionBit & ACTION_ATTACKED);
}

// The messages name an attack by its noun, never by its code; a code the
// catalogue lacks is shown in lower case and noted once.
TEST_F(AttackSetup, AttackCodesAreShownByTheirNouns) {
    const struct {
        const char* code;
        const char* noun;
    } cases[] = {{"KICK", "kick"},     {"PUNCH", "punch"},      {"SAVAGE", "savage bite"}, {"CRUSH", "crushing hug"},
                 {"EDGE", "cut"},      {"SHOOT", "shot"},       {"BIG_BITE", "crushing bite"},
                 {"GORE", "gore"},     {"<npc_desc>", "<npc_desc>"}, {"", ""}};
    // The notes go to a file that outlasts a test, so it is removed first; otherwise older notes
    // would be counted with these.
    remove_file("debug_!body.txt");
    for (const auto& c : cases) EXPECT_STREQ(attack_noun(c.code), c.noun) << c.code;
    EXPECT_STREQ(attack_noun("GORE"), "gore");
    std::string log;
    ASSERT_TRUE(read_text_file("debug_!body.txt", log));
    size_t notes = 0;
    for (size_t at = log.find("attack GORE"); at != std::string::npos; at = log.find("attack GORE", at + 1)) ++notes;
    EXPECT_EQ(notes, 1u) << log;
    EXPECT_EQ(log.find("attack KICK"), std::string::npos);

    // Every attack of every animal and of people has its noun.
    std::vector<int> kinds = {500};  // a person: its kick
    for (int k = 0; k < 1000; ++k)
        if (species_name(k)[0] != 0) kinds.push_back(k);  // the animals of the species table
    // The GORE note has to go, since from here on the mere existence of the file means a missing
    // noun.
    remove_file("debug_!body.txt");
    std::string seen;
    for (int kind : kinds) {
        creature_template(kind);
        for (const auto& name : CreScratch.attack_name) {
            // The name field may fill its whole width without a closing zero, so the buffer is one
            // longer and copy_field gets both sizes.
            char code[sizeof name + 1];
            copy_field(code, sizeof code, name, sizeof name);
            if (!code[0]) continue;
            // Called only for the note it would leave. The templates hold names in lower case
            // while the catalogue's codes are in upper case, hence the conversion.
            attack_noun(upper_case_copy(code));
            seen += std::string(" ") + code;
        }
    }
    // A file that cannot be read is the wanted result: nothing was noted. The two searches after
    // it show that attacks were really collected, since an empty list would pass this check as
    // well.
    EXPECT_FALSE(read_text_file("debug_!body.txt", log)) << log;
    EXPECT_NE(seen.find(" kick"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" savage"), std::string::npos) << seen;
}

TEST_F(AttackSetup, ACreatureAimsLowFromTheGroundAndAtSmallTargets) {
    ScriptedDraws draws{50};
    cre_prepare_attack(0, WOLF, 0, PERSON, 0);
    EXPECT_EQ(combat.work_option.aim_zone, ZONE_BODY);
    EXPECT_EQ(combat.work_option.zone_penalty, 0);
    Cre[WOLF].body_state = BODY_FALLEN;
    ScriptedDraws low{50, 0};
    cre_prepare_attack(0, WOLF, 0, PERSON, 0);
    EXPECT_EQ(combat.work_option.aim_zone, ZONE_LEGS);
    EXPECT_EQ(combat.work_option.zone_penalty, 1);
    Cre[WOLF].body_state = BODY_UPRIGHT;
    Cre[PERSON].stature = 3;
    ScriptedDraws small{50, 0};
    cre_prepare_attack(0, WOLF, 0, PERSON, 0);
    EXPECT_EQ(combat.work_option.aim_zone, ZONE_LEGS);
}

TEST_F(AttackSetup, HelplessTargetsAndNaturalAttacks) {
    // The result is 0 for a target able to resist, 1 for one asleep or shocked, and 2 for a tied
    // animal when the player is the attacker.
    EXPECT_EQ(cre_target_helpless(-1, WOLF), 0);
    Cre[WOLF].move_mode = MOVE_MODE_ASLEEP;
    EXPECT_EQ(cre_target_helpless(-1, WOLF), 1);
    Cre[WOLF].move_mode = 0;
    Cre[WOLF].cre_status = CRE_STATUS_TIED;
    EXPECT_EQ(cre_target_helpless(-1, WOLF), 2);
    EXPECT_EQ(cre_target_helpless(PERSON, WOLF), 0);  // only the player butchers a leashed animal
    Plr.body_state = BODY_SHOCKED;
    EXPECT_EQ(cre_target_helpless(WOLF, -1), 1);

    CreatureRecord& w = Cre[WOLF];
    copy_text(w.attack_name[2], sizeof w.attack_name[2], "claw");
    // The draw counts only filled slots: slot 1 is empty, so draw 1 means slot 2 and draw 0 means
    // slot 0.
    ScriptedDraws draws{1, 0};
    EXPECT_EQ(cre_choose_natural_attack(WOLF), 2);  // among slots 0 and 2
    EXPECT_EQ(cre_choose_natural_attack(WOLF), 0);
    std::memset(w.attack_name, 0, sizeof w.attack_name);
    // With no attack name left the answer is 1000 instead of a slot number, so a caller must check
    // for it before using the result as an index.
    EXPECT_EQ(cre_choose_natural_attack(WOLF), 1000);
}

// ------------------------------------------------------------ item tests

TEST(WeaponTests, LaunchersHandWeaponsAndThrowingWeapons) {
    // A launcher is neither a hand nor a throwing weapon here, and an arrow counts as thrown
    // though its skill is BOW. The stone axe shows that a name beginning with Stone does not
    // exclude a weapon, and the tools show that the BOW skill is not enough without the weapon
    // class.
    struct Case {
        const char* name;
        const char* skill;
        uint8_t cls, sub;
        bool launcher, hand, thrown;
    } cases[] = {
        {"Short bow", "BOW", ITEM_WEAPON, 0, true, false, false},
        {"Sling", "SLING", ITEM_WEAPON, SUBCLASS_LAUNCHER, true, false, false},
        {"Arrow", "BOW", ITEM_WEAPON, SUBCLASS_MISSILE, false, false, true},
        {"Iron sword", "SWORD", ITEM_WEAPON, 0, false, true, true},
        {"Quarterstaff", "STAFF", ITEM_WEAPON, 0, false, true, false},
        {"Rock", "THROWING", ITEM_WEAPON, 0, false, false, false},
        {"Stone", "THROWING", ITEM_WEAPON, 0, false, false, false},
        {"Stone axe", "AXE", ITEM_WEAPON, 0, false, true, true},
        {"Crossbow maker's tools", "BOW", ITEM_TOOL, 0, false, false, false},
    };
    for (const Case& c : cases) {
        ObjectRecord r = CombatGround::weapon_record(c.name, c.skill, 2, 2, 2, 2.0f);
        r.item_class = c.cls;
        r.subclass = c.sub;
        EXPECT_EQ(obj_is_missile_weapon(r), c.launcher) << c.name;
        EXPECT_EQ(obj_is_hand_weapon(r), c.hand) << c.name;
        EXPECT_EQ(obj_is_throwing_weapon(r), c.thrown) << c.name;
    }
}

TEST(WeaponTests, TheStrongestAspectAndTheBetterWeapon) {
    ObjectRecord r = CombatGround::weapon_record("Spear", "SPEAR", 3, 4, 4, 4.0f);
    // This test has no fixture, so the store is emptied here and again at the end, and its objects
    // do not reach another test.
    reset_object_store();
    const int spear = obj_store_new(r);
    ScriptedDraws draws{0};
    const AspectChoice a = obj_attack_aspects(spear);
    EXPECT_EQ(a.best_value, 4);
    EXPECT_EQ(a.best_index, ASPECT_INDEX_POINT);  // the later of equals
    EXPECT_EQ(a.best_code, ASPECT_CODE_POINT);
    EXPECT_EQ(a.random_index, ASPECT_INDEX_BLUNT);
    EXPECT_EQ(a.attack_class, 1);
    const int knife = obj_store_new(CombatGround::weapon_record("Knife", "KNIFE", 200, 4, 2, 1.0f));
    const int club = obj_store_new(CombatGround::weapon_record("Club", "CLUB", 3, 200, 200, 4.0f));
    // The answer is the position of the better argument. Spear and knife are both best at 4 and
    // the knife is chosen; the club's best is 3, so the spear wins.
    EXPECT_EQ(obj_better_weapon(spear, knife), 2);
    EXPECT_EQ(obj_better_weapon(spear, club), 1);
    reset_object_store();
}

// ------------------------------------------------------------ the menus

// The player's choices on a real window: keys go through the list reader.
class PlayerChoice : public Defence {
protected:
    static inline std::unique_ptr<ScreenSession> screen;
    static void SetUpTestSuite() {
        Defence::SetUpTestSuite();
        screen = std::make_unique<ScreenSession>();
    }
    static void TearDownTestSuite() {
        screen.reset();
        Defence::TearDownTestSuite();
    }
    // The hot keys the last command menu offered, an empty row as ' '.
    static std::string offered() {
        std::string keys;
        // A row with hot key -1 becomes a space, so "D1I ?" is five rows with the fourth empty.
        // The entries of the last menu can still be read after it has closed.
        for (int i = 0; i < menu_count; ++i) keys += menu_entries[i].hot_key == -1 ? ' ' : char(menu_entries[i].hot_key);
        return keys;
    }
    // The player holds an item in a hand (an instance marked as held).
    int hold(int hand, ObjectRecord r) {
        // The bit is set before store() takes the record; the id then fills the first free
        // inventory slot with a count of 1. With no free slot the id is returned all the same.
        r.state_bits = hand == 1 ? OBJ_IN_FIRST_HAND : OBJ_IN_SECOND_HAND;
        const int id = store(r);
        for (int s = 0; s < PLR_INV_SLOTS; ++s)
            if (Plr.plr_inv_id[s] == 0) {
                Plr.plr_inv_id[s] = id;
                Plr.plr_inv_count[s] = 1;
                break;
            }
        return id;
    }
};

TEST_F(PlayerChoice, ASwordCannotBlockBareHandsButCanStrikeBack) {
    hold(1, weapon_record("Iron sword", "SWORD", 200, 3, 2, 3.0f, 0x33));
    combat.attacker = WOLF;
    // Hand 0 is an attack without a weapon, and the sword alone gets no B row against it. With
    // hand 1 the row appears, while the counterstrike is offered both times.
    combat.attack_option.hand = 0;
    {
        QueuedKeys keys{KEY_ESC};
        EXPECT_EQ(defend(-1), DEFENCE_NONE);
    }
    EXPECT_EQ(offered(), "D1I ?");
    combat.attack_option.hand = 1;
    {
        QueuedKeys keys{'1'};
        EXPECT_EQ(defend(-1), DEFENCE_COUNTERSTRIKE);
    }
    EXPECT_EQ(offered(), "DB1I ?");
    EXPECT_EQ(combat.work_option.armed, 1);
    EXPECT_EQ(combat.work_option.hand, 1);
    EXPECT_EQ(combat.work_option.weapon_class, 3);
}

TEST_F(PlayerChoice, TheShieldBlocksAndTheSwordStrikesBack) {
    hold(1, weapon_record("Iron sword", "SWORD", 200, 3, 2, 3.0f, 0x33));
    // 0x61 holds class 6 in its upper half, which becomes weapon_class when the shield blocks.
    // Unlike the sword, the shield can block an attack with hand 0.
    hold(2, weapon_record("Roundshield", "SHIELD", 2, 200, 200, 6.0f, 0x61));
    combat.attacker = WOLF;
    combat.attack_option.hand = 0;
    {
        QueuedKeys keys{'B'};
        EXPECT_EQ(defend(-1), DEFENCE_BLOCK);
    }
    EXPECT_EQ(offered(), "DB1I ?");
    EXPECT_EQ(combat.work_option.hand, 2);
    EXPECT_EQ(combat.work_option.weapon_class, 6);
    EXPECT_STREQ(combat.work_option.skill_name, "SHIELD");
    {
        QueuedKeys keys{'D'};
        EXPECT_EQ(defend(-1), DEFENCE_DODGE);
    }
    {
        QueuedKeys keys{'I'};
        EXPECT_EQ(defend(-1), DEFENCE_NONE);
    }
}

TEST_F(PlayerChoice, APointOnlySpearSkipsTheAspectAndTheAimIsChosen) {
    const int spear = store(weapon_record("Spear", "SPEAR", 200, 200, 5, 4.0f));
    QueuedKeys keys{'H'};
    ScriptedDraws draws{0, 0};  // the aspect's draw, the part struck
    ASSERT_EQ(cre_prepare_attack(spear, -1, 1, WOLF, 0), 1);
    EXPECT_EQ(keys.left(), 0u);  // one menu only: the aim
    EXPECT_EQ(combat.work_option.aspect_index, ASPECT_INDEX_POINT);
    EXPECT_EQ(combat.work_option.max_dice, 5);
    EXPECT_EQ(combat.work_option.aim_zone, ZONE_HEAD);
    EXPECT_EQ(combat.work_option.zone_penalty, 1);
    EXPECT_EQ(combat.work_option.hit_part, PART_SKULL);
    // The repeat key reuses the aim while the target stays as it was.
    combat.repeat_attack = 1;
    // No keys are queued, so the head can only come from the aim kept by the first attack, not
    // from a menu.
    QueuedKeys none;
    ScriptedDraws again{0, 0};
    ASSERT_EQ(cre_prepare_attack(spear, -1, 1, WOLF, 0), 1);
    EXPECT_EQ(combat.work_option.aim_zone, ZONE_HEAD);
}

TEST_F(PlayerChoice, AnAspectIsChosenAndEscapeCancelsWithoutTime) {
    const int sword = store(weapon_record("Iron sword", "SWORD", 1, 3, 2, 3.0f));
    {
        QueuedKeys keys{'P', 'L'};
        ScriptedDraws draws{0, 0, 0};  // the aspect's draw, the part and its side
        ASSERT_EQ(cre_prepare_attack(sword, -1, 1, WOLF, 0), 1);
        EXPECT_EQ(offered(), "BHAL");  // the aim menu was the last
        EXPECT_EQ(combat.work_option.aspect_index, ASPECT_INDEX_POINT);
        EXPECT_EQ(combat.work_option.damage_kind, DAMAGE_PIERCE);
        EXPECT_EQ(combat.work_option.aim_zone, ZONE_LEGS);
    }
    // Set to a full turn beforehand, so that the change to TURN_NO_TIME can only come from the
    // cancelled attack.
    turn_time_state = TURN_ONE_TURN;
    {
        // Escape comes at the aim menu, after the aspect is settled; no struck part is drawn, so
        // one draw is enough.
        QueuedKeys keys{'E', KEY_ESC};
        ScriptedDraws draws{0};
        EXPECT_EQ(cre_prepare_attack(sword, -1, 1, WOLF, 0), 0);
        EXPECT_EQ(turn_time_state, TURN_NO_TIME);
    }
}

TEST_F(PlayerChoice, AnArrowFromTheBowStrikesWithItsBestAspectUnderItsCap) {
    const int bow = store(weapon_record("Short bow", "BOW", 1, 200, 200, 2.0f));
    ObjectRecord a = weapon_record("Arrow", "BOW", 200, 4, 2, 0.1f);
    a.subclass = SUBCLASS_MISSILE;
    const int arrow = store(a);
    QueuedKeys keys{'B'};
    ScriptedDraws draws{0, 50};
    // The bow as last argument makes this a shot: the aspect text is SHOOT, though the edge, 4
    // against the point's 2, is the aspect that strikes.
    ASSERT_EQ(cre_prepare_attack(arrow, -1, 1, WOLF, bow), 1);
    EXPECT_EQ(combat.work_option.option_kind, OPTION_MISSILE);
    EXPECT_EQ(combat.work_option.is_shot, 1);
    EXPECT_EQ(combat.work_option.aspect_index, ASPECT_INDEX_EDGE);
    EXPECT_EQ(combat.work_option.impact_cap, 20);
    EXPECT_STREQ(combat.work_option.aspect_text, "SHOOT");
}

TEST_F(PlayerChoice, AThrowerAimsAroundThePlayersShield) {
    hold(2, weapon_record("Roundshield", "SHIELD", 2, 200, 200, 6.0f, 0x61));
    const int stone = store(weapon_record("Throwing stone", "THROWING", 2, 200, 200, 1.0f));
    // The shield counts only when the player faces the thrower; turned away with facing 4, no
    // cover is drawn and that script is shorter.
    facing = 0;  // east, toward the warrior
    Plr.shield_stance = 0x02;  // held in the centre
    struct Case {
        // The cover draw decides where the throw goes around a centred shield: 0 and 1 mean the
        // head at penalty 2, 2 and 3 the legs at penalty 3, and 4 the body at no penalty.
        int cover_draw, zone, penalty;
    } cases[] = {{0, ZONE_HEAD, 2}, {1, ZONE_HEAD, 2}, {2, ZONE_LEGS, 3}, {3, ZONE_LEGS, 3}, {4, ZONE_BODY, 0}};
    for (const Case& c : cases) {
        ScriptedDraws draws{0, c.cover_draw, 50, 0};  // the aspect, the cover, the part and its side
        // The stone is passed as both weapon and launcher, which makes it a throw.
        ASSERT_EQ(cre_prepare_attack(stone, PERSON, 1, -1, stone), 1);
        EXPECT_EQ(combat.work_option.aim_zone, c.zone) << c.cover_draw;
        EXPECT_EQ(combat.work_option.zone_penalty, c.penalty) << c.cover_draw;
    }
    // Held high, the shield leaves the legs to a coin toss.
    Plr.shield_stance = 0x04;
    ScriptedDraws high{0, 0, 50, 0};
    cre_prepare_attack(stone, PERSON, 1, -1, stone);
    EXPECT_EQ(combat.work_option.aim_zone, ZONE_LEGS);
    // From behind the shield is no matter: the body, as always.
    facing = 4;
    ScriptedDraws behind{0, 50};
    cre_prepare_attack(stone, PERSON, 1, -1, stone);
    EXPECT_EQ(combat.work_option.aim_zone, ZONE_BODY);
    EXPECT_EQ(combat.work_option.zone_penalty, 0);
    facing = 0;
}

TEST_F(PlayerChoice, AHelplessTargetIsStruckWhereThePlayerChooses) {
    Cre[WOLF].move_mode = MOVE_MODE_ASLEEP;
    // The neck of a sleeping wolf: a deathblow, without the zone's penalty.
    QueuedKeys keys{'N'};
    ScriptedDraws draws{0};
    ASSERT_EQ(cre_prepare_attack(9, -1, 0, WOLF, 0), 1);  // a kick
    EXPECT_EQ(offered(), "NSCB");
    EXPECT_EQ(combat.work_option.helpless, 1);
    EXPECT_EQ(combat.work_option.deathblow, 1);
    EXPECT_EQ(combat.work_option.hit_part, PART_NECK);
    EXPECT_EQ(combat.work_option.zone_penalty, 0);
    EXPECT_EQ(combat.work_option.max_dice, 3);
    EXPECT_STREQ(combat.work_option.aspect_text, "KICK");
    // A punch rolls one die at most.
    Cre[WOLF].move_mode = 0;
    QueuedKeys body{'B'};
    ScriptedDraws more{0};
    ASSERT_EQ(cre_prepare_attack(4, -1, 0, WOLF, 0), 1);
    EXPECT_EQ(combat.work_option.max_dice, 1);
    EXPECT_EQ(combat.work_option.deathblow, 0);
    EXPECT_STREQ(combat.work_option.skill_name, "UNARMED");
}

}  // namespace
