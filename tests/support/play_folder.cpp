#include "play_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <vector>

#include "base/platform.h"
#include "game/turn_state.h"

namespace fs = std::filesystem;

namespace {
std::string play_folders_root;
}  // namespace

void set_play_folders_root(const std::string& folder) { play_folders_root = folder; }

std::string play_folders_place() {
    return play_folders_root.empty() ? fs::temp_directory_path().string() : play_folders_root;
}

namespace {

// One copy of the installation a test program, beside its play folders: a
// play folder's installation files are links to it, which costs a link a
// file where a copy cost the file's bytes and a dozen calls. A test that
// changes an installation file replaces it (PlayFolder::write does), and the
// game writes its files anew under a temporary name; a file written into in
// place would change every later folder's, so each folder's end looks that
// the shared copy still stands as made.
struct SharedInstallation {
    struct Entry {
        std::string name;  // relative to the installation
        bool folder = false;
        struct stat made {};
    };
    std::string path;  // empty: none could be made, folders get copies
    std::vector<Entry> entries;  // each folder before what it holds
};

SharedInstallation shared_installation;

bool same_file_state(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Makes the shared copy when the test program has a folder of its own to
// keep it in (its play folders' place); false leaves the folders to copy.
bool make_shared_installation() {
    if (!shared_installation.path.empty()) return true;
    if (play_folders_root.empty()) return false;
    std::string tmpl = (fs::path(play_folders_root) / "ksm-installation-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return false;
    std::error_code ec;
    fs::copy(KSM_DATA_DIR, tmpl, fs::copy_options::recursive, ec);
    std::vector<SharedInstallation::Entry> entries;
    for (auto it = fs::recursive_directory_iterator(tmpl, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        SharedInstallation::Entry e;
        e.name = fs::relative(it->path(), tmpl, ec).string();
        if (ec || ::lstat(it->path().c_str(), &e.made) != 0) break;
        e.folder = S_ISDIR(e.made.st_mode);
        if (!e.folder && !S_ISREG(e.made.st_mode)) ec = std::make_error_code(std::errc::not_supported);
        entries.push_back(std::move(e));
    }
    if (ec) {
        fs::remove_all(tmpl, ec);
        return false;
    }
    shared_installation.path = tmpl;
    shared_installation.entries = std::move(entries);
    return true;
}

// Lays the installation into `folder`: links to the shared copy, a copy of
// a file that can't be linked (another file system), or a copy of the whole
// when there is no shared one.
void lay_installation(const std::string& folder) {
    if (!make_shared_installation()) {
        fs::copy(KSM_DATA_DIR, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return;
    }
    for (const SharedInstallation::Entry& e : shared_installation.entries) {
        const std::string from = shared_installation.path + "/" + e.name;
        const std::string to = folder + "/" + e.name;
        if (e.folder) {
            if (::mkdir(to.c_str(), 0755) != 0 && errno != EEXIST)
                throw std::runtime_error("cannot make " + to + ": " + std::strerror(errno));
        } else if (::link(from.c_str(), to.c_str()) != 0) {
            fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        }
    }
}

// Whether every file of the shared copy stands as it was made; a changed
// one is named, and the copy is given up, so the next folder is laid from a
// fresh one.
void check_shared_installation() {
    if (shared_installation.path.empty()) return;
    std::string changed;
    for (const SharedInstallation::Entry& e : shared_installation.entries) {
        struct stat now {};
        const std::string file = shared_installation.path + "/" + e.name;
        if (!e.folder && (::lstat(file.c_str(), &now) != 0 || !same_file_state(now, e.made))) {
            changed = e.name;
            break;
        }
    }
    if (changed.empty()) return;
    ADD_FAILURE() << "the installation file " << changed
                  << " of a play folder was written into in place, which changes it in every play folder; "
                     "write a changed installation file anew (PlayFolder::write removes it first)";
    std::error_code ec;
    fs::remove_all(shared_installation.path, ec);
    shared_installation = {};
}

}  // namespace

PlayFolder::PlayFolder(bool with_data) : kept_(character_name, install_folder) {
    std::string tmpl = (fs::path(play_folders_place()) / "ksm-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    if (with_data) lay_installation(path_);
    old_cwd_ = fs::current_path().string();
    fs::current_path(path_);
    // Another folder, another catalogue: the next lookup looks at the disk.
    look_again_at_files();
}

PlayFolder::~PlayFolder() {
    std::error_code ec;
    fs::current_path(old_cwd_, ec);
    fs::remove_all(path_, ec);
    check_shared_installation();
    look_again_at_files();
}

void PlayFolder::write(const std::string& name, const std::string& contents) const {
    fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    // Anew, never through the old file: an installation file is shared.
    std::error_code ec;
    fs::remove(p, ec);
    {
        std::ofstream out(p, std::ios::binary);
        out << contents;
    }
    // As a file changed between two keys of the game: the next lookup
    // looks at the disk.
    look_again_at_files();
}

std::string PlayFolder::read(const std::string& name) const {
    // Sized from the file first: a stream that grows as it reads copies a
    // large file over and over.
    std::ifstream in(fs::path(path_) / name, std::ios::binary | std::ios::ate);
    if (!in) return "";
    const std::streamsize size = in.tellg();
    std::string text(size > 0 ? size_t(size) : 0, '\0');
    in.seekg(0);
    if (size > 0 && !in.read(text.data(), size)) text.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

bool PlayFolder::exists(const std::string& name) const { return fs::exists(fs::path(path_) / name); }

namespace {
// The key script a run given none gets: an empty one, so the game sees its
// window closed at the first key wait and can never hang.
std::string keys_entry(const std::string& folder, const std::string& env) {
    if (env.find("KSM_TEST_KEYS=") != std::string::npos) return "";
    std::ofstream(folder + "/.no_keys").flush();
    return " KSM_TEST_KEYS='" + folder + "/.no_keys'";
}

std::string game_command(const std::string& folder, const std::string& env, bool exec) {
    return "cd '" + folder + "' && " + (exec ? "exec " : "") + "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
           env + keys_entry(folder, env) + " '" + KSM_GAME_BINARY + "' >game_stdout.txt 2>game_stderr.txt";
}

// The entries of `env` ("NAME=value" words, a value's spaces inside single
// quotes) as the shell would split them; false for anything else the shell
// would read otherwise (another quote, a dollar, an escape, a word with no
// name): such a run goes through the shell.
bool split_entries(const std::string& env, std::vector<std::string>* out) {
    std::string word;
    bool in_word = false;
    for (size_t i = 0; i < env.size(); ++i) {
        const char c = env[i];
        if (c == '\'') {
            const size_t close = env.find('\'', i + 1);
            if (close == std::string::npos) return false;
            word.append(env, i + 1, close - i - 1);
            i = close;
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word) out->push_back(word);
            word.clear();
            in_word = false;
        } else if (std::strchr("\"$`\\;&|<>(){}*?[]~#", c) != nullptr) {
            return false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) out->push_back(word);
    for (const std::string& e : *out) {
        const size_t eq = e.find('=');
        if (eq == 0 || eq == std::string::npos) return false;
        for (size_t i = 0; i < eq; ++i)
            if (!(std::isalnum(static_cast<unsigned char>(e[i])) || e[i] == '_')) return false;
    }
    return true;
}

// Starts the game in `folder` with the test environment and its output in
// the folder's game_stdout.txt and game_stderr.txt, as game_command does,
// but as the test program's own child, with no shell and no env program in
// between (two process starts fewer a run); the process id, or -1 when
// `env` needs the shell or the start fails.
pid_t spawn_game(const std::string& folder, const std::string& env) {
    std::vector<std::string> entries = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    if (!split_entries(env + keys_entry(folder, env), &entries)) return -1;
    // The inherited environment, each name set here given its last value.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    for (const std::string& entry : entries) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
        environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = KSM_GAME_BINARY;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    const int flags = O_WRONLY | O_CREAT | O_TRUNC;
    pid_t pid = -1;
    if (posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) != 0 ||
        posix_spawn_file_actions_addopen(&actions, 1, "game_stdout.txt", flags, 0666) != 0 ||
        posix_spawn_file_actions_addopen(&actions, 2, "game_stderr.txt", flags, 0666) != 0 ||
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A finished game's status as the shell would have told it: its exit code,
// or 128 and the signal's number when a signal ended it.
int shell_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
}  // namespace

int start_game(const std::string& folder, const std::string& env) {
    if (const pid_t pid = spawn_game(folder, env); pid > 0) return int(pid);
    const std::string cmd = game_command(folder, env, true);
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid > 0 ? int(pid) : -1;
}

int wait_game(int pid, int timeout_ms) {
    if (pid <= 0) return -1;
    int status = 0;
    for (int waited = 0; waited <= timeout_ms; waited += 20) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0) return -1;
        usleep(20 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::string shot_folder_entry(const std::string& keys, const std::string& shots, bool every_frame) {
    if (!every_frame && keys.find("{shot ") == std::string::npos) return "";
    return " KSM_TEST_SCREENSHOT='" + shots + "'";
}

int run_game(const std::string& folder, const std::string& env) {
    if (const pid_t pid = spawn_game(folder, env); pid > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return -1;
        return shell_status(status);
    }
    const int rc = std::system(game_command(folder, env, false).c_str());
    if (rc == -1) return -1;
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
