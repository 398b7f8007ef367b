// The recipe readers against damaged input: the header fields, the line
// parser, the index and the whole-entry reader are fed the installed
// recipe lines cut, doubled, spliced and sprinkled with the delimiters and
// odd bytes, and must neither crash nor read or write outside their
// buffers (the sanitizer build watches). A short run is part of the
// suite; the long one is run by hand:
//   test_work --gtest_also_run_disabled_tests --gtest_filter=RecipeFuzz.DISABLED_TenMinutes
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "support/play_folder.h"
#include "work/recipes.h"
#include "work/requirements.h"

namespace {

std::vector<std::string> seed_lines() {
    std::vector<std::string> lines;
    for (const char* name : {"diy_handcraft.txt", "biy_buildings.txt"}) {
        std::string text;
        read_text_file(std::string(KSM_DATA_DIR) + "/" + name, text);
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            if (end > at) lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    return lines;
}

std::string mutate(const std::vector<std::string>& seeds) {
    static const char odd[] = "{}'()#=<>[].\"/\\:%|*-\x84\xE4\xFF\x01 ";
    std::string s = seeds[size_t(random_below(int(seeds.size())))];
    const int rounds = 1 + random_below(6);
    for (int i = 0; i < rounds; ++i) {
        const int what = random_below(6);
        const size_t at = s.empty() ? 0 : size_t(random_below(int(s.size())));
        if (what == 0 && !s.empty()) s.erase(at, size_t(random_below(int(s.size() - at) + 1)));
        if (what == 1) s.insert(at, 1, odd[random_below(int(sizeof odd - 1))]);
        if (what == 2) s += seeds[size_t(random_below(int(seeds.size())))];
        if (what == 3) s.insert(at, size_t(random_below(700)), odd[random_below(int(sizeof odd - 1))]);
        if (what == 4 && !s.empty()) s[at] = char(random_below(256));
        if (what == 5) s = s.substr(0, at) + "[" + s.substr(at);
    }
    return s;
}

// Rounds until the count or the seconds run out.
int fuzz(int rounds, int seconds) {
    PlayFolder folder(false);
    const std::vector<std::string> seeds = seed_lines();
    EXPECT_FALSE(seeds.empty());
    if (seeds.empty()) return 0;
    seed_random(20240611);
    const auto start = std::chrono::steady_clock::now();
    int done = 0;
    for (; done < rounds; ++done) {
        if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds)) break;
        const std::string line = mutate(seeds);
        const char* h = line.c_str();
        long sink = recipe_work_minutes(h) + recipe_wait_minutes(h) + recipe_count(h) + recipe_hotkey(h) +
                    recipe_pieces(h) + recipe_roll_bonus(h) + recipe_advance_mode(h) + recipe_effort(h) +
                    recipe_assist_flags(h) + recipe_patch_total(h) + recipe_requirement_type(h) +
                    recipe_terrain_type(h);
        sink += long(std::string(recipe_entry_name(h)).size() + std::string(recipe_product_name(h)).size() +
                     std::string(recipe_skill(h)).size() + std::string(recipe_physical_words(h)).size());
        recipe_patch_count = 1 + random_below(5);
        parse_requirement_field(h);
        sink += requirement_scratch.type;
        if (done % 50 == 0) {
            // A whole damaged file through the index and its readers.
            std::string file;
            for (int n = 0; n < 40; ++n) file += mutate(seeds) + "\n";
            folder.write("diy_fuzz.txt", file);
            reset_recipe_index();
            for (int e = 0; e < recipe_file_line_count(RECIPE_DIY, 0) && e < 5; ++e) {
                const std::string header = recipe_file_line(RECIPE_DIY, 0, e);
                const std::string name = recipe_entry_name(header.c_str());
                static RecipeEntry entry;
                sink += read_tekodata_entry(RECIPE_DIY, name.c_str(), entry);
                if (std::string(read_tekodata(RECIPE_DIY, name.c_str(), 0)) != RECIPE_NOT_FOUND)
                    while (std::string(read_tekodata(RECIPE_DIY, "", 1)) != RECIPE_NOT_FOUND) ++sink;
            }
        }
        EXPECT_GE(sink, -1000000000L);
    }
    recipe_patch_count = 1;
    reset_recipe_index();
    return done;
}

TEST(RecipeFuzz, DamagedLinesAndFilesAreReadSafely) { EXPECT_EQ(fuzz(3000, 0), 3000); }

TEST(RecipeFuzz, DISABLED_TenMinutes) { EXPECT_GT(fuzz(1 << 30, 600), 0); }

}  // namespace
