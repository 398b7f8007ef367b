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

// The last entry stands alone in its file, written over in place: a file
// emptied by its opening and closed again is written out to the disk at
// once by some file systems, and a busy log then waited on the disk for
// every line.
void write_last_entry(const char* when, const char* text) {
    const int fd = ::open("debug_lastentry.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    FILE* f = fdopen(fd, "w");
    if (f == nullptr) {
        ::close(fd);
        return;
    }
    std::fprintf(f, "%s  %s\n", when, text);
    std::fflush(f);
    const long end = std::ftell(f);
    if (end >= 0 && ftruncate(fd, off_t(end)) != 0) {
        // A longer old entry would show through its tail: better none.
        std::fclose(f);
        std::remove("debug_lastentry.txt");
        return;
    }
    std::fclose(f);
}

}  // namespace

void (*debug_game_time)(int* day, int* hour, int* minute) = nullptr;

// The start-up log is written a line at a time, hundreds of lines in a
// start, so its file is kept open between lines. A line goes to the kept
// file only while the name in the working folder still stands for it: a
// log removed, replaced, or a working folder changed, opens the file anew.
void init_log_line(const char* text) {
    static int kept = -1;
    static FileStamp kept_stamp;
    const FileStamp named = file_stamp(INIT_LOG_FILE);
    if (kept < 0 || named.inode == 0 || named.device != kept_stamp.device || named.inode != kept_stamp.inode) {
        if (kept >= 0) ::close(kept);
        kept = ::open(INIT_LOG_FILE, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (kept < 0) return;
        kept_stamp = file_stamp(INIT_LOG_FILE);
    }
    std::string line = text != nullptr ? text : "";
    line += '\n';
    // One write a line: a line is never split by another writer's.
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(kept, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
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

    FILE* f = std::fopen(path, "a");
    if (f != nullptr) {
        int day = 0, hour = 0, minute = 0;
        if (debug_game_time) debug_game_time(&day, &hour, &minute);
        std::fprintf(f, "{%d:%d} Day/H:M %d/%d:%d %s\n", local.tm_min, local.tm_sec, day, hour, minute,
                     text);
        std::fclose(f);
    }
    char when[64];
    // asctime's form: "Wed Jun 30 21:49:08 1993\n"
    if (std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y\n", &local) == 0) when[0] = 0;
    write_last_entry(when, text);
    f = std::fopen("debug_all.txt", "a");
    if (f != nullptr) {
        std::fprintf(f, "%s  %s\n", when, text);
        std::fclose(f);
    }
}

