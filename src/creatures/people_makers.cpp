/*
 * Builds people and spirits in the shared scratch record CreScratch, from a kind number down to
 * their looks, skills, clothes and goods. make_person_kind picks the maker; a human maker calls
 * make_person_base first and then overwrites the defaults it wants different, so that order must
 * stay. Clothes end up in wear_on and carried goods in add_to_slots, both of which ignore id 0,
 * the pickers' answer for nothing. While making_templates is set, garments and goods stay
 * catalogue types instead of becoming newly stored objects.
 */
#include "creatures/people_makers.h"

#include <algorithm>
#include <cstring>

#include "base/files.h"
#include "base/platform.h"
#include "creatures/creature_errands.h"
#include "creatures/creature_files.h"
#include "creatures/creature_species.h"
#include "creatures/culture_goods.h"
#include "creatures/personal_names.h"
#include "objects/inventory.h"
#include "objects/object_store.h"

// While this is nonzero, new_instance and wear_renamed use the catalogue type itself: no object
// record is stored, and no grade or special name is given.
uint8_t making_templates = 0;

namespace {

constexpr int SLOT_MAX = 255;
constexpr float PERSON_KG = 70.0f, CHILD_KG = 30.0f, SPIRIT_KG = 40.0f;

// random_below(100) gives 0 to 99, so chance(15) holds for the 15 values 0 to 14.
bool chance(int percent) { return random_below(100) < percent; }
template <size_t N>
const char* one_of(const char* const (&names)[N]) {
    // A name listed twice in the table is drawn twice as often, which is how the tables here
    // weight their choices.
    return names[random_below(int(N))];
}
int type_named(const char* name) { return obj_template_by_name(name, 1); }

// Three draws below 6, plus 3 (3-18); a child's two (3-13).
uint8_t roll_attribute(int draws) {
    int sum = 3;
    for (int i = 0; i < draws; ++i) sum += random_below(6);
    return uint8_t(sum);
}
void roll_attributes(int draws) {
    CreatureRecord& c = CreScratch;
    c.attr_int = roll_attribute(draws);
    c.attr_end = roll_attribute(draws);
    c.attr_str = roll_attribute(draws);
    c.attr_dex = roll_attribute(draws);
    c.attr_agi = roll_attribute(draws);
    c.attr_smt = roll_attribute(draws);
    c.attr_hrg = roll_attribute(draws);
}

// People's skill levels where no level is given.
int usual_level() { return 30 + random_below(30); }
// Each skill gets its own level from 30 to 59. Skills go in list order, which matters when the
// four skill slots run out.
void set_usual_skills(std::initializer_list<const char*> skills) {
    for (const char* s : skills) npc_set_skill(s, usual_level());
}

// The picture letters of the place's culture group: e, w, n, or nj for the
// Rororad where the kind has a picture of its own.
enum PictureGroup { EAST, WEST, NORTH, RORORAD };
// The result indexes the makers' key and code tables. With rororad_pictures false it cannot be
// RORORAD, so those makers need just three entries; with true the tables must have four, in the
// order of the enum.
PictureGroup picture_group(int culture, bool rororad_pictures) {
    if (culture == CULTURE_RORORAD && rororad_pictures) return RORORAD;
    if (culture == 1 || (culture >= 4 && culture <= 6)) return WEST;
    if (culture >= 7 && culture <= 9) return NORTH;
    return EAST;
}

void set_picture(const char* key, int type_code) {
    copy_text(CreScratch.picture_key, key);
    CreScratch.type_code = type_code;
}

void set_name(const char* text) { copy_text(CreScratch.name, text); }
// Culture word and type word: "Kaumolais tribesman".
void set_culture_name(const char* word) {
    char text[64];
    format_text(text, sizeof text, "%s %s", creation_culture_word, word);
    set_name(text);
}

// Puts a garment on: nothing happens when this very id is already worn, a matching garment is
// replaced where it stands, and otherwise the first free place is used. With no match and no free
// place the record stays as it was.
void wear_on(CreatureRecord& c, int id) {
    if (id == 0) return;
    for (int32_t w : c.worn)
        if (w == id) return;
    ObjectRecord item;
    obj_record(id, item);
    for (int32_t& w : c.worn) {
        if (w == 0) continue;
        ObjectRecord other;
        obj_record(w, other);
        // The catalogue's garments share their class and kinds: one worn in
        // another's place is one of the same sort over the same body parts.
        if (other.item_class == item.item_class && other.subclass == item.subclass && other.kind == item.kind &&
            std::memcmp(other.coverage, item.coverage, sizeof item.coverage) == 0) {
            // The new id overwrites the old one; the replaced garment does not move to the carried
            // slots.
            w = id;
            return;
        }
    }
    for (int32_t& w : c.worn)
        if (w == 0) {
            w = id;
            return;
        }
}

// A new instance of the type, graded by the culture (no grade at level 3);
// the type itself for a template.
int new_instance(int type, int culture) {
    // An id that is not a type yields 0, which wear_on and add_to_slots skip, so callers need not
    // test for it.
    if (!obj_id_is_type(type)) return 0;
    if (making_templates) return type;
    // The grade goes on a local copy of the type's record, which is then stored under an id of its
    // own; the catalogue type keeps its own quality.
    ObjectRecord r;
    obj_record(type, r);
    const int level = culture_gear_level(culture);
    if (level != 3) {
        obj_set_quality(random_item_quality(level), r);
        r.quality |= OBJ_GRADE_KNOWN;
    }
    return obj_store_record(r);
}

// Adds up to amount pieces and returns how many found room, which is less than asked when the
// slots run out. Matching slots are filled up first, then empty ones are taken. With 253 pieces in
// a matching slot, adding 5 puts 2 there and 3 in the first empty slot.
int add_to_slots(CreatureRecord& c, int id, int amount, bool by_name, bool with_state, uint8_t state) {
    if (id == 0 || amount <= 0) return 0;
    ObjectRecord item;
    obj_record(id, item);
    int left = amount;
    for (int i = 0; i < CRE_INV_SLOTS && left > 0; ++i) {
        // With with_state set, a slot in another state never takes the goods, even for the same
        // id.
        if (c.inv_id[i] == 0 || (with_state && c.inv_state[i] != state)) continue;
        bool same = c.inv_id[i] == id;
        // Matching by name lets pieces with different ids share a slot. They are counted under the
        // id already there, so the added id itself is not kept.
        if (!same && by_name) {
            ObjectRecord other;
            obj_record(c.inv_id[i], other);
            same = std::strncmp(other.name, item.name, sizeof item.name) == 0;
        }
        if (!same) continue;
        // A slot's count is a single byte, so the room is measured against 255 to keep the sum
        // from wrapping round.
        const int room = SLOT_MAX - c.inv_count[i];
        const int put = left < room ? left : room;
        c.inv_count[i] = uint8_t(c.inv_count[i] + put);
        left -= put;
    }
    for (int i = 0; i < CRE_INV_SLOTS && left > 0; ++i) {
        if (c.inv_id[i] != 0) continue;
        const int put = left < SLOT_MAX ? left : SLOT_MAX;
        c.inv_id[i] = id;
        c.inv_count[i] = uint8_t(put);
        c.inv_state[i] = with_state ? state : 0;
        left -= put;
    }
    return amount - left;
}

// The six men's garments at a level, each made and worn.
void outfit_man(int level, int culture) {
    // The level steers what each picker draws, while the culture steers the grade of the made
    // garment. The two are independent.
    CreatureRecord& c = CreScratch;
    npc_wear_new(c, pick_npc_footwear(level), culture);
    npc_wear_new(c, pick_npc_legwear(level), culture);
    npc_wear_new(c, pick_npc_undershirt(level), culture);
    npc_wear_new(c, pick_npc_shirt(level), culture);
    npc_wear_new(c, pick_npc_headwear(level), culture);
    npc_wear_new(c, pick_npc_belt_or_mittens(level), culture);
}
// The same at level 1, the types worn as they are.
void outfit_worn_types() {
    // These bypass new_instance, so the garments are plain types with no grade and no stored
    // record, whatever making_templates says.
    npc_wear_type(pick_npc_footwear(1));
    npc_wear_type(pick_npc_legwear(1));
    npc_wear_type(pick_npc_undershirt(1));
    npc_wear_type(pick_npc_shirt(1));
    npc_wear_type(pick_npc_headwear(1));
    npc_wear_type(pick_npc_belt_or_mittens(1));
}
void outfit_woman(int culture) {
    CreatureRecord& c = CreScratch;
    // pick_undergarment has a chance of 100, while the dress, apron and headwear may each come out
    // as 0 and be left off.
    npc_wear_new(c, pick_npc_footwear(1), culture);
    npc_wear_new(c, pick_dress(1), culture);
    npc_wear_new(c, pick_npc_belt_or_mittens(1), culture);
    npc_wear_new(c, pick_undergarment(), culture);
    npc_wear_new(c, pick_apron(), culture);
    npc_wear_new(c, pick_womens_headwear(), culture);
}
void outfit_child_boy(int culture) {
    CreatureRecord& c = CreScratch;
    npc_wear_new(c, pick_npc_footwear(0), culture);
    npc_wear_new(c, pick_npc_legwear(0), culture);
    npc_wear_new(c, pick_npc_undershirt(0), culture);
    npc_wear_new(c, pick_npc_shirt(0), culture);
}
void outfit_child_girl(int culture) {
    CreatureRecord& c = CreScratch;
    npc_wear_new(c, pick_npc_footwear(0), culture);
    npc_wear_new(c, pick_undergarment(), culture);
    npc_wear_new(c, pick_dress(0), culture);
    npc_wear_new(c, pick_npc_belt_or_mittens(0), culture);
}

// Valid for people only after make_person_base, which writes home_culture; before that it would
// read what the scratch record held last.
int home() { return CreScratch.home_culture; }

// The pickers named for names return an object id as an int, not text. The tool hangs on the
// knife's draw: 20 of 100 within 40 of 100, so about 8 people in 100 get one here.
void gear_weapons() {
    const int c = home();
    if (chance(80)) npc_add_items(random_culture_weapon_name(c), 1 + random_below(3));
    if (chance(40)) {
        npc_add_item(random_everyday_knife_name(c));
        if (chance(20)) npc_add_item(random_tool_name(c));
    }
}

void gear_tools() {
    const int c = home();
    // npc_add_item does nothing when the same id is already carried, whereas npc_add_items below
    // raises the count. Drawing the same tool on both lines therefore gives more pieces.
    if (chance(15)) npc_add_item(random_tool_name(c));
    if (chance(10)) npc_add_items(random_tool_name(c), 1 + random_below(2));
}

// Each pick draws its arrow type anew and adds 5 to 9 pieces, so three picks give 15 to 27 when
// there is room. Picks of the same name gather in one slot.
void give_arrows(int picks) {
    for (int i = 0; i < picks; ++i) npc_add_items(random_arrow_name(home()), 5 + random_below(5));
}

// ------------------------------------------------------------ the kinds

const char* const kAlwaysWeapons[10] = {"HANDAXE", "SPEAR",           "HANDAXE",          "WOODSMAN'S AXE", "CLUB",
                                        "MACE",    "BASTARD SWORD",   "RORORAD SCIMITAR", "SCIMITAR",       "SHORTSWORD"};
// LEATHER CORD fills two of the eight places, so it comes up one time in four.
const char* const kSundries[8] = {"LEATHER CORD", "SKIN", "WOODEN MUG", "LOOP SNARE",
                                  "ROPE",         "LEATHER CORD", "SHOVEL", "TORCH"};

void make_rororad_warrior() {
    // A fixed culture is passed instead of -1, so the warrior is of this culture whatever
    // creation_culture holds, and the base's last step gives him the matching temperament.
    make_person_base(CULTURE_RORORAD);
    CreatureRecord& c = CreScratch;
    set_picture("npc-njwar", 1003);
    set_name("Rororad warrior");
    c.move_mode = 0;
    c.prev_move_mode = 0;
    outfit_worn_types();
    // One draw decides all three pieces. They are worn after the plain clothes, so a piece of the
    // same sort and coverage takes the place of the garment already on.
    if (chance(40)) {
        npc_wear_new(c, random_body_armour_name(CULTURE_RORORAD, 1), CULTURE_RORORAD);
        npc_wear_new(c, random_headgear_name(CULTURE_RORORAD, 1), CULTURE_RORORAD);
        npc_wear_new(c, random_limb_armour_name(CULTURE_RORORAD, 1), CULTURE_RORORAD);
    }
    static const char* const kKnives[3] = {"KNIFE", "BROAD KNIFE", "HUNTING KNIFE"};
    static const char* const kSecond[4] = {"HANDAXE", "WOODSMAN'S AXE", "SPEAR", "CLUB"};
    if (chance(70)) npc_add_item(type_named(one_of(kKnives)));
    if (chance(50)) npc_add_item(type_named(one_of(kSecond)));
    npc_add_item(type_named(one_of(kAlwaysWeapons)));
    if (chance(25)) npc_add_item(type_named("ROUNDSHIELD"));
    if (chance(33)) {
        static const char* const kBows[2] = {"SHORTBOW", "HUNTING BOW"};
        static const char* const kArrows[3] = {"ARROW", "ARROW", "BROADHEAD ARROW"};
        npc_add_item(type_named(one_of(kBows)));
        for (int i = 0; i < 3; ++i) npc_add_items(type_named(one_of(kArrows)), 5 + random_below(5));
    }
    // A second draw from the same list; when it repeats a weapon already carried, npc_add_item
    // leaves the count alone.
    if (chance(15)) npc_add_item(type_named(one_of(kAlwaysWeapons)));
    if (chance(30)) npc_add_item(type_named(one_of(kSundries)));
    if (chance(30)) npc_add_item(random_sundry_item_name(CULTURE_RORORAD));
    // BOW and AXE fall between 50 and 99, SWORD and KNIFE between 70 and 99. If the base already
    // drew one of these, its level is overwritten rather than given a second slot.
    npc_set_skill("BOW", 50 + random_below(50));
    npc_set_skill("SWORD", 70 + random_below(30));
    npc_set_skill("KNIFE", 70 + random_below(30));
    npc_set_skill("AXE", 50 + random_below(50));
}

void make_foreign_trader() {
    make_person_base(CULTURE_FOREIGN);
    CreatureRecord& c = CreScratch;
    c.cre_status = 5;
    set_picture("npc-ftrader", 1004);
    set_name("Foreign trader");
    outfit_worn_types();
    npc_wear_new(c, random_body_armour_name(CULTURE_FOREIGN, 1), CULTURE_FOREIGN);
    npc_wear_new(c, random_headgear_name(CULTURE_FOREIGN, 1), CULTURE_FOREIGN);
    npc_wear_new(c, random_limb_armour_name(CULTURE_FOREIGN, 1), CULTURE_FOREIGN);
    gear_weapons();
    static const char* const kFirst[7] = {"HANDAXE", "SPEAR", "BATTLEAXE", "SHORTSWORD", "BROADSWORD", "BATTLESWORD",
                                          "MACE"};
    static const char* const kSecond[6] = {"HANDAXE", "WOODSMAN'S AXE", "JAVELIN", "SPEAR", "CLUB", "MACE"};
    // npc_give_new makes the goods as new instances graded for the culture, while gear_weapons
    // above adds the drawn ids as they are.
    npc_give_new(c, type_named(one_of(kFirst)), 1, CULTURE_FOREIGN, 0);
    if (chance(50)) npc_give_new(c, type_named(one_of(kSecond)), 1, CULTURE_FOREIGN, 0);
    if (chance(30)) npc_give_new(c, type_named(one_of(kSundries)), 1, CULTURE_FOREIGN, 0);
    if (chance(30)) npc_give_new(c, random_sundry_item_name(CULTURE_FOREIGN), 1, CULTURE_FOREIGN, 0);
    set_usual_skills({"BOW", "SWORD", "KNIFE", "AXE"});
}

void make_woman() {
    make_person_base(-1);
    CreatureRecord& c = CreScratch;
    c.cre_status = 14;
    static const char* const kWords[3] = {"Maiden", "Woman", "Housewife"};
    set_culture_name(one_of(kWords));
    // make_person_base has already drawn a name with 'M', so this must come after it to replace
    // that one.
    copy_text(c.personal_name, draw_personal_name('F', home()));
    static const char* const kKeys[4] = {"npc-ewoman", "npc-wwoman", "npc-nwoman", "npc-njwoman"};
    static const int kCodes[4] = {1008, 1016, 1024, 1061};
    const PictureGroup g = picture_group(home(), true);
    set_picture(kKeys[g], kCodes[g]);
    outfit_woman(home());
    npc_add_item(random_tool_name(home()));
    gear_tools();
}

void make_tribesman() {
    make_person_base(-1);
    static const char* const kWords[2] = {"tribesman", "peasant"};
    set_culture_name(one_of(kWords));
    static const char* const kKeys[4] = {"npc-eman", "npc-wman", "npc-nman", "npc-njman"};
    static const int kCodes[4] = {1009, 1017, 1025, 1005};
    // This kind has a picture for all four groups, hence true and four entries in both tables.
    const PictureGroup g = picture_group(home(), true);
    set_picture(kKeys[g], kCodes[g]);
    outfit_man(1, home());
    if (chance(90)) npc_add_item(random_tool_name(home()));
    if (chance(10)) npc_add_item(random_jewellery_name(home()));
}

void make_woodsman() {
    make_person_base(-1);
    CreatureRecord& c = CreScratch;
    c.cre_status = 12;
    // One draw settles both the name and npc_trait, so the two always agree: hunter with 2,
    // woodsman with 1.
    const bool hunter = random_below(2) == 1;
    set_name(hunter ? "hunter" : "woodsman");
    c.npc_trait = hunter ? 2 : 1;
    static const char* const kKeys[3] = {"npc-ewdsman", "npc-wwdsman", "npc-nwdsman"};
    static const int kCodes[3] = {1010, 1018, 1026};
    const PictureGroup g = picture_group(home(), false);
    set_picture(kKeys[g], kCodes[g]);
    // The level is drawn once, 1 or 2, and the whole outfit is picked at it.
    outfit_man(1 + random_below(2), home());
    gear_weapons();
    if (chance(50)) give_arrows(1);
    if (chance(40)) npc_add_item(random_everyday_knife_name(home()));
    if (chance(30)) npc_add_item(random_fishing_gear_name());
    if (chance(20)) npc_add_item(random_bow_name(home()));
    npc_set_skill("SPEAR", 60);
    npc_set_skill("BOW", 60 + random_below(40));
    npc_set_skill("AXE", 40 + random_below(60));
    npc_set_skill("KNIFE", 40);
}

void make_adventurer(bool robber) {
    make_person_base(-1);
    CreatureRecord& c = CreScratch;
    c.cre_status = robber ? 20 : 11;
    set_name(robber ? "robber" : "adventurer");
    c.npc_trait = 6;
    static const char* const kKeys[3] = {"npc-eadv", "npc-wadv", "npc-nadv"};
    static const int kCodes[3] = {1006, 1014, 1022};
    // A robber has the first key and code whatever his culture; his clothes and goods still follow
    // home().
    const PictureGroup g = robber ? EAST : picture_group(home(), false);
    set_picture(kKeys[g], kCodes[g]);
    outfit_man(1, home());
    gear_weapons();
    npc_give_new(c, type_named("ROUNDSHIELD"), 1, home(), 0);
    if (chance(50)) npc_add_item(random_culture_weapon_name(home()));
    if (chance(50)) npc_add_item(random_tool_name(home()));
    give_arrows(3);
    set_usual_skills({"BOW", "SWORD", "KNIFE", "SPEAR"});
}

// The elder's make; the sage adds to it.
void make_elder_body() {
    // Expects make_person_base to have run: it uses home() and overwrites the base's random
    // attitude2 with 4.
    CreatureRecord& c = CreScratch;
    outfit_man(1 + random_below(2), home());
    if (chance(50)) npc_add_item(random_tool_name(home()));
    if (chance(30)) npc_add_item(random_sundry_item_name(home()));
    gear_tools();
    c.attitude2 = 4;
}

void make_old_man() {
    make_person_base(-1);
    char word[64];
    // The case is changed on a copy because creation_culture_word is shared. All letters are
    // lowered and the first raised again, so "KAUMOLAIS" gives "Old Kaumolais man".
    copy_text(word, creation_culture_word);
    // The cast to unsigned char keeps letters above 127 from being passed on as negative numbers
    // where char is signed.
    for (char* p = word; *p; ++p) *p = char(latin1_lower(static_cast<unsigned char>(*p)));
    word[0] = char(latin1_upper(static_cast<unsigned char>(word[0])));
    char text[80];
    format_text(text, sizeof text, "Old %s man", word);
    set_name(text);
    static const char* const kKeys[3] = {"npc-eoldman", "npc-woldman", "npc-noldman"};
    static const int kCodes[3] = {1011, 1019, 1027};
    const PictureGroup g = picture_group(home(), false);
    set_picture(kKeys[g], kCodes[g]);
    make_elder_body();
    set_usual_skills({"SWORD", "KNIFE", "AXE", "SPEAR"});
}

void make_sage() {
    make_person_base(-1);
    CreatureRecord& c = CreScratch;
    c.cre_status = 13;
    set_name(random_below(2) == 0 ? "shaman" : "sage");
    static const char* const kKeys[3] = {"npc-esage", "npc-wsage", "npc-nsage"};
    static const int kCodes[3] = {1012, 1020, 1028};
    const PictureGroup g = picture_group(home(), false);
    set_picture(kKeys[g], kCodes[g]);
    make_elder_body();
    // The ritual item of the culture: an ornament of its lists.
    npc_add_item(random_jewellery_name(home()));
    // make_elder_body has already called gear_tools once, so a sage gets two rounds of its draws.
    gear_tools();
}

void make_craftsman() {
    make_person_base(-1);
    CreatureRecord& c = CreScratch;
    set_culture_name("craftsman");
    static const char* const kKeys[4] = {"npc-ecraftm", "npc-wcraftm", "npc-nman", "npc-njman"};
    static const int kCodes[4] = {1005, 1013, 1021, 1005};
    const PictureGroup g = picture_group(home(), true);
    set_picture(kKeys[g], kCodes[g]);
    outfit_man(1 + random_below(2), home());
    npc_add_item(random_tool_name(home()));
    if (chance(50)) npc_add_item(random_tool_name(home()));
    // Fixed values replace the ones make_person_base drew at random, so these lines must follow
    // it.
    c.attitude = 4;
    c.attitude2 = 4;
    c.move_mode = 3;
}

void make_child() {
    make_person_base(-1);
    CreatureRecord& c = CreScratch;
    c.cre_status = 15;
    const bool girl = random_below(2) == 1;
    set_culture_name(girl ? "girl" : "boy");
    static const char* const kBoys[4] = {"npc-eboy", "npc-wboy", "npc-nboy", "npc-njboy"};
    static const char* const kGirls[4] = {"npc-egirl", "npc-wgirl", "npc-ngirl", "npc-njgirl"};
    static const int kCodes[4] = {1007, 1015, 1023, 1007};
    const PictureGroup g = picture_group(home(), true);
    // A girl is told apart by her picture key alone; her type_code is 0 whatever the group.
    set_picture(girl ? kGirls[g] : kBoys[g], girl ? 0 : kCodes[g]);
    if (girl) {
        copy_text(c.personal_name, draw_personal_name('F', home()));
        outfit_child_girl(home());
    } else {
        outfit_child_boy(home());
    }
    // Two draws in place of the base's three bring the top value down from 18 to 13. The
    // attributes rolled by the base are overwritten.
    roll_attributes(2);
    c.base_weight = CHILD_KG;
    // The weapon skill drawn by make_person_base is wiped first, so KNIFE is the one skill a child
    // has.
    std::memset(c.skill_slot_name, 0, sizeof c.skill_slot_name);
    std::memset(c.skill_slot_level, 0, sizeof c.skill_slot_level);
    npc_set_skill("KNIFE", usual_level());
}

// A spirit's garment: a type made anew under a name of its own, worn.
void wear_renamed(const char* type_name, const char* name) {
    const int type = obj_template_by_name(type_name, 0);
    if (type == 0) return;
    // With templates no record may be stored, so the garment is worn under its catalogue name and
    // the special name is dropped.
    if (making_templates) {
        wear_on(CreScratch, type);
        return;
    }
    ObjectRecord r;
    obj_record(type, r);
    // The new name goes on a local copy of the record, so the catalogue type keeps its own.
    copy_text(r.name, name);
    wear_on(CreScratch, obj_store_record(r));
}

// Spirits start from creature_defaults instead of make_person_base, so whatever is not set here
// comes from there, and picture keys are written without a type_code. Kind 700 is the maid, 701
// the one with the fish, and any other value gets the last form.
void make_spirit(int kind) {
    creature_defaults();
    CreatureRecord& c = CreScratch;
    c.cre_class = CRE_CLASS_SPIRIT;
    c.home_culture = uint8_t(creation_culture);
    copy_text(c.second_name, random_foreign_name());
    copy_text(c.personal_name, draw_personal_name(kind == 700 ? 'F' : 'M', creation_culture));
    copy_text(c.pain_word, "laugh");
    copy_text(c.call_word, "sing");
    copy_text(c.attack_name[0], "kick");
    c.attack_skill[0] = 95;
    set_usual_skills({"SWORD", "KNIFE", "SPEAR", "CLUB"});
    c.walk_speed = 6;
    c.max_speed = 12;
    c.weight_spread = 0;
    c.base_weight = SPIRIT_KG;
    if (kind == 700) {
        c.cre_status = 14;
        set_name("Beautiful maid");
        copy_text(c.picture_key, random_below(2) == 0 ? "npc-ewoman" : "npc-wwoman");
        // creation_culture is used directly here and for the names above; no other culture can be
        // passed in as with make_person_base.
        outfit_woman(creation_culture);
    } else if (kind == 701) {
        set_name(random_below(2) == 0 ? "Long-bearded old man" : "Man with long black hair");
        copy_text(c.picture_key, "npc-wtrman");
        wear_renamed("linen shirt", "Lake reed shirt");
        wear_renamed("linen trousers", "Grass trousers");
        wear_renamed("Leather cap", "Fish leather cap");
        for (const char* fish : {"PIKE", "PERCH", "ROACH", "BREAM"}) npc_add_item(type_named(fish));
    } else {
        set_name(random_below(2) == 0 ? "Long grey bearded old man" : "Old man with long grey beard");
        copy_text(c.picture_key, "npc-forspr");
        wear_renamed("Fur overcoat", "Tree lichen overcoat");
        wear_renamed("linen trousers", "Moss trousers");
        wear_renamed("Leather cap", "Grey hat");
    }
}

// A women's picker: per level a chance and three names.
struct OutfitRow {
    int chance;
    const char* names[3];
};
int pick_outfit(const OutfitRow& row) {
    // The draw runs from 1 to 100, so a chance of 100 always gives a garment, and one of 70 gives
    // none for 71 to 100.
    if (random_below(100) + 1 > row.chance) return 0;
    return obj_template_by_name(row.names[random_below(3)], 0);
}

}  // namespace

// ------------------------------------------------------------ the pickers

int pick_dress(int level) {
    static const OutfitRow kRows[3] = {{50, {"Linen dress", "Linen dress", "Woollen dress"}},
                                       {70, {"Woollen dress", "Woollen dress", "Linen dress"}},
                                       {90, {"Woollen dress", "Woollen dress", "Linen dress"}}};
    // Levels outside 0 to 2 are clamped to the nearest row: -1 reads row 0 and 5 reads row 2.
    // Higher rows give a dress more often, at 50, 70 and 90 in 100.
    return pick_outfit(kRows[level < 0 ? 0 : level > 2 ? 2 : level]);
}
int pick_undergarment() {
    static const OutfitRow kRow = {100, {"Linen undergarment", "Woollen undergarment", "Linen undergarment"}};
    return pick_outfit(kRow);
}
int pick_apron() {
    static const OutfitRow kRow = {70, {"Linen apron", "Woollen apron", "cloak"}};
    return pick_outfit(kRow);
}
int pick_womens_headwear() {
    static const OutfitRow kRow = {60, {"veil", "Woollen cowl", "hood"}};
    return pick_outfit(kRow);
}

// ------------------------------------------------------------ the base

void make_person_base(int h) {
    // Fills the scratch record with an ordinary person of culture h, or of creation_culture when h
    // is -1. It has no step that clears worn things, carried goods or skill slots, so what
    // CreScratch holds there beforehand stays and counts against the free places.
    CreatureRecord& c = CreScratch;
    c.cre_class = CRE_CLASS_HUMAN;
    c.home_culture = uint8_t(h == -1 ? creation_culture : h);
    copy_text(c.second_name, random_foreign_name());
    c.disposition = 2;
    c.attitude = uint8_t(random_below(5));
    // A 0 is drawn again once, which makes it rare but not impossible: 1 in 25 instead of 1 in 5.
    if (c.attitude == 0) c.attitude = uint8_t(random_below(5));
    c.attitude2 = uint8_t(random_below(5));
    c.cre_status = 0;
    c.stature = 2;
    c.activity = 1;
    std::memset(c.unlisted_66, 0, sizeof c.unlisted_66);
    copy_text(c.personal_name, draw_personal_name('M', c.home_culture));
    copy_text(c.pain_word, "swear");
    copy_text(c.call_word, "sing");
    // The name is left blank here; the maker that called sets it afterwards.
    std::memset(c.name, 0, sizeof c.name);
    roll_attributes(3);
    c.species_byte = uint8_t(40 + random_below(30));
    c.dodge = uint8_t(40 + random_below(30));
    copy_text(c.attack_name[0], "kick");
    c.attack_impact[0] = 0;
    c.attack_value[0] = 12;
    c.attack_aspect[0] = 0;
    c.attack_skill[0] = uint8_t(usual_level());
    c.species_speed = uint8_t(40 + random_below(40));
    // Both speeds follow from species_speed by whole division: 40 to 79 gives a walk of 4 to 7 and
    // a top speed of 8 to 14. A drawn 57 gives 5 and 10.
    c.walk_speed = uint8_t(c.species_speed / 10);
    c.max_speed = uint8_t(2 * c.walk_speed);
    static const char* const kWeaponSkills[5] = {"SWORD", "KNIFE", "SPEAR", "AXE", "CLUB"};
    const char* skill = kWeaponSkills[random_below(5)];
    npc_set_skill(skill, usual_level());
    c.base_weight = PERSON_KG;
    c.talk_value = uint8_t(1 + random_below(5));
    c.species_f1 = 0.3f;
    c.random_a = 0;
    c.flee_threshold = 0;
    c.avoid_threshold = 0;
    c.attack_threshold = 0;
    c.morale2 = 0;
    c.hyokkaavyys = uint8_t(70 + random_below(30));
    // This must come last, since it replaces thresholds and hyokkaavyys set just above for two of
    // the cultures.
    npc_temperament();
}

// Reads home_culture, so that must be set first. Cultures other than the two tested keep their
// values. Both get morale2 100 and hyokkaavyys from 90 to 99, but only the Rororad get an attack
// threshold and enmity; for foreigners those two stay as they were.
void npc_temperament() {
    CreatureRecord& c = CreScratch;
    if (c.home_culture != CULTURE_RORORAD && c.home_culture != CULTURE_FOREIGN) return;
    c.random_a = 0;
    c.flee_threshold = 0;
    c.avoid_threshold = 0;
    c.morale2 = 100;
    if (c.home_culture == CULTURE_RORORAD) {
        c.attack_threshold = uint8_t(90 + random_below(10));
        c.enmity = -100;
    }
    c.hyokkaavyys = uint8_t(90 + random_below(10));
}

// Sets the level of a skill already listed, or else takes the first empty slot. When four other
// skills fill the slots the call changes nothing, so the order of calls decides which skills a
// person ends up with.
void npc_set_skill(const char* skill, int level) {
    CreatureRecord& c = CreScratch;
    constexpr size_t n = sizeof c.skill_slot_name[0];
    for (int i = 0; i < 4; ++i)
        if (c.skill_slot_name[i][0] != 0 && std::strncmp(c.skill_slot_name[i], skill, n) == 0) {
            c.skill_slot_level[i] = uint8_t(level);
            return;
        }
    for (int i = 0; i < 4; ++i)
        if (c.skill_slot_name[i][0] == 0) {
            std::memset(c.skill_slot_name[i], 0, n);
            // A name as long as the slot fills it with no closing zero, which is why names are
            // compared with strncmp over the slot's width.
            std::memcpy(c.skill_slot_name[i], skill, std::min(n, std::strlen(skill)));
            c.skill_slot_level[i] = uint8_t(level);
            return;
        }
}

int npc_add_item(int id) {
    CreatureRecord& c = CreScratch;
    if (id == 0) return 0;
    // Checks the exact id in every carried slot, so a repeated draw neither raises a count nor
    // takes a second slot; the 0 returned then means nothing was added.
    for (int32_t held : c.inv_id)
        if (held == id) return 0;
    return add_to_slots(c, id, 1, false, false, 0);
}

int npc_add_items(int id, int amount) { return add_to_slots(CreScratch, id, amount, true, false, 0); }

void npc_wear_type(int id) { wear_on(CreScratch, id); }

void npc_wear_new(CreatureRecord& c, int type, int culture) { wear_on(c, new_instance(type, culture)); }

// Goods join a slot only when both the id and slot_state match; a shared name is not enough here,
// unlike in npc_add_items.
void npc_give_new(CreatureRecord& c, int type, int amount, int culture, uint8_t slot_state) {
    add_to_slots(c, new_instance(type, culture), amount, false, true, slot_state);
}

// Fills CreScratch for a known kind and returns true. An unknown number returns false before
// anything in the record is touched, grouping included.
bool make_person_kind(int kind) {
    switch (kind) {
    case 500: make_rororad_warrior(); break;
    case 510: make_foreign_trader(); break;
    case 520: make_woman(); break;
    case 530: make_tribesman(); break;
    case 540: make_woodsman(); break;
    case 550: make_adventurer(false); break;
    case 551: make_adventurer(true); break;
    case 560: make_old_man(); break;
    case 570: make_sage(); break;
    case 580: make_craftsman(); break;
    case 590: make_child(); break;
    case 700: case 701: case 702: make_spirit(kind); break;
    default: return false;
    }
    // People are met one at a time but the foreign traders, who travel as a
    // party.
    CreScratch.grouping = kind == 510 ? GROUPING_GROUPS : GROUPING_ALONE;
    return true;
}
