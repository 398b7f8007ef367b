// The work game tests: the shared new character played through a key
// script with a scene, and the stored local map it was saved on read back.
#pragma once

#include <string>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "support/created_character.h"
#include "support/key_script.h"
#include "support/play_folder.h"
#include "support/stored_cell.h"

namespace work_game {

// Runs the game on the play folder with a fixed seed, the keys and the
// scene (with `shots`, the frames the keys name are kept in the folder);
// the exit code.
inline int run_with_scene(const PlayFolder& folder, const std::string& scene, const std::string& keys,
                          bool shots = false) {
    folder.write("scene.txt", scene);
    folder.write("keys.txt", keys);
    std::string env = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder.file("keys.txt") + "' KSM_TEST_SCENE='" +
                      folder.file("scene.txt") + "'";
    if (shots) env += " KSM_TEST_SCREENSHOT='" + folder.path() + "'";
    return run_game(folder.path(), env);
}

// The shared new character copied into the folder with nothing in its
// pack; false, with the reason, when it could not be made.
inline bool copy_character_with_empty_pack(const PlayFolder& folder, std::string* why) {
    if (!copy_created_character(folder, why)) return false;
    PlayerRecord record;
    if (!read_player_record(folder.file("ARI/ARI.KMS"), record)) {
        *why = "the character record could not be read";
        return false;
    }
    for (int s = 0; s < PLR_INV_SLOTS; ++s) record.plr_inv_id[s] = record.plr_inv_count[s] = 0;
    plant_character_files({{"ARI.KMS", &record, sizeof record}});
    return true;
}

// The last part of the message log, for a failure to show.
inline std::string log_tail(const std::string& log) { return log.substr(log.size() > 3000 ? log.size() - 3000 : 0); }

// The saved player record and, in zoom_work, the stored map it stands in.
inline bool load_saved_map(const PlayFolder& folder, PlayerRecord& p) {
    if (!read_player_record(folder.file("ARI/ARI.KMS"), p)) return false;
    install_folder[0] = 0;
    copy_text(character_name, "ARI");
    zoom_index_invalidate();
    const bool loaded =
        zoom_load_stored(p.zoom_origin_x + map_block_of(p.x), p.zoom_origin_y + map_block_of(p.y)) == 1;
    zoom_index_invalidate();
    character_name[0] = 0;
    return loaded;
}

}  // namespace work_game
