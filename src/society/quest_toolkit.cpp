// The quest generators' shared tools.
#include "society/quest_toolkit.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "body/skills.h"
#include "creatures/creature_files.h"
#include "creatures/creature_record.h"
#include "creatures/creature_traits.h"
#include "creatures/creature_turn_index.h"
#include "creatures/culture_goods.h"
#include "game/player.h"
#include "game/save_set.h"
#include "maps/culture_regions.h"
#include "maps/local_store.h"
#include "maps/map_change.h"
#include "maps/map_layers.h"
#include "maps/regions.h"
#include "maps/terrain_types.h"
#include "mapgen/scenes.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_store.h"
#include "objects/track_index.h"
#include "society/rituals.h"
#include "society/society_services.h"

// Helpers for building quests: they choose villagers for roles, hide treasures, word reward
// offers, fill talk lines and undo a quest that could not be finished. The treasure picker leaves
// its wording in the shared treasure_phrases, which the treasure offer reads straight afterwards,
// so each pick replaces the last one's text. The undo half keeps one shared transaction: begin
// takes snapshots, the note functions record a map, creature record or quest file before it
// changes, and then either end commits or rollback restores. When end answers false the
// transaction stays open, and rollback must follow.
TreasurePhrases treasure_phrases;

namespace {

constexpr uint8_t CULTURE_OUTSIDERS_A = 11, CULTURE_OUTSIDERS_B = 12;
constexpr int KIND_WOODSMAN = 540, KIND_WOODS_ELDER = 550, KIND_580 = 580;
// Must agree with the "255" that pick_treasure_place passes as the default for the trscult tag;
// together they mean that no culture was asked for.
constexpr int ANY_CULTURE = 255;
constexpr int TREASURE_TRIES = 5;
constexpr int LESSON_TRIES = 10, LESSON_SKILLED = 80, LESSON_PRAISE_LEVEL = 40;
constexpr int SPELLS_HUNTING = 50, SPELLS_FISHING = 100;
constexpr int TREASURE_MIN_DISTANCE = 10, TREASURE_RADIUS = 200;

// The brackets are part of the search, so "[man]" is not found inside "[woman]" or "[old man]". A
// null text counts as having no tags.
bool toolkit_has(const char* text, const char* tag) { return text && std::strstr(text, tag) != nullptr; }

// The buffer is one byte longer than the field, which leaves room for a terminator when the name
// fills the field completely.
std::string name_of(const CreatureRecord& c) {
    char name[sizeof c.name + 1];
    copy_field(name, sizeof name, c.name, sizeof c.name);
    return name;
}

// Null gives an empty string. The cast to unsigned char keeps accented Latin-1 letters from
// reaching latin1_lower as negative values.
std::string lower(const char* text) {
    std::string s = text ? text : "";
    for (char& ch : s) ch = char(latin1_lower((unsigned char)ch));
    return s;
}

// The role tags in the order they are tried.
bool fills_role(const char* role, int slot) {
    const CreatureRecord& c = Cre[slot];
    const std::string name = name_of(c);
    if (!std::strcmp(role, "[man]"))
        return c.cre_status != STATUS_SAGE && c.kind != KIND_580 && c.kind != KIND_WOODS_ELDER && !cre_is_female(slot) &&
               c.cre_status != STATUS_CHILD;
    // The first letters are left out so that both "Peasant" and "peasant" match. Only the name is
    // tested here, not sex or status.
    if (!std::strcmp(role, "[young man]")) return name.find("easant") != std::string::npos || name.find("ribesman") != std::string::npos;
    if (!std::strcmp(role, "[woodsman]")) return c.kind == KIND_WOODSMAN;
    if (!std::strcmp(role, "[any woodsman]")) return c.kind == KIND_WOODSMAN || c.kind == KIND_WOODS_ELDER;
    if (!std::strcmp(role, "[old man]")) return cre_is_old_man(slot) != 0;
    if (!std::strcmp(role, "[any old man]")) return cre_is_old_man(slot) || c.cre_status == STATUS_SAGE;
    if (!std::strcmp(role, "[sage]")) return c.cre_status == STATUS_SAGE;
    if (!std::strcmp(role, "[maiden]")) return match_wildcards("*maiden*", name.c_str()) != 0;
    // Children are kept out here just as they are from "[man]". A tag that none of these tests
    // knows falls through to false.
    if (!std::strcmp(role, "[woman]")) return cre_is_female(slot) && c.cre_status != STATUS_CHILD;
    return false;
}

// find_role_npc tries only the tags listed here, so a role added to fills_role has no effect there
// until it is also added to this table.
const char* const ROLES[] = {"[man]",   "[young man]", "[woodsman]", "[any woodsman]", "[old man]",
                             "[any old man]", "[sage]", "[maiden]",   "[woman]"};

// Taking the array by reference keeps its size, so sizeof out is the full 100 bytes and not that
// of a pointer. It therefore accepts only char[100] targets.
__attribute__((format(printf, 2, 3))) void phrase(char (&out)[100], const char* format, ...) {
    va_list args;
    va_start(args, format);
    vformat_text(out, sizeof out, format, args);
    va_end(args);
}

}  // namespace

// ------------------------------------------------------------ roles

int find_role_npc(const char* roles, int32_t village, uint32_t giver_sotu) {
    // The map table is walked in its own order and the first creature fitting any requested role
    // wins. With "[sage][man]", a man standing earlier in Data is returned before a later sage;
    // the order of the tags gives no priority.
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE != MK_CREATURE) continue;
        // Creature objects store a reference offset by CRE_REF_BASE; taking the base away gives
        // the index into Cre, which is checked before use.
        const int slot = o.DATA - CRE_REF_BASE;
        if (!cre_slot_valid(slot)) continue;
        const CreatureRecord& c = Cre[slot];
        // Candidates must be humans of the asked village who have no quest yet. Companions, the
        // giver, robbers and people from the two outsider cultures are passed over.
        if (c.cre_class != CRE_CLASS_HUMAN || c.lauma != village || c.quest_id != 0 || cre_is_companion(slot) ||
            c.sotu == giver_sotu || c.cre_status == STATUS_ROBBER || c.home_culture == CULTURE_OUTSIDERS_A ||
            c.home_culture == CULTURE_OUTSIDERS_B)
            continue;
        for (const char* role : ROLES)
            if (toolkit_has(roles, role) && fills_role(role, slot)) return slot;
    }
    // No slot has this negative value, so callers can tell "nobody fits" from slot 0.
    return -1000;
}

// ------------------------------------------------------------ treasure

MapPoint pick_treasure_place(int x, int y, int min_distance, int radius, int culture, char* tags, size_t tags_cap) {
    // Wiped first, and again on each failing return, so that phrases from an earlier treasure
    // can't be read as belonging to this one.
    std::memset(&treasure_phrases, 0, sizeof treasure_phrases);
    char kind_tag[100];
    format_text(kind_tag, sizeof kind_tag, "[%s]", tag_value(tags ? tags : "", "trstype", ""));
    // A missing trstype value formats to "[]", which is two characters long; anything shorter than
    // three therefore becomes the casual kind.
    if (std::strlen(kind_tag) < 3) copy_text(kind_tag, "[casual]");
    MapPoint cell{0, 0};
    const char* first_tag = "";
    const char* second_tag = "";
    const char* kind_word = "";
    // The cell 0,0 stands for "not found". Each try draws the kind of place anew, and the loop
    // stops at the first hit, so the tags and kind_word left behind belong to the draw that
    // succeeded.
    for (int attempt = 0; attempt < TREASURE_TRIES && cell.x == 0 && cell.y == 0; ++attempt) {
        const int draw = random_below(3);
        if (draw == 0) {
            cell = pick_world_site_cell(x, y, min_distance, radius, 1, culture, 60);
            copy_text(treasure_phrases.place, "in a cave");
            first_tag = " [cave]";
            second_tag = "";
            kind_word = "cave";
        } else if (draw == 1) {
            cell = pick_world_site_cell(x, y, min_distance, radius, 1, culture, 93);
            copy_text(treasure_phrases.place, "on a cliff");
            first_tag = "";
            second_tag = "[chasm]";
            kind_word = "cliff";
        } else {
            cell = pick_world_site_cell(x, y, min_distance, radius, 5, culture, 0);
            // The island phrase needs the terrain of a real cell, so it is written only on a hit.
            // After a miss, any older text in place is overwritten by a later successful draw or
            // wiped below.
            if (cell.x != 0 || cell.y != 0)
                phrase(treasure_phrases.place, "on a small %s island", lower(terrain_name(stored_world_terrain_at(cell.x, cell.y))).c_str());
            first_tag = "[triboulder]";
            second_tag = "[pit]";
            kind_word = "island";
        }
    }
    if (cell.x == 0 && cell.y == 0) {
        std::memset(&treasure_phrases, 0, sizeof treasure_phrases);
        return {0, 0};
    }
    char scene[200];
    // An island with the default kind gives "[triboulder][pit][casual]", a cave " [cave][casual]".
    // The same string picks the hiding phrases, is handed to the scene placer and goes back to the
    // caller as tags.
    format_text(scene, sizeof scene, "%s%s%s", first_tag, second_tag, kind_tag);
    const std::string terrain = lower(terrain_name(stored_world_terrain_at(cell.x, cell.y)));
    // A general phrase that the cave and pit scenes replace. A cliff has neither tag, so it keeps
    // this one and gets its detail from the chasm wording in spot.
    copy_text(treasure_phrases.hiding, "hidden somewhere around there");
    if (toolkit_has(scene, "[cave]")) copy_text(treasure_phrases.hiding, "hidden in the cave");
    if (toolkit_has(scene, "[pit]")) copy_text(treasure_phrases.hiding, "buried in the ground");
    if (toolkit_has(scene, "[cave]")) copy_text(treasure_phrases.spot, "somewhere inside there");
    else if (toolkit_has(scene, "[triboulder]"))
        copy_text(treasure_phrases.spot, "in the center of three adjacent boulders forming a triangle");
    else if (toolkit_has(scene, "[chasm]"))
        phrase(treasure_phrases.spot, "within a deep chasm in the %s", terrain.c_str());
    // This is the culture of the treasure, separate from the culture argument, which only steers
    // the choice of site. Without a trscult tag the treasure takes the culture of the land where
    // it lies.
    int treasure_culture = std::atoi(tag_value(tags ? tags : "", "trscult", "255"));
    if (treasure_culture == ANY_CULTURE) treasure_culture = world_culture_at(cell.x, cell.y);
    // The order matters: the map is noted for undoing and loaded, then the scene is placed, then
    // the map is saved. A failing step stops the ones after it, so a scene that could not be
    // placed is never saved here.
    if (!quest_prepare_stored_map(cell.x, cell.y) || !zoom_place_site_scene(scene, treasure_culture) || !save_zoommap(cell.x, cell.y, 1)) {
        std::memset(&treasure_phrases, 0, sizeof treasure_phrases);
        return {0, 0};
    }
    format_text(treasure_phrases.contents, sizeof treasure_phrases.contents, "casual wealth of %s origin",
                culture_name(treasure_culture));
    char region[100];
    region_name_at(cell.x, cell.y, 1, region, sizeof region);
    format_text(treasure_phrases.name, sizeof treasure_phrases.name, "treasure of %s %s", region, kind_word);
    copy_text(treasure_phrases.area, culture_area_text(cell.x, cell.y, 1));
    // The tags buffer works both ways: trstype and trscult are read from it above, and the scene
    // tags replace them only once everything has succeeded. A failed call leaves it untouched.
    if (tags) copy_text(tags, tags_cap, scene);
    return cell;
}

// ------------------------------------------------------------ rewards

void reward_offer_default(RewardOffer& offer) {
    // Clearing the record also sets valid to 0. The other offer functions start from here and set
    // valid only at their end, so one that gives up leaves this general wording, marked as not
    // valid.
    std::memset(&offer, 0, sizeof offer);
    copy_text(offer.short_name, "somekind of reward");
    copy_text(offer.question, "What sort of reward is that?");
    copy_text(offer.explanation, "I can't speak of it beforehand, but you get a reward of some sort if you help me out.");
    copy_text(offer.claim, "Now how about my reward?");
    copy_text(offer.closing, "Here comes that reward of yours.");
}

void reward_offer_treasure(int x, int y, RewardOffer& offer, int culture, char* tags, size_t tags_cap,
                           QuestRecord& quest) {
    reward_offer_default(offer);
    const MapPoint cell = pick_treasure_place(x, y, TREASURE_MIN_DISTANCE, TREASURE_RADIUS, culture, tags, tags_cap);
    // Without a place, neither the quest's marked area nor the offer's default wording is changed.
    if (cell.x == 0 && cell.y == 0) return;
    const TreasurePhrases& t = treasure_phrases;
    char name[100];
    copy_text(name, t.name);
    name[0] = char(latin1_lower((unsigned char)name[0]));
    format_text(offer.short_name, sizeof offer.short_name, "knowledge about treasure %s", t.area);
    copy_text(offer.question, "There is a treasure you know and would tell me about?");
    format_text(offer.explanation, sizeof offer.explanation,
                "I have heard there's a treasure %s. If you care to help me, I can tell you where it's said to be "
                "hidden. There is %s to be found.",
                t.area, t.contents);
    copy_text(offer.claim, "Now how about that treasure?");
    format_text(offer.closing, sizeof offer.closing,
                "There's a treasure %s %s. It is %s, %s. They say there is %s to be found. I wish you all the luck "
                "finding it!",
                t.place, area_and_region_text(cell.x, cell.y), t.hiding, t.spot, t.contents);
    copy_text(offer.closing_tags, "[info] [xarea]");
    // The map marks the neighbourhood, not the spot.
    const int dx = random_below(16) - 8;
    // Each shift runs from -8 to 7: draws of 0 for x and 15 for y move the mark 8 cells down in x
    // and 7 up in y.
    const int dy = random_below(16) - 8;
    quest.xarea_x = cell.x + dx;
    quest.xarea_y = cell.y + dy;
    copy_text(quest.xarea_label, sizeof quest.xarea_label, name);
    quest.xarea_label[0] = char(latin1_upper((unsigned char)quest.xarea_label[0]));
    offer.valid = 1;
}

void reward_offer_spell(const char* tags, RewardOffer& offer) {
    reward_offer_default(offer);
    copy_text(offer.question, "What kind of spells are you talking about?");
    int group;
    // A lone "[hunting]" or "[fishing]" tag decides the group whichever way the coin falls. With
    // neither tag, or with both, the chances are even.
    if (random_below(2) == 1) group = toolkit_has(tags, "[fishing]") ? SPELLS_FISHING : SPELLS_HUNTING;
    else group = toolkit_has(tags, "[hunting]") ? SPELLS_HUNTING : SPELLS_FISHING;
    int ritual = 0, part = 0, ritual2 = 0, part2 = 0;
    // When no unknown ritual part can be had, the offer keeps its default wording, apart from the
    // question, and stays not valid.
    if (pick_unknown_ritual_parts(group, "", &ritual, &part, &ritual2, &part2) <= 0) return;
    const std::string text = ritual_part_text(ritual, part);
    if (group == SPELLS_HUNTING) {
        copy_text(offer.short_name, "some old woodsman spells");
        format_text(offer.explanation, sizeof offer.explanation, "It's just a spell a hunter might appreciate. About %s.",
                    ritual_name(ritual));
        format_text(offer.closing, sizeof offer.closing, "I hope this will help you on your future hunting days. %s",
                    text.c_str());
    } else {
        copy_text(offer.short_name, "some fishing spells");
        format_text(offer.explanation, sizeof offer.explanation,
                    "It's just a spell for a fisherman who wants to learn about %s.", ritual_name(ritual));
        format_text(offer.closing, sizeof offer.closing, "I hope this suits you on your future fishing days. %s",
                    text.c_str());
    }
    append_text(offer.explanation, sizeof offer.explanation,
                " I can reveal it to you as a favour in return, if that pleases you.");
    // The tags name the same ritual and part as the closing text: ritual 3 with part 2 gives
    // "[info] [magicmeans:3] [magicvar:2]".
    format_text(offer.closing_tags, sizeof offer.closing_tags, "[info] [magicmeans:%d] [magicvar:%d]", ritual, part);
    copy_text(offer.claim, "Now how about that spell?");
    offer.valid = 1;
}

void reward_offer_lesson(int giver, QuestRecord& quest, RewardOffer& offer) {
    // The lengths of these two tables are repeated as 7 and 6 in the draws below; adding or
    // removing a skill means changing the number there as well.
    static const char* const COMMON[] = {"TRAPPING", "TRACKING", "FISHING", "BOW", "HIDEWORKING", "HERBLORE", "SPEAR"};
    static const char* const ELDERS[] = {"STEALTH", "TRACKING", "BOW", "SWORD", "SPEAR", "KNIFE"};
    reward_offer_default(offer);
    const bool elder = cre_slot_valid(giver) && Cre[giver].kind == KIND_WOODS_ELDER;
    const char* skill = nullptr;
    int level = 0;
    for (int attempt = 0; attempt < LESSON_TRIES; ++attempt) {
        // An elder of the woods draws again from his own skills.
        const char* drawn = COMMON[random_below(7)];
        if (elder) drawn = ELDERS[random_below(6)];
        level = cre_skill_level(-1, drawn);
        // Level 80 is still accepted and 81 is drawn again. After ten draws that are all too high,
        // skill stays null and no lesson is offered.
        if (level <= LESSON_SKILLED) {
            skill = drawn;
            break;
        }
    }
    if (skill == nullptr) return;
    const std::string name = lower(skill);
    format_text(offer.short_name, sizeof offer.short_name, "a %s lesson", name.c_str());
    format_text(offer.question, sizeof offer.question, "You could teach me some %s skills?", name.c_str());
    format_text(offer.claim, sizeof offer.claim, "Now I'm eager to have that %s lesson.", name.c_str());
    format_text(offer.closing, sizeof offer.closing, "It's some %s instructions for you then.", name.c_str());
    copy_text(offer.closing_tags, "[claim reward]");
    const char* word = skill_level_word(level);
    // Levels from 40 to 80 get the praising sentence, lower ones the plainer one. Both break off
    // after "could " or "surely " and are finished by the shared ending appended below.
    if (level >= LESSON_PRAISE_LEVEL)
        format_text(offer.explanation, sizeof offer.explanation,
                    "I trust you are %s already, but with my %s experience I could ", word, name.c_str());
    else
        format_text(offer.explanation, sizeof offer.explanation,
                    "I reckon your %s skills are of %s level so I could surely ", name.c_str(), word);
    append_text(offer.explanation, sizeof offer.explanation, "teach you to improve with that a bit more.");
    quest.reward_kind = 1;
    // The quest stores the skill in the spelling of the tables, such as "FISHING"; the lowered
    // form is only for the spoken lines.
    copy_text(quest.reward_skill, sizeof quest.reward_skill, skill);
    offer.valid = 1;
}

// ------------------------------------------------------------ scripts

std::string quest_field_text(const char* field, size_t size) {
    char out[1024];
    copy_field(out, sizeof out, field, size);
    return out;
}

std::string quest_lowered(std::string text) { return lower(text.c_str()); }

// Formatted text is bounded by this 1024 byte buffer. The caller starts the argument list and must
// end it, as quest_filled does.
std::string quest_vfilled(const char* format, va_list args) {
    char out[1024];
    vformat_text(out, sizeof out, format, args);
    return out;
}

void quest_header(QuestRecord& q, int type, int giver, int world_x, int world_y) {
    q.type = int16_t(type);
    // The giver comes in as a slot but is stored as its sotu value. The slot is used unchecked, so
    // it must be a valid one.
    q.giver = int32_t(Cre[giver].sotu);
    q.location_x = world_x;
    q.location_y = world_y;
}

void quest_side_header(QuestRecord& q, int32_t id, int type, const char* title, uint32_t holder, int world_x,
                       int world_y) {
    q.id = id;
    q.type = int16_t(type);
    copy_text(q.title, sizeof q.title, title);
    // Here the holder is already given as a sotu value, unlike the slot that quest_header takes.
    // This header also marks the quest valid, which quest_header leaves to its caller.
    q.giver = int32_t(holder);
    q.location_x = world_x;
    q.location_y = world_y;
    q.valid = 1;
    q.offer_period = 30;
}

std::string quest_filled(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = quest_vfilled(format, args);
    va_end(args);
    return out;
}

std::string quest_numbered(const char* format, ...) {
    // Works as quest_filled does but with a 200 byte limit, so it suits only short texts.
    char out[200];
    va_list args;
    va_start(args, format);
    vformat_text(out, sizeof out, format, args);
    va_end(args);
    return out;
}

std::string quest_person_name(const CreatureRecord& c) {
    const std::string name = quest_field_text(c.personal_name, sizeof c.personal_name);
    // A personal name is used as written. Without one the creature's general name is lowered, so
    // "Woodsman" reads "woodsman" in the middle of a sentence.
    return name.empty() ? quest_lowered(quest_field_text(c.name, sizeof c.name)) : name;
}

void quest_line(QuestRecord& q, int n, const char* text, const char* tags) {
    // A line number out of range is ignored without a sign to the caller. Null text or tags clear
    // the field instead of keeping the old contents.
    if (n < 0 || n >= TALK_LINES) return;
    copy_text(q.line[n].text, sizeof q.line[n].text, text ? text : "");
    copy_text(q.line[n].tags, sizeof q.line[n].tags, tags ? tags : "");
}

bool quest_option(QuestRecord& q, int n, const char* words, const char* action, const char* tags) {
    if (n < 0 || n >= TALK_LINES) return false;
    // The first option with empty text is taken, so options keep the order in which they are
    // added. False means that the line number is out of range or that all its options are in use.
    for (TalkOption& o : q.line[n].option) {
        if (o.text[0] != 0) continue;
        // The player's lines are kept quoted.
        if (words[0] == '"') format_text(o.text, sizeof o.text, "%s|%s", words, action);
        else format_text(o.text, sizeof o.text, "\"%s\"|%s", words, action);
        copy_text(o.tags, sizeof o.tags, tags ? tags : "");
        return true;
    }
    return false;
}

// ------------------------------------------------------------ undoing a generator

namespace {

// When existed is false, before stays empty, and undoing makes the store forget the map instead of
// writing one back.
struct StoredMapNote {
    int wx, wy;
    bool existed;
    std::vector<uint8_t> before;  // the ZoomMap as it was stored
};

// The creature slots and the map table are kept whole. For objects and the creature file only used
// or free is remembered, which is enough to clear what was added; a creature file record that was
// already in use must be noted before it is overwritten. With open set and commit_open not, the
// commit has been ended but the transaction has not been closed.
struct Transaction {
    bool open = false;
    // The save commit the transaction's files join, not yet ended.
    bool commit_open = false;
    int32_t quest_counter = 0;
    std::vector<CreatureRecord> cre;
    std::vector<int32_t> cre_refs;
    std::vector<MapObject> data;
    std::vector<uint8_t> object_used;
    std::vector<uint8_t> crs_used;
    size_t crs_size = 0;
    std::vector<StoredMapNote> maps;
    std::vector<int32_t> quests;
    std::vector<std::pair<int, CreatureRecord>> records;  // overwritten records as they were
};
Transaction tx;

}  // namespace

void quest_transaction_begin() {
    tx.open = true;
    // Every file the quest writes (its own, the side quests', the stored
    // maps and their index) joins one commit: flushed once together, and
    // all of them or none reach the folder. A transaction begun again
    // before its end goes on in the commit it has.
    if (!tx.commit_open) begin_save_commit();
    tx.commit_open = true;
    tx.quest_counter = Plr.quest_id_counter;
    tx.cre.assign(Cre, Cre + CRE_SLOTS);
    tx.cre_refs.assign(CreSlotRefs, CreSlotRefs + CRE_SLOTS);
    tx.data.assign(Data, Data + MAP_OBJECT_COUNT);
    tx.object_used.resize(OBJECT_INSTANCE_COUNT);
    for (int i = 0; i < OBJECT_INSTANCE_COUNT; ++i) tx.object_used[size_t(i)] = Objects[i].item_class != 0;
    const std::vector<CreatureRecord>& file = crs_records();
    tx.crs_size = file.size();
    tx.crs_used.resize(file.size());
    for (size_t i = 0; i < file.size(); ++i) tx.crs_used[i] = file[i].cre_class != 0;
    // Beginning again takes fresh snapshots and drops the earlier notes, so a later rollback
    // returns to this point and not to the first begin.
    tx.maps.clear();
    tx.quests.clear();
    tx.records.clear();
}

void quest_transaction_note_map(int wx, int wy) {
    if (!tx.open) return;
    // The first note of a cell wins. A second one could already hold the quest's own changes, and
    // undoing would then put those back.
    for (const StoredMapNote& m : tx.maps)
        if (m.wx == wx && m.wy == wy) return;
    StoredMapNote note{wx, wy, false, {}};
    // Loading goes through zoom_work, so noting a stored map replaces whatever was being worked on
    // there. Note the cell before starting to edit.
    if (zoom_index_find(wx, wy) != 0 && zoom_load_stored(wx, wy)) {
        note.existed = true;
        note.before.resize(sizeof(ZoomMap));
        std::memcpy(note.before.data(), &zoom_work, sizeof(ZoomMap));
    }
    tx.maps.push_back(std::move(note));
}

void quest_transaction_note_creature(int reference) {
    if (!tx.open) return;
    const std::vector<CreatureRecord>& file = crs_records();
    const size_t n = size_t(reference - CRE_REF_BASE);
    // A reference below the base would wrap to a huge n, so it is tested as well as the upper end.
    // References outside the creature file are ignored.
    if (reference < CRE_REF_BASE || n >= file.size()) return;
    for (const auto& r : tx.records)
        if (r.first == reference) return;
    tx.records.emplace_back(reference, file[n]);
}

void quest_transaction_note_quest(int32_t id) {
    if (tx.open) tx.quests.push_back(id);
}

namespace {

void undo_quest_transaction_files() {
    // Both lists are undone newest first. Restoring a map goes through zoom_work, so the working
    // map does not survive this step.
    for (auto it = tx.quests.rbegin(); it != tx.quests.rend(); ++it) delete_quest_file(*it);
    for (auto it = tx.maps.rbegin(); it != tx.maps.rend(); ++it) {
        if (it->existed) {
            std::memcpy(&zoom_work, it->before.data(), sizeof(ZoomMap));
            save_zoommap(it->wx, it->wy, 1);
        } else {
            zoom_forget_stored(it->wx, it->wy);
        }
    }
}

void close_quest_transaction() {
    // This only forgets the commit, without ending or abandoning it, so callers must have done
    // that first. The large table snapshots stay allocated and are refilled by the next begin.
    tx.open = false;
    tx.commit_open = false;
    tx.maps.clear();
    tx.quests.clear();
    tx.records.clear();
}

}  // namespace

void quest_transaction_rollback() {
    if (!tx.open) return;
    if (tx.commit_open) {
        // The undoing joins the commit: the folder ends as it was.
        undo_quest_transaction_files();
        // If the commit can't be ended, the index in memory may no longer match the folder, so it
        // is marked for renewal.
        if (!end_save_commit()) zoom_index_invalidate();
    } else if (!save_commit_open()) {
        // The commit failed and left the folder as it was: the undoing
        // puts back what is held in memory and writes nothing.
        begin_save_commit();
        undo_quest_transaction_files();
        abandon_save_commit();
        zoom_index_invalidate();
    } else {
        // The transaction's own commit is over but another one is open, so the undoing writes join
        // that one, and its owner has to end it.
        undo_quest_transaction_files();
    }
    std::vector<CreatureRecord>& file = crs_records();
    // Noted records are put back before the clearing below, which empties entries that were free
    // at the start. If the file grew from 10 records to 12, entries 10 and 11 are cleared and then
    // cut off.
    for (auto it = tx.records.rbegin(); it != tx.records.rend(); ++it) {
        const size_t n = size_t(it->first - CRE_REF_BASE);
        if (n < file.size()) file[n] = it->second;
    }
    for (size_t i = 0; i < file.size(); ++i)
        if (i >= tx.crs_size || !tx.crs_used[i]) file[i] = CreatureRecord{};
    if (file.size() > tx.crs_size) file.resize(tx.crs_size);
    bool freed = false;
    for (int i = 0; i < OBJECT_INSTANCE_COUNT; ++i)
        if (!tx.object_used[size_t(i)] && Objects[i].item_class != 0) {
            obj_clear_record(Objects[i]);
            freed = true;
        }
    // The store is told once, after all the new objects are cleared, and only if there were any.
    if (freed) obj_store_changed();
    std::copy(tx.cre.begin(), tx.cre.end(), Cre);
    std::copy(tx.cre_refs.begin(), tx.cre_refs.end(), CreSlotRefs);
    std::copy(tx.data.begin(), tx.data.end(), Data);
    // The table came back at one go: its indexes are made anew from it.
    rebuild_track_index();
    reset_turn_index();
    // The counter goes back too, so the numbers used by the undone quest are given out again.
    Plr.quest_id_counter = tx.quest_counter;
    close_quest_transaction();
}

bool quest_transaction_end() {
    if (!tx.open) return true;
    if (tx.commit_open) {
        // Cleared before the commit is ended, so a rollback after a failure doesn't try to end it
        // twice. On that path the transaction stays open with its snapshots; a second call here
        // would merely close it and answer true.
        tx.commit_open = false;
        if (!end_save_commit()) {
            // Nothing reached the folder; the rollback undoes the rest.
            zoom_index_invalidate();
            return false;
        }
    }
    close_quest_transaction();
    return true;
}

bool quest_prepare_stored_map(int wx, int wy) {
    // Noting must come before the map is made: noted afterwards, a new map would look as if it had
    // existed, and a rollback would keep it.
    quest_transaction_note_map(wx, wy);
    // Answers 0 when the cell already had its map: that is no failure.
    ensure_local_map_at(wx, wy);
    // On success the cell's map is left in zoom_work, ready for a scene to be placed and saved.
    return zoom_load_stored(wx, wy) != 0;
}

void reset_quest_toolkit() {
    std::memset(&treasure_phrases, 0, sizeof treasure_phrases);
    // Pending writes are dropped, but the creature, object and map tables are not restored as they
    // are in a rollback.
    if (tx.commit_open) abandon_save_commit();
    close_quest_transaction();
}
