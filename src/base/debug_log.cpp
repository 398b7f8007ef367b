// The start-up log and the debug channels.
#include "base/debug_log.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include "base/platform.h"

int32_t debug_logs_on = 0;
int32_t key_debug_on = 0;
int32_t debug_messages_on = 0;
int32_t quest_debug_on = 0;

namespace {

// A channel name must stay a plain file name.
bool channel_name_ok(const char* channel) {
    if (channel == nullptr || channel[0] == 0) return false;
    if (std::strpbrk(channel, "/\\") != nullptr) return false;
    return std::strstr(channel, "..") == nullptr;
}

// A log file kept open between lines: a busy log writes hundreds of lines
// a second, and opening and closing its files for each cost more than the
// lines. A line goes to the kept file only while the name in the working
// folder still stands for it: a file removed, replaced, or a working folder
// changed opens the file anew.
struct KeptFile {
    int fd = -1;
    FileStamp stamp;
    std::string name;
};

// The kept file for `name`, opened anew (with `flags`) when the name no
// longer stands for it; -1 when it can't be opened. The kept stamp is the
// file's as it stands before the caller writes.
int kept_file(KeptFile& kept, const std::string& name, int flags) {
    const FileStamp named = file_stamp(name);
    if (kept.fd >= 0 && kept.name == name && named.inode != 0 && named.device == kept.stamp.device &&
        named.inode == kept.stamp.inode) {
        kept.stamp = named;
        return kept.fd;
    }
    if (kept.fd >= 0) ::close(kept.fd);
    kept.name = name;
    kept.fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
    if (kept.fd >= 0) kept.stamp = file_stamp(name);
    return kept.fd;
}

// Writes a whole line with one call where the system takes it whole, so
// that no other writer's line comes between its parts.
void write_line(int fd, const std::string& line) {
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

// Appends a line to a log file of the working folder.
void append_line(KeptFile& kept, const std::string& name, const std::string& line) {
    const int fd = kept_file(kept, name, O_WRONLY | O_CREAT | O_APPEND);
    if (fd >= 0) write_line(fd, line);
}

// The channels' files kept open, the least recently written given up first.
constexpr int KEPT_CHANNELS = 8;
KeptFile kept_channels[KEPT_CHANNELS];
unsigned long long channel_used[KEPT_CHANNELS];
unsigned long long channel_lines = 0;

KeptFile& kept_channel(const std::string& name) {
    int oldest = 0;
    for (int i = 0; i < KEPT_CHANNELS; ++i) {
        if (kept_channels[i].name == name) {
            oldest = i;
            break;
        }
        if (channel_used[i] < channel_used[oldest]) oldest = i;
    }
    channel_used[oldest] = ++channel_lines;
    return kept_channels[oldest];
}

// The last entry stands alone in its file, written over in place: a file
// emptied by its opening and closed again is written out to the disk at
// once by some file systems, and a busy log then waited on the disk for
// every line.
void write_last_entry(const char* when, const char* text) {
    static KeptFile kept;
    const int fd = kept_file(kept, "debug_lastentry.txt", O_WRONLY | O_CREAT);
    if (fd < 0) return;
    std::string entry = when;
    entry += "  ";
    entry += text;
    entry += '\n';
    bool whole = true;
    for (size_t done = 0; whole && done < entry.size();) {
        const ssize_t n = ::pwrite(fd, entry.data() + done, entry.size() - done, off_t(done));
        whole = n > 0;
        if (whole) done += size_t(n);
    }
    // A longer old entry would show through its tail: cut, or better none.
    if (!whole || (entry.size() < size_t(kept.stamp.size) && ftruncate(fd, off_t(entry.size())) != 0))
        std::remove("debug_lastentry.txt");
}

}  // namespace

void (*debug_game_time)(int* day, int* hour, int* minute) = nullptr;

// The start-up log is written a line at a time, hundreds of lines in a
// start, so its file is kept open between lines.
void init_log_line(const char* text) {
    static KeptFile kept;
    std::string line = text != nullptr ? text : "";
    line += '\n';
    append_line(kept, INIT_LOG_FILE, line);
}

void debug_log(const char* channel, const char* text) {
    if (!channel_name_ok(channel)) return;
    if (text == nullptr) text = "";
    if (std::strstr(channel, "!keydebug") != nullptr && !key_debug_on) return;
    if (std::strchr(channel, '!') == nullptr && !debug_logs_on) return;
    if (std::strstr(channel, "vegetation") != nullptr || std::strstr(channel, "setplant") != nullptr)
        return;

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char path[300];
    format_text(path, sizeof path, "debug_%s.txt", channel);
    if (std::strcmp(text, "remove") == 0) {
        std::remove(path);
        return;
    }

    int day = 0, hour = 0, minute = 0;
    if (debug_game_time) debug_game_time(&day, &hour, &minute);
    char stamp[100];
    format_text(stamp, sizeof stamp, "{%d:%d} Day/H:M %d/%d:%d ", local.tm_min, local.tm_sec, day, hour, minute);
    std::string line = stamp;
    line += text;
    line += '\n';
    append_line(kept_channel(path), path, line);
    char when[64];
    // asctime's form: "Wed Jun 30 21:49:08 1993\n"
    if (std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y\n", &local) == 0) when[0] = 0;
    write_last_entry(when, text);
    static KeptFile all;
    append_line(all, "debug_all.txt", std::string(when) + "  " + text + "\n");
}
