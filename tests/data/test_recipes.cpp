// The recipe files of the installation, read with the game's own reader in
// a copy of the installation: every header names a known skill and a
// product of the catalogue as a new game builds it (or, for buildings, a
// terrain; a dish its own name), names and tags hold no delimiter of the
// fields, lines keep their limits, a group lists at most 40 entries with no
// hot key twice and none of the keys its menu gives its fixed rows (the
// handcraft menu's own rows for its menu definitions), and every
// requirement line names a type or an item of the catalogue. Every group
// of the handcraft menu has an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/tag_text.h"
#include "maps/terrain_types.h"
#include "objects/flora.h"
#include "objects/item_catalogue.h"
#include "objects/object_store.h"
#include "support/play_folder.h"
#include "ui/menus.h"
#include "work/recipes.h"
#include "work/requirement_types.h"
#include "work/requirements.h"

namespace {

std::set<std::string> known_skills(const PlayFolder& folder) {
    std::set<std::string> skills;
    std::string text = folder.read("ini_skills.txt");
    size_t at = 0;
    while ((at = text.find("\n.", at)) != std::string::npos) {
        const size_t end = text.find('.', at + 2);
        if (end == std::string::npos) break;
        skills.insert(text.substr(at + 2, end - at - 2));
        at = end;
    }
    return skills;
}

std::string read_here(const std::string& name) {
    std::string text;
    read_text_file(name, text);
    return text;
}

bool catalogue_names(const std::string& pattern) {
    if (pattern.empty()) return false;
    for (const ObjectRecord& t : ItemTypes) {
        if (t.item_class == 0) continue;
        char name[sizeof t.name + 1];
        copy_field(name, sizeof name, t.name, sizeof t.name);
        if (match_wildcards(pattern.c_str(), name)) return true;
    }
    return false;
}

// The keys the handcraft menus give their own rows: a group's entries and
// the handcraft menu's definitions ("MAKE") must leave them free.
std::string fixed_keys_of(int family, const std::string& group, const std::string& skill) {
    if (family == RECIPE_MENUDEF) return skill == "MAKE" ? "BCFLTRUYWX" : "";
    if (family != RECIPE_DIY) return "";
    if (group == "tying equipment") return "JS";
    if (group == "clothes") return "R";
    return "";
}

// The characters that begin or end a field of the header and of a line.
constexpr const char* kHeaderDelimiters = "\"/\\()%|*:[]{}'#=<>";
constexpr const char* kLineDelimiters = "{}'()#=<>[]";

bool holds_any(const std::string& text, const char* characters) {
    return text.find_first_of(characters) != std::string::npos;
}

// The values of the [KEY:value] tags of a line.
std::vector<std::string> tag_values(const std::string& line) {
    std::vector<std::string> out;
    for (size_t at = line.find('['); at != std::string::npos; at = line.find('[', at + 1)) {
        const size_t end = line.find(']', at);
        const size_t colon = line.find(':', at);
        if (end == std::string::npos) break;
        if (colon != std::string::npos && colon < end) out.push_back(line.substr(colon + 1, end - colon - 1));
    }
    return out;
}

// The files of a family in the current folder, in the order the game reads
// them.
std::vector<std::string> family_files(int family) {
    static const char* const patterns[RECIPE_FAMILIES] = {"diy_*.*", "biy_*.*", "cookery_*.*", "menudef_*.*"};
    std::vector<std::string> names;
    for (const DirEntry& e : list_matching(patterns[family]))
        if (!e.is_dir) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Every fault of the recipe files of the family in the current folder.
std::vector<std::string> recipe_faults(int family, const std::set<std::string>& skills) {
    std::vector<std::string> faults;
    for (const std::string& file : family_files(family)) {
        const std::string raw = read_here(file);
        std::map<std::string, int> entries_of_group;
        std::map<std::string, std::set<int>> keys_of_group;
        std::string group;
        int body_lines = 0;
        bool in_entry = false;
        size_t at = 0;
        int number = 0;
        while (at <= raw.size()) {
            size_t end = raw.find('\n', at);
            if (end == std::string::npos) end = raw.size();
            std::string line = raw.substr(at, end - at);
            at = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto fault = [&](const std::string& what) {
                faults.push_back(file + ":" + std::to_string(number) + ": " + what);
            };
            if (line.size() > size_t(RECIPE_LINE_MOST)) fault("a line over 449 characters");
            if (line.rfind("//", 0) == 0 || line.rfind("##", 0) == 0) continue;
            if (line.rfind("[SUBMENU_START:", 0) == 0) group = line.substr(15, line.find(']') - 15);
            if (line.rfind("[SUBMENU_END:", 0) == 0) group.clear();
            if (line.size() < 2) {
                in_entry = false;
                continue;
            }
            if (line[0] == '.') {
                in_entry = true;
                body_lines = 0;
                const std::string name = recipe_entry_name(line.c_str());
                const std::string product = recipe_product_name(line.c_str());
                if (name == RECIPE_NOT_FOUND) fault("a header without a name");
                if (holds_any(name, kHeaderDelimiters) || holds_any(product, kHeaderDelimiters))
                    fault(name + ": a delimiter inside a name");
                for (const std::string& value : tag_values(line))
                    if (holds_any(value, kHeaderDelimiters)) fault(name + ": a delimiter inside a tag");
                // A menu definition names a group of a menu (its skill),
                // not a product.
                const std::string skill = recipe_skill(line.c_str());
                const bool definition = family == RECIPE_MENUDEF;
                if (!definition && !skills.count(skill)) fault(name + ": no skill " + skill);
                // A dish is named by its recipe; the other families make a
                // terrain or an item of the catalogue.
                const bool names_product =
                    definition                 ? true
                    : family == RECIPE_COOKERY ? !product.empty()
                    : family == RECIPE_BIY     ? recipe_terrain_type(line.c_str()) != 0
                                               : recipe_requirement_type(line.c_str()) != 0 || catalogue_names(name) ||
                                                     catalogue_names(product);
                if (!names_product) fault(name + ": no product of that name");
                const std::string menu = definition ? skill : group;
                if (++entries_of_group[menu] > 40) fault(name + ": more than 40 entries in group " + menu);
                const int key = std::toupper(recipe_hotkey(line.c_str()));
                if (key != 0 && !keys_of_group[menu].insert(key).second)
                    fault(name + ": the key " + char(key) + " twice in group " + menu);
                if (key != 0 && fixed_keys_of(family, group, skill).find(char(key)) != std::string::npos)
                    fault(name + ": the key " + char(key) + " of a fixed row of the menu of group " + menu);
                continue;
            }
            if (!in_entry) continue;
            if (++body_lines > RECIPE_BODY_LINES) fault("more than 100 lines in an entry");
            if (line.size() > size_t(RECIPE_BODY_LINE_MOST)) fault("a line over 254 characters");
            if (line[0] != '{') continue;
            for (const char* pair : {"{}", "''", "()", "##", "==", "<>"})
                if (holds_any(text_between_delimiters(line.c_str(), pair), kLineDelimiters))
                    fault(std::string("a delimiter inside the field ") + pair);
            parse_requirement_field(line.c_str());
            const Requirement& r = requirement_scratch;
            if (r.type == REQUIREMENT_NAMED_ITEM && r.item_name[0] != '[' && !catalogue_names(r.item_name))
                fault(std::string("no type or item ") + r.item_name);
            if (line.find('<') != std::string::npos && r.rating_type == 0) fault("no rating type of that title");
        }
    }
    return faults;
}

// A copy of the installation with the catalogue a new game builds.
struct RecipeFiles : ::testing::Test {
    PlayFolder folder;
    std::set<std::string> skills;
    void SetUp() override {
        reset_object_store();
        reset_recipe_index();
        init_terrain_types_for_date(6, 1);
        build_item_catalogue();
        load_flora_item_types();
        skills = known_skills(folder);
    }
    void TearDown() override {
        menu_clear();
        reset_recipe_index();
        clear_flora_index();
        reset_object_store();
    }
};

TEST_F(RecipeFiles, EveryEntryReadsWithTheGamesReader) {
    ASSERT_GT(skills.size(), 20u);
    ASSERT_GT(recipe_file_count(RECIPE_DIY), 0);
    ASSERT_GT(recipe_file_count(RECIPE_BIY), 0);
    ASSERT_GT(recipe_file_count(RECIPE_COOKERY), 0);
    for (int family : {RECIPE_DIY, RECIPE_BIY, RECIPE_COOKERY, RECIPE_MENUDEF}) {
        const std::vector<std::string> faults = recipe_faults(family, skills);
        EXPECT_TRUE(faults.empty()) << faults.size() << " fault(s), the first: " << faults.front();
    }
}

TEST_F(RecipeFiles, TheHandcraftGroupsHoldWhatTheirWorkNeeds) {
    for (const char* group :
         {"weapon", "lumber", "utility article", "tying equipment", "clothes", "fishing", "trapping", "transport"}) {
        menu_clear();
        EXPECT_GT(build_recipe_menu("diy_", "", group), 0) << group;
    }
    // The rod takes a hook, a bow its string, a rope withes or yarn.
    auto lines_of = [](const char* entry) {
        std::set<int> types;
        RecipeEntry e;
        if (!read_tekodata_entry(RECIPE_DIY, entry, e)) return types;
        for (const auto& line : e.lines) {
            if (line[0] != '{') continue;
            parse_requirement_field(line);
            types.insert(requirement_scratch.type);
        }
        return types;
    };
    EXPECT_TRUE(lines_of("Fishing rod").count(250));
    // The two trap items of the TRAPS menu are made by the recipe named as
    // their requirement type.
    for (int trap_item : {800, 801}) {
        const std::set<int> lines = lines_of(requirement_type_name(trap_item));
        EXPECT_TRUE(lines.count(329)) << requirement_type_name(trap_item) << " takes thin cordage";
    }
    EXPECT_TRUE(lines_of("Shortbow").count(121));
    bool bow = false;
    for (const ObjectRecord& t : ItemTypes)
        if (std::strcmp(t.name, "Shortbow") == 0) bow = t.kind == 120;
    EXPECT_TRUE(bow) << "the Shortbow is a bow";
    const std::set<int> rope = lines_of("Rope"), cord = lines_of("Cord");
    EXPECT_TRUE(rope.count(328) || rope.count(326));
    EXPECT_TRUE(cord.count(328) || cord.count(326));
}

TEST_F(RecipeFiles, EachCookeryGroupListsItsDishes) {
    for (const char* group : {"baking", "porridge", "meat", "fish", "vegetable"}) {
        menu_clear();
        const int rows = build_recipe_menu("cookery", "", group);
        EXPECT_GE(rows, 5) << group;
        EXPECT_LE(rows, 8) << group;
    }
}

TEST_F(RecipeFiles, TheCheckCatchesBrokenEntries) {
    PlayFolder broken(false);
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {".Wooden bowl. /3h/ *CARPENTRY* -B-\n{Block of wood} [remove]\n\n", ""},
        {".Wooden bowl. /3h/ *WOODWORK*\n\n", "no skill WOODWORK"},
        {".Golden bowl. /3h/ *CARPENTRY*\n\n", "no product"},
        {".Wooden bowl. \"Wooden (bowl)\" *CARPENTRY*\n\n", "a delimiter inside a name"},
        {".Wooden bowl. *CARPENTRY* [name:x/y]\n\n", "a delimiter inside a tag"},
        {".Wooden bowl. *CARPENTRY*\n{Golden thing}\n\n", "no type or item"},
        {".Wooden bowl. *CARPENTRY*\n{Axe} <Golden axe>\n\n", "no rating type"},
        {".Wooden bowl. *CARPENTRY*\n{Axe} '(sharp)'\n\n", "a delimiter inside the field"},
        {".Wooden bowl. *CARPENTRY* -K-\n\n.Wooden cup. *CARPENTRY* -K-\n\n", "the key K twice"},
        {".Wooden bowl. *CARPENTRY*\n{Axe} [name:x]\n{Axe} " "\n\n", ""},
        {"[SUBMENU_START:tying equipment]\n.Rope. \"Rope\" /3h/ *TEXTILECRAFT* -S-\n{Withe} (4) [remove]\n\n"
         "[SUBMENU_END:tying equipment]\n",
         "the key S of a fixed row"},
        {"[SUBMENU_START:clothes]\n.Fur mittens. /3h/ *HIDEWORKING* -r-\n\n[SUBMENU_END:clothes]\n",
         "the key R of a fixed row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        broken.write("diy_t.txt", c.text);
        reset_recipe_index();
        const std::vector<std::string> faults = recipe_faults(RECIPE_DIY, skills);
        if (c.fault[0] == 0) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        }
    }
    std::string many;
    for (int i = 0; i < 41; ++i) many += ".Wooden bowl. *CARPENTRY*\n\n";
    broken.write("diy_t.txt", many + ".Wooden cup. *CARPENTRY* /" + std::string(450, '1') + "/\n");
    reset_recipe_index();
    const std::vector<std::string> faults = recipe_faults(RECIPE_DIY, skills);
    auto found = [&faults](const char* text) {
        return std::any_of(faults.begin(), faults.end(),
                           [text](const std::string& f) { return f.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(found("Wooden bowl: more than 40 entries"));
    EXPECT_TRUE(found("over 449"));
}

// Menu definitions name groups, not products; the handcraft menu's keys
// stay its own.
TEST_F(RecipeFiles, TheCheckKnowsTheHandcraftMenusDefinitions) {
    PlayFolder broken(false);
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {".Baskets. *MAKE* -K-\n.Pies. *COOKERY* -B-\n", ""},
        {".Baskets. *MAKE* -W-\n", "the key W of a fixed row"},
        {".Baskets. *MAKE* -K-\n.Boxes. *MAKE* -k-\n", "the key K twice in group MAKE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        broken.write("menudef_t.txt", c.text);
        reset_recipe_index();
        const std::vector<std::string> faults = recipe_faults(RECIPE_MENUDEF, skills);
        if (c.fault[0] == 0) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        }
    }
}

}  // namespace

namespace {

// Whether the menu holds a row of that label after its key and point.
bool lists(const char* label) {
    for (int i = 0; i < menu_count; ++i) {
        const char* row = menu_entries[i].label;
        const char* point = std::strchr(row, '.');
        if (point && std::strcmp(point + 1, label) == 0) return true;
    }
    return false;
}

}  // namespace

TEST_F(RecipeFiles, EveryBuildableTerrainHasItsEntryInItsMenu) {
    struct Group {
        const char* submenu;
        std::vector<int> codes;
    } groups[] = {
        {"", {31, 4, 5, 19, 28, 240, 42}},
        {"building", {188, 191, 192, 196, 200, 208, 217, 218, 254}},
        {"kota", {41, 40, 43, 136, 138, 139, 140, 141, 142, 143, 144}},
    };
    for (const Group& g : groups) {
        menu_clear();
        build_recipe_menu("biy_", g.submenu[0] ? "" : "BUILDING", g.submenu);
        for (int code : g.codes) {
            RecipeEntry entry;
            EXPECT_EQ(read_tekodata_entry(RECIPE_BIY, terrain_name(code), entry), 1) << code;
            EXPECT_TRUE(lists(terrain_name(code))) << code << " in the group \"" << g.submenu << "\"";
        }
    }
    // The ceiling is listed under its own name.
    menu_clear();
    build_recipe_menu("biy_", "", "building");
    EXPECT_TRUE(lists("Ceiling"));
}
