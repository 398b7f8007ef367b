// The items chosen for a task's requirement lines.
#include "work/equipment_selection.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/platform.h"
#include "base/text_ring.h"
#include "game/player.h"
#include "maps/map_layers.h"
#include "objects/inventory.h"
#include "objects/inventory_services.h"
#include "objects/item_lists.h"
#include "objects/item_selection.h"
#include "objects/map_kinds.h"
#include "objects/map_object_table.h"
#include "objects/object_names.h"
#include "objects/object_store.h"
#include "ui/catalogue.h"
#include "ui/keyed_words.h"
#include "ui/message_line.h"
#include "ui/prompts.h"
#include "work/requirement_check.h"
#include "work/requirement_types.h"
#include "work/requirements.h"
#include "work/tool_rating.h"

SelectionContext selection_context;

namespace {

constexpr int REPORT_ROWS = 100;
constexpr int REPORT_BYTES = 100;  // 99 characters
char reports[2][REPORT_ROWS][REPORT_BYTES];
int report_counts[2];

constexpr uint8_t SLOT_RESERVED = 0x01;
constexpr int TYPE_KOTA_COVER = 70, TYPE_WITHE = 328, TYPE_POT = 331, TYPE_BY_HAND = 54,
              TYPE_SPINDLE_OR_HAND = 360;

// Whether another line (or the task itself) has chosen the item: the line
// that chose it may take more of it while its count is short, as a trunk
// lying beside the player and the trunks carried of the same record.
bool chosen_already(int id, int row) {
    if (id == 0) return false;
    for (int i = 0; i < REQUIREMENT_ROWS; ++i)
        if (chosen_object_ids[i] == id) return chosen_object_lines[i] != row + 1;
    return false;
}

void note_chosen(int id, int row) {
    for (int i = 0; i < REQUIREMENT_ROWS; ++i) {
        if (chosen_object_ids[i] == id) return;
        if (chosen_object_ids[i] == 0) {
            chosen_object_ids[i] = id;
            chosen_object_lines[i] = row + 1;
            return;
        }
    }
}

// The name with its measure, lower case: how the lists and refusals name it.
std::string measured_name(int id, int count) { return lower_case_copy(obj_name_with_unit(id, count, 0)); }

// The verdicts of the acceptability test: refused with a word of why, or
// simply not what the line asks for.
constexpr int REFUSED = -1, NOT_MATCHING = 0, ACCEPTED = 1;

// Steps 4 and 5 of the acceptability test: the item is of the line's type,
// or of its name, or holds what the line asks for.
bool matches_line(const ObjectRecord& r, int row) {
    const Requirement& line = requirements[row];
    if (obj_meets_requirement_quietly(line.type, r)) return true;
    char pattern[sizeof line.item_name + 1];
    copy_field(pattern, sizeof pattern, line.item_name, sizeof line.item_name);
    if (pattern[0] && pattern[0] != '[') {
        naming_scratch = r;
        char plain[sizeof r.name + 1];
        copy_field(plain, sizeof plain, r.name, sizeof r.name);
        if (match_wildcards(pattern, obj_name_with_unit(-1, 1, 0)) || match_wildcards(pattern, plain)) return true;
    }
    // What a container holds: water in a waterskin meets Water, and a pot
    // with stew in it is still a pot.
    if (r.contents != 0 && obj_id_is_valid(r.contents)) {
        ObjectRecord held;
        obj_record(r.contents, held);
        if (obj_meets_requirement_quietly(line.type, held)) return true;
    }
    return false;
}

// Steps 2 to 5 of the acceptability test, common to the ground and the pack.
int acceptable(const ObjectRecord& r, int row, bool quiet) {
    if (r.spoilage_days == 255) {
        if (!quiet) show_message("!The chosen item is spoiled beyond usage!");
        return REFUSED;
    }
    const bool ties = (r.item_class == ITEM_TOOL && r.subclass == 9) || r.kind == 333 || r.kind == 330 || r.kind == 327;
    if (ties && r.link != 0) {
        if (!quiet) show_message("!The chosen item is currently in use!");
        return REFUSED;
    }
    return matches_line(r, row) ? ACCEPTED : NOT_MATCHING;
}

// Step 1 and the rest for a carried item; the player is told why a choice
// is refused unless the test is quiet. A stack this line already took from
// (its slot marked for the task) is not taken again: a tool line of two
// knives wants two knives, not one counted twice.
int pack_verdict(int slot, int row, bool quiet = false) {
    const int id = Plr.plr_inv_id[slot];
    if (!obj_id_is_valid(id)) return NOT_MATCHING;
    if (chosen_already(id, row) || (Plr.plr_inv_state[slot] & SLOT_RESERVED)) {
        if (!quiet) show_message("!No. You can not select that.");
        return REFUSED;
    }
    ObjectRecord r;
    obj_record(id, r);
    return acceptable(r, row, quiet);
}

bool auto_search_allowed(const Requirement& line) {
    if (line.limit > 0 && line.count == 0) return false;
    if (line.amount > 0.0f || line.length > 0 || line.container) return false;
    switch (line.type) {
    case REQ_WATER:
    case TYPE_KOTA_COVER:
    case REQ_FISHHOOK:
    case REQ_BOWSTRING: return false;
    case 330:
    case 333:
    case 327: return line.rating_type == TYPE_WITHE;
    default: return true;
    }
}

struct Found {
    bool ground = false;
    int index = -1;  // the Data index or the slot
    int object = 0;
};

// The last piece a line measured by length took short of its length: the
// line and the piece's record in the chosen table (a table cleared for the
// next task no longer holds it).
struct ShortPiece {
    int row = -1;
    int used = -1;
};
ShortPiece short_piece;

bool length_short_for(int row) {
    const ShortPiece& p = short_piece;
    if (p.row != row || p.used < 0 || p.used >= REQUIREMENT_ROWS) return false;
    const Requirement& piece = requirements_chosen[p.used];
    return requirements[row].length > 0 && piece.found_item != 0 && piece.type == requirements[row].type &&
           piece.length > 0;
}

// "!You need 20 ft more of birch-bark strip.": the length still wanted, by
// the line's title.
const char* more_length_text(int row) {
    const Requirement& line = requirements[row];
    char title[sizeof line.title + 1];
    copy_field(title, sizeof title, line.title, sizeof line.title);
    char* out = next_ring_text();
    fill_message_format(out, TEXT_RING_BYTES, message_by_key("REQ_MORE"),
                        {length_text(0, line.length), lower_case_copy(title)});
    return out;
}

// Steps 2 and 3: the best item on the ground within a step, then a better
// one in the pack.
Found search(int row) {
    const Requirement& line = requirements[row];
    const bool withes_only = (line.type == 330 || line.type == 333 || line.type == 327);
    Found best;
    int fitness = 0, grade = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        const MapObject& o = Data[i];
        if (o.TYPE == KIND_UNUSED) break;
        if (o.TYPE != MK_ITEM || std::abs(o.x - player_x) > 1 || std::abs(o.y - player_y) > 1) continue;
        if (!obj_id_is_valid(o.DATA) || o.amount == 0) continue;
        ObjectRecord r;
        obj_record(o.DATA, r);
        if (o.state == MAP_STATE_RESERVED) {
            if (debug_messages_on) {
                char text[160];
                format_text(text, sizeof text, "rejected: %s data #%d (chosen already)",
                            obj_name(o.DATA, 1, 0), i);
                debug_message(text);
            }
            continue;
        }
        if (!ground_item_acceptable(r, row)) continue;
        if (withes_only && !obj_meets_requirement_quietly(TYPE_WITHE, r)) continue;
        if (paras_tarvike(r, row, fitness, grade)) best = {true, i, o.DATA};
    }
    for (int s = 0; s < PLR_INV_SLOTS; ++s) {
        const int id = Plr.plr_inv_id[s];
        if (id == 0 || Plr.plr_inv_count[s] <= 0 || (Plr.plr_inv_state[s] & SLOT_RESERVED)) continue;
        // Quietly: nothing was chosen, so nothing is refused.
        if (!inventory_item_acceptable(s, row, true)) continue;
        ObjectRecord r;
        obj_record(id, r);
        if (withes_only && !obj_meets_requirement_quietly(TYPE_WITHE, r)) continue;
        if (paras_tarvike(r, row, fitness, grade)) best = {false, s, id};
    }
    return best;
}

// The line the pack's list is drawn for, and whether a carried thing is of
// what it asks for: the list offers only those (its "*" shows the rest).
// One refused for a reason of its own (spoiled, tied, chosen already) is
// listed, and choosing it tells the reason.
int listed_row = -1;
bool fits_listed_row(int object_id) {
    if (listed_row < 0 || !obj_id_is_valid(object_id)) return false;
    ObjectRecord r;
    obj_record(object_id, r);
    return matches_line(r, listed_row);
}

// Step 4: the player chooses from the pack. -1 cancelled (or nothing to
// list), 1 a line the player may do without, else 0 and `out` set.
int choose_from_pack(int row, Found& out) {
    Requirement& line = requirements[row];
    show_used_items();
    char title[sizeof line.title + 1];
    copy_field(title, sizeof title, line.title, sizeof line.title);
    requirement_selection_context(line.type, title);
    requirement_row_shown = row;
    draw_requirement_list();
    show_requirement_help(row);
    if (line.optional) {
        char text[200];
        format_text(text, sizeof text, ":Using %s is optional. Press [ESC] to skip the item selection.",
                    lower_case_copy(title));
        show_message(text);
    }
    for (;;) {
        listed_row = row;
        const int answer = select_items(2, -1, 0, 0, "Select required equipment", "use", SEL_FILTER_INVALID,
                                        int(selection_context.item_class), 0, fits_listed_row);
        listed_row = -1;
        if (answer < 0) {
            // A line the task can do without is skipped whether the player
            // pressed ESC or the pack holds nothing of its class.
            if (line.optional || line.type == TYPE_BY_HAND || line.type == TYPE_SPINDLE_OR_HAND) return 1;
            // The window goes with the refusal: what was wanted, and how
            // much, stays in words on the message line, after the help that
            // speaks of it ("Fell small trees to get these."). The refusal
            // takes the screen's verb: the line's title is a noun ("You
            // have nothing to use.").
            show_message(length_short_for(row) ? more_length_text(row) : requirement_need_text(row));
            show_message(answer == SEL_NOTHING ? out_of_items_text("use") : "!Canceled.");
            return -1;
        }
        const int slot = selection_list[answer].index;
        const int verdict = pack_verdict(slot, row);
        if (verdict == NOT_MATCHING) {
            char text[300];
            fill_message_format(text, sizeof text, message_by_key("RAWMAT_INVALID"),
                                {measured_name(Plr.plr_inv_id[slot], 1).c_str()});
            show_message(text);
        }
        if (verdict != ACCEPTED) continue;
        out = {false, slot, Plr.plr_inv_id[slot]};
        return 0;
    }
}

// Tells at once what a tool line uses.
void tell_used_now(const Found& f, int count) {
    char the[200];
    copy_text(the, with_definite_article(measured_name(f.object, count).c_str()));
    char text[400];
    fill_message_format(text, sizeof text, message_by_key(f.ground ? "REQ_NEARBY" : "REQ_INV"), {the});
    show_message(text);
}

void report(const Found& f, int count) {
    char the[200];
    copy_text(the, with_definite_article(measured_name(f.object, count).c_str()));
    report_used_item(the, f.ground ? 1 : 2);
}

int available(const Found& f) { return f.ground ? Data[f.index].amount : Plr.plr_inv_count[f.index]; }

// The chosen table's copy of the line, with the item and what was taken.
Requirement make_use(int row, const Found& f, int count, float amount, int length) {
    Requirement used = requirements[row];
    used.found_item = f.object;
    used.source = f.ground ? REQ_SOURCE_GROUND : REQ_SOURCE_PACK;
    used.place = f.ground ? f.index : 0;
    used.count = count;
    used.amount = amount;
    used.length = length;
    return used;
}
void enter_use(int row, const Found& f, int count, float amount, int length) {
    add_to_use_list(make_use(row, f, count, amount, length));
}

// Step 9: by weight, from the pack.
int take_amount(int row, const Found& f) {
    Requirement& line = requirements[row];
    ObjectRecord r;
    obj_record(f.object, r);
    if (r.weight <= 0.0f) return -1;  // covers nothing
    const int stack = Plr.plr_inv_count[f.index];
    int pieces = int(std::ceil(line.amount / r.weight)) - 1;
    if (pieces > stack - 1) pieces = stack - 1;
    if (pieces < 0) pieces = 0;
    float taken = float(pieces) * r.weight;
    if (pieces > 0) plr_take_from_slot_in_place(f.index, pieces);
    const float rest = line.amount - taken;
    if (rest > 0.0f) {
        const int slot = plr_find_inventory_item(f.object);
        if (slot >= 0) taken += plr_empty_container(slot, rest < r.weight ? rest : r.weight);
    }
    plr_compact_inventory();
    enter_use(row, f, pieces, taken, 0);
    report(f, pieces > 0 ? pieces : 1);
    if (taken * 1.1f >= line.amount) return 1;
    line.amount -= taken;
    return 0;
}

// A length line with a substitute asks that length, and with a shortest
// piece that shortest too, of a piece its rating type does not name: a
// bowstring is twisted of 60 feet of yarn, or of 10 of any other cord.
bool substitute_applies(const Requirement& line, const ObjectRecord& piece) {
    return line.substitute > 0 && line.length > 0 && line.rating_type > 0 &&
           !obj_meets_requirement_quietly(line.rating_type, piece);
}
int shortest_piece_asked(const Requirement& line, const ObjectRecord& piece) {
    if (!substitute_applies(line, piece)) return line.min_length;
    return line.min_length > 0 ? line.substitute : 0;
}

// Step 10: by length, one piece at a time.
int take_length(int row, const Found& f) {
    Requirement& line = requirements[row];
    ObjectRecord r;
    obj_record(f.object, r);
    if (substitute_applies(line, r)) {
        line.min_length = shortest_piece_asked(line, r);
        line.length = line.substitute;
        line.substitute = 0;  // the line now asks so of every piece
    }
    const int piece = r.length;
    const std::string name = measured_name(f.object, 1);
    if (double(piece) > 1.2 * line.length) {
        char text[300];
        format_text(text, sizeof text,
                    "!All of the %s will be used which is far more than needed. You can cancel the task and shorten "
                    "it to required length at will.",
                    name.c_str());
        show_message(text);
    }
    plr_take_from_slot_in_place(f.index, 1);
    plr_compact_inventory();
    const int used = add_to_use_list(make_use(row, f, 1, 0.0f, piece));
    report(f, 1);
    if (piece >= line.length) return 1;
    line.length -= piece;
    // The player is told what is still wanted only once nothing more is
    // chosen (ESC on the screen that opens again).
    short_piece = {row, used};
    return 0;
}

// A carried piece for a line measured by length: one shorter than the
// line's shortest piece, or one with no length at all, is refused (and the
// player chooses again). Lines without a length take any piece.
bool piece_long_enough(int row, const Found& f) {
    const Requirement& line = requirements[row];
    if (line.length <= 0 || !line.remove || f.ground) return true;
    ObjectRecord r;
    obj_record(f.object, r);
    if (r.length > 0 && r.length >= shortest_piece_asked(line, r)) return true;
    char text[200];
    format_text(text, sizeof text, "!That %s is too short for the purpose.", measured_name(f.object, 1).c_str());
    show_message(text);
    return false;
}

}  // namespace

// ------------------------------------------------------------ acceptability

int inventory_item_acceptable(int slot, int row, bool quiet) {
    if (slot < 0 || slot >= PLR_INV_SLOTS || row < 0 || row >= REQUIREMENT_ROWS) return 0;
    return pack_verdict(slot, row, quiet) == ACCEPTED ? 1 : 0;
}

int ground_item_acceptable(const ObjectRecord& record, int row) {
    if (row < 0 || row >= REQUIREMENT_ROWS) return 0;
    return acceptable(record, row, true) == ACCEPTED ? 1 : 0;
}

int add_to_use_list(Requirement line) {
    for (int i = 0; i < REQUIREMENT_ROWS; ++i) {
        if (requirements_chosen[i].found_item != 0) continue;
        requirements_chosen[i] = line;
        if (debug_messages_on) {
            char text[200];
            format_text(text, sizeof text, "kayttolista #%d - kaytetty:", i);
            debug_message(text);
            format_text(text, sizeof text, "Id: %u Maara: %u Paino: %.2f", unsigned(line.type), unsigned(line.count),
                        double(line.amount));
            debug_message(text);
            if (line.type != 1) {
                format_text(text, sizeof text, "k\xE4ytt\xF6" "esine: %s", obj_name(line.found_item, 1, 0));
                debug_message(text);
            }
        }
        return i;
    }
    return -1;
}

// ------------------------------------------------------------ the selection

int select_required_item(int row) {
    if (row < 0 || row >= REQUIREMENT_ROWS || requirements[row].type == 0) return -1;
    Requirement& line = requirements[row];
    Found f;
    if (auto_search_allowed(line)) f = search(row);
    while (f.object == 0) {
        const int chosen = choose_from_pack(row, f);
        if (chosen != 0) return chosen;
        // A piece too short for the line is refused: the screen opens again.
        if (!piece_long_enough(row, f)) f = Found{};
    }
    if (debug_messages_on) {
        char text[160];
        format_text(text, sizeof text, f.ground ? "paras datastash: %s" : "paras invstash: %s",
                    obj_name(f.object, 1, 0));
        debug_message(text);
    }
    line.found_item = f.object;
    line.source = f.ground ? REQ_SOURCE_GROUND : REQ_SOURCE_PACK;
    if (f.ground) line.place = f.index;
    note_chosen(f.object, row);
    if (f.ground) {
        Data[f.index].state = MAP_STATE_RESERVED;
    } else {
        Plr.plr_inv_state[f.index] |= SLOT_RESERVED;
    }

    bool asked = false;
    if (line.amount <= 0.0f && line.length <= 0 && line.count == 0) {
        // How many, up to the line's limit: the prompt names only the
        // total, so the message line names the thing.
        char ask[200];
        format_text(ask, sizeof ask, "?How many of the %s do you use?", measured_name(f.object, available(f)).c_str());
        show_message(ask);
        int n = ask_count(0, available(f));
        if (n <= 0) return -1;
        if (line.limit > 0 && n > line.limit) {
            char text[120];
            format_text(text, sizeof text, "!%u pieces at a time is the maximum. Selecting %u pieces.",
                        unsigned(line.limit), unsigned(line.limit));
            show_message(text);
            n = line.limit;
        }
        line.count = n;
        line.multiplies = 1;
        asked = true;
    }
    if (!line.remove) {
        const int taken = available(f) < line.count ? available(f) : line.count;
        tell_used_now(f, taken > 0 ? taken : 1);
        if (available(f) >= line.count) return 1;
        line.count -= taken;
        return 0;
    }
    if (line.amount > 0.0f && !f.ground) return take_amount(row, f);
    if (line.length > 0 && !f.ground) return take_length(row, f);
    const int taken = available(f) < line.count ? available(f) : line.count;
    if (taken <= 0) return -1;
    report(f, taken);
    enter_use(row, f, taken, line.amount, line.length);
    if (f.ground) {
        Data[f.index].subkind = uint8_t(taken > 255 ? 255 : taken);
    } else {
        plr_take_from_slot_in_place(f.index, taken);
        plr_compact_inventory();
    }
    if (asked || taken >= line.count) return 1;
    line.count -= taken;
    return 0;
}

// ------------------------------------------------------------ reports

void report_used_item(const char* text, int list) {
    if (text == nullptr || text[0] == 0 || list < 1 || list > 2) {
        std::memset(reports, 0, sizeof reports);
        report_counts[0] = report_counts[1] = 0;
        return;
    }
    int& n = report_counts[list - 1];
    if (n < REPORT_ROWS) ++n;
    copy_text(reports[list - 1][n - 1], REPORT_BYTES, text);
}

const char* report_used_list_text(int list) {
    char* out = next_ring_text();
    if (list < 1 || list > 2) return out;
    // "the axe, the rope," reads "the axe and the rope".
    const int n = report_counts[list - 1];
    for (int i = 0; i < n; ++i) {
        append_text(out, TEXT_RING_BYTES, reports[list - 1][i]);
        append_text(out, TEXT_RING_BYTES, ", ");
    }
    return join_list_with_and(out);
}

void show_used_items() {
    static const char* const keys[2] = {"REQ_NEARBY", "REQ_INV"};
    for (int list = 1; list <= 2; ++list) {
        if (report_counts[list - 1] == 0) continue;
        char text[1024];
        fill_message_format(text, sizeof text, message_by_key(keys[list - 1]), {report_used_list_text(list)});
        show_message(text);
    }
    report_used_item("", 0);
}

void set_selection_context(uint32_t item_class, const char* title, const char* help, int value) {
    selection_context.item_class = item_class;
    copy_text(selection_context.title, title ? title : "");
    copy_text(selection_context.help, help ? help : "");
    selection_context.value = value;
}

void requirement_selection_context(int type, const char* name) {
    // The type's own row: its title, class and help (a sapling named by its
    // name is a sapling). A type without a row lists everything carried.
    Requirement row;
    const bool typed = requirement_from_type(type, name, row) != 0;
    const char* title = name && name[0] ? name : typed ? row.title : requirement_type_name(type);
    set_selection_context(typed ? requirement_type_class(row.type) : 0, title, typed ? row.help : "", type);
}

// ------------------------------------------------------------ pots

int empty_chosen_pots() {
    for (int row = 0; row < REQUIREMENT_ROWS && requirements[row].type != 0; ++row) {
        const Requirement& line = requirements[row];
        if ((line.type != TYPE_POT && line.type != REQ_COOKING_POT) || line.source != REQ_SOURCE_PACK) continue;
        const int slot = plr_find_inventory_item(line.found_item);
        if (slot < 0) continue;
        ObjectRecord r;
        obj_record(line.found_item, r);
        // A filled pot is the record of what it holds, linked to the pot.
        if (r.contents == 0 || r.kind == TYPE_POT || r.kind == REQ_COOKING_POT) continue;
        if (r.item_class == ITEM_FOOD || r.item_class == ITEM_CONTAINER) {
            char question[200];
            format_text(question, sizeof question, "Empty the %s?", measured_name(line.found_item, 1).c_str());
            if (!ask_yes_no(question)) return 0;
        }
        plr_empty_container(slot, 1000.0f);
    }
    return 1;
}

void reset_equipment_selection() {
    short_piece = ShortPiece{};
    report_used_item("", 0);
    set_selection_context(0, "", "", 0);
}
