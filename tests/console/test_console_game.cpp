// The developer console through the real program: the shared new character
// continued and zoomed in, then runs of '*': the map-object report ('4')
// with a filter that matches nothing, a typed "aika" (shot while it is
// typed) and the success mode ('s'); the typed "allspells", "vil" and "var"
// in three runs; and one with a wrong access key, after which the game is
// saved and left through its own commands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/screen_session.h"

namespace fs = std::filesystem;

namespace {

class ConsoleGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new PlayFolder;
        std::string why;
        ASSERT_TRUE(copy_created_character(*folder_, &why)) << why;
        std::string keys = kLoadAndZoomIn;
        // The report, its filter matching no item.
        keys += "[*]\n[K]\n[D]\n[4]\n[#]\n[#]\n[#]\n[ENTER]\n";
        // A typed line, shot while it is typed.
        keys += "[*]\n[K]\n[D]\n[ENTER]\n[a]\n[i]\n[k]\n{shot typed}\n[a]\n[ENTER]\n";
        // A single key.
        keys += "[*]\n[K]\n[D]\n[s]\n{shot single}\n";
        // Every spell known, the settlements of the world counted, the
        // sizes checked with their two small files.
        for (const char* word : {"allspells", "vil", "var"}) keys += "[*]\n[K]\n[D]\n[ENTER]\n" + typed(word);
        // The sizes fill the message window: it waits for a key.
        keys += "{shot sizes}\n[SPACE]\n{shot sizes_end}\n";
        // A wrong second key ends the console: the save's keys after it
        // reach the game's own commands.
        keys += "[*]\n[K]\n[X]\n";
        keys += kSaveAndQuit;
        folder_->write("keys.txt", keys);
        fs::create_directories(folder_->file("shots"));
        const std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") +
                                "' KSM_TEST_SCREENSHOT='" + folder_->file("shots") + "'";
        exit_code_ = run_game(folder_->path(), env);
        if (const char* keep = std::getenv("KSM_KEEP_SHOTS"))
            fs::copy(folder_->file("shots"), keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(exit_code_, 0) << folder_->read("game_stderr.txt"); }

    // The texts of the character's message log, in order.
    static std::vector<std::string> logged() {
        std::vector<std::string> texts;
        std::istringstream in(folder_->read("ARI/msglog.txt"));
        for (std::string l; std::getline(in, l);) {
            const size_t bar = l.find("| ");
            if (bar != std::string::npos) texts.push_back(l.substr(bar + 2));
        }
        return texts;
    }
    static std::string typed(const std::string& text) {
        std::string k;
        for (char c : text) k += std::string("[") + c + "]\n";
        return k + "[ENTER]\n";
    }
    static int logged_number(const std::string& prefix) {
        for (const std::string& t : logged())
            if (t.rfind(prefix, 0) == 0) return std::stoi(t.substr(prefix.size()));
        return -1;
    }

    static std::vector<uint8_t> read_bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static PlayFolder* folder_;
    static int exit_code_;
};
PlayFolder* ConsoleGame::folder_ = nullptr;
int ConsoleGame::exit_code_ = -1;

TEST_F(ConsoleGame, TheReportListsAsManyRecordsAsItCounts) {
    ASSERT_TRUE(folder_->exists("datalist.txt"));
    std::istringstream in(folder_->read("datalist.txt"));
    int records = 0;
    for (std::string l; std::getline(in, l);) records += l.rfind("#", 0) == 0 && l.find(" T:") != std::string::npos;
    const int entries = logged_number("entries: ");
    EXPECT_GT(entries, 0) << "a local map holds things";
    EXPECT_EQ(records, entries);
    EXPECT_GE(logged_number("This map entries: "), 0);
}

TEST_F(ConsoleGame, TypedWordsAndSingleKeysRunAndAWrongKeyFallsThrough) {
    const std::vector<std::string> texts = logged();
    auto holds = [&](const std::string& text) {
        for (const std::string& t : texts)
            if (t == text) return true;
        return false;
    };
    EXPECT_TRUE(holds("Aikahyppy 1"));
    EXPECT_TRUE(holds("wizard suc - random"));
    // The typed line shows on the message line while it is typed.
    SDL_Surface* typed = SDL_LoadBMP(folder_->file("shots/typed.bmp").c_str());
    ASSERT_NE(typed, nullptr);
    int dark = 0;
    for (int y = 440; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const SDL_Color c = pixel_of(typed, x, y);
            dark += c.r < 40 && c.g < 40 && c.b < 40;
        }
    SDL_FreeSurface(typed);
    EXPECT_GT(dark, 20) << "the black typed letters";
}

TEST_F(ConsoleGame, SpellsSettlementsAndSizesReachTheSaveAndTheFolder) {
    // Every ritual part known, in the saved character record.
    const std::vector<uint8_t> record = read_bytes(folder_->file("ARI/ARI.KMS"));
    ASSERT_EQ(record.size(), 5716u);
    constexpr size_t kKnowledge = 5367, kKnowledgeBytes = 256;
    for (size_t i = kKnowledge; i < kKnowledge + kKnowledgeBytes; ++i)
        ASSERT_EQ(record[i], 0xFF) << "ritual " << (i - kKnowledge);

    // The settlements counted are the world file's.
    const std::vector<uint8_t> world = read_bytes(folder_->file("ARI/WORLD.DAT"));
    ASSERT_EQ(world.size(), 3073u * 2049u);
    int settlements = 0;
    for (size_t y = 0; y < 2048; ++y)
        for (size_t x = 0; x < 3072; ++x) {
            const uint8_t code = world[y * 3073 + x];
            settlements += code == 210 || code == 211 || code == 239;
        }
    EXPECT_GT(settlements, 0);
    EXPECT_EQ(logged_number("village "), settlements);

    // The two small files: a 32-bit 3, a 16-bit 0, zeros to 24 bytes.
    std::vector<uint8_t> expected(24, 0);
    expected[0] = 3;
    EXPECT_EQ(read_bytes(folder_->file("test.dat")), expected);
    EXPECT_EQ(read_bytes(folder_->file("testb.dat")), expected);
    const std::vector<std::string> texts = logged();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a: 3 b: 0"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "vil: 11428"), texts.end());
}

// A faint (the console's "faint") through the real program: the map view
// fades to the faint's dark red, which stands over the map while the player
// lies senseless (the episode's first pause is shot), and fades back into
// the map when the player comes to.
TEST(FaintGame, TheMapViewFadesToTheFaintsColourAndBack) {
    PlayFolder folder;
    std::string why;
    ASSERT_TRUE(copy_created_character(folder, &why)) << why;
    std::string keys = kLoadAndZoomIn;
    keys += "{shot before}\n[*]\n[K]\n[D]\n[ENTER]\n[f]\n[a]\n[i]\n[n]\n[t]\n[ENTER]\n";
    // The next key is read by the episode's first pause, after the fade.
    keys += "{shot out}\n[SPACE]\n{shot after}\n";
    keys += kSaveAndQuit;
    folder.write("keys.txt", keys);
    fs::create_directories(folder.file("shots"));
    ASSERT_EQ(run_game(folder.path(), "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") +
                                          "' KSM_TEST_SCREENSHOT='" + folder.file("shots") + "'"),
              0)
        << folder.read("game_stderr.txt");
    // The middle of the map view, in each shot.
    auto map_middle = [&](const char* name) {
        SDL_Surface* shot = SDL_LoadBMP(folder.file(std::string("shots/") + name + ".bmp").c_str());
        EXPECT_NE(shot, nullptr) << name;
        std::vector<SDL_Color> pixels;
        if (shot == nullptr) return pixels;
        for (int y = 250; y < 350; y += 10)
            for (int x = 180; x < 300; x += 10) pixels.push_back(pixel_of(shot, x, y));
        SDL_FreeSurface(shot);
        return pixels;
    };
    auto all_faint = [](const std::vector<SDL_Color>& pixels) {
        return !pixels.empty() &&
               std::all_of(pixels.begin(), pixels.end(), [](SDL_Color c) { return same_rgb(c, 52, 0, 0); });
    };
    const std::vector<SDL_Color> before = map_middle("before"), out = map_middle("out"), after = map_middle("after");
    EXPECT_FALSE(all_faint(before));
    EXPECT_TRUE(all_faint(out)) << "the map view lies under the faint's colour while the player is senseless";
    EXPECT_FALSE(all_faint(after)) << "the map view comes back when the player comes to";
    const std::string log = folder.read("ARI/msglog.txt");
    EXPECT_NE(log.find("You regain consciousness."), std::string::npos);
}

}  // namespace
