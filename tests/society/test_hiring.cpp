// Hiring people and keeping them: the answer to a hiring (standing, the
// recruits who have not come back, the person's own reasons, the skill an
// adventure asks), the food and weapons a recruit wants before it sets
// out and its joining, the companion's complaints and reminders, its
// leaving with its pay claim, staying put, and lent gear given back. A
// villager of village 41 stands beside the player; what he says is read
// from the talk transcript.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "creatures/creature_files.h"
#include "creatures/creature_names.h"
#include "creatures/creature_table.h"
#include "creatures/task_queue.h"
#include "creatures/villager_routines.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/game_course.h"
#include "society/standing.h"
#include "society/talk_ground.h"
#include "society/talk_loop.h"
#include "society/talk_topics.h"
#include "society/villages.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

#include "village_ground.h"

namespace {

// Drives talks with a single villager in slot S through response tags and direct calls, and judges
// them by the words said, the answers offered and the fields of his record. Hiring sets the
// contract flag, the days and the requirements; recruit_ready checks food and weapons and turns
// the contract into party membership; companion_demands then handles complaints, the last days and
// the leaving. Most tests set the record by hand to the state an earlier step would leave, so each
// stage can be tried alone. The creature table, the talk and its transcript are shared globals, so
// the transcript is cleared before words are looked for again.
constexpr int32_t CONTRACT = 0x400;
// Bits of an inventory slot's state: goods that belong to the village, and gear lent to the
// creature. A slot with 0 holds the person's own things.
constexpr uint8_t SLOT_VILLAGE_GOODS = 0x01, SLOT_LENT = 0x04;

class Hiring : public TalkGround {
protected:
    void SetUp() override {
        TalkGround::SetUp();
        // Ten days into the game, 14,400 minutes; the time for staying put is counted from here.
        Plr.total_minutes = 10 * 1440;
        Plr.course_task = -1;
        VillageRecord v{};
        v.isox = world_x_of(PX);
        v.isoy = world_y_of(PY);
        // The record must be saved before load_talk_village below reads the village.
        ASSERT_TRUE(save_village(VILLAGE, v));
        villager(S, PX + 1);
        talk.talk_target = S;
        load_talk_village(VILLAGE);
        talk_standing = neutral_standing(S);
        // The lowest standing at which the hirings here are accepted; at 2 the same man refuses.
        talk_standing.overall_level = 3;
        talk_transcript.clear();
    }

    // A grown man of the village, friendly to the player.
    static void villager(int s, int x) {
        // The whole record is wiped, so calling this again for the same slot gives a new man with
        // no contract, goods or neglect. References to Cre[s] held by a test stay valid and see
        // the new values.
        CreatureRecord& c = Cre[s];
        std::memset(&c, 0, sizeof c);
        c.cre_class = CRE_CLASS_HUMAN;
        c.kind = 530;
        copy_text(c.name, "tribesman");
        copy_text(c.personal_name, sizeof c.personal_name, "Juhan");
        c.weight = 70.0f;
        c.sotu = uint32_t(2000 + s);
        c.lauma = VILLAGE;
        c.attitude2 = 3;
        c.sex_age = SEX_MALE;
        // The slot's reference must agree with the record's sotu, the number by which a village
        // lists its recruits.
        CreSlotRefs[s] = int32_t(c.sotu);
        // Only a creature not yet on the map is put there, so a test that makes him anew in a loop
        // does not pile up map objects.
        if (cre_datapos(s) < 0) put_object_on_map(MK_CREATURE, x, PY, CRE_REF_BASE + s, 1);
        c.Viimeisin_X = x;
        c.Viimeisin_Y = PY;
    }
    // A thing of the class, each of `kcal` food energy (food) or a plain
    // weapon, stored as an item type of its own.
    static int thing(uint8_t item_class, const char* name, int kcal = 0) {
        ObjectRecord r;
        obj_clear_record(r);
        r.item_class = item_class;
        r.kind = item_class == ITEM_FOOD ? 300 : 100;
        copy_text(r.name, name);
        r.price = 5.0f;
        // Protein alone: 500 a pound; one a pound of carbohydrate is 20.
        if (item_class == ITEM_FOOD && kcal % 500 == 0) {
            // With 25 points the food gives 500 a pound, so 500 kcal weighs 1 pound.
            r.point = 25;
            r.weight = r.full_weight = float(kcal / 500);
        } else if (item_class == ITEM_FOOD) {
            // The crumb of 1 kcal weighs 1 / 25 = 0.04 pounds, which at 20 a pound is 0.8 and is
            // rounded up to 1.
            r.blunt = 1;
            r.weight = r.full_weight = float(kcal) / 25.0f;  // rounded up to kcal
        } else {
            r.weight = r.full_weight = 2.0f;
        }
        // Each call stores a new type with its own id, so a test makes a thing once and compares
        // by that id.
        return obj_store_new(r);
    }
    // Overwrites the slot without looking at what it held. The count is narrowed to eight bits, so
    // it must stay at 255 or below.
    static void carry(int s, int slot, int id, int count, uint8_t state = 0) {
        Cre[s].inv_id[slot] = id;
        Cre[s].inv_count[slot] = uint8_t(count);
        Cre[s].inv_state[slot] = state;
    }
};

// Each row spoils one condition and leaves the others good, so a refusal has one cause. The two
// adventure rows stand on either side of the limit: 70 is refused and 71 accepted.
TEST_F(Hiring, TheAnswerToAHiring) {
    struct Case {
        const char* what;
        int standing, best_skill;
        uint8_t attitude, status;
        const char* tag;
        // Two wordings parted by a bar mean that either may be said.
        const char* answer;
        bool contract;
    };
    const Case cases[] = {
        {"low standing", 2, 90, 3, 0, "[RECRUIT WORK]", "I'd rather not.|I won't do anything for the likes of you.", false},
        {"an adventure at skill 70", 3, 70, 3, 0, "[RECRUIT ADVENTURE]",
         "No, no, no... I don't think I can handle adventures or longer expeditions right now.", false},
        {"an adventure at skill 71", 3, 71, 3, 0, "[RECRUIT ADVENTURE]",
         "That's fine with me. I can come exploring the wilderness and adventuring with you.", true},
        {"unfriendly", 3, 90, 1, 0, "[RECRUIT HUNTING]", "No, I'm not interested.", false},
        {"a child", 3, 90, 3, 15, "[RECRUIT HUNTING]", "No, I'm not interested.", false},
        {"work", 3, 0, 3, 0, "[RECRUIT WORK]", "That's fine with me. I can come working for you.", true},
    };
    for (const Case& k : cases) {
        // Made anew for each row, since a contract from the row before would otherwise still be on
        // the record.
        villager(S, PX + 1);
        // The skill sits in slot 2 and the other levels are 0, so the row with 71 succeeds only if
        // the search goes past the first slot.
        Cre[S].skill_slot_level[2] = uint8_t(k.best_skill);
        copy_text(Cre[S].skill_slot_name[2], sizeof Cre[S].skill_slot_name[2], "Spear");
        Cre[S].attitude2 = k.attitude;
        Cre[S].cre_status = k.status;
        talk_standing.overall_level = uint8_t(k.standing);
        talk_transcript.clear();
        chat_options_clear();
        dispatch_response(k.tag);
        const std::string answer = k.answer;
        const size_t bar = answer.find('|');
        // Without a bar the whole text must be heard; with one, the part before it or the part
        // after it is enough.
        const bool heard = bar == std::string::npos ? said(answer) : said(answer.substr(0, bar)) || said(answer.substr(bar + 1));
        EXPECT_TRUE(heard) << k.what << "\n" << transcript();
        EXPECT_EQ((Cre[S].party_flags & CONTRACT) != 0, k.contract) << k.what;
    }
    // The days, requirement and role words of a hiring for work, and what
    // it carried then as the base of its claim.
    EXPECT_EQ(Cre[S].service_days, 5);
    // These values come from the last row of the table, so the row for work must stay last.
    EXPECT_EQ(Cre[S].escort_value, 6);
    // 1028 is the contract flag, 1024, and 4 for the role of work.
    EXPECT_EQ(Cre[S].party_flags, 1028);
    EXPECT_TRUE(said("But let me think if I have all the equipment I might need."));
    EXPECT_TRUE(offered("[DELIVER]") && offered("[RECRUIT CLEAR]")) << "it carries no food";
    // Called off: no days, no claim, the words cleared.
    dispatch_response("[RECRUIT CLEAR]");
    EXPECT_EQ(Cre[S].party_flags, 0);
    EXPECT_EQ(Cre[S].escort_value, 0);
    EXPECT_EQ(Cre[S].service_days, 0);
}

TEST_F(Hiring, ARecruitWhoLeftWithThePlayerMustComeBackFirst) {
    // Another villager went with the player and is not here: his record
    // stays in the creature file.
    CreatureRecord away;
    std::memset(&away, 0, sizeof away);
    away.cre_class = CRE_CLASS_HUMAN;
    away.kind = 530;
    copy_text(away.name, "tribesman");
    copy_text(away.personal_name, sizeof away.personal_name, "Oti");
    away.lauma = VILLAGE;
    // Added to the creature file only, not to a slot of the creature table, so he exists but is
    // not here.
    const int ref = append_creature_record(away);
    ASSERT_NE(ref, CRE_NO_CREATURE);
    talk.talk_village.recruits[0] = ref;
    // The man being asked is on the list as well, and his own entry must not hold up his hiring.
    talk.talk_village.recruits[1] = int32_t(Cre[S].sotu);  // here: not waited for
    dispatch_response("[RECRUIT WORK]");
    EXPECT_TRUE(said("No. Not until we see Oti")) << transcript();
    EXPECT_TRUE(said("who left with you again.")) << transcript();
    // The refusal must leave no trace of a contract.
    EXPECT_EQ(Cre[S].party_flags, 0);
    // A recruit whose record is gone is not waited for.
    talk.talk_village.recruits[0] = ref + 50;
    talk_transcript.clear();
    dispatch_response("[RECRUIT WORK]");
    EXPECT_TRUE(said("That's fine with me.")) << transcript();
}

TEST_F(Hiring, ARecruitWantsFoodForItsDaysAndThreeWeaponsToHand) {
    // Twelve pieces of meat come to 6,000 and one crumb makes it 6,001, which lets the test stand
    // exactly on both sides of the limit.
    const int bread = thing(ITEM_FOOD, "Dried meat", 500), crumb = thing(ITEM_FOOD, "Crumb", 1);
    const int spear = thing(ITEM_WEAPON, "Spear"), knife = thing(ITEM_WEAPON, "Knife"), axe = thing(ITEM_WEAPON, "Axe");
    struct Case {
        const char* what;
        // Requirements of 14 are those of 6 with the bit 8 added. The rows with 6 pass without a
        // weapon, and the rows with 14 turn on the weapons.
        int days, requirements, bread, crumbs;
        int carried_weapons;
        // Thirteen pieces, 6,500, would be enough for five days if they were his own; marked as
        // the village's they count for nothing.
        bool wielding, village_bread;
        bool ready;
        const char* words;
    };
    const Case cases[] = {
        {"6,000 for five days of work", 5, 6, 12, 0, 0, false, false, false, "I think I'd like to have more food with me."},
        {"6,001 for five days of work", 5, 6, 12, 1, 0, false, false, true, "is now your party member."},
        {"the village's food does not count", 5, 6, 13, 0, 0, false, true, false, "I think I'd like to have more food"},
        {"two weapons and one wielded", 7, 14, 17, 0, 2, true, false, true, "is now your party member."},
        {"two weapons and none wielded", 7, 14, 17, 0, 2, false, false, false, "I could use some extra weapons."},
    };
    for (const Case& k : cases) {
        villager(S, PX + 1);
        carry(S, 0, bread, k.bread, k.village_bread ? SLOT_VILLAGE_GOODS : 0);
        if (k.crumbs) carry(S, 1, crumb, k.crumbs);
        if (k.carried_weapons > 0) carry(S, 2, spear, 1);
        if (k.carried_weapons > 1) carry(S, 3, knife, 1);
        if (k.wielding) {
            carry(S, 4, axe, 1);
            // The wielded axe also lies in slot 4. It makes the third weapon: two others in the
            // pack are not enough without it.
            Cre[S].wielded = axe;
        }
        Cre[S].service_days = uint8_t(k.days);
        Cre[S].escort_value = k.requirements;
        Cre[S].party_flags = CONTRACT | 4;
        talk_transcript.clear();
        // The call does more than answer: when all is there it also makes him a member, so it must
        // run once for each new man.
        EXPECT_EQ(recruit_ready(k.days) != 0, k.ready) << k.what << "\n" << transcript();
        EXPECT_TRUE(said(k.words)) << k.what << "\n" << transcript();
        EXPECT_EQ((Cre[S].party_flags & PARTY_MEMBER) != 0, k.ready) << k.what;
    }
}

TEST_F(Hiring, AJoiningVillagerLeavesItsVillagesGoodsAndIsAmongItsRecruits) {
    const int bread = thing(ITEM_FOOD, "Dried meat", 500);
    const int pot = thing(ITEM_TOOL, "Pot");
    // Thirteen pieces, 6,500, are above the 6,000 that five days ask, so the joining is not held
    // up by food.
    carry(S, 0, bread, 13);
    carry(S, 1, pot, 2, SLOT_VILLAGE_GOODS);
    Cre[S].service_days = 5;
    Cre[S].escort_value = 6;
    Cre[S].party_flags = CONTRACT | 4;
    // Set beforehand, as the low energy is, so the checks below show that joining changes them.
    Cre[S].life_bits = LIFE_AWAITS_PAY;
    Cre[S].energy = 10;
    ASSERT_EQ(recruit_ready(5), 1);
    const CreatureRecord& c = Cre[S];
    // The contract flag gives way to membership; the two are not held together after joining.
    EXPECT_EQ(c.party_flags & (CONTRACT | PARTY_MEMBER), PARTY_MEMBER);
    // The requirements began as 6, which includes this bit.
    EXPECT_EQ(c.escort_value & 2, 0);
    EXPECT_EQ(c.life_bits & LIFE_AWAITS_PAY, 0u);
    EXPECT_EQ(c.served, 1);
    EXPECT_GT(c.energy, 10);
    EXPECT_EQ(c.inv_id[1], 0) << "the pot is put down";
    EXPECT_EQ(c.inv_id[0], bread) << "its own food goes along";
    // Looks for both pots as one item on the villager's own cell, PX + 1, not on the player's.
    bool pot_down = false;
    for (const MapObject& o : Data)
        if (o.TYPE == MK_ITEM && o.x == PX + 1 && o.y == PY && o.amount == 2) pot_down = true;
    EXPECT_TRUE(pot_down);
    EXPECT_TRUE(said("Well, I think I have everything I need to start working for you now!")) << transcript();
    EXPECT_EQ(talk.talk_village.recruits[0], int32_t(c.sotu)) << "the talk's copy knows it";
    // Until this call only the talk's copy of the village knows the recruit, so loading the
    // village earlier would miss him.
    clear_current_village();  // written back
    EXPECT_EQ(load_village(VILLAGE).recruits[0], int32_t(c.sotu));
}

TEST_F(Hiring, ACompanionLetStarveThreeTimesGoesItsWay) {
    CreatureRecord& c = Cre[S];
    c.party_flags = PARTY_MEMBER | 2;
    c.service_days = 4;
    c.served = 3;
    // Hunger alone does not bring the warnings; they come in a talk that the companion opened,
    // which the argument 0 stands for.
    c.life_bits = LIFE_STARVING | LIFE_WANTS_TALK;
    // One warning for each count of neglect, in order; the third ends the companionship.
    const char* warnings[] = {"You must remember that we are still companions.",
                              "I warn you not neglect me again or I will head elsewhere.", "Our paths will separate now!"};
    for (int n = 0; n < 3; ++n) {
        talk_transcript.clear();
        companion_demands(0);
        EXPECT_TRUE(said("I am starving. Some food needs to come my way, and soon!")) << transcript();
        EXPECT_TRUE(said(warnings[n])) << n << "\n" << transcript();
        EXPECT_EQ(c.neglect, n + 1);
    }
    EXPECT_TRUE(said("This was the final straw of your ignorance."));
    // The days are cut from 4 to 0, and with none left he goes through the same leaving as one who
    // has served his time.
    EXPECT_EQ(c.service_days, 0);
    EXPECT_EQ(c.party_flags & PARTY_MEMBER, 0) << "it left the party";
    EXPECT_TRUE(said("Now it's time for me to go back home. I won't be hunting with you any longer."));
    EXPECT_FALSE(said("It was nice to know you.")) << "it was neglected";
    // In a talk the player began nothing of this is said.
    c.party_flags = PARTY_MEMBER | 2;
    c.service_days = 4;
    c.life_bits = LIFE_STARVING;
    c.neglect = 0;
    talk_transcript.clear();
    companion_demands(1);
    EXPECT_TRUE(talk_transcript.empty()) << transcript();
    // The count must not rise either, though he is still starving.
    EXPECT_EQ(c.neglect, 0);
}

TEST_F(Hiring, TheLastDaysOfServiceAndTheClaimAtTheEnd) {
    CreatureRecord& c = Cre[S];
    c.party_flags = PARTY_MEMBER | 4;
    c.life_bits = LIFE_LOW_NEED;
    // The base of the claim. Nothing is carried, so none of it is covered.
    c.pay_value = 10.0f;
    c.served = 4;
    c.service_days = 3;
    companion_demands(1);
    EXPECT_TRUE(said("I will be working for you three days more. Then it's time for me to go back home."))
        << transcript();
    // With three days left he only reminds the player; no pay is asked yet.
    EXPECT_FALSE(offered("[DELIVER]"));
    // One day left: the claim, 10 + 4 x 8 against nothing carried.
    c.service_days = 1;
    talk_transcript.clear();
    companion_demands(1);
    EXPECT_TRUE(said("I'm not happy to leave with my current equipment.")) << transcript();
    EXPECT_TRUE(said("What I have now is")) << transcript();
    EXPECT_TRUE(c.life_bits & LIFE_AWAITS_PAY);
    // The sum is 10 + 4 x 8 = 42, with nothing to take off.
    EXPECT_FLOAT_EQ(c.wage_shortfall, 42.0f);
    EXPECT_TRUE(offered("[DELIVER]"));
    // No days left: it leaves, owed, and waits for its pay.
    c.service_days = 0;
    talk_transcript.clear();
    companion_demands(1);
    EXPECT_TRUE(said("I expect you to hand out some decent goods at once to pay for my services.")) << transcript();
    // The claim of 42 falls by 8 and by 4 to 30 when he leaves, so it is worked out anew and not
    // carried over from the day before.
    EXPECT_FLOAT_EQ(c.wage_shortfall, 42.0f - 8.0f - 4.0f);
    // He is no longer a member but stays where he is, since he still waits for his pay.
    EXPECT_EQ(c.Puuha[0], TASK_WAIT);
    EXPECT_EQ(c.party_flags & PARTY_MEMBER, 0);
    EXPECT_FALSE(said("Bye now and take care of yourself!"));
    // An escortee whose days ran out goes on alone and turns against the
    // player, with no claim.
    villager(S, PX + 1);
    c.party_flags = PARTY_MEMBER;
    c.life_bits = LIFE_LOW_NEED | LIFE_ESCORTEE;
    // A value well above zero, so that the missing claim comes from his being an escortee and not
    // from there being nothing to claim.
    c.pay_value = 50.0f;
    talk_transcript.clear();
    companion_demands(1);
    EXPECT_TRUE(said("You don't seem to be able to escort me where I wanted. I will continue on my own now."));
    EXPECT_EQ(c.foe_count, 1);
    EXPECT_EQ(c.life_bits & LIFE_AWAITS_PAY, 0u);
    // The new record has no neglect, so the kind farewell is said here, unlike to the player who
    // let his companion starve.
    EXPECT_TRUE(said("It was nice to know you.")) << transcript();
}

TEST_F(Hiring, StayingPutLentGearAndTheCommandLines) {
    CreatureRecord& c = Cre[S];
    // Not a companion: no commands here.
    command_lines();
    EXPECT_TRUE(said("You are in no position to command me around here."));
    c.party_flags = PARTY_MEMBER | 2;
    c.service_days = 5;
    chat_options_clear();
    command_lines();
    EXPECT_TRUE(offered("[UNJOIN]"));
    // Staying: not on the world map; an hour elsewhere.
    copy_text(Plr.map_name, "BIGMAP");
    // The result is dropped, so the call is there for its effect; it has to follow each change of
    // the map name, before anything that depends on the kind of map.
    is_world_map();
    EXPECT_EQ(may_stay(S), 0);
    copy_text(Plr.map_name, "ZOOMMAP");
    is_world_map();
    dispatch_response("[STAY HERE]");
    EXPECT_TRUE(c.party_flags & PARTY_WAITS);
    // While he stays, this field holds the minute his waiting runs to: 14,400 + 60 = 14,460.
    EXPECT_EQ(c.leader_ref, Plr.total_minutes + 60);
    talk_transcript.clear();
    staying_remark();
    EXPECT_TRUE(said("I'll be staying here unless you command me otherwise."));
    // Lent gear goes down at the player's feet; its own stays.
    villager(S, PX + 1);
    const int axe = thing(ITEM_WEAPON, "Axe"), knife = thing(ITEM_WEAPON, "Knife");
    // Only the axe is marked as lent, so the two slots show which things are given back.
    carry(S, 0, axe, 1, SLOT_LENT);
    carry(S, 1, knife, 1);
    c.party_flags = CONTRACT | 8;
    c.escort_value = 14;
    dispatch_response("[RETURN LOANED]");
    EXPECT_TRUE(said("Of course. You can now find your equipment on the ground at your feet."));
    EXPECT_EQ(c.inv_id[0], 0);
    EXPECT_EQ(c.inv_id[1], knife);
    // Giving back the gear also ends the hiring: the contract, the role and the requirements are
    // all cleared.
    EXPECT_EQ(c.party_flags, 0);
    EXPECT_EQ(c.escort_value, 0);
    bool axe_down = false;
    // The axe must lie on the player's cell; the villager stands one cell east, at PX + 1.
    for (const MapObject& o : Data)
        if (o.TYPE == MK_ITEM && o.DATA == axe && o.x == PX && o.y == PY) axe_down = true;
    EXPECT_TRUE(axe_down);
}

TEST_F(Hiring, TheHelpLinesOfAStrangerAndOfACompanion) {
    help_lines();
    EXPECT_TRUE(said("I am listening..."));
    for (const char* tag : {"[RECRUIT HUNTING]", "[RECRUIT WORK]", "[RECRUIT ADVENTURE]", "[ASK WEAPON SKILLS]",
                            "[ASK SKILLS]", "[LOOKING FOR SAGE]"})
        EXPECT_TRUE(offered(tag)) << tag;
    // Options and transcript are both emptied, or what was offered to the stranger would still be
    // found for the companion.
    chat_options_clear();
    talk_transcript.clear();
    Cre[S].party_flags = PARTY_MEMBER;
    help_lines();
    EXPECT_FALSE(said("I am listening..."));
    // A member cannot be hired again, but his skills can still be asked about.
    EXPECT_FALSE(offered("[RECRUIT WORK]"));
    EXPECT_TRUE(offered("[ASK SKILLS]"));
}

}  // namespace
