// Barter valuation and the player's offer.
#include "society/barter.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "body/body_condition.h"
#include "creatures/creature_files.h"
#include "creatures/creature_society.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_record.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_lists.h"
#include "objects/item_selection.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_values.h"
#include "objects/ownership.h"
#include "society/chat_screen.h"
#include "society/conversation.h"
#include "society/villages.h"
#include "ui/catalogue.h"
#include "base/text_ring.h"
#include "work/work_services.h"

// Judges what the player offers to the person spoken to, and weighs the pile against
// talk.asking_value. evaluate_offer runs offer_items, which passes each chosen item through
// accept_offered_item and moves the accepted ones from the inventory to the pile in talk. The
// reason for a refusal travels back in goods_refusal. Questions about what the village already
// owns are answered from stock_cache, which is right only until goods change hands and has to be
// dropped with forget_village_stock.
WantedEntry wanted_list[WANTED_LIST_SIZE];
int32_t wanted_count = 0;
// Holds the words for the latest refusal. It is empty after an acceptance and also after a refusal
// that is meant to be silent, so the return value of accept_offered_item decides, not this text.
char goods_refusal[1024];

namespace {

constexpr int KIND_TANNED_FUR = 412, KIND_FINE_HIDE = 413, KIND_NOT_NEEDED = 434;
constexpr int KIND_SATURATING_A = 403, KIND_SATURATING_B = 800;
constexpr uint8_t SUBCLASS_SATURATING_TOOL = 12;
constexpr int REQ_MEAT = 500, REQ_FISH = 490, REQ_MEAT_PRODUCTS = 530, REQ_FISH_PRODUCTS = 531;
constexpr int REFUSALS_REMEMBERED = 10;

// A count of the village's goods, kept until the goods change.
struct StockCount {
    int32_t village;
    int kind, item_class, subclass;  // requirement type in kind for a weight
    bool weight;
    double value;
};
// Counting means walking all creatures and map objects, so each answer is kept. Nothing here
// notices a change of goods; the cache must be cleared by hand.
std::vector<StockCount> stock_cache;

int partner() { return talk.talk_target; }

int32_t partner_village() {
    const int p = partner();
    return cre_slot_valid(p) ? Cre[p].lauma : 0;
}

void refuse(const char* text) { copy_text(goods_refusal, text ? text : ""); }

// "%s" of a catalogue-free code text filled with an item's name.
__attribute__((format(printf, 1, 2))) void refuse_with(const char* format, ...) {
    char text[sizeof goods_refusal];
    va_list args;
    va_start(args, format);
    vformat_text(text, sizeof text, format, args);
    va_end(args);
    refuse(text);
}

const char* capitalised(const char* name) {
    char* out = ring_copy(name);
    // The cast keeps Latin-1 letters above 127 from turning into negative numbers. Only the copy
    // is changed, so the caller's name stays as it was.
    out[0] = char(latin1_upper((unsigned char)out[0]));
    return out;
}

// A thing with no grade counts as grade 3, so ungraded food passes the test for bad food in
// accept_offered_item.
int grade_of(const ObjectRecord& r) {
    const int g = r.quality & OBJ_GRADE_MASK;
    return g == 0 ? 3 : g;
}

// The person's carried count of items named like the object.
int carried_like(int person, const char* name) {
    int n = 0;
    for (int s = 0; s < CRE_INV_SLOTS; ++s) {
        const int id = Cre[person].inv_id[s];
        if (id == 0 || !obj_id_is_valid(id)) continue;
        // Names are compared without their quality words, so fine and poor pieces of the same
        // thing add up to one count.
        if (compare_no_case(obj_name(id, 1, NAME_NO_QUALITY), name) == 0) n += Cre[person].inv_count[s];
    }
    return n;
}

// Walks the goods of the village: the items its people carry and the items
// of the current map that belong to it.
template <class Visit>
void visit_village_goods(int32_t village, Visit visit) {
    // People's belongings come first, then things on the map whose owner is this village. Map
    // items that are free to take are left out.
    for (int c = 0; c < CRE_SLOTS; ++c) {
        if (CreSlotRefs[c] == 0 || Cre[c].cre_class == 0 || Cre[c].lauma != village) continue;
        for (int s = 0; s < CRE_INV_SLOTS; ++s)
            if (Cre[c].inv_id[s] != 0 && obj_id_is_valid(Cre[c].inv_id[s])) visit(Cre[c].inv_id[s], int(Cre[c].inv_count[s]));
    }
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_ITEM || !obj_id_is_valid(o.DATA)) continue;
        const OwnerStatus owner = map_item_owner_status(i);
        if (!owner.free && owner.owner == village) visit(o.DATA, int(o.amount));
    }
}

// All five values form the key. The weight flag has to be part of it because kind then holds a
// requirement type, and without the flag a count of kind 500 could be answered with the weight for
// requirement 500.
double cached_stock(int32_t village, int kind, int item_class, int subclass, bool weight) {
    for (const StockCount& s : stock_cache)
        if (s.village == village && s.kind == kind && s.item_class == item_class && s.subclass == subclass &&
            s.weight == weight)
            return s.value;
    double total = 0;
    visit_village_goods(village, [&](int id, int count) {
        ObjectRecord r;
        obj_record(id, r);
        if (weight) {
            if (obj_meets_requirement(kind, r)) total += double(r.weight) * count;
            return;
        }
        // A zero leaves that test out: kind 0 with ITEM_TOOL and subclass 12 counts all tools of
        // that subclass, whatever their kind.
        if (kind && r.kind != kind) return;
        if (item_class && r.item_class != item_class) return;
        if (subclass && r.subclass != subclass) return;
        total += count;
    });
    // A total of zero is stored too, so goods the village lacks are not searched for again.
    stock_cache.push_back(StockCount{village, kind, item_class, subclass, weight, total});
    return total;
}

// A leash whose animal still lives (the one container of a creature).
// A leash names the animal tied to it by the animal's identity, not by its
// slot: a rope that holds nothing names none.
bool holds_live_creature(const ObjectRecord& r) {
    const int c = leash_creature(r);
    // Once the animal is dead or its slot is no longer in use, the leash counts as ordinary goods
    // again.
    return cre_slot_valid(c) && CreSlotRefs[c] != 0 && Cre[c].cre_class != 0 && Cre[c].move_mode != MOVE_MODE_DEAD;
}

bool named_among_wants(const char* name) {
    for (int i = 0; i < wanted_count && i < WANTED_LIST_SIZE; ++i)
        if (wanted_list[i].object_id != 0 &&
            compare_no_case(obj_name(wanted_list[i].object_id, 1, NAME_NO_QUALITY), name) == 0)
            return true;
    return false;
}

// Gives -1 for a full pile. offer_items always fills the lowest free slot, so a result of 0 means
// an empty pile, and evaluate_offer relies on that.
int first_free_pile_slot() {
    for (int i = 0; i < OFFER_PILE_SLOTS; ++i)
        if (talk.offer_id[i] == 0) return i;
    return -1;
}

// The village's saturation and food checks of a trader: true when refused.
bool village_has_enough(const ObjectRecord& r, const char* plural) {
    const int32_t village = partner_village();
    const int people = count_villagers_on_map(village);
    // Whole-number division: nine people give a limit of 4 for KIND_SATURATING_A, 1 for the tools
    // and 2 for KIND_SATURATING_B. A limit of 0 skips the check.
    int limit = 0;
    if (r.kind == KIND_SATURATING_A) limit = people / 2;
    else if (r.item_class == ITEM_TOOL && r.subclass == SUBCLASS_SATURATING_TOOL) limit = people / 5;
    else if (r.kind == KIND_SATURATING_B) limit = people / 4;
    if (limit > 0) {
        int count = 0;
        if (r.kind == KIND_SATURATING_A || r.kind == KIND_SATURATING_B) count = village_stock_count(village, r.kind, 0, 0);
        else count = village_stock_count(village, 0, ITEM_TOOL, SUBCLASS_SATURATING_TOOL);
        // Compares what the village holds already, without the offered items, so with a limit of 4
        // the refusals begin once it holds 5.
        if (count > limit) {
            refuse_with("No thanks. We have enough %s already.", plural);
            return true;
        }
    }
    struct Reserve {
        int type;
        double need;
        const char* words;
    };
    // Products already in store lower the need for raw meat and fish. Ten people with 30 of meat
    // products need 100 - 30 = 70 of meat; with 130 in store the need is -30, and meat is refused
    // even when the village has none.
    const Reserve reserves[] = {
        {REQ_MEAT, people * 10.0 - village_stock_weight(village, REQ_MEAT_PRODUCTS), "meat"},
        {REQ_FISH, people * 7.0 - village_stock_weight(village, REQ_FISH_PRODUCTS), "fish"},
        {REQ_MEAT_PRODUCTS, people * 15.0, "meat products"},
        {REQ_FISH_PRODUCTS, people * 15.0, "fish products"},
    };
    for (const Reserve& e : reserves) {
        if (!obj_meets_requirement(e.type, r)) continue;
        if (e.need != 0 && village_stock_weight(village, e.type) > e.need) {
            refuse_with("No, we don't need more %s. We have decent reserves already.", e.words);
            return true;
        }
        // Only the first matching row decides, so the order of the table matters for an item that
        // meets several requirements.
        break;
    }
    return false;
}

}  // namespace

// Only the records are emptied. offer_items has already taken the things out of the player's
// inventory, so they must be given back or handed on before this is called, or they are lost.
void clear_trade_piles() {
    std::memset(talk.offer_id, 0, sizeof talk.offer_id);
    std::memset(talk.offer_count, 0, sizeof talk.offer_count);
    for (int32_t& t : talk.third_list) t = -1000;
    forget_village_stock();
}

float pile_value() {
    double total = 0;
    for (int i = 0; i < OFFER_PILE_SLOTS; ++i) {
        if (talk.offer_id[i] == 0) continue;
        ObjectRecord r;
        obj_record(talk.offer_id[i], r);
        total += double(obj_value(r)) * talk.offer_count[i];
    }
    return float(total);
}

// accept_offered_item adds this to the weight of the next item, so the whole pile has to be within
// what the partner can carry.
float pile_weight() {
    double total = 0;
    for (int i = 0; i < OFFER_PILE_SLOTS; ++i) {
        if (talk.offer_id[i] == 0) continue;
        ObjectRecord r;
        obj_record(talk.offer_id[i], r);
        total += double(r.weight) * talk.offer_count[i];
    }
    return float(total);
}

int talk_partner_is_trader() { return cre_is_villager(partner()); }

// Without a debt, a surplus counts only from 1.2 times a price above 40: 130 offered for 100 adds
// 0.8 * 30 = 24 to the generosity, while 110 adds nothing. With a debt, the surplus pays it down
// instead. True is returned only when the generosity grew, not when a debt shrank.
bool note_generosity(float offered, float asked) {
    if (!talk_partner_is_trader()) return false;
    VillageRecord& v = talk.talk_village;
    if (v.everdebt == 0) {
        if (double(offered) >= 1.2 * double(asked) && asked > 40) {
            v.generosity += 0.8f * (offered - asked);
            return true;
        }
        return false;
    }
    if (offered > asked) {
        v.everdebt -= offered - asked;
        // What is left of the surplus once the debt is gone is dropped, not turned into
        // generosity: a debt of 20 and a surplus of 30 end at 0.
        if (v.everdebt < 0) v.everdebt = 0;
    }
    return false;
}

// Only the first that applies of credit, debt and generosity changes the price. For a value of
// 100, a credit of 30 gives 70; a debt of 60 gives 120 and one of 40 gives 110; a generosity of 60
// gives 80 and one of 40 gives 90. A credit above the value makes the result negative.
float quote(float value) {
    if (!talk_partner_is_trader()) return value;
    const VillageRecord& v = talk.talk_village;
    if (v.credit > 0) return value - v.credit;
    if (v.everdebt > 0) return value * (value / 2 < v.everdebt ? 1.2f : 1.1f);
    if (v.generosity > 0) return value * (v.generosity > value / 2 ? 0.8f : 0.9f);
    return value;
}

// The steps must run from high to low, as the first one exceeded gives the words: 45 offered for
// 100 is 0.45 and "needs to be doubled". A ratio of exactly 0.9 falls to the next step.
const char* closeness_text(float offered, float asked) {
    const double r = asked > 0 ? double(offered) / double(asked) : 1.0;
    if (r > 0.9) return "is just a few more things away";
    if (r > 0.8) return "is pleasantly close";
    if (r > 0.7) return "is getting promising";
    if (r > 0.6) return "compensates for two-thirds";
    if (r > 0.5) return "is halfway there";
    if (r > 0.4) return "needs to be doubled";
    if (r > 0.3) return "needs to be tripled";
    if (r > 0.2) return "is a good start";
    if (r > 0.1) return "is only a start";
    return "is very marginal";
}

// Works like closeness_text, with finer steps at the low end: 25 of 100 is "one third", 12 of 100
// "about one tenth".
const char* fraction_text(float part, float whole) {
    // Nothing to share out: all of it.
    const double r = whole > 0 ? double(part) / double(whole) : 1.0;
    if (r > 0.9) return "almost all";
    if (r > 0.8) return "close to all";
    if (r > 0.7) return "more than two thirds";
    if (r > 0.6) return "two thirds";
    if (r > 0.5) return "more than half";
    if (r > 0.4) return "about a half";
    if (r > 0.3) return "less than half";
    if (r > 0.2) return "one third";
    if (r > 0.15) return "one fifth";
    if (r > 0.1) return "about one tenth";
    if (r > 0.05) return "just a little";
    return "very, very little";
}

// The tests run in a fixed order and the first that fails supplies the words. Nothing is moved
// here; taking the item is left to offer_items. ACCEPT_FOR_DEBT lets the village's own unpaid
// goods through at once, and ACCEPT_SKIP_WANTS drops the tests about the person's wants and
// carrying strength.
bool accept_offered_item(int object_id, int count, int flags) {
    // Cleared before anything else, so that a silent refusal does not repeat the words meant for
    // the previous item.
    goods_refusal[0] = 0;
    if (!obj_id_is_valid(object_id) || count < 1) return false;
    ObjectRecord r;
    obj_record(object_id, r);
    const int person = partner();
    const bool trader = talk_partner_is_trader() != 0;
    const char* name = obj_name(object_id, 1, NAME_NO_QUALITY);
    const char* plural = plural_form(name);
    const OwnerStatus owner = obj_owner_status(r);
    // Both are needed, an owner and a mark on the thing itself; owned goods without the mark pass
    // as the player's to trade.
    const bool unpaid = !owner.free && (r.ownflag & (OWN_UNPAID | OWN_TAKEN));

    // 1. The village's own goods come back with a debt payment.
    if ((flags & ACCEPT_FOR_DEBT) && unpaid && owner.owner == partner_village()) return true;
    // 2.
    if (talk.chat_mode != CHAT_BUY_ANIMAL && talk.chat_mode != CHAT_HIRING && flags == 0 && named_among_wants(name)) {
        // Reached only without any flag, so a debt may be paid with things the player also asked
        // for.
        refuse_with("It's you who wants %s, not me.", plural);
        return false;
    }
    // 3. Foreign traders want furs.
    if (cre_slot_valid(person) && Cre[person].cre_status == STATUS_FOREIGN_TRADER && !(flags & ACCEPT_SKIP_WANTS) &&
        !(r.item_class == ITEM_SKIN && r.kind == KIND_TANNED_FUR)) {
        refuse("We want furs - tanned furs. Thick and fine furs of the north. You understand?");
        return false;
    }
    // 4. A leash with its animal on it is no trade good; nothing is said.
    if (holds_live_creature(r)) return false;
    // 5.
    if (!(flags & ACCEPT_SKIP_WANTS) && cre_slot_valid(person) &&
        !cre_can_carry(person, pile_weight() + r.weight * float(count))) {
        // The pile grows while offer_items works through the picks, so an early pick can be
        // accepted and a later one be too heavy.
        if (count == 1) refuse_with("I'm afraid that %s is too much for me to carry right now.", name);
        else refuse_with("I wouldn't want to reject those %s, but I'm too burdened to carry them.", plural);
        return false;
    }
    // 6. Spoiled, useless and dead things (the byte at 255 is the spoilage
    // count of a thing that has spoiled: no grade reaches it).
    if (r.spoilage_days == SPOILED || (r.item_class == ITEM_FOOD && grade_of(r) < 2)) {
        refuse_with("%s? No thank you.", capitalised(name));
        return false;
    }
    if (r.kind == KIND_NOT_NEEDED) {
        refuse_with("%s? Those aren't needed.", capitalised(name));
        return false;
    }
    if (r.item_class == ITEM_CARCASS) {
        refuse_with("You try to trade with %s? No thanks.", name);
        return false;
    }
    // 7, 8. What the village has plenty of.
    if (trader && village_has_enough(r, plural)) return false;
    // 9.
    if (unpaid) {
        // Goods of this village offered for a debt were accepted in step 1, so what ends up here
        // is unpaid goods in a plain trade or goods of some other owner.
        refuse_with("That %s is not yours.", name);
        return false;
    }
    // 10.
    if (flags & ACCEPT_SKIP_WANTS) return true;
    // 11. The person's own wants.
    if (cre_slot_valid(person) && carried_like(person, name) > 49 && !obj_meets_requirement(REQ_MEAT_PRODUCTS, r) &&
        obj_value(r) <= 80) {
        // Begins at 50 carried things of the same name. Meat products and things worth more than
        // 80 apiece are still taken.
        refuse_with("I don't need any more %s.", plural);
        return false;
    }
    // Reads the bare grade instead of using grade_of; either way an ungraded thing passes and only
    // grade 1 is turned down.
    if ((r.quality & OBJ_GRADE_MASK) == 1) {
        refuse_with("That %s is not of quality I expect.", name);
        return false;
    }
    if (r.un_id >= 2) {
        refuse_with("I certainly don't want your unknown %s.", name);
        return false;
    }
    if (r.item_class == ITEM_SKIN && r.kind != KIND_TANNED_FUR && r.kind != KIND_FINE_HIDE) {
        refuse_with("Have that %s tanned first then let's see about it.", name);
        return false;
    }
    // The whole lot has to reach one hundredth of the price. At 500 asked that is 5, so three
    // things worth 1 each are refused while five of them pass.
    if (double(obj_value(r)) * count < double(talk.asking_value) / 100.0) {
        refuse_with("That %s is unworthy in this barter.", name);
        return false;
    }
    // 12.
    return true;
}

// Moves the player's chosen goods onto the pile, adding to what earlier calls left there. A filled
// last slot means a full pile, because slots are filled from the front, and then the player has to
// start over.
void offer_items(int debt) {
    // 1.
    if (talk.offer_id[OFFER_PILE_SLOTS - 1] != 0) {
        npc_say("No, I don't want you to add anything there. I want you to start over and make a new offer.");
        return;
    }
    // Goods may have moved since the last offer, so the village's stock is counted afresh for this
    // round.
    forget_village_stock();
    // 2.
    const int chosen = select_items(2, -1, 0, 0, "What do you want to trade?", "trade", SEL_SEVERAL, 0, 0);
    if (chosen <= 0) return;
    struct Pick {
        int id, count, slot;
    };
    // The choices are copied first, so the loop below does not depend on the shared selection_list
    // while goods change hands.
    std::vector<Pick> picks;
    for (int i = 0; i < selection_count && i < SELECTION_ENTRIES; ++i) {
        const SelectionEntry& e = selection_list[i];
        // Only carried things qualify, since the index is used below as an inventory slot.
        if (e.chosen <= 0 || e.source != LIST_SOURCE_CARRIED) continue;
        picks.push_back(Pick{e.object, e.chosen, e.index});
    }
    // These pick the closing words. A single refusal with nothing accepted gets no summary, as its
    // own reason has been given.
    int accepted = 0, refused = 0;
    std::vector<std::string> said;
    for (const Pick& p : picks) {
        const int slot = first_free_pile_slot();
        // With the pile full, the remaining picks stay with the player and count as neither
        // accepted nor refused.
        if (slot < 0) break;
        if (accept_offered_item(p.id, p.count, debt ? ACCEPT_FOR_DEBT : 0)) {
            // Taken in place: the slots of the later picks stay where they are.
            const int taken = plr_take_from_slot_in_place(p.slot, p.count);
            if (taken <= 0) continue;
            talk.offer_id[slot] = p.id;
            // Records the number really taken, which is what pile_value and pile_weight must
            // count, rather than the number asked for.
            talk.offer_count[slot] = taken;
            ++accepted;
            continue;
        }
        ++refused;
        // A refusal without words still counts in the summary, but nothing is said for it.
        if (goods_refusal[0] == 0) continue;
        bool heard = false;
        // The same sentence is spoken once per offer, however many items earn it, and at most ten
        // different ones are heard.
        for (const std::string& s : said) heard = heard || s == goods_refusal;
        if (heard || int(said.size()) >= REFUSALS_REMEMBERED) continue;
        said.push_back(goods_refusal);
        npc_say(goods_refusal);
    }
    // Has to wait until the loop is done: closing the gaps earlier would shift the slots that
    // later picks refer to.
    plr_compact_inventory();
    // 3.
    if (accepted > 0 && refused > 0) npc_say("However, the rest of your offer is accepted.");
    else if (accepted == 0 && refused >= 2) npc_say("That was completely unacceptable offer.");
    draw_bargain_panel();
}

// Takes more goods, then answers for the whole pile. Only a covered price changes
// talk.trade_state; in the other cases the pile stays, so the player can add to it with another
// call.
void evaluate_offer(int debt) {
    offer_items(debt);
    if (first_free_pile_slot() == 0) return;  // an empty pile
    double value = pile_value();
    // In a plain trade the village's credit counts along with the pile: goods worth 80 and a
    // credit of 30 cover a price of 100.
    if (talk.chat_mode == CHAT_TRADE) value += talk.talk_village.credit;
    // Anything covers a price of nothing; no ratio is made of it.
    if (talk.asking_value <= 0 || value >= double(talk.asking_value)) {
        npc_say(chat_line("TRADE_ACCEPT_OFFER"));
        talk.trade_state = 2;
        return;
    }
    // Tested after the price, so a full pile that is worth enough is still accepted.
    if (first_free_pile_slot() < 0) {
        npc_say("This bargain is fruitless. There's too many items in your pile. Start over, and give me new a offer.");
        return;
    }
    char text[300];
    format_text(text, sizeof text, "What you have offered %s %s", closeness_text(float(value), talk.asking_value),
                talk.chat_mode == CHAT_HIRING ? "to get this settled." : "to get those goods for yourself.");
    npc_say(text);
}

int village_stock_count(int32_t village, int kind, int item_class, int subclass) {
    return int(cached_stock(village, kind, item_class, subclass, false));
}

// The requirement type goes in the place of the kind, and the last argument makes cached_stock add
// up weights instead of pieces.
float village_stock_weight(int32_t village, int requirement_type) {
    return float(cached_stock(village, requirement_type, 0, 0, true));
}

void forget_village_stock() { stock_cache.clear(); }
