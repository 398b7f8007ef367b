// The platform layer: case-insensitive opens, atomic writes, size-checked
// records, Latin-1 text and bounded formatting.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "play_folder.h"
#include "base/platform.h"

TEST(Platform, CaseInsensitiveOpen) {
    PlayFolder folder(false);
    folder.write("truetile/ksm.fnt", "font");
    FILE* f = open_file_ci("TrueTile/KSM.FNT", "rb");
    ASSERT_TRUE(f);
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(buf, "font");
    EXPECT_EQ(resolve_path_ci("TRUETILE/none.png"), "TRUETILE/none.png");
    EXPECT_EQ(open_file_ci("missing.txt", "rb"), nullptr);
}

namespace {
// What /proc/self/smaps says under `field` (such as "VmFlags:") of the
// mapping that holds `address`; empty when it can't be read.
std::string mapping_field_at(const void* address, const std::string& field) {
    std::ifstream smaps("/proc/self/smaps");
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    std::string line;
    while (std::getline(smaps, line)) {
        unsigned long long lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = a >= lo && a < hi;
        } else if (inside && line.rfind(field, 0) == 0) {
            return line.substr(field.size());
        }
    }
    return "";
}

// The flags the system keeps for that mapping, each between spaces; empty
// when they can't be read.
std::string mapping_flags_at(const void* address) {
    const std::string flags = mapping_field_at(address, "VmFlags:");
    return flags.empty() ? flags : flags + " ";
}

// The kB of that mapping held in large pages; -1 when it can't be read.
long mapping_large_kb_at(const void* address) {
    const std::string kb = mapping_field_at(address, "AnonHugePages:");
    return kb.empty() ? -1 : std::stol(kb);
}

// A zero-filled table of this program, and what the system held of its
// pages while the program's constructors ran.
char zero_filled_table[8 << 20];
const std::string flags_while_constructing = mapping_flags_at(zero_filled_table + (4 << 20));
}  // namespace

// The program's tables ask for large pages before any constructor can write
// into them with small ones.
TEST(Platform, TheTablesAskForLargePagesBeforeTheConstructorsRun) {
    if (flags_while_constructing.empty()) GTEST_SKIP() << "no /proc/self/smaps here";
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage")) GTEST_SKIP() << "no large pages here";
    EXPECT_NE(flags_while_constructing.find(" hg "), std::string::npos) << flags_while_constructing;
    EXPECT_NE(mapping_flags_at(zero_filled_table).find(" hg "), std::string::npos);
#if defined(__SANITIZE_ADDRESS__)
    // So does the address checker's shadow of a table.
    size_t scale = 0, offset = 0;
    __asan_get_shadow_mapping(&scale, &offset);
    const auto* shadow = reinterpret_cast<const void*>((reinterpret_cast<uintptr_t>(zero_filled_table) >> scale) + offset);
    EXPECT_NE(mapping_flags_at(shadow).find(" hg "), std::string::npos) << mapping_flags_at(shadow);
#endif
}

namespace {
// A zero-filled table for the clears, and how many of a stretch's pages
// are in memory.
alignas(4096) unsigned char cleared_table[16 << 20];
size_t pages_in_memory(const void* from, size_t length) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in(length / page);
    if (mincore(const_cast<void*>(from), length, in.data()) != 0) return size_t(-1);
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}
bool all_zero(const unsigned char* from, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (from[i] != 0) return false;
    return true;
}
}  // namespace

// A table of the program's zero-filled storage cleared is zeros over the
// whole stretch asked and not a byte past it; the clear brings none of its
// pages into memory that were not there; a block of any other memory is
// written as memset writes it.
TEST(Platform, AClearedTableIsZerosAndItsPagesOutOfMemoryStayOut) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE)), size = sizeof cleared_table;
    ASSERT_EQ(reinterpret_cast<uintptr_t>(cleared_table) % page, 0u);
    if (pages_in_memory(cleared_table, size) == size_t(-1)) GTEST_SKIP() << "no mincore here";

    // Untouched, the table stays out of memory; its reads are zeros.
    const size_t untouched = pages_in_memory(cleared_table, size);
    clear_table(cleared_table, size);
    EXPECT_EQ(pages_in_memory(cleared_table, size), untouched);
    EXPECT_TRUE(all_zero(cleared_table, size));

    // Written here and there, cleared but for its first and last byte: the
    // written pages are zeros, the ends are kept, and the pages that stayed
    // out of memory are still out.
    clear_table(cleared_table, size);
    const size_t at[] = {0, 1, page - 1, page, 5 * page + 17, size / 2, size - page, size - 2, size - 1};
    for (size_t a : at) cleared_table[a] = 0xAB;
    std::memset(cleared_table + 3 * (size / 4), 0xCD, 300 * page);
    const size_t written = pages_in_memory(cleared_table, size);
    clear_table(cleared_table + 1, size - 2);
    EXPECT_LE(pages_in_memory(cleared_table, size), written);
    EXPECT_EQ(cleared_table[0], 0xAB);
    EXPECT_EQ(cleared_table[size - 1], 0xAB);
    EXPECT_TRUE(all_zero(cleared_table + 1, size - 2));
    // A page handed back holds what is written into it next.
    cleared_table[size / 2] = 9;
    EXPECT_EQ(cleared_table[size / 2], 9);
    cleared_table[0] = cleared_table[size - 1] = cleared_table[size / 2] = 0;

    // Blocks that are not the program's tables, large and small.
    for (size_t length : {size_t(100), size_t(4) << 20}) {
        SCOPED_TRACE(length);
        std::vector<unsigned char> block(length + 2, 7);
        clear_table(block.data() + 1, length);
        EXPECT_EQ(block.front(), 7);
        EXPECT_EQ(block.back(), 7);
        EXPECT_TRUE(all_zero(block.data() + 1, length));
    }
}

// A block of a megabyte and more (a picture's pixels) is whole large pages
// of its own, in large pages once filled, and given back by
// release_large_buffer; a smaller one is an ordinary block.
TEST(Platform, ALargeBufferIsWholeLargePagesOnceFilled) {
    std::string setting;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), setting);
    if (setting.empty() || setting.find("[never]") != std::string::npos) GTEST_SKIP() << "no large pages here";
    constexpr size_t MB = size_t(1) << 20;
    const struct {
        size_t size;
        bool large;
    } cases[] = {{100, false}, {MB - 1, false}, {MB, true}, {800 * 600 * 4, true}, {1800 * 1800 * 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto* block = static_cast<unsigned char*>(allocate_large_buffer(c.size));
        ASSERT_NE(block, nullptr);
        std::memset(block, 7, c.size);
        EXPECT_EQ(block[c.size - 1], 7);
        EXPECT_EQ(large_buffer_length(block) != 0, c.large);
        if (c.large) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (2 * MB), 0u);
            EXPECT_GE(large_buffer_length(block), c.size);
            EXPECT_NE(mapping_flags_at(block).find(" hg "), std::string::npos) << mapping_flags_at(block);
            EXPECT_GE(mapping_large_kb_at(block), 2048) << "the block's first 2 MB is in small pages";
            EXPECT_TRUE(release_large_buffer(block));
            EXPECT_FALSE(release_large_buffer(block)) << "a block is given back once";
        } else {
            EXPECT_FALSE(release_large_buffer(block));
            std::free(block);
        }
    }
}

// A listing tells folders from files by what the folder says of each
// entry, and a link by what it leads to.
TEST(Platform, AListingTellsFoldersFromFilesAndFollowsLinks) {
    PlayFolder folder(false);
    folder.write("Sub/inner.txt", "x");
    folder.write("plain.txt", "y");
    ASSERT_EQ(symlink("Sub", "link_to_folder"), 0);
    ASSERT_EQ(symlink("plain.txt", "link_to_file"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    std::vector<std::pair<std::string, bool>> seen;
    for (const DirEntry& e : list_matching("*")) seen.emplace_back(e.name, e.is_dir);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"dangling", false}, {"link_to_file", false}, {"link_to_folder", true}, {"plain.txt", false}, {"Sub", true}};
    EXPECT_EQ(seen, expected);
}

TEST(Platform, AtomicWriteReplacesWholeOrNothing) {
    PlayFolder folder(false);
    EXPECT_TRUE(write_file_atomic("save.dat", std::string_view("first version, long")));
    EXPECT_TRUE(write_file_atomic("save.dat", std::string_view("second")));
    EXPECT_EQ(folder.read("save.dat"), "second");
    // A write whose rename can't be done (the target is a folder) fails,
    // leaves the folder as it was and no temporary file behind.
    folder.write("taken/keep.dat", "good");
    EXPECT_FALSE(write_file_atomic("taken", std::string_view("bad")));
    EXPECT_EQ(folder.read("taken/keep.dat"), "good");
    EXPECT_FALSE(write_file_atomic("no/such/folder/x.dat", std::string_view("x")));
    // No temporary files are left behind.
    int count = 0;
    for (auto& e : list_matching("*")) count += e.name[0] == '.';
    EXPECT_EQ(count, 0);
}

// A whole-file read gives what is on disk whatever the string held before
// (longer, shorter or nothing), in bytes or as text, in a buffer of the
// file's own size.
TEST(Platform, AWholeFileReadGivesTheBytesOnDiskWhateverTheStringHeld) {
    PlayFolder folder(false);
    std::string big(200001, 'b');
    big[0] = '\0';
    big[100000] = '\xE4';
    for (const std::string& contents : {std::string(), std::string("x"), big}) {
        folder.write("f.bin", contents);
        for (const std::string& before : {std::string(), std::string(300000, 'o'), std::string("old")}) {
            std::string text = before;
            ASSERT_TRUE(read_text_file("F.BIN", text, 1u << 20)) << contents.size();
            EXPECT_EQ(text, contents);
            std::vector<uint8_t> bytes(before.begin(), before.end());
            ASSERT_TRUE(read_whole_file("f.bin", bytes, 1u << 20));
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), contents);
            // A file read whole costs one buffer of its size: the look for
            // bytes past the end neither grows nor copies it.
            if (before.empty()) {
                EXPECT_EQ(bytes.capacity(), contents.size());
            }
        }
    }
    // A missing file, and one over the limit, leave the string as it was.
    std::string kept = "kept";
    EXPECT_FALSE(read_text_file("missing.bin", kept));
    EXPECT_FALSE(read_text_file("f.bin", kept, big.size() - 1));
    EXPECT_EQ(kept, "kept");
    EXPECT_TRUE(read_text_file("f.bin", kept, big.size()));
}

// A file that grows while it is read (here a pipe, whose size nobody knows
// when it opens) is read to its end; past the limit the read fails.
TEST(Platform, AFileGrowingWhileReadIsReadWholeUpToTheLimit) {
    PlayFolder folder(false);
    ASSERT_EQ(::mkfifo("grows", 0600), 0);
    std::string sent(150000, 'g');
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = char('a' + i % 26);
    auto feed = [&] {
        std::FILE* f = std::fopen("grows", "wb");
        if (!f) return;
        std::fwrite(sent.data(), 1, sent.size(), f);
        std::fclose(f);
    };
    std::thread writer(feed);
    std::string text = "before";
    EXPECT_TRUE(read_text_file("grows", text, 1u << 20));
    writer.join();
    EXPECT_EQ(text, sent);
    std::thread again(feed);
    EXPECT_FALSE(read_text_file("grows", text, sent.size() - 1));
    again.join();
    EXPECT_TRUE(text.empty()) << "a read cut off on its way gives no half text";
}

TEST(Platform, TheFaultSeamFailsTheOperationItIsArmedFor) {
    PlayFolder folder(false);
    folder.write("save.dat", "old");
    // Each atomic write is three operations: write, flush, rename.
    struct Case {
        int nth;
        bool and_after;
        bool first_ok, second_ok;
        FileOperation failed;
        int counted;  // a failed step ends its write
    } cases[] = {
        {1, false, false, true, FileOperation::Write, 4},
        {2, false, false, true, FileOperation::Flush, 5},
        {3, false, false, true, FileOperation::Rename, 6},
        {4, false, true, false, FileOperation::Write, 4},
        {3, true, false, false, FileOperation::Rename, 4},  // a stop: nothing after reaches the disk
        {7, false, true, true, FileOperation::Write, 6},    // past both writes: nothing fails
    };
    for (const Case& c : cases) {
        folder.write("save.dat", "old");
        folder.write("other.dat", "old");
        arm_file_fault(c.nth, c.and_after);
        EXPECT_EQ(write_file_atomic("save.dat", std::string_view("new")), c.first_ok) << c.nth;
        EXPECT_EQ(write_file_atomic("other.dat", std::string_view("new")), c.second_ok) << c.nth;
        EXPECT_EQ(counted_file_operations(), c.counted) << c.nth;
        if (!c.first_ok || !c.second_ok) {
            EXPECT_EQ(failed_file_operation(), c.failed) << c.nth;
        }
        disarm_file_fault();
        EXPECT_EQ(folder.read("save.dat"), c.first_ok ? "new" : "old") << c.nth;
        EXPECT_EQ(folder.read("other.dat"), c.second_ok ? "new" : "old") << c.nth;
    }
    int temporaries = 0;
    for (auto& e : list_matching("*")) temporaries += e.name[0] == '.';
    EXPECT_EQ(temporaries, 0);
    // Disarmed, nothing is counted and nothing fails.
    EXPECT_TRUE(write_file_atomic("save.dat", std::string_view("again")));
    EXPECT_EQ(counted_file_operations(), 0);
}

TEST(Platform, RecordsAreSizeChecked) {
    PlayFolder folder(false);
    struct Rec { int32_t a; uint8_t b[4]; };
    KSM_RECORD(Rec, 8);
    Rec out[3] = {{1, {1, 2, 3, 4}}, {-2, {5}}, {0x01020304, {}}};
    ASSERT_TRUE(write_records("recs.dat", out, 3));
    std::string bytes = folder.read("recs.dat");
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(get_le32(reinterpret_cast<const uint8_t*>(bytes.data()) + 16), 0x01020304u);
    Rec in[3] = {};
    EXPECT_TRUE(read_records("recs.dat", in, 3));
    EXPECT_EQ(in[1].a, -2);
    Rec untouched[4] = {{7, {}}, {7, {}}, {7, {}}, {7, {}}};
    EXPECT_FALSE(read_records("recs.dat", untouched, 4));  // too short
    EXPECT_FALSE(read_records("recs.dat", untouched, 2));  // too long
    EXPECT_EQ(untouched[0].a, 7);
    EXPECT_FALSE(read_records("missing.dat", untouched, 1));
    EXPECT_EQ(file_size("missing.dat"), -1);
}

TEST(Platform, Latin1) {
    EXPECT_EQ(latin1_upper(0xE4), 0xC4);
    EXPECT_EQ(latin1_lower(0xD6), 0xF6);
    EXPECT_EQ(latin1_upper(0xF7), 0xF7);  // the division sign has no case
    EXPECT_EQ(compare_no_case("Apple", "aPPLE"), 0);
    EXPECT_LT(compare_no_case("a", "B"), 0);
}

TEST(Platform, BoundedText) {
    char small[6];
    EXPECT_EQ(copy_text(small, "much too long"), 5u);
    EXPECT_STREQ(small, "much ");
    copy_text(small, "ab");
    append_text(small, sizeof small, "cdefgh");
    EXPECT_STREQ(small, "abcde");
    char out[8];
    format_text(out, sizeof out, "%s-%d", "abcdef", 12345);
    EXPECT_STREQ(out, "abcdef-");
    const char* hostile = "%s%s%n";  // data text goes in as an argument, never as a format
    format_text(out, sizeof out, "%s", hostile);
    EXPECT_STREQ(out, "%s%s%n");
}

TEST(Platform, SeededRandomIsRepeatable) {
    seed_random(42);
    int a[5];
    for (int& v : a) v = ksm_rand();
    seed_random(42);
    for (int v : a) EXPECT_EQ(ksm_rand(), v);
    setenv("KSM_TEST_SEED", "99", 1);
    seed_random_from_clock();
    int first = ksm_rand();
    seed_random(99);
    EXPECT_EQ(ksm_rand(), first);
    unsetenv("KSM_TEST_SEED");
    EXPECT_EQ(test_seam("KSM_TEST_SEED"), nullptr);
}

// A copy read moments after its file last changed is not trusted by the
// stamp: either time of the change counts (writing moves the modification
// time, a rename or a change of mode only the other).
TEST(Platform, AStampIsSettledOnlyWellAfterTheFileLastChanged) {
    const long long now = stamp_clock_ns();
    const long long second = 1'000'000'000LL, moment = 1'000'000LL;
    struct Row {
        long long modified, changed;
        bool settled;
    };
    const Row rows[] = {{now - second, now - second, true},
                        {now - moment, now - second, false},
                        {now - second, now - moment, false},
                        {now, now, false}};
    for (const Row& r : rows) {
        FileStamp s;
        s.inode = 7;
        s.modified_ns = r.modified;
        s.changed_ns = r.changed;
        EXPECT_EQ(stamp_settled(s, now), r.settled) << (now - r.modified) << " " << (now - r.changed);
    }
}
