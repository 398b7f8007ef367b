// The ritual table and the player's knowledge of it.
#include "society/rituals.h"

#include <cstring>

#include "base/files.h"
#include "base/text_ring.h"
#include "game/player.h"
#include "society/game_course.h"

// Keeps a constant table of rituals and the player's knowledge of them, which lives in
// Plr.plr_knowledge as one byte per ritual index with bit j for part j. Text lookups go through
// ritual_row_of, so a gap in the numbering reads as an empty ritual and not as an error. Learning
// goes through plr_learn_ritual_part, which also tells the game course, and grant_start_rituals
// uses it for the starting knowledge. pick_unknown_ritual_parts proposes parts to teach but
// changes no knowledge. The list in known_rituals is a snapshot, so list_known_rituals has to run
// again after a learning for the list to show it.
KnownRitual known_rituals[RITUAL_COUNT];
// Entries of known_rituals at or past this count are left over from an earlier listing and mean
// nothing.
int32_t known_ritual_count = 0;

namespace {

// A row points at string literals, so nothing here is owned or freed. Rows are found by their
// index field, not by their position in the table.
struct RitualRow {
    int index;
    const char* name;
    uint8_t group;
    uint8_t performable;
    // Non-zero keeps the row out of pick_unknown_ritual_parts. The ritual can still be learnt
    // directly, as grant_start_rituals does with 10.
    uint8_t not_taught;
    const char* description;
};

// The index also addresses Plr.plr_knowledge, so it must stay within 0-255, and list_known_rituals
// stops before 255. Names and descriptions are copied into the 80 and 400 byte fields of
// RitualRecord, terminator included. Of two rows with the same index the first would win.
const RitualRow ritual_rows[] = {
    {9, "general sacrifice", 50, 1, 0,
     "All-round way to sacrifice something in order to please or thank the spirits and otherworldy beings in "
     "various occasions."},
    {10, "bear skull rite", 1, 0, 1,
     "After the bear is brought down its skull eventually needs to be placed to hang in a big lone pine-tree. "
     "That completes the hunting and burial ceremony and assures proper circulation of the bear spirit."},
    {25, "building a fire to attract forest maids", 1, 0, 1,
     "Forest maids are attracted to come at nighttime campfires in remote forests of spruce and moss by "
     "lighting the fire with seven spruce twigs in there along with good pile of other firewood. Sleep on the "
     "moss by such fire and they may appear."},
    {40, "bear trapping", 50, 0, 0,
     "When deadfall trap is made for a bear you should then set the meat bait there completely naked. Then the "
     "bear gets in there nicely."},
    {60, "making a squirrel stay still in a tree", 50, 0, 0,
     "Turn around and kick a tree with your heel and the squirrel will then stay still in there, even if it "
     "would have been jumping around a lot earlier."},
    {70, "preventing a lynx from escaping", 50, 0, 0,
     "Have a capercaillie feather with you when chasing a lynx. The feather is then put on lynx tracks from "
     "where it first fled, on its very first escaping tracks. That way the lynx is made burdened and soon to "
     "fatigue."},
    {80, "fox trap favorableness", 50, 0, 0,
     "To make a fox trap favourable leave it laying at doorstep of a building where womenfolk will get to walk "
     "over it."},
    {82, "making foxes to come at the bait", 50, 0, 0,
     "Baiting a fox-trap at your hunting grounds should be done just around sunset."},
    {89, "loop snare preparations", 50, 0, 0,
     "Be it birds or hares you are after, the loop snares you are about to use are made favorable by leaving "
     "them in an ant nest for three nights, and only then picked up and set for a catch."},
    {90, "setting snares for hares", 50, 0, 0,
     "Loop snares for hares shouldn't be set barehanded but you should always wear mittens, and preferably "
     "woollen mittens."},
    {93, "carrying bear teeth to find hares and birds", 50, 0, 0,
     "Bear is a great hunter who always finds its prey, and hunters who carry bear teeth with them can come "
     "across hares and game birds as they please."},
    {94, "mittens for bear hunting", 50, 0, 0,
     "Bear hunter's mittens shouldn't be made of whatever material. It is the dog fur mittens you should wear "
     "in order to have your weapons to be effective and cut the bear good."},
    {100, "felling tree for a punt", 100, 0, 1,
     "Tree for a punt should be felled when it's raining. Carving a punt out of such a trunk makes it good and "
     "fortunate one."},
    {110, "rod fisherman's sacrifice", 100, 0, 0,
     "The very first fish of the spring that you catch with a fishing rod in open water season should be "
     "thrown back into the water to please the spirit of the water and assure your future fishing luck."},
    {111, "fisherman's springtime sacrifice", 100, 0, 1,
     "When first fish of the spring are caught out at a lake in open water season, make a fish soup or boil "
     "them right after returning on shore. When it's cooked, go away from the pot so that the spirit of the "
     "water can have the first taste."},
    {115, "gaining fisherman's luck", 100, 0, 0,
     "You get a good catch if you step in the punt backwards and launch it in the water backwards."},
    {120, "net favorableness", 100, 0, 0, "Let your sheep run over your net and it will then be a fortunate one."},
    {130, "going rod fishing", 100, 0, 0,
     "When going rod fishing you should first throw the fishing rod into the water, and then you have a good "
     "fishing luck."},
    {135, "meeting the water folk", 100, 0, 1,
     "To get to see spirits of the water you should go stand naked on a rock in the water at night. It must be "
     "a single rock or skerry, completely surrounded by water, and the water folk may gather around it at "
     "midnight."},
    {160, "making a bird thief to confess", 50, 0, 1,
     "Bird thief will come confess if you take three feathers that have remained from the stolen bird and "
     "throw them into heated sauna stove after the fire has burnt out. You can also throw the feathers into "
     "remains of burnt-out fire which was made on base rock."},
    {180, "blood-stanching incantation", 50, 1, 0, "Incantation to stop the wounds from bleeding."},
    {190, "meeting the spirit of the forest", 50, 0, 1,
     "The spirit of the forest can be met and addressed by sacrificing silver at an ant nest. You do it alone "
     "at night, and then wait for the spirit to arrive. Do not fear and he may speak and show himself to you "
     "before dawn."},
    {192, "persuading the forest with a bread", 50, 1, 1,
     "The forest can be persuaded to not to hide its thingies when going hunting. It is done by carrying a "
     "bread with you which is dropped and left at a spruce on a hill or cliff, and then this specific "
     "incantation is casted."},
    {200, "greeting the earth upon going to sleep", 50, 1, 0,
     "Incantation to greet earth dwellers and underground creatures upon sleeping on the ground at unfamiliar "
     "terrain. Performed to assure good night sleep and to avoid being harmed by the possibly angered "
     "underground folk."},
    {225, "releasing animal from the forest cover", 1, 0, 1,
     "Cut twigs from a living spruce tree and set them burning on the most fresh tracks of the missing animal "
     "you can find."},
};

// A linear search, so the order of the rows is free. The pointer leads into the static table and
// stays valid; null stands for a gap, such as index 11.
const RitualRow* ritual_row_of(int index) {
    for (const RitualRow& r : ritual_rows)
        if (r.index == index) return &r;
    return nullptr;
}

// Guards both the array access and the shift. Bit 5 passes although texts exist for parts 0-4 at
// most.
bool in_range(int index, int bit) { return index >= 0 && index < RITUAL_COUNT && bit >= 0 && bit < RITUAL_KNOWLEDGE_BITS; }

}  // namespace

RitualRecord& ritual_record(int index, RitualRecord& out) {
    // Clearing the whole record empties the name and the part texts 1-4, which are not written
    // below.
    std::memset(&out, 0, sizeof out);
    out.magicmeans = index;
    // Set before the lookup, so an index without a row also carries group 50. Callers must tell an
    // empty record by its part_count of 0, not by its group.
    out.group = RITUAL_GROUP_HUNTING;
    const RitualRow* r = ritual_row_of(index);
    if (!r) return out;
    out.group = r->group;
    // Part 0 is the one part with a text, so the part loop in pick_unknown_ritual_parts runs once
    // for a ritual of the table.
    out.part_count = 1;
    out.performable = r->performable;
    out.not_taught = r->not_taught;
    copy_text(out.name, r->name);
    copy_text(out.part_text[0], r->description);
    return out;
}

const char* ritual_name(int index) {
    const RitualRow* r = ritual_row_of(index);
    return ring_copy(r ? r->name : "");
}

const char* ritual_part_text(int magicmeans, int magicvar) {
    const RitualRow* r = ritual_row_of(magicmeans);
    // Parts 1-4 of every ritual of the table are empty.
    return ring_copy(r && magicvar == 0 ? r->description : "");
}

int plr_knowledge_bit(int index, int bit) {
    // Out of range reads as not known, the same as a clear bit.
    if (!in_range(index, bit)) return 0;
    return (Plr.plr_knowledge[index] >> bit) & 1;
}

void plr_learn_ritual_part(int index, int bit) {
    if (!in_range(index, bit)) return;
    Plr.plr_knowledge[index] = uint8_t(Plr.plr_knowledge[index] | (1u << bit));
    // Reported even when the bit was set before, so a caller that must not count a learning twice
    // has to test plr_knowledge_bit first.
    report_game_course_event(COURSE_EVENT_RITUAL_LEARNED);
}

void grant_start_rituals() {
    // Every start of the game comes here, a continued one too: what the
    // character knows already is not learnt (nor counted) again.
    const auto grant = [](int ritual) {
        if (!plr_knowledge_bit(ritual, 0)) plr_learn_ritual_part(ritual, 0);
    };
    grant(9);
    grant(10);
    // Pairs of a rite in the player's list and the ritual it gives.
    static const int grants[][2] = {{20, 82}, {3, 110}, {21, 115}, {4, 200}};
    // With a list of 3, 4, 0, 20 the rituals 110 and 200 are granted, and the 20 behind the 0 is
    // not looked at.
    for (uint8_t rite : Plr.rite_list) {
        if (rite == 0) break;  // the list ends at its first 0
        for (const auto& g : grants)
            if (rite == g[0]) grant(g[1]);
    }
}

// First gathers the rituals that still have something to teach, each with a mask of its open
// parts, then draws from them at random. Part 0 is a real part, so a caller must judge by the
// returned count whether a pick was made, not by the part number.
int pick_unknown_ritual_parts(int group, const char* offered, int* first_ritual, int* first_part,
                              int* second_ritual, int* second_part) {
    // Any of the four output pointers may be null. The others are zeroed at once, so an early
    // return leaves them defined.
    int* outs[4] = {first_ritual, first_part, second_ritual, second_part};
    for (int* o : outs)
        if (o) *o = 0;
    if (!offered) offered = "";

    struct Candidate {
        int index;
        uint8_t mask;
    };
    // One slot for each index of the loop below, so count can't run past the array.
    Candidate candidates[RITUAL_COUNT];
    int count = 0;
    char mark[16];
    for (int index = 0; index < RITUAL_COUNT; ++index) {
        RitualRecord r;
        ritual_record(index, r);
        if (group != 0 && r.group != group) continue;
        // The part_count test drops the gaps in the numbering, which would otherwise pass as group
        // 50.
        if (r.part_count == 0 || r.not_taught) continue;
        uint8_t mask = 0;
        for (int j = 0; j < r.part_count && j < RITUAL_PARTS; ++j) {
            // The opening bracket keeps numbers apart: "[10.0]" is not found inside "[110.0]". The
            // longest mark, "[255.4]", fits the buffer easily.
            format_text(mark, sizeof mark, "[%d.%d]", index, j);
            if (!plr_knowledge_bit(index, j) && !std::strstr(offered, mark)) mask = uint8_t(mask | (1u << j));
        }
        // A ritual whose parts are all known or offered is left out, so each candidate has at
        // least one bit set.
        if (mask) candidates[count++] = Candidate{index, mask};
    }
    // Must come before the draws, which need at least one candidate to choose from.
    if (count == 0) return 0;

    int picks[10][2];
    int picked = 0;
    // Rituals are drawn with repetition and a repeat uses up its draw. With a single open part all
    // ten draws hit it and the result is 1; with many candidates the result can still be below
    // ten.
    for (int draw = 0; draw < 10; ++draw) {
        const Candidate& c = candidates[random_below(count)];
        const int start = random_below(RITUAL_PARTS);
        for (int step = 0; step < RITUAL_PARTS; ++step) {
            // Walks round from a random part to the first open one. With mask 1 and start 3 it
            // tries 3, 4 and then 0.
            const int part = (start + step) % RITUAL_PARTS;
            if (!(c.mask & (1u << part))) continue;
            bool seen = false;
            for (int i = 0; i < picked; ++i) seen = seen || (picks[i][0] == c.index && picks[i][1] == part);
            if (!seen) {
                picks[picked][0] = c.index;
                picks[picked][1] = part;
                ++picked;
            }
            // The draw ends at the first open part, new or already picked; it does not go on to
            // another part of the same ritual.
            break;
        }
    }
    if (picked > 0) {
        if (first_ritual) *first_ritual = picks[0][0];
        if (first_part) *first_part = picks[0][1];
    }
    if (picked > 1) {
        if (second_ritual) *second_ritual = picks[1][0];
        if (second_part) *second_part = picks[1][1];
    }
    return picked;
}

void list_known_rituals() {
    known_ritual_count = 0;
    for (int index = 0; index < RITUAL_COUNT - 1; ++index) {
        // A knowledge byte set for an index without a row is passed over, as there would be no
        // name to show.
        if (Plr.plr_knowledge[index] == 0 || !ritual_row_of(index)) continue;
        known_rituals[known_ritual_count++] = KnownRitual{index, Plr.plr_knowledge[index]};
    }
}
