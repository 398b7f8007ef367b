// The save's list of files grows with the game (one file per quest besides
// the fixed ones), still reads the list of an older save, and records the
// files a switch deletes, so that a deleted file never comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/platform.h"
#include "game/save_load.h"
#include "game/save_set.h"
#include "game/save_words.h"
#include "game/turn_state.h"
#include "support/fixture_world.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/message_line.h"

namespace {

class SaveSetList : public ::testing::Test {
protected:
    void SetUp() override {
        copy_text(kept_name, character_name);
        copy_text(character_name, "TESTER");
        make_folder("TESTER");
    }
    void TearDown() override {
        disarm_file_fault();
        copy_text(character_name, sizeof character_name, kept_name);
    }

    static std::vector<uint8_t> bytes_of(int n) { return std::vector<uint8_t>(size_t(100 + n), uint8_t(n)); }
    static std::string name_of(int n) { return std::to_string(n) + ".QST"; }

    PlayFolder folder{false};
    char kept_name[sizeof character_name];
};

TEST_F(SaveSetList, ThreeHundredFilesOfOneCommitAreEachListedAndReadBackWhole) {
    begin_save_commit();
    for (int n = 1; n <= 300; ++n) {
        const std::vector<uint8_t> b = bytes_of(n);
        ASSERT_TRUE(write_character_file(name_of(n).c_str(), b.data(), b.size()));
    }
    ASSERT_TRUE(end_save_commit());

    SaveManifest m;
    ASSERT_TRUE(read_save_manifest(m));
    EXPECT_EQ(m.header.entry_count, 300u);
    EXPECT_EQ(file_size("TESTER/SAVESET.DAT"), 32 + 64LL * 300);
    for (int n : {1, 64, 65, 300}) {
        std::vector<uint8_t> got;
        EXPECT_EQ(read_character_file(name_of(n).c_str(), got, 4096), FileVerdict::Good) << n;
        EXPECT_EQ(got, bytes_of(n)) << n;
    }
    // A changed byte is still caught on the 300th entry.
    std::vector<uint8_t> spoilt = bytes_of(300);
    spoilt[7] ^= 1;
    ASSERT_TRUE(write_file_atomic("TESTER/300.QST", spoilt.data(), spoilt.size()));
    std::vector<uint8_t> got;
    EXPECT_EQ(read_character_file("300.QST", got, 4096), FileVerdict::Damaged);
}

TEST_F(SaveSetList, AnOlderSavesListIsReadAndTheNextSwitchKeepsItsFiles) {
    // The list as the first form wrote it: 64 entries, the unused ones zero.
    const std::vector<uint8_t> a = bytes_of(1);
    ASSERT_TRUE(write_file_atomic("TESTER/A.DAT", a.data(), a.size()));
    std::vector<uint8_t> old(size_t(SAVE_MANIFEST_V1_SIZE), 0);
    SaveSetHeader h{};
    std::memcpy(h.magic, "KSMSET01", 8);
    h.generation = 7;
    h.entry_count = 1;
    SaveSetEntry e{};
    copy_text(e.name, sizeof e.name, "A.DAT");
    e.size = (int64_t)a.size();
    e.sum = crc32_of(a.data(), a.size());
    e.generation = 7;
    e.flags = SET_SUM;
    std::memcpy(old.data(), &h, sizeof h);
    std::memcpy(old.data() + sizeof h, &e, sizeof e);
    const uint32_t sum = crc32_of(old.data(), old.size());
    std::memcpy(old.data() + offsetof(SaveSetHeader, sum), &sum, 4);
    ASSERT_TRUE(write_file_atomic("TESTER/SAVESET.DAT", old.data(), old.size()));

    std::vector<uint8_t> got;
    EXPECT_EQ(read_character_file("A.DAT", got, 4096), FileVerdict::Good);
    const std::vector<uint8_t> b = bytes_of(2);
    ASSERT_TRUE(write_character_file("B.DAT", b.data(), b.size()));
    SaveManifest m;
    ASSERT_TRUE(read_save_manifest(m));
    EXPECT_EQ(std::string(m.header.magic, 8), "KSMSET02");
    EXPECT_EQ(m.header.generation, 8u);
    EXPECT_EQ(m.header.entry_count, 2u);
    EXPECT_EQ(read_character_file("A.DAT", got, 4096), FileVerdict::Good);
    EXPECT_EQ(read_character_file("B.DAT", got, 4096), FileVerdict::Good);
}

TEST_F(SaveSetList, AListThatClaimsMoreThanItHoldsIsNotTrusted) {
    const std::vector<uint8_t> a = bytes_of(1);
    ASSERT_TRUE(write_character_file("A.DAT", a.data(), a.size()));
    std::vector<uint8_t> list;
    ASSERT_TRUE(read_whole_file("TESTER/SAVESET.DAT", list));
    const uint32_t claimed = 1000;
    std::memcpy(list.data() + offsetof(SaveSetHeader, entry_count), &claimed, 4);
    ASSERT_TRUE(write_file_atomic("TESTER/SAVESET.DAT", list.data(), list.size()));
    // The list's copy stands in for it.
    SaveManifest m;
    ASSERT_TRUE(read_save_manifest(m));
    EXPECT_EQ(m.header.entry_count, 1u);
    std::vector<uint8_t> got;
    EXPECT_EQ(read_character_file("A.DAT", got, 4096), FileVerdict::Good);
    // With the copy no better, nothing vouches for the file.
    ASSERT_TRUE(write_file_atomic("TESTER/SAVESET.CPY", list.data(), list.size()));
    EXPECT_FALSE(read_save_manifest(m));
    EXPECT_EQ(read_character_file("A.DAT", got, 4096), FileVerdict::Unlisted);
}

TEST_F(SaveSetList, ADeletedFileReadsAsMissingAndAStopBeforeItsRemovalIsCompletedByTheNextLoad) {
    const std::vector<uint8_t> a = bytes_of(1), b = bytes_of(2);
    ASSERT_TRUE(write_character_file("A.DAT", a.data(), a.size()));
    ASSERT_TRUE(write_character_file("A.DAT", b.data(), b.size()));  // A's previous copy now exists
    ASSERT_TRUE(path_exists("TESTER/.A.DAT.prev"));

    ASSERT_TRUE(delete_character_file("A.DAT"));
    EXPECT_FALSE(path_exists("TESTER/A.DAT"));
    EXPECT_FALSE(path_exists("TESTER/.A.DAT.prev"));
    std::vector<uint8_t> got;
    EXPECT_EQ(read_character_file("A.DAT", got, 4096), FileVerdict::Missing);

    // Written again, it is back; deleted inside a commit that also writes
    // it afterwards, the write wins.
    begin_save_commit();
    ASSERT_TRUE(write_character_file("C.DAT", a.data(), a.size()));
    ASSERT_TRUE(delete_character_file("C.DAT"));
    ASSERT_TRUE(write_character_file("C.DAT", b.data(), b.size()));
    ASSERT_TRUE(end_save_commit());
    EXPECT_EQ(read_character_file("C.DAT", got, 4096), FileVerdict::Good);
    EXPECT_EQ(got, b);

    // A stop right after the switch leaves the file on the disk (put back
    // here as the stop would leave it): the list says it is gone, so it
    // reads as missing, and the next load removes it.
    ASSERT_TRUE(delete_character_file("C.DAT"));
    ASSERT_TRUE(write_file_atomic("TESTER/C.DAT", b.data(), b.size()));
    EXPECT_EQ(read_character_file("C.DAT", got, 4096), FileVerdict::Missing);
    ASSERT_TRUE(recover_save_set("TESTER"));
    EXPECT_FALSE(path_exists("TESTER/C.DAT"));

    // The next switch forgets the deletions whose files are gone.
    ASSERT_TRUE(write_character_file("D.DAT", a.data(), a.size()));
    SaveManifest m;
    ASSERT_TRUE(read_save_manifest(m));
    for (const SaveSetEntry& e : m.entry) EXPECT_EQ(e.flags & SET_GONE, 0u) << e.name;
}

// Damaged copies kept aside: once every name is taken, the newest takes the
// place of the one kept aside longest ago, and the player is told; nothing
// is overwritten without a word.
TEST_F(SaveSetList, WithEveryNameTakenTheNewestDamagedCopyReplacesTheOldestAndIsTold) {
    KeptGlobals kept{messages_suppressed};
    messages_suppressed = true;
    clear_load_notices();
    // The player's words come from the catalogue.
    std::filesystem::copy(std::string(KSM_DATA_DIR) + "/messages", "messages");
    look_again_at_files();
    auto aside = [](int n) { return n == 1 ? std::string("TESTER/HERBLORE.DAT.BAD") : "TESTER/HERBLORE.DAT.BAD" + std::to_string(n); };
    // The 37th was kept aside first, the others after it.
    ASSERT_TRUE(write_file_atomic(aside(37), "37", 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (int n = 1; n <= 99; ++n)
        if (n != 37) { ASSERT_TRUE(write_file_atomic(aside(n), std::to_string(n))); }
    ASSERT_TRUE(write_file_atomic("TESTER/HERBLORE.DAT", "newest", 6));

    EXPECT_EQ(keep_damaged_aside("HERBLORE.DAT"), "HERBLORE.DAT.BAD37");
    EXPECT_FALSE(path_exists("TESTER/HERBLORE.DAT"));
    std::string text;
    ASSERT_TRUE(read_text_file(aside(37), text));
    EXPECT_EQ(text, "newest");
    ASSERT_TRUE(read_text_file(aside(38), text));
    EXPECT_EQ(text, "38");
    EXPECT_FALSE(path_exists("TESTER/HERBLORE.DAT.BAD100"));
    ASSERT_EQ(load_notices().size(), 1u);
    EXPECT_NE(load_notices()[0].find("99 damaged copies of HERBLORE.DAT are kept beside your save already; the one "
                                     "kept longest ago, HERBLORE.DAT.BAD37, made room"),
              std::string::npos)
        << load_notices()[0];
    clear_load_notices();
}

// The game's own copy of the save notices says what the catalogue says,
// key for key: a notice whose catalogue file is lost is told in the same
// words, and no key of either is missing from the other.
TEST(SaveWords, TheGamesOwnCopyIsTheCatalogueWordForWord) {
    std::vector<std::pair<std::string, std::string>> catalogue;
    std::vector<uint8_t> bytes = read_fixture_file(std::string(KSM_DATA_DIR) + "/messages/ksm_saves.txt");
    const std::string text(bytes.begin(), bytes.end());
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() > 2 && line.front() == '.' && line.back() == '.') {
            const size_t next = std::min(text.find('\n', at), text.size());
            catalogue.emplace_back(line.substr(1, line.size() - 2), text.substr(at, next - at));
            at = next + 1;
        }
    }
    const std::vector<SaveWords>& own = built_in_save_words();
    ASSERT_EQ(own.size(), catalogue.size());
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i].key, catalogue[i].first);
        EXPECT_EQ(own[i].text, catalogue[i].second) << own[i].key;
    }
}

}  // namespace
