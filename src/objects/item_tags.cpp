// Item definition tags and the tables behind their words.
#include "objects/item_tags.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "base/tag_text.h"
#include "base/text_ring.h"
#include "objects/object_store.h"
#include "work/food_values.h"

namespace {

// ------------------------------------------------------------ the tables

struct Word {
    // Sought anywhere in the tag text, so a longer word that contains it matches too: "wooden"
    // counts as "wood".
    const char* word;
    uint32_t value;
};

// TYPE: tested in this order; the last word found wins; none gives a tool.
const Word class_words[] = {
    {"armour", ITEM_ARMOUR}, {"container", ITEM_CONTAINER}, {"weapon", ITEM_WEAPON}, {"tool", ITEM_TOOL},
    {"skin", ITEM_SKIN},     {"food", ITEM_FOOD},           {"timber", ITEM_TIMBER}, {"vehicle", ITEM_VEHICLE},
    {"valuable", ITEM_VALUABLE}, {"plant", ITEM_PLANT},
};

// Flags that can be combined, unlike the classes above: material_bits ORs in the value of each
// word found. The order still matters to material_word_of, which answers with the first row whose
// bit is set.
const Word material_words[] = {
    {"wood", MATERIAL_WOOD},     {"iron", MATERIAL_IRON},     {"leather", MATERIAL_LEATHER},
    {"fur", MATERIAL_FUR},       {"bark", MATERIAL_BARK},     {"cloth", MATERIAL_CLOTH},
    {"wool", MATERIAL_WOOL},     {"rock", MATERIAL_ROCK},     {"bone", MATERIAL_BONE},
    {"antler", MATERIAL_ANTLER}, {"bronze", MATERIAL_BRONZE}, {"silver", MATERIAL_SILVER},
    {"yarn", MATERIAL_YARN},
};

// ARMOUR_MATERIAL: the six protection bytes of a material and the MATERIAL
// word it stands for. Tested in this order; the last word found wins.
struct ArmourMaterial {
    const char* word;  // nullptr: the default row
    uint8_t blunt, edge, point, protection4, length, full_length;
    // Turned into flags by material_bits, so "birch-bark" works because it contains "bark". With
    // nullptr the record keeps the material it already has.
    const char* material_word;
};
// Used when no word of the table below is found, so an unknown armour material still gets a
// defined set of protection bytes.
const ArmourMaterial armour_default = {nullptr, 0, 2, 1, 2, 0, 3, nullptr};
const ArmourMaterial armour_materials[] = {
    {"lamellar", 5, 9, 5, 8, 4, 2, nullptr}, {"iron", 7, 10, 8, 9, 6, 2, "iron"},
    {"leather", 1, 3, 3, 3, 1, 2, "leather"}, {"fur", 5, 3, 2, 3, 2, 5, "fur"},
    {"bark", 1, 2, 1, 2, 1, 1, "birch-bark"}, {"mail", 2, 8, 5, 7, 2, 2, "iron"},
    {"wool", 2, 2, 1, 2, 1, 4, "wool"},
};

// ARMOUR_COVERAGE: body parts by coverage byte and bit.
struct TagBodyPart {
    const char* word;
    int byte;
    uint8_t bit;
};
// Bits add up within their byte: "thorax" and "abdomen" together give 0x02 | 0x04 = 6 in byte 1,
// the same value that "cuirass" sets below.
const TagBodyPart body_parts[] = {
    {"skull", 0, 0x01},  {"face", 0, 0x04},  {"neck", 0, 0x08},    {"shoulder", 0, 0x10},
    {"upper_arm", 0, 0x20}, {"elbow", 0, 0x40}, {"forearm", 0, 0x80}, {"hand", 1, 0x01},
    {"thorax", 1, 0x02}, {"abdomen", 1, 0x04}, {"hip", 1, 0x08},     {"groin", 1, 0x10},
    {"thigh", 1, 0x20},  {"knee", 1, 0x40},  {"calf", 1, 0x80},     {"foot", 2, 0x01},
};

// Whole garments that override the body parts and end the parse.
struct WholeGarment {
    const char* word;
    GarmentCoverage coverage;
};
// "long_hauberk" must stand before "hauberk": the longer word contains the shorter one, and the
// first match ends the search.
const WholeGarment whole_garments[] = {
    {"long_hauberk", {48, 126, 0}},
    {"habergeon", {48, 30, 0}},
    {"hauberk", {16, 62, 0}},
    {"cuirass", {0, 6, 0}},
};

// Garment words and their codes, in the order they are tested (the longer
// "short_shirt" before "shirt").
const Word garment_words[] = {
    {"short_shirt", 2}, {"long_shirt", 5}, {"undergarment", 24}, {"shirt", 28}, {"overcoat", 22}, {"dress", 30},
    {"trousers", 25},   {"tunic", 3},      {"cloak", 4},         {"greaves", 17}, {"rerebraces", 14},
    {"vambraces", 21},
};

// First and second coverage bytes of garment codes 0..31; the third is 1
// for codes 8, 9 and 10.
const uint8_t garment_table[32][2] = {
    {9, 0},    {16, 6},   {48, 30},  {48, 62},  {16, 126}, {240, 62},  {0, 240},  {1, 0},
    {0, 0},    {0, 128},  {0, 192},  {0, 1},    {0, 6},    {16, 0},    {32, 0},   {64, 0},
    {0, 64},   {0, 128},  {25, 0},   {48, 126}, {13, 0},   {128, 0},   {240, 126}, {8, 0},
    {240, 254}, {0, 248}, {0, 120},  {0, 24},   {240, 30}, {128, 1},   {16, 254}, {16, 62},
};

// ------------------------------------------------------------ values

// The leading decimal integer of a text (blanks skipped, an optional sign);
// 0 without digits; saturates at the int range.
long long leading_integer(const char* text) {
    // The limit is applied after each digit, so n * 10 stays far inside long long however many
    // digits follow. "12 lb" gives 12, "-7" gives -7 and "abc" gives 0.
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) n = std::min<long long>(n * 10 + (*p - '0'), INT_MAX);
    return negative ? -n : n;
}

// The leading decimal fraction of a text ("2.5", "-0.3", ".5"); 0 without
// digits.
double leading_fraction(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    double n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) n = std::min(n * 10 + (*p - '0'), 1e12);
    if (*p == '.') {
        double scale = 0.1;
        // Each digit after the point counts a tenth of the one before it: "2.5" is 2 + 5 * 0.1.
        // For ".5" the loop above reads nothing and n starts at 0.
        for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10) n += (*p - '0') * scale;
    }
    return negative ? -n : n;
}

// A plain cast would wrap, turning 300 into 44. The clamp makes it 255, and a negative number
// becomes 0.
uint8_t byte_value(long long n) { return uint8_t(std::clamp<long long>(n, 0, 255)); }

// Attack values: "-" is no attack of that kind (200); numbers outside 0..9
// count as 9.
uint8_t attack_value(const char* value) {
    // Tested before the number is read, so "-5" gives 200 just as a bare "-" does. "7" gives 7,
    // "12" is out of range and gives 9, and a text without digits gives 0.
    if (value[0] == '-') return 200;
    const long long n = leading_integer(value);
    return n < 0 || n > 9 ? 9 : uint8_t(n);
}

// A text field: zero-filled, then the text, cut to leave its terminator.
template <size_t N>
void set_field(char (&field)[N], const char* text) {
    // Clearing first means that a short text written over a longer one leaves no tail of the old
    // text in the record.
    std::memset(field, 0, N);
    copy_text(field, N, text);
}

uint32_t material_bits(const char* text) {
    uint32_t bits = 0;
    for (const Word& w : material_words)
        if (has(text, w.word)) bits |= w.value;
    return bits;
}

void set_coverage(ObjectRecord& r, GarmentCoverage c) {
    r.coverage[0] = c.first;
    r.coverage[1] = c.second;
    r.coverage[2] = c.third;
}

void apply_coverage(const char* tag, ObjectRecord& r) {
    // The tag replaces the old coverage instead of adding to it; a tag without a known word leaves
    // the item covering nothing.
    std::memset(r.coverage, 0, sizeof r.coverage);
    for (const TagBodyPart& part : body_parts)
        if (has(tag, part.word)) r.coverage[part.byte] |= part.bit;
    for (const WholeGarment& g : whole_garments)
        if (has(tag, g.word)) {
            set_coverage(r, g.coverage);
            return;
        }
    for (const Word& g : garment_words)
        if (has(tag, g.word)) {
            // The first garment word found decides, and its bytes replace the body part bits
            // gathered above. "tunic" has code 3, so the coverage becomes 48, 62 and 0.
            set_coverage(r, garment_coverage(int(g.value)));
            return;
        }
}

void apply_armour_material(const char* tag, ObjectRecord& r) {
    const ArmourMaterial* row = &armour_default;
    // The loop goes on after a match, so the order of the rows settles a text with two words:
    // "iron mail" ends on the mail row, which stands after iron.
    for (const ArmourMaterial& m : armour_materials)
        if (has(tag, m.word)) row = &m;
    r.blunt = row->blunt;
    r.edge = row->edge;
    r.point = row->point;
    r.protection4 = row->protection4;
    r.length = row->length;
    r.full_length = row->full_length;
    // This overwrites the flags of an earlier MATERIAL tag. The default and lamellar rows have no
    // word and leave them as they are.
    if (row->material_word != nullptr) r.material = material_bits(row->material_word);
}

void apply_weight(const char* tag, const char* value, ObjectRecord& r) {
    double pounds = leading_fraction(value);
    // "[WEIGHT:3 g]" becomes 3 / 453, about 0.0066 pounds. The fraction is dropped before the
    // division, so 3.7 g counts as 3 g.
    if (has(tag, "g")) pounds = std::trunc(pounds) / 453.0;  // grams
    // The class decides where the number goes, so TYPE has to be applied before WEIGHT. A
    // container's weight and full_weight are not touched here, because CONT_CAPACITY sets them.
    if (r.item_class == ITEM_CONTAINER) {
        // The container's own weight in tenths of a pound, rounded up (a
        // millionth of slack keeps 0.3 at 3 tenths).
        const double tenths = std::ceil(pounds * 10.0 - 1e-6);
        // 0.25 pounds is 2.5 tenths and is stored as 3. The byte ends at 255, that is 25.5 pounds;
        // heavier containers are stored as that.
        r.container_weight10 = uint8_t(std::clamp(tenths, 0.0, 255.0));
    } else {
        r.weight = float(pounds);
        r.full_weight = float(pounds);
    }
}

void apply_price(const char* tag, const char* value, ObjectRecord& r) {
    // Both fields are cleared so that a record ends with a single kind of price. "[PRICE:per 2]"
    // reads the number after "per " and stores 2 * 8 = 16 in unit_price, while price stays 0.
    r.price = 0;
    r.unit_price = 0;
    const bool per_pound = has(tag, "per ");
    const char* number = value;
    if (const char* per = std::strstr(value, "per ")) number = per + 4;
    const float price = float(leading_fraction(number) * 8.0);
    if (per_pound) r.unit_price = price;
    else r.price = price;
}

}  // namespace

// The pointer goes to the table's own literal, so it stays valid and must not be freed.
const char* material_word_of(uint32_t material) {
    for (const Word& w : material_words)
        if (material & w.value) return w.word;
    return "";
}

GarmentCoverage garment_coverage(int code) {
    // Keeps the index inside the 32 rows of the table; an unknown code covers nothing.
    if (code < 0 || code > 31) return {0, 0, 0};
    const uint8_t third = (code >= 8 && code <= 10) ? 1 : 0;
    return {garment_table[code][0], garment_table[code][1], third};
}

// CONT_CAPACITY, 1H_PENALTY, WEIGHT and ARMOUR_MATERIAL look at item_class, so the TYPE tag of an
// item must be applied before them. Several bytes serve more than one class: blunt, edge and point
// hold attack values, nutrition or armour protection, depending on which tag was applied last.
void apply_item_tag(const char* tag, ObjectRecord& r) {
    if (tag == nullptr) return;
    // A key is there when "[" and the key stand anywhere in the text; its
    // value is copied at once (the tag reader shares one buffer).
    char value[TAG_TEXT_BYTES];
    auto key = [&](const char* name, const char* fallback) {
        // The opening bracket is part of the probe, so "[MATERIAL" is not found in an
        // "[ARMOUR_MATERIAL:...]" tag. When the key is absent, `value` is left unchanged.
        char probe[40];
        format_text(probe, sizeof probe, "[%s", name);
        if (!has(tag, probe)) return false;
        copy_text(value, tag_value(tag, name, fallback));
        return true;
    };

    if (key("AD_CLASS", "0/0")) {
        const int attack = value[0] >= '0' && value[0] <= '9' ? value[0] - '0' : 0;
        // The length test makes sure that value + 2, past the attack digit and the separator, is
        // still inside the text.
        const long long defence = std::strlen(value) >= 3 ? leading_integer(value + 2) : 0;
        // Attack goes in the low four bits and defence in the high four, each limited to 6: "3/4"
        // is stored as 3 | 4 << 4 = 67.
        r.ad_class = uint8_t(std::min(attack, 6) | (std::clamp<long long>(defence, 0, 6) << 4));
        return;
    }
    if (key("CONT_CAPACITY", "1")) {
        // For a container, weight starts at 0 and full_weight takes the capacity. For another
        // class the tag is used up without effect.
        if (r.item_class == ITEM_CONTAINER) {
            r.weight = 0;
            r.full_weight = float(leading_integer(value));
        }
        return;
    }
    if (key("BLUNT_ATTACK", "0")) {
        r.blunt = attack_value(value);
        return;
    }
    if (key("EDGE_ATTACK", "0")) {
        r.edge = attack_value(value);
        return;
    }
    if (key("POINT_ATTACK", "0")) {
        r.point = attack_value(value);
        return;
    }
    if (key("SKILL", "")) {
        set_field(r.skill, upper_case_copy(value));
        return;
    }
    if (key("1H_PENALTY", "0")) {
        // Weapons keep the penalty in the first coverage byte, which for armour holds body part
        // bits; the class test keeps the two uses apart.
        if (r.item_class == ITEM_WEAPON) r.coverage[0] = byte_value(leading_integer(value));
        return;
    }
    // Nutrition and water go on to the next key.
    if (key("CARB", "0")) r.blunt = byte_value(leading_integer(value));
    // Food keeps nutrition in the attack bytes: CARB in blunt, FAT in edge, PROTEIN in point.
    // These tests do not return, so one text with several of these tags fills them together.
    if (key("FAT", "0")) r.edge = byte_value(leading_integer(value));
    if (key("PROTEIN", "0")) r.point = byte_value(leading_integer(value));
    if (key("WATER", "0")) r.water = byte_value(leading_integer(value));
    if (key("SPOILAGE_DAYS", "0")) {
        const long long days = leading_integer(value);
        // 1 to 253 are kept as days. Anything else, such as 0, 300 or a text without digits,
        // becomes 254.
        r.spoilage_days = days >= 1 && days <= 253 ? uint8_t(days) : 254;
        return;
    }
    if (key("NAME", "")) {
        set_field(r.name, value);
        return;
    }
    if (key("WEIGHT", "0")) {
        apply_weight(tag, value, r);
        return;
    }
    if (key("LENGTH", "0")) {
        r.length = byte_value(leading_integer(value));
        r.full_length = r.length;
        // A unit that is already set is kept; 0 means that none has been chosen.
        if (r.unit == 0) r.unit = 5;  // feet
    }
    // From here on the tests form one chain, so at most one of the remaining keys is applied.
    // LENGTH and the nutrition keys above can still be combined with it.
    if (key("COOK_WEIGHT_DIV", "0")) scale_food_object(r, float(leading_fraction(value)));
    else if (key("TYPE", "")) {
        // A TYPE tag with no known word still sets the class, replacing an earlier one with tool.
        uint8_t cls = ITEM_TOOL;
        for (const Word& w : class_words)
            if (has(tag, w.word)) cls = uint8_t(w.value);
        r.item_class = cls;
    } else if (key("ARMOUR_COVERAGE", "")) {
        apply_coverage(tag, r);
    } else if (key("MATERIAL", "")) {
        r.material = material_bits(tag);
    } else if (key("ARMOUR_MATERIAL", "")) {
        // On other classes these bytes may hold attack values or nutrition, so the tag is ignored
        // there.
        if (r.item_class == ITEM_ARMOUR) apply_armour_material(tag, r);
    } else if (key("PRICE", "0")) {
        apply_price(tag, value, r);
    } else if (key("TILEGFX", "")) {
        set_field(r.tile, value);
    }
}

bool armourdump(const char* title) {
    std::string out;
    char line[200];
    auto add = [&](const char* text) {
        out += text;
        out += '\n';
    };
    format_text(line, sizeof line, "armourdump (%s)", title ? title : "");
    add(line);
    for (int u = 0; u <= 253; ++u) {
        format_text(line, sizeof line, "u=%d e=%d", u, u);
        add(line);
    }
    for (int code = 0; code <= 27; ++code) {
        const GarmentCoverage c = garment_coverage(code);
        format_text(line, sizeof line, "ac #%d - %d | %d | %d", code, c.first, c.second, c.third);
        add(line);
        if (code == 27) add(line);
    }
    format_text(line, sizeof line, "pow_a: %d pow_b:%d pow_c:%d", 240, 240, 240);
    out += line;  // runs on into the next line
    format_text(line, sizeof line, "pow#1:%d", 240);
    add(line);
    format_text(line, sizeof line, "pow#2:%d", -16);
    add(line);
    format_text(line, sizeof line, "pow#3:%d", 240);
    add(line);
    format_text(line, sizeof line, "pow#4:%d", 240);
    add(line);
    format_text(line, sizeof line, "prot2pow#1:%d", 254);
    add(line);
    format_text(line, sizeof line, "prot2pow#2:%d", -2);
    add(line);
    format_text(line, sizeof line, "prot2pow#3:%d", 254);
    add(line);
    format_text(line, sizeof line, "prot2pow#4:%d", 254);
    add(line);
    for (int i = 0; i < ITEM_TYPE_COUNT; ++i) {
        const ObjectRecord& t = ItemTypes[i];
        if (t.item_class != ITEM_ARMOUR) continue;
        // One byte longer than the field, to leave room for a terminator after a name that fills
        // it.
        char name[sizeof t.name + 1];
        copy_field(name, sizeof name, t.name, sizeof t.name);
        format_text(line, sizeof line, "#%d %s", i, name);
        add(line);
        for (int b = 0; b < 3; ++b) {
            char bits[9];
            // Written with the lowest bit first, so the digits follow the order of body_parts: a
            // value of 6 prints as 01100000.
            for (int bit = 0; bit < 8; ++bit) bits[bit] = (t.coverage[b] >> bit) & 1 ? '1' : '0';
            bits[8] = 0;
            format_text(line, sizeof line, "prot%d:%d bits:%s", b + 1, t.coverage[b], bits);
            add(line);
        }
        add("");
    }
    out += "--- [end] ---\n";
    // The dump is gathered in memory and handed over in one call, whose answer is the function's
    // own.
    return write_file_atomic("debug_armour.txt", out);
}
