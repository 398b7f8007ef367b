// What a person fighting the player takes in hand: its best weapon, a
// shield while the foe is still away, a bow with arrows enough at range,
// the shield raised against a shooter, and the arrow off its stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "body/body_condition.h"
#include "body/creature_fights.h"
#include "body/weapon_choice.h"
#include "combat_fixture.h"
#include "creatures/creature_levels.h"
#include "objects/inventory.h"
#include "objects/item_catalogue.h"
#include "objects/object_names.h"
#include "scripted_draws.h"

namespace {

// The creature slot of the person under test. The shooting test puts its wolf in slot 1, so the
// two never share a record.
constexpr int ARMED_PERSON = 0;

// The tests build a fighter, put objects in the store and carry their ids in the pack, call one of
// the body functions on the slot, then read the result from the creature's own record: the two
// hands, the pack, the cover or the load. Tests that loop over cases empty the object tables
// between them, because each case stores its own objects.
class WeaponChoice : public CombatGround {
protected:
    void SetUp() override {
        CombatGround::SetUp();
        // Switched on after the ground is set up and off before it is torn down, the reverse
        // order, so the flag holds only for the test body.
        messages_suppressed = true;
    }
    void TearDown() override {
        messages_suppressed = false;
        CombatGround::TearDown();
    }
    // A person `distance` squares east of the player, set on the player.
    static CreatureRecord& fighter(int distance) {
        CreatureRecord& c = creature(ARMED_PERSON, CRE_CLASS_HUMAN, "Warrior", PX + distance, PY);
        // Target -1 stands for the player; 0 and up name a creature slot, as the shooting test
        // uses with 1.
        cre_set_target(ARMED_PERSON, -1);
        return c;
    }
    // The name field is zeroed first so that a shorter name leaves no letters of a longer one
    // behind it. The copy adds no ending zero of its own, so the name must fit the field, and the
    // level must fit a byte.
    static void skill(CreatureRecord& c, int slot, const char* name, int level) {
        std::memset(c.skill_slot_name[slot], 0, sizeof c.skill_slot_name[slot]);
        std::memcpy(c.skill_slot_name[slot], name, std::strlen(name));
        c.skill_slot_level[slot] = uint8_t(level);
    }
    // Puts the stack in the first slot whose id is 0, so the order of calls decides the slot,
    // which the arrow test counts on. With no free slot the function returns without adding
    // anything. The count is cut to a byte.
    static void carry(CreatureRecord& c, int id, int count) {
        for (int s = 0; s < CRE_INV_SLOTS; ++s)
            if (c.inv_id[s] == 0) {
                c.inv_id[s] = id;
                c.inv_count[s] = uint8_t(count);
                return;
            }
    }
    static ObjectRecord axe(int hand_penalty = 0) {
        ObjectRecord r = weapon_record("Handaxe", "AXE", 2, 3, 200, 3.0f);
        // The first coverage byte carries the one-hand penalty; the table below sets it to 5 and 6
        // to find the edge where a shield is no longer taken beside the axe.
        r.coverage[0] = uint8_t(hand_penalty);
        return r;
    }
    static ObjectRecord bow() {
        ObjectRecord r = weapon_record("Shortbow", "BOW", 200, 200, 200, 2.0f);
        // The bow and its arrow share the skill name BOW; the subclass is 5 here and 6 for the
        // arrow.
        r.subclass = 5;
        return r;
    }
    static ObjectRecord arrow() {
        ObjectRecord r = weapon_record("Arrow", "BOW", 200, 200, 2, 0.1f);
        r.subclass = 6;
        return r;
    }
    static ObjectRecord shield() {
        ObjectRecord r = weapon_record("Roundshield", "SHIELD", 1, 200, 200, 6.0f);
        return r;
    }
    // Id 0 is an empty hand and gives an empty string, so tables can write "" for it. Returning a
    // std::string copies the name before the local record goes away.
    static std::string held_name(int id) {
        if (id == 0) return "";
        ObjectRecord r;
        return obj_record(id, r).name;
    }
};

// Neighbouring rows stand on both sides of a limit: one arrow or two, penalty 5 or 6, a foe at 2
// squares or 3. The draws column is both the script and the expected number of draws. A draw is
// listed just where the held axe stays and nothing is added; a change of hands, or empty hands
// with nothing fit to take, uses none.
TEST_F(WeaponChoice, WhatAPersonTakesInHand) {
    struct Case {
        const char* what;
        int distance;
        std::vector<ObjectRecord> pack;  // one each, arrows as the count below
        int arrows;
        bool holds_axe;
        int hand_penalty;
        std::vector<int> draws;
        int changed;
        const char* first_hand;
        const char* second_hand;
    } cases[] = {
        {"a bow and one arrow at 10: the axe stays", 10, {bow()}, 1, true, 0, {1}, 0, "Handaxe", ""},
        {"a bow and two arrows at 10: the bow", 10, {bow()}, 2, true, 0, {}, 1, "Shortbow", ""},
        {"bow and arrows beside the player: the axe", 1, {bow()}, 5, true, 0, {1}, 0, "Handaxe", ""},
        {"a shield at 3, one-hand penalty 5", 3, {shield()}, 0, true, 5, {}, 1, "Handaxe", "Roundshield"},
        {"a shield at 3, one-hand penalty 6", 3, {shield()}, 0, true, 6, {1}, 0, "Handaxe", ""},
        {"a shield at 2, one-hand penalty 0", 2, {shield()}, 0, true, 0, {1}, 0, "Handaxe", ""},
        {"a shield at 3 and empty hands: the axe first", 3, {shield(), axe()}, 0, false, 0, {}, 1, "Handaxe", ""},
        {"empty hands, an axe in the pack", 1, {axe()}, 0, false, 0, {}, 1, "Handaxe", ""},
        {"a rock of class 1 is no hand weapon", 1, {weapon_record("Rock", "THROWING", 2, 200, 200, 2.0f)}, 0,
         false, 0, {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        CreatureRecord& w = fighter(c.distance);
        skill(w, 0, "AXE", 60);
        for (const ObjectRecord& r : c.pack) carry(w, store(r), 1);
        if (c.arrows) carry(w, store(arrow()), c.arrows);
        if (c.holds_axe) w.wielded = store(axe(c.hand_penalty));
        // Any value but 0 will do: a change of weapon must clear the flag, and starting from 3
        // makes the clearing visible.
        w.combat_flag = 3;
        ScriptedDraws draws;
        for (int v : c.draws) draws.add(v);
        EXPECT_EQ(cre_choose_weapon(ARMED_PERSON), c.changed) << c.what;
        // Catches a choice that draws more or fewer numbers than listed, even when it ends with
        // the right weapon.
        EXPECT_EQ(draws.calls(), int(c.draws.size())) << c.what;
        EXPECT_EQ(held_name(w.wielded), c.first_hand) << c.what;
        EXPECT_EQ(held_name(w.shield), c.second_hand) << c.what;
        if (c.changed) {
            EXPECT_EQ(w.combat_flag, 0) << c.what;
        }
        // Nothing is lost: what left the hand is in the pack.
        int axes = held_name(w.wielded) == "Handaxe";
        for (int s = 0; s < CRE_INV_SLOTS; ++s)
            if (w.inv_count[s] && held_name(w.inv_id[s]) == "Handaxe") axes += w.inv_count[s];
        // The axes wanted are the one held at the start plus those in the starting pack. With a
        // bow and two arrows at 10 that is 1 + 0: the bow is in hand, so the axe must be found in
        // a pack slot.
        EXPECT_EQ(axes, (c.holds_axe ? 1 : 0) + int(std::count_if(c.pack.begin(), c.pack.end(), [](const ObjectRecord& r) {
                                                  return std::strcmp(r.name, "Handaxe") == 0;
                                              })))
            << c.what;
        reset_map_object_table();
        reset_object_store();
    }
}

// A bow a person takes up to shoot has its string, in its record and in
// its name; one strung already is taken up as it is.
TEST_F(WeaponChoice, ABowTakenUpToShootIsStrung) {
    // The bowstring template is looked up by name in the catalogue, so the catalogue has to be
    // built first.
    build_item_catalogue();
    const int bowstring = obj_template_by_name("BOWSTRING", 1);
    ASSERT_GT(bowstring, 0);
    struct Case {
        const char* what;
        bool strung_before;
    } cases[] = {{"a bow with no string", false}, {"a strung bow", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CreatureRecord& w = fighter(10);
        ObjectRecord b = bow();
        // A bow's effect_raw holds the object id of its string. The strung case puts a real
        // bowstring there; the other leaves the bow as the helper made it.
        if (k.strung_before) b.effect_raw = uint32_t(obj_new_instance(bowstring));
        const int carried = store(b);
        // Checks the starting point: the name must say "with no string" for the unstrung bow and
        // must not for the strung one, or the later name check would prove nothing.
        EXPECT_EQ(std::string(obj_name(carried, 1, 0)).find("with no string") != std::string::npos,
                  !k.strung_before);
        carry(w, carried, 1);
        carry(w, store(arrow()), 5);
        ASSERT_EQ(cre_choose_weapon(ARMED_PERSON), 1);
        ASSERT_NE(w.wielded, 0);
        // A strung bow must be the very object that was carried. The unstrung one is judged only
        // by its string and its name.
        if (k.strung_before) { EXPECT_EQ(w.wielded, carried); }
        ObjectRecord held;
        obj_record(w.wielded, held);
        ObjectRecord string;
        // The id is checked before it is used to read the string's record.
        ASSERT_TRUE(obj_id_is_valid(int(held.effect_raw)));
        obj_record(int(held.effect_raw), string);
        EXPECT_EQ(string.kind, 121) << "a bowstring";
        EXPECT_EQ(std::string(obj_name(w.wielded, 1, 0)).find("with no string"), std::string::npos)
            << obj_name(w.wielded, 1, 0);
        reset_map_object_table();
    }
    reset_object_store();
}

// A spear in hand while the axe is its best skill: on 29 turns of 30 it
// keeps the spear without a look at its pack, on the 30th it takes the
// axe, at least as strong.
TEST_F(WeaponChoice, AHeldWeaponIsKeptOnTwentyNineTurnsOfThirty) {
    int kept = 0;
    for (int draw = 0; draw < 30; ++draw) {
        CreatureRecord& w = fighter(1);
        skill(w, 0, "SPEAR", 30);
        skill(w, 1, "AXE", 70);
        carry(w, store(axe()), 1);
        w.wielded = store(weapon_record("Spear", "SPEAR", 200, 200, 3, 4.0f));
        // Each value from 0 to 29 is played once, so the share is exact and not a matter of luck.
        // The test does not say which value makes the person look in the pack, only that a single
        // one does.
        ScriptedDraws draws{draw};
        const int changed = cre_choose_weapon(ARMED_PERSON);
        // A turn counts as kept only if the call reports no change and the spear is still held;
        // any other outcome must leave the axe in hand, not an empty one.
        if (changed == 0 && held_name(w.wielded) == "Spear") ++kept;
        else EXPECT_EQ(held_name(w.wielded), "Handaxe") << draw;
        reset_map_object_table();
        reset_object_store();
    }
    EXPECT_EQ(kept, 29);
}

TEST_F(WeaponChoice, AShieldIsRaisedHighOrToTheSideOnlyAgainstAShooter) {
    // The player with a bow in the first hand.
    ObjectRecord b = bow();
    // The player's hands are marked on the object itself, so the bow needs this bit as well as a
    // place in the pack.
    b.state_bits = OBJ_IN_FIRST_HAND;
    struct Case {
        bool shooter;
        int coin;
        uint8_t cover;
    } cases[] = {{false, 0, 0x00}, {true, 0, 0x04}, {true, 1, 0x08}};
    for (const Case& c : cases) {
        // Empties the player's pack before each case, so that a bow from another case cannot make
        // the player a shooter.
        std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
        std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
        if (c.shooter) {
            Plr.plr_inv_id[0] = store(b);
            Plr.plr_inv_count[0] = 1;
        }
        CreatureRecord& w = fighter(4);
        w.shield = store(shield());
        // A cover none of the cases expects, so a call that left it alone would fail, also where
        // the answer is 0.
        w.shield_cover = 0x02;
        ScriptedDraws draws;
        if (c.shooter) draws.add(c.coin);
        cre_raise_shield(ARMED_PERSON);
        EXPECT_EQ(w.shield_cover, c.cover) << c.shooter << " " << c.coin;
        // The coin for high or side is drawn only against a shooter.
        EXPECT_EQ(draws.calls(), c.shooter ? 1 : 0);
        reset_map_object_table();
        reset_object_store();
    }
    std::memset(Plr.plr_inv_id, 0, sizeof Plr.plr_inv_id);
    std::memset(Plr.plr_inv_count, 0, sizeof Plr.plr_inv_count);
}

// With a second argument of 1 both arrows and distance count: against the player the table accepts
// 4 and 15 squares and refuses 3 and 16, and one arrow is too few. A creature aloft or in a tree
// may be shot at from 2 squares, one on the ground not. With 0 the arrows alone decide.
TEST_F(WeaponChoice, ShootingWantsArrowsEnoughAndRange) {
    struct Case {
        int distance;
        int arrows;
        int32_t target_altitude;  // the target a creature: 0 on the ground
        bool creature_target;
        bool wanted;
    } cases[] = {
        {10, 2, 0, false, true},  {10, 1, 0, false, false}, {3, 5, 0, false, false}, {4, 5, 0, false, true},
        {15, 5, 0, false, true},  {16, 5, 0, false, false}, {2, 5, AIR_ALOFT, true, true},
        {2, 5, AIR_IN_TREE, true, true}, {2, 5, 0, true, false},
    };
    for (const Case& c : cases) {
        CreatureRecord& w = fighter(c.distance);
        carry(w, store(bow()), 1);
        carry(w, store(arrow()), c.arrows);
        if (c.creature_target) {
            // The fighter stands at PX + distance, so twice the distance puts the bird as far
            // beyond it as the row says: at 2, squares PX + 2 and PX + 4.
            CreatureRecord& bird = wolf(1, PX + c.distance * 2, PY);
            bird.air_state = c.target_altitude;
            cre_set_target(ARMED_PERSON, 1);
        }
        EXPECT_EQ(cre_wants_missile_attack(ARMED_PERSON, 1), c.wanted)
            << c.distance << " " << c.arrows << " " << c.target_altitude;
        EXPECT_EQ(cre_wants_missile_attack(ARMED_PERSON, 0), c.arrows > 1);
        reset_map_object_table();
        reset_object_store();
    }
    // Never at the player while a fighter stands beside the player.
    CreatureRecord& w = fighter(8);
    // Eight squares and five arrows lie within what the table accepted, so the refusal must come
    // from the wolf next to the player.
    carry(w, store(bow()), 1);
    carry(w, store(arrow()), 5);
    CreatureRecord& foe = wolf(1, PX + 1, PY);
    foe.move_mode = 99;
    cre_set_target(1, -1);
    EXPECT_FALSE(cre_wants_missile_attack(ARMED_PERSON, 1));
}

TEST_F(WeaponChoice, AnArrowComesOffTheStackAndTheLoadFollows) {
    CreatureRecord& w = fighter(6);
    // The axe takes slot 0, which puts the arrows in slot 1, the slot read below.
    carry(w, store(axe()), 1);
    const int arrows = store(arrow());
    carry(w, arrows, 1);
    EXPECT_EQ(cre_take_missile(ARMED_PERSON), arrows);
    EXPECT_EQ(w.inv_id[1], 0) << "the last arrow empties its slot";
    EXPECT_EQ(cre_take_missile(ARMED_PERSON), 0);
    // The emptied slot 1 is the first free one again, so the new stack lands there.
    carry(w, arrows, 30);
    w.weight = 60.0f;
    // The load is worked out afresh first, so that `before` already counts the thirty arrows.
    cre_compute_load(ARMED_PERSON);
    const int before = w.load;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(cre_take_missile(ARMED_PERSON), arrows);
    EXPECT_EQ(w.inv_count[1], 10);
    // 20 x 0.1 = 2. The arrows leave one at a time, so tenths lost on single takes would show
    // here.
    EXPECT_EQ(w.load, before - 2) << "twenty arrows of a tenth of a pound";
}

// The second argument is the rank wanted, 1 for the best and 2 for the next; a person with no
// skill set yet gives -1.
TEST_F(WeaponChoice, TheBestSkillSlot) {
    CreatureRecord& w = fighter(1);
    EXPECT_EQ(cre_best_weapon_skill_slot(ARMED_PERSON, 1), -1);
    skill(w, 0, "SPEAR", 50);
    skill(w, 1, "DAGGER", 70);
    skill(w, 2, "AXE", 70);
    skill(w, 3, "BOW", 40);
    EXPECT_EQ(cre_best_weapon_skill_slot(ARMED_PERSON, 1), 1) << "the first of two equal";
    // The search also rewrites the record: the slot filled with DAGGER now reads KNIFE. Five
    // letters are compared by length, so no ending zero is needed.
    EXPECT_EQ(std::string(w.skill_slot_name[1], 5), "KNIFE");
    EXPECT_EQ(cre_best_weapon_skill_slot(ARMED_PERSON, 2), 2) << "the best of another skill";
}

}  // namespace
