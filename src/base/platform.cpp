#include "base/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>


namespace fs = std::filesystem;

// ---------------------------------------------------------------- folders

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

static std::string name_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static std::vector<DirEntry> read_folder(const std::string& folder) {
    std::vector<DirEntry> out;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // The folder tells each entry's kind as it lists it; only a link, or
        // a file system that does not tell, needs the entry looked at.
        bool dir = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN)
            dir = is_folder(folder.empty() ? name : folder + "/" + name);
        out.push_back({name, dir});
    }
    closedir(dir);
    return out;
}

static void sort_entries(std::vector<DirEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        int c = compare_no_case(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

std::vector<DirEntry> list_matching(const std::string& pattern) {
    std::string folder = resolve_path_ci(folder_of(pattern));
    std::string mask = name_of(pattern);
    bool everything = (mask == "*.*" || mask == "*");
    std::vector<DirEntry> out;
    for (DirEntry& e : read_folder(folder)) {
        if (everything || match_wildcards(mask.c_str(), e.name.c_str())) out.push_back(std::move(e));
    }
    sort_entries(out);
    return out;
}

std::string resolve_path_ci(const std::string& path) {
    if (path.empty() || path_exists(path)) return path;
    // Walk the components, taking the exact name when it exists and a
    // case-insensitive match otherwise.
    std::string built = path[0] == '/' ? "/" : "";
    size_t pos = path[0] == '/' ? 1 : 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string candidate = built.empty() ? part : (built == "/" ? "/" + part : built + "/" + part);
        if (part != "." && part != ".." && !path_exists(candidate)) {
            bool found = false;
            for (const DirEntry& e : read_folder(built == "/" ? "/" : built)) {
                if (compare_no_case(e.name, part) == 0) {
                    candidate = built.empty() ? e.name : (built == "/" ? "/" + e.name : built + "/" + e.name);
                    found = true;
                    break;
                }
            }
            if (!found) return path;
        }
        built = candidate;
    }
    return built;
}

FILE* open_file_ci(const std::string& path, const char* mode) {
    FILE* f = std::fopen(path.c_str(), mode);
    if (f) return f;
    std::string real = resolve_path_ci(path);
    if (real != path) return std::fopen(real.c_str(), mode);
    // Writing to a new file in a folder whose case differs.
    if (mode[0] == 'w' || mode[0] == 'a') {
        std::string folder = folder_of(path);
        if (!folder.empty()) {
            std::string real_folder = resolve_path_ci(folder);
            if (real_folder != folder) return std::fopen((real_folder + "/" + name_of(path)).c_str(), mode);
        }
    }
    return nullptr;
}

bool path_exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long long file_size(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

FileStamp file_stamp(const std::string& path) {
    FileStamp out;
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return out;
    out.device = static_cast<unsigned long long>(st.st_dev);
    out.inode = static_cast<unsigned long long>(st.st_ino);
    out.size = static_cast<long long>(st.st_size);
    out.modified_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out.changed_ns = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return out;
}

long long stamp_clock_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {
uint64_t look_step = 1;
std::chrono::steady_clock::time_point look_step_began{};
}  // namespace

void look_again_at_files() {
    ++look_step;
    look_step_began = std::chrono::steady_clock::now();
}

void look_again_at_files_while_busy() {
    constexpr auto BUSY_LOOK_PAUSE = std::chrono::milliseconds(100);
    if (std::chrono::steady_clock::now() - look_step_began >= BUSY_LOOK_PAUSE) look_again_at_files();
}
uint64_t file_look_step() { return look_step; }

bool stamp_settled(const FileStamp& stamp, long long read_at_ns) {
    constexpr long long MARGIN_NS = 100'000'000;  // well above the disk clock's step
    return std::max(stamp.modified_ns, stamp.changed_ns) < read_at_ns - MARGIN_NS;
}

bool make_folder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return is_folder(path);
}

bool remove_folder_tree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec && !path_exists(path);
}

bool make_writable(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    return ::chmod(path.c_str(), st.st_mode | S_IWUSR) == 0;
}

// ------------------------------------------------------------ the fault seam

namespace {
struct FaultSeam {
    bool armed = false;
    int fail_at = 0;
    bool and_after = false;
    bool stop = false;  // a kill: nothing is cleaned up once it is reached
    bool disk_full = false;  // only writes and flushes fail
    int counted = 0;
    bool failed = false;
    FileOperation failed_kind = FileOperation::Write;
    std::string failed_path;
};
FaultSeam fault_seam;
}  // namespace

void arm_file_fault(int nth, bool and_after) {
    fault_seam = FaultSeam{};
    fault_seam.armed = true;
    fault_seam.fail_at = nth;
    fault_seam.and_after = and_after;
}

// From the nth operation on, every file operation fails as if the program
// were stopped there (a test seam).
void arm_file_stop(int nth) {
    arm_file_fault(nth, true);
    fault_seam.stop = true;
}

// Test seam: from the nth operation on, writes fail as on a full disk.
void arm_disk_full(int nth) {
    arm_file_fault(nth, true);
    fault_seam.disk_full = true;
}

// Test seam: no operation fails any more.
void disarm_file_fault() { fault_seam = FaultSeam{}; }

// Test seam: what the armed seam counted and saw fail.
int counted_file_operations() { return fault_seam.counted; }
// Test seam (as above).
FileOperation failed_file_operation() { return fault_seam.failed_kind; }
// Test seam (as above).
const std::string& failed_file_path() { return fault_seam.failed_path; }

bool file_operation_fails(FileOperation kind, const std::string& path) {
    if (!fault_seam.armed) return false;
    const int n = ++fault_seam.counted;
    bool fails = n == fault_seam.fail_at || (fault_seam.and_after && n > fault_seam.fail_at);
    if (fault_seam.disk_full && (kind == FileOperation::Rename || kind == FileOperation::Remove)) fails = false;
    if (fails && !fault_seam.failed) {
        fault_seam.failed = true;
        fault_seam.failed_kind = kind;
        fault_seam.failed_path = path;
    }
    return fails;
}

bool remove_file(const std::string& path) {
    if (file_operation_fails(FileOperation::Remove, path)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool rename_file(const std::string& from, const std::string& to) {
    if (file_operation_fails(FileOperation::Rename, to)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool link_file(const std::string& from, const std::string& to) {
    if (file_operation_fails(FileOperation::Rename, to)) return false;
    return ::link(from.c_str(), to.c_str()) == 0;
}

std::string current_folder() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string(".") : p.string();
}

// ------------------------------------------------------------ whole files

namespace {

bool write_all(int fd, const uint8_t* p, size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace {
uint64_t syncs_made = 0;
}  // namespace

// Test seam: how many files were flushed to the disk.
uint64_t file_syncs_made() { return syncs_made; }

bool sync_open_file(int fd) {
    ++syncs_made;
    return ::fsync(fd) == 0;
}

namespace {
// How far a whole-file write makes itself durable.
enum class Durability { Whole, FileOnly, None };

bool write_whole_file(const std::string& path, const void* data, size_t size, Durability durability) {
    std::string folder = folder_of(path);
    std::string tmpl = (folder.empty() ? std::string() : folder + "/") + "." + name_of(path) + ".tmpXXXXXX";
    if (file_operation_fails(FileOperation::Write, path)) {
        if (fault_seam.stop) {
            // Killed in the middle of the write: half of it is on the disk.
            int fd = ::mkstemp(tmpl.data());
            if (fd >= 0) {
                write_all(fd, static_cast<const uint8_t*>(data), size / 2);
                ::close(fd);
            }
        }
        return false;
    }
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    bool ok = write_all(fd, static_cast<const uint8_t*>(data), size);
    if (ok && ::fchmod(fd, 0644) != 0) ok = false;
    if (ok && durability != Durability::None &&
        (file_operation_fails(FileOperation::Flush, path) || !sync_open_file(fd)))
        ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && (file_operation_fails(FileOperation::Rename, path) || ::rename(tmpl.c_str(), path.c_str()) != 0))
        ok = false;
    if (!ok) {
        if (!fault_seam.stop || !fault_seam.failed) ::unlink(tmpl.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (durability == Durability::Whole) sync_folder(folder);
    return true;
}
}  // namespace

bool write_file_atomic(const std::string& path, const void* data, size_t size) {
    return write_whole_file(path, data, size, Durability::Whole);
}

bool write_file_unsynced(const std::string& path, const void* data, size_t size) {
    return write_whole_file(path, data, size, Durability::FileOnly);
}

bool write_passing_file(const std::string& path, std::string_view text) {
    return write_whole_file(path, text.data(), text.size(), Durability::None);
}

void sync_folder(const std::string& folder) {
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        sync_open_file(dfd);
        ::close(dfd);
    }
}

bool write_file_at(const std::string& path, long long offset, const void* data, size_t size, long long new_size,
                   bool flush) {
    if (offset < 0) return false;
    if (file_operation_fails(FileOperation::Write, path)) {
        if (fault_seam.stop && size > 0) {
            // Killed in the middle of the write: half of it is on the disk.
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0) {
                if (::lseek(fd, off_t(offset), SEEK_SET) >= 0)
                    write_all(fd, static_cast<const uint8_t*>(data), size / 2);
                ::close(fd);
            }
        }
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    bool ok = size == 0 || (::lseek(fd, off_t(offset), SEEK_SET) >= 0 &&
                            write_all(fd, static_cast<const uint8_t*>(data), size));
    if (ok && new_size >= 0) ok = ::ftruncate(fd, off_t(new_size)) == 0;
    if (ok && flush && (file_operation_fails(FileOperation::Flush, path) || !sync_open_file(fd))) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool sync_file(const std::string& path) {
    if (file_operation_fails(FileOperation::Flush, path)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = sync_open_file(fd);
    return ::close(fd) == 0 && ok;
}

// The checksum runs over every byte of a save several times per load: it is
// built optimised even where the rest of the program is not.
__attribute__((optimize("O2"))) uint32_t crc32_of(const void* data, size_t size, uint32_t crc) {
    // Slicing by eight: eight tables, eight bytes a step.
    struct Tables {
        uint32_t t[8][256];
        Tables() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
                t[0][i] = c;
            }
            for (uint32_t i = 0; i < 256; ++i)
                for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
        }
    };
    static const Tables tables;
    const auto& table = tables.t;
    const auto* p = static_cast<const uint8_t*>(data);
    crc = ~crc;
    while (size >= 8) {
        uint32_t a, b;  // little-endian words (the machine is little-endian)
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + 4, 4);
        a ^= crc;
        crc = table[7][a & 0xFF] ^ table[6][(a >> 8) & 0xFF] ^ table[5][(a >> 16) & 0xFF] ^ table[4][a >> 24] ^
              table[3][b & 0xFF] ^ table[2][(b >> 8) & 0xFF] ^ table[1][(b >> 16) & 0xFF] ^ table[0][b >> 24];
        p += 8;
        size -= 8;
    }
    while (size-- > 0) crc = (crc >> 8) ^ table[0][(crc ^ *p++) & 0xFF];
    return ~crc;
}

bool write_file_atomic(const std::string& path, std::string_view text) {
    return write_file_atomic(path, text.data(), text.size());
}

namespace {

// Reads the whole file straight into `out` (bytes or text). The size the
// file has when opened is read in one go into a buffer of just that size; a
// file that grew meanwhile (or one whose size is not known beforehand, such
// as a pipe) goes on through a small block of its own up to max_size, so a
// file that kept its size never costs a second, larger buffer and a copy
// into it. A file over the limit when opened leaves `out` as it was; a read
// that fails on the way (an error, the file shrank, or it grew past the
// limit) leaves it empty.
template <class Bytes>
bool read_file_into(const std::string& path, Bytes& out, size_t max_size) {
    FILE* f = open_file_ci(path, "rb");
    if (!f) return false;
    struct stat st;
    size_t expected = 0;
    if (::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) expected = size_t(st.st_size);
    if (expected > max_size) {
        std::fclose(f);
        return false;
    }
    out.resize(expected);
    bool ok = expected == 0 || std::fread(out.data(), 1, expected, f) == expected;
    using Unit = typename Bytes::value_type;
    Unit block[16384];
    while (ok) {
        const size_t n = std::fread(block, 1, sizeof block, f);
        if (n > max_size - out.size()) ok = false;
        else out.insert(out.end(), block, block + n);
        if (n < sizeof block) {
            if (std::ferror(f)) ok = false;
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, size_t max_size) {
    return read_file_into(path, out, max_size);
}

bool read_text_file(const std::string& path, std::string& out, size_t max_size) {
    return read_file_into(path, out, max_size);
}

bool read_file_exact(const std::string& path, void* data, size_t size) {
    std::string real = resolve_path_ci(path);
    if (file_size(real) != static_cast<long long>(size)) return false;
    FILE* f = std::fopen(real.c_str(), "rb");
    if (!f) return false;
    // Read into a scratch buffer first so a failed read leaves `data` as it was.
    std::vector<uint8_t> buf(size);
    bool ok = std::fread(buf.data(), 1, size, f) == size;
    if (ok) {
        uint8_t extra;
        ok = std::fread(&extra, 1, 1, f) == 0;  // the file did not grow meanwhile
    }
    std::fclose(f);
    if (ok && size) std::memcpy(data, buf.data(), size);
    return ok;
}

// ------------------------------------------------------------------- text

unsigned char latin1_lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

unsigned char latin1_upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

int compare_no_case(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = latin1_lower(static_cast<unsigned char>(a[i]));
        int cb = latin1_lower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

size_t copy_text(char* dst, size_t cap, const char* src) {
    if (!dst || cap == 0) return 0;
    if (!src) src = "";
    size_t n = 0;
    while (n + 1 < cap && src[n]) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
    return n;
}

// The font's code page has its own a and o with diaeresis; both character
// sets fold to Latin-1.
unsigned char fold_upper(unsigned char c) {
    switch (c) {
    case 132: case 142: case 228: return 196;
    case 148: case 153: case 246: return 214;
    default: return latin1_upper(c);
    }
}

unsigned char fold_lower(unsigned char c) {
    switch (c) {
    case 132: case 142: case 196: return 228;
    case 148: case 153: case 214: return 246;
    default: return latin1_lower(c);
    }
}

int match_wildcards(const char* pattern, const char* text) {
    char p[300], t[300];
    size_t i = 0;
    for (; pattern[i] && i < sizeof p - 1; ++i) p[i] = static_cast<char>(fold_lower(static_cast<unsigned char>(pattern[i])));
    p[i] = 0;
    for (i = 0; text[i] && i < sizeof t - 1; ++i) t[i] = static_cast<char>(fold_lower(static_cast<unsigned char>(text[i])));
    t[i] = 0;

    const char* pp = p;
    const char* tp = t;
    const char* star = nullptr;  // the last '*' seen in the pattern
    const char* resume = nullptr;  // where in the text that star's run ends
    while (*tp) {
        if (*pp == '*') {
            star = pp++;
            resume = tp;
        } else if (*pp == '?' || *pp == *tp) {
            ++pp;
            ++tp;
        } else if (star) {
            pp = star + 1;
            tp = ++resume;
        } else {
            return 0;
        }
    }
    while (*pp == '*') ++pp;
    return *pp == 0 ? 1 : 0;
}

size_t copy_field(char* dst, size_t cap, const char* field, size_t field_size) {
    if (dst == nullptr || cap == 0) return 0;
    size_t n = field != nullptr ? strnlen(field, field_size) : 0;
    if (n > cap - 1) n = cap - 1;
    if (n > 0) std::memcpy(dst, field, n);
    dst[n] = '\0';
    return n;
}

size_t append_text(char* dst, size_t cap, const char* src) {
    if (!dst || cap == 0) return 0;
    size_t have = strnlen(dst, cap);
    if (have >= cap) {  // not terminated within cap: terminate and stop
        dst[cap - 1] = 0;
        return cap - 1;
    }
    return have + copy_text(dst + have, cap - have, src);
}

int vformat_text(char* dst, size_t cap, const char* fmt, va_list args) {
    if (!dst || cap == 0) return 0;
    int n = std::vsnprintf(dst, cap, fmt, args);
    if (n < 0) {
        dst[0] = 0;
        return 0;
    }
    return n < static_cast<int>(cap) ? n : static_cast<int>(cap) - 1;
}

int format_text(char* dst, size_t cap, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = vformat_text(dst, cap, fmt, args);
    va_end(args);
    return n;
}

// ------------------------------------------------------------ randomness

// A 64-bit linear congruential generator (Knuth's MMIX constants), high bits
// taken: the same sequence on every machine for a given seed.
static uint64_t random_state = 0x853c49e6748fea9bULL;

void seed_random(uint32_t seed) { random_state = (uint64_t(seed) << 16) ^ 0x5DEECE66DULL ^ seed; }

void seed_random_from_clock() {
    if (const char* s = test_seam("KSM_TEST_SEED")) {
        seed_random(static_cast<uint32_t>(std::strtoul(s, nullptr, 10)));
        return;
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    seed_random(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

uint64_t random_state_now() { return random_state; }
void restore_random_state(uint64_t state) { random_state = state; }

namespace {
uint64_t next_random_state(uint64_t s) { return s * 6364136223846793005ULL + 1442695040888963407ULL; }
unsigned random_value_of(uint64_t s) { return unsigned((s >> 33) & 0x7fffffff); }
}  // namespace

int ksm_rand() {
    random_state = next_random_state(random_state);
    return static_cast<int>(random_value_of(random_state));
}

// random_below and random_below_last_of (base/files.h, whose callers are
// many) live beside the generator: a draw below n, drawn again (up to ten
// times) while it repeats the first. The creatures ask them many times a
// turn, so the state stays in a register until the draw is done.
namespace {

// The generator's step taken `steps` times, as one multiplication and one
// addition.
struct StateJump {
    uint64_t mul = 1, add = 0;
};
constexpr StateJump jump_of(int steps) {
    StateJump j;
    for (int i = 0; i < steps; ++i) {
        j.mul *= 6364136223846793005ULL;
        j.add = j.add * 6364136223846793005ULL + 1442695040888963407ULL;
    }
    return j;
}
constexpr StateJump TWO_STEPS = jump_of(2);
constexpr StateJump THREE_STEPS = jump_of(3);
constexpr StateJump FOUR_STEPS = jump_of(4);

// One draw by the redraw rule from state s, which moves on: each value as
// `seen` takes it (its remainder, or the value itself), drawn again (up to
// nine times) while `same` finds it repeats the first. A draw is nearly
// always the first value and one redraw: the redraw's state is reached from
// s in one jump beside the first value's, so that a chain of draws waits on
// one multiplication a draw, not two.
template <class Seen, class Same>
unsigned value_from(uint64_t& s, Seen seen, Same same) {
    const uint64_t s1 = next_random_state(s);
    const uint64_t s2 = s * TWO_STEPS.mul + TWO_STEPS.add;
    const unsigned first = seen(random_value_of(s1));
    unsigned v = seen(random_value_of(s2));
    s = s2;
    for (int redraw = 1; redraw < 10 && same(v, first); ++redraw) {
        s = next_random_state(s);
        v = seen(random_value_of(s));
    }
    return v;
}
// A draw below a number, `below` giving a value's remainder.
template <class Below>
unsigned draw_from(uint64_t& s, Below below) {
    return value_from(s, below, [](unsigned a, unsigned b) { return a == b; });
}
// A draw below 1 is 0 each time: the first value and the ten redraws.
constexpr StateJump DRAW_BELOW_ONE = jump_of(11);

// A draw below a number the compiler knows: the remainders are taken by
// multiplications, not by the division a number given at run time asks.
template <unsigned N>
unsigned draw_below(uint64_t& s) {
    return draw_from(s, [](unsigned v) { return v % N; });
}

// Whether two values of the generator leave the same remainder by 100:
// their difference divides by 4, and by 25 (times 25's inverse modulo 2^32,
// it is then at most the largest multiple's share). One multiplication
// where the two remainders take four. The eight-at-a-time draws below
// compare with the same two numbers.
constexpr uint32_t INVERSE_OF_25 = 0xC28F5C29u;         // 25 * this == 1 modulo 2^32
constexpr uint32_t MOST_TIMES_25 = 0xFFFFFFFFu / 25u;  // 0x0A3D70A3
bool same_hundredth(unsigned a, unsigned b) {
    const uint32_t d = a > b ? a - b : b - a;
    // Both halves are always taken: a branch between them would be
    // mispredicted a quarter of the time.
    return ((d & 3u) == 0) & ((d >> 2) * INVERSE_OF_25 <= MOST_TIMES_25);
}
static_assert(25u * INVERSE_OF_25 == 1u && MOST_TIMES_25 == 0x0A3D70A3u);

}  // namespace

int random_below(int n) {
    if (n <= 0) return 0;
    if (n == 1) {
        random_state = random_state * DRAW_BELOW_ONE.mul + DRAW_BELOW_ONE.add;
        return 0;
    }
    uint64_t s = random_state;
    unsigned r = 0;
    // The numbers the creatures' turns draw below most.
    switch (n) {
    case 2: r = draw_below<2>(s); break;
    case 3: r = draw_below<3>(s); break;
    case 5: r = draw_below<5>(s); break;
    case 10: r = draw_below<10>(s); break;
    case 17: r = draw_below<17>(s); break;
    case 35: r = draw_below<35>(s); break;
    case 100: r = draw_below<100>(s); break;
    case 200: r = draw_below<200>(s); break;
    default: {
        const unsigned below = unsigned(n);
        r = draw_from(s, [below](unsigned v) { return v % below; });
    }
    }
    random_state = s;
    return int(r);
}

namespace {

// The last of a run of draws below 100 from state s, which moves on. The
// draws are taken two at a time: the four values two draws without a
// redraw would take are each reached from s by a jump of their own, so that
// none waits on another; only where one repeats its first are the two drawn
// again one by one (about one pair in fifty).
unsigned last_hundredth_in_pairs(uint64_t& s, int times) {
    const auto value = [](unsigned x) { return x; };
    unsigned v = 0;
    int i = 0;
    for (; i + 2 <= times; i += 2) {
        const unsigned a1 = random_value_of(next_random_state(s));
        const unsigned a2 = random_value_of(s * TWO_STEPS.mul + TWO_STEPS.add);
        const unsigned b1 = random_value_of(s * THREE_STEPS.mul + THREE_STEPS.add);
        const uint64_t s4 = s * FOUR_STEPS.mul + FOUR_STEPS.add;
        const unsigned b2 = random_value_of(s4);
        if (same_hundredth(a1, a2) | same_hundredth(b1, b2)) {
            value_from(s, value, same_hundredth);
            v = value_from(s, value, same_hundredth);
        } else {
            s = s4;
            v = b2;
        }
    }
    if (i < times) v = value_from(s, value, same_hundredth);
    return v;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KSM_WIDE_RANDOM_RUNS 1

// The jumps of 1 to 16 steps, the first value of each of eight draws (1, 3,
// ... 15) and the second (2, 4, ... 16) side by side, and of 0 to 16 steps.
struct alignas(64) EightDrawJumps {
    uint64_t first_mul[8], first_add[8], second_mul[8], second_add[8];
    uint64_t mul[17], add[17];
};
constexpr EightDrawJumps EIGHT_DRAWS = [] {
    EightDrawJumps t{};
    for (int k = 0; k <= 16; ++k) {
        const StateJump j = jump_of(k);
        t.mul[k] = j.mul;
        t.add[k] = j.add;
    }
    for (int i = 0; i < 8; ++i) {
        t.first_mul[i] = t.mul[2 * i + 1];
        t.first_add[i] = t.add[2 * i + 1];
        t.second_mul[i] = t.mul[2 * i + 2];
        t.second_add[i] = t.add[2 * i + 2];
    }
    return t;
}();

// As last_hundredth_in_pairs, eight draws at a time in the processor's
// wide registers: the two values each of eight draws would take without a
// redraw, reached from s by eight jumps at once, and which of the eight
// repeat their first. Up to the first that does, the draws are taken as
// they stand; that one is drawn by the rule, and the run goes on after it.
__attribute__((target("avx512f,avx512dq,avx512vl"))) unsigned last_hundredth_eight_at_a_time(uint64_t& state_out,
                                                                                              int times) {
    const auto value = [](unsigned x) { return x; };
    uint64_t s = state_out;  // in a register, not through the reference
    const EightDrawJumps& j = EIGHT_DRAWS;
    const __m512i first_mul = _mm512_load_si512(j.first_mul), first_add = _mm512_load_si512(j.first_add);
    const __m512i second_mul = _mm512_load_si512(j.second_mul), second_add = _mm512_load_si512(j.second_add);
    unsigned v = 0;
    int left = times;
    while (left > 0) {
        const int batch = left < 8 ? left : 8;
        const __m512i state = _mm512_set1_epi64(static_cast<long long>(s));
        // A value is the state's bits 33 to 63. (The shift and the
        // narrowing are the forms that zero the lanes left out, all eight
        // taken here: the plain forms trip the compiler's warning of an
        // unset value in its own header.)
        const __m512i first_states = _mm512_add_epi64(_mm512_mullo_epi64(state, first_mul), first_add);
        const __m512i second_states = _mm512_add_epi64(_mm512_mullo_epi64(state, second_mul), second_add);
        const __m256i first = _mm512_maskz_cvtepi64_epi32(0xFF, _mm512_maskz_srli_epi64(0xFF, first_states, 33));
        const __m256i second = _mm512_maskz_cvtepi64_epi32(0xFF, _mm512_maskz_srli_epi64(0xFF, second_states, 33));
        // same_hundredth, eight at once: values below 2^31 differ by an
        // amount whose size a signed lane holds.
        const __m256i d = _mm256_abs_epi32(_mm256_sub_epi32(first, second));
        const __mmask8 by_four = _mm256_testn_epi32_mask(d, _mm256_set1_epi32(3));
        const __m256i quarters = _mm256_srli_epi32(d, 2);
        const __m256i times_inverse = _mm256_mullo_epi32(quarters, _mm256_set1_epi32(int(INVERSE_OF_25)));
        const __mmask8 by_twenty_five =
            _mm256_cmple_epu32_mask(times_inverse, _mm256_set1_epi32(int(MOST_TIMES_25)));
        const unsigned repeats = unsigned(by_four & by_twenty_five) & ((1u << batch) - 1u);
        if (repeats == 0) {
            s = s * j.mul[2 * batch] + j.add[2 * batch];
            v = random_value_of(s);
            left -= batch;
            continue;
        }
        const int taken = std::countr_zero(repeats);
        s = s * j.mul[2 * taken] + j.add[2 * taken];
        v = value_from(s, value, same_hundredth);
        left -= taken + 1;
    }
    state_out = s;
    return v;
}

bool processor_has_wide_registers() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl");
}
#else
bool processor_has_wide_registers() { return false; }
#endif

}  // namespace

// Read before any draw is taken: a draw in another file's start-up, before
// this is set, takes the other way, with the same answer.
bool wide_random_runs = processor_has_wide_registers();

int random_below_last_of(int n, int times) {
    if (n <= 1 || times <= 0) {
        for (int i = 0; i < times; ++i) random_below(n);
        return 0;
    }
    uint64_t s = random_state;
    unsigned r = 0;
    // A check's hundred, the usual case: only the last draw is divided.
    if (n == 100) {
#ifdef KSM_WIDE_RANDOM_RUNS
        r = (wide_random_runs ? last_hundredth_eight_at_a_time(s, times) : last_hundredth_in_pairs(s, times)) % 100u;
#else
        r = last_hundredth_in_pairs(s, times) % 100u;
#endif
    } else {
        const unsigned below = unsigned(n);
        for (int i = 0; i < times; ++i) r = draw_from(s, [below](unsigned v) { return v % below; });
    }
    random_state = s;
    return int(r);
}

const char* test_seam(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

namespace {
long long progress_clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// Read by the hang watch on SDL's timer thread.
std::atomic<long long> last_progress_ms{progress_clock_ms()};
}  // namespace

void mark_progress() { last_progress_ms.store(progress_clock_ms(), std::memory_order_relaxed); }
long long ms_since_progress() { return progress_clock_ms() - last_progress_ms.load(std::memory_order_relaxed); }

// ------------------------------------------------------------ memory

namespace {
// The program's zero-filled storage past the last page its file fills:
// memory of its own, never the file's (set before the constructors run).
uintptr_t zero_storage_start = 0, zero_storage_end = 0;

// Asks for large pages for the program's own writable segments (its data
// and zero-filled tables), not those of the libraries. It runs before the
// program's constructors (from the start-up list the C library runs first):
// a 2 MB stretch of a table that a constructor writes into while it still
// has small pages keeps small pages, and the leak checker's walk through
// the rest of it at the program's exit then faults it in 4 KB at a time.
void prefer_large_pages_for_tables(int, char**, char**) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != 0) return 0;
            const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W)) continue;
                const uintptr_t start = (info->dlpi_addr + segment.p_vaddr + page - 1) & ~(page - 1);
                const uintptr_t end = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
                const uintptr_t zeros = (info->dlpi_addr + segment.p_vaddr + segment.p_filesz + page - 1) & ~(page - 1);
                if (end > zeros && end - zeros > zero_storage_end - zero_storage_start) {
                    zero_storage_start = zeros;
                    zero_storage_end = end & ~(page - 1);
                }
                if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#if defined(__SANITIZE_ADDRESS__)
                // Under the address checker each table has a shadow an
                // eighth its size, which the check of every large clear or
                // copy of a table reads whole: it is asked for large pages
                // too (the checker asks for small ones for all its shadow).
                size_t scale = 0, offset = 0;
                __asan_get_shadow_mapping(&scale, &offset);
                const uintptr_t shadow_start = ((start >> scale) + offset) & ~(page - 1);
                const uintptr_t shadow_end = (end >> scale) + offset;
                if (shadow_end > shadow_start)
                    madvise(reinterpret_cast<void*>(shadow_start), shadow_end - shadow_start, MADV_HUGEPAGE);
#endif
            }
            return 1;
        },
        nullptr);
#endif
}

#if defined(__ELF__)
// Every program that holds this file runs it before its constructors.
using StartUpEntry = void (*)(int, char**, char**);
__attribute__((used, section(".preinit_array"))) const StartUpEntry large_pages_at_start = prefer_large_pages_for_tables;
#endif
}  // namespace

namespace {
constexpr size_t LARGE_PAGE = size_t(2) << 20;
// The blocks allocate_large_buffer mapped, and their lengths (a start of 0
// is a free row). A plain table: pictures kept to the end of the program
// are freed by destructors that may run after any other table's. SDL's
// audio thread may free a block while the game makes one.
struct LargeBlock {
    uintptr_t start;
    size_t length;
};
constexpr int LARGE_BLOCK_ROWS = 128;
std::mutex large_blocks_lock;
LargeBlock large_blocks[LARGE_BLOCK_ROWS];

LargeBlock* large_block_row(uintptr_t start) {
    for (LargeBlock& b : large_blocks)
        if (b.start == start) return &b;
    return nullptr;
}
}  // namespace

void* allocate_large_buffer(size_t size) {
    if (size < LARGE_PAGE / 2 || size > SIZE_MAX / 2) return std::malloc(size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    std::lock_guard<std::mutex> hold(large_blocks_lock);
    LargeBlock* row = large_block_row(0);
    if (row == nullptr) return std::malloc(size);
    const size_t whole = (size + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    // 2 MB more than the block, then the ends cut off at 2 MB boundaries.
    void* mapped = mmap(nullptr, whole + LARGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return std::malloc(size);
    const uintptr_t first = uintptr_t(mapped), start = (first + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    if (start > first) munmap(mapped, start - first);
    if (first + LARGE_PAGE > start) munmap(reinterpret_cast<void*>(start + whole), first + LARGE_PAGE - start);
    madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);
    *row = {start, whole};
    return reinterpret_cast<void*>(start);
#else
    return std::malloc(size);
#endif
}

void clear_table(void* table, size_t length) {
    uint8_t* const bytes = static_cast<uint8_t*>(table);
#if defined(__linux__)
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t at = reinterpret_cast<uintptr_t>(bytes);
    if (zero_storage_end == 0 || at > UINTPTR_MAX - length) {
        std::memset(bytes, 0, length);
        return;
    }
    uintptr_t first = std::max((at + page - 1) & ~(page - 1), zero_storage_start);
    const uintptr_t last = std::min((at + length) & ~(page - 1), zero_storage_end);
    // Under 64 pages a table is written as it stands.
    if (last <= first || (last - first) / page < 64) {
        std::memset(bytes, 0, length);
        return;
    }
    // The parts of a page at the ends are written only where not zeros: a
    // table's last rows alone on a large page would bring it all in.
    auto clear_part = [](uint8_t* from, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (from[i] != 0) {
                std::memset(from + i, 0, n - i);
                return;
            }
    };
    clear_part(bytes, first - at);
    clear_part(reinterpret_cast<uint8_t*>(last), at + length - last);
    // Which pages are in memory, up to 4096 pages at a time: those that are
    // are written (their memory is there already), the rest handed back.
    // A page the system put aside on the disk counts as not in memory, and
    // is dropped with the rest.
    unsigned char in_memory[4096];
    while (first < last) {
        const uintptr_t end = std::min(last, first + page * sizeof in_memory);
        const size_t pages = (end - first) / page;
        if (mincore(reinterpret_cast<void*>(first), end - first, in_memory) != 0) {
            std::memset(reinterpret_cast<void*>(first), 0, end - first);
            first = end;
            continue;
        }
        for (size_t i = 0; i < pages;) {
            size_t j = i;
            const bool resident = in_memory[i] & 1;
            while (j < pages && bool(in_memory[j] & 1) == resident) ++j;
            void* run = reinterpret_cast<void*>(first + i * page);
            const size_t run_length = (j - i) * page;
            if (resident || madvise(run, run_length, MADV_DONTNEED) != 0) std::memset(run, 0, run_length);
            i = j;
        }
        first = end;
    }
#else
    std::memset(bytes, 0, length);
#endif
}

size_t large_buffer_length(const void* block) {
    // Every mapped block starts a large page.
    if (block == nullptr || reinterpret_cast<uintptr_t>(block) % LARGE_PAGE != 0) return 0;
    std::lock_guard<std::mutex> hold(large_blocks_lock);
    const LargeBlock* row = large_block_row(reinterpret_cast<uintptr_t>(block));
    return row != nullptr ? row->length : 0;
}

bool release_large_buffer(void* block) {
    if (block == nullptr || reinterpret_cast<uintptr_t>(block) % LARGE_PAGE != 0) return false;
    std::lock_guard<std::mutex> hold(large_blocks_lock);
    LargeBlock* row = large_block_row(reinterpret_cast<uintptr_t>(block));
    if (row == nullptr) return false;
    munmap(block, row->length);
    *row = {0, 0};
    return true;
}

void keep_freed_memory_for_reuse() {
#if defined(__GLIBC__)
    // 32 MB is the largest block the allocator takes from its heap.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
