// The character's death.
#include "game/death.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/platform.h"
#include "game/ancestors.h"
#include "game/player.h"
#include "game/save_load.h"
#include "game/turn_state.h"
#include "objects/map_object_table.h"
#include "objects/track_index.h"
#include "ui/boxes.h"
#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/input.h"
#include "ui/map_overlay.h"
#include "ui/message_line.h"
#include "ui/sound.h"

// Ends the character's life: death message, ancestor's record, emptied object table, then removal
// of the character folder. plr_die runs these steps in that order, so the folder is still there
// while the record is written. The deletion goes through remove_character_folder to
// remove_character_folder_at, whose three-way result decides whether an error screen appears.
// quit_state ties it together: -1 marks the character as dead and stops a second run.
char harm_cause_text[128] = "";

void plr_die() {
    skip_message_pauses = false;  // the death message must be seen
    eyes_closed = false;
    if (screen_ready()) {
        const SDL_Rect& v = map_view.view;
        fill_canvas_rect(v.x - 1, v.y - 1, v.w + 2, v.h + 3, map_rgb(0, 0, 0));
    }
    map_view_state = 0;
    // A repeated call still blanks the map view above, but must not write a second ancestor or
    // delete again. The mark is set on the last line of this function.
    if (quit_state == -1) return;  // dead already

    show_message("!You have died...");
    pause_prompt();

    if (screen_ready()) {
        clear_screen();
        present_screen();
    }
    if (sound_on) {
        stop_all_sound();
        play_intro_music(142);
    }
    // A negative slot means no record was written; the folder then stays and the ancestors are not
    // shown.
    const int slot = write_ancestor();
    for (int i = 0; i < MAP_OBJECT_COUNT; ++i) {
        Data[i].x = 0;
        Data[i].y = 0;
        Data[i].TYPE = 0;
        Data[i].amount = 0;
        Data[i].DATA = 0;
    }
    rebuild_track_index();
    // The character folder goes only once the ancestor's record is whole.
    if (slot >= 0) remove_character_folder();
    else show_message("!The ancestors' record could not be written; the character folder stays.");
    in_start_menu = 0;
    if (slot >= 0) show_ancestors(slot);
    quit_request = 0;
    quit_state = -1;
}

// Refused means nothing was touched. Failed means both attempts fell short, though some files may
// already be gone.
FolderRemoval remove_character_folder_at(const std::string& root, const char* name) {
    namespace fs = std::filesystem;
    if (name == nullptr || name[0] == 0) return FolderRemoval::Refused;
    const std::string n = name;
    if (n.find('/') != std::string::npos || n.find('\\') != std::string::npos ||
        n.find("..") != std::string::npos || n == ".")
        return FolderRemoval::Refused;
    // The name must be a single path component: root "saves" and name "Bo" give "saves/Bo", with
    // the record "saves/Bo/Bo.KMS".
    const std::string folder = root.empty() ? resolve_path_ci(n) : resolve_path_ci(root + "/" + n);
    std::error_code ec;
    // symlink_status does not follow links, so a link to a directory is refused instead of having
    // its target emptied.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return FolderRemoval::Refused;
    const std::string record = resolve_path_ci(folder + "/" + n + ".KMS");
    if (!fs::is_regular_file(record, ec)) return FolderRemoval::Refused;
    // The program's own folder is never deleted.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string entry = e.path().filename().string();
        if (compare_no_case(entry, "kesmorra") == 0 || compare_no_case(entry, "kesmorra.exe") == 0)
            return FolderRemoval::Refused;
    }
    std::fflush(nullptr);

    // Clears one level only: a subfolder is left alone, and the final remove then fails because
    // the folder is not empty.
    auto try_remove = [&]() {
        std::error_code err;
        for (const fs::directory_entry& e : fs::directory_iterator(folder, err)) {
            std::error_code one;
            const fs::file_status st = e.symlink_status(one);
            // Regular files (and links, which go without their targets).
            if (fs::is_regular_file(st) || fs::is_symlink(st)) fs::remove(e.path(), one);
        }
        return fs::remove(folder, err);
    };
    if (try_remove()) return FolderRemoval::Removed;
    // The second attempt follows a quarter-second wait and a change of write permission, in case
    // either was the obstacle.
    SDL_Delay(250);
    make_writable(folder);
    make_writable(record);
    if (try_remove()) return FolderRemoval::Removed;

    // The folder stays: at least the dead can't be loaded again. The record
    // is marked dead (its backups are never offered for a dead character).
    if (path_exists(record) && !rename_file(record, record + ".DEAD")) remove_file(record);
    return FolderRemoval::Failed;
}

bool remove_character_folder() {
    FolderRemoval result = remove_character_folder_at(install_folder, character_name);
    // A refusal returns false without the error screen.
    if (result != FolderRemoval::Failed) return result == FolderRemoval::Removed;
    const int error = errno;
    if (screen_ready()) {
        const Uint32 white = map_rgb(255, 255, 255);
        char line[1400];
        clear_screen();
        draw_text_at(10, 10, "error: can't remove character directory:", white, 0);
        format_text(line, sizeof line, "\"%s\"! errno: %d", character_folder().c_str(), error);
        draw_text_at(10, 20, line, white, 0);
        draw_key_caption(10, 40, "Press a key to continue");
        present_screen();
        wait_key();
    }
    return false;
}

