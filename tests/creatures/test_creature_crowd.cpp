// The crowd of a village map turn after turn: the same seed walks the same
// creatures the same way, however the turn finds its answers. The digest
// below was taken from the table and the creatures after twenty turns
// (ten with the plain step choice, ten with the alternative pathing that
// weighs roads and tracks) when every step still walked the whole
// map-object table (taken anew when the creatures began to leave tracks as
// they step, and when a fleeing creature began to run from where its threat
// stands); a change that alters any creature's walk, task or state fails
// here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "base/files.h"
#include "creatures/creature_files.h"
#include "creatures/creature_steps.h"
#include "game/turn_state.h"
#include "objects/map_object_table.h"
#include "objects/map_objects.h"
#include "support/play_folder.h"
#include "support/village_crowd.h"
#include "ui/message_line.h"

namespace {

uint64_t fnv1a(uint64_t h, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

TEST(CreatureCrowd, TheSameSeedWalksTheRecordedWalks) {
    PlayFolder folder;
    copy_text(character_name, "CROWD");
    std::filesystem::create_directories(folder.file("CROWD"));
    const bool was_quiet = messages_suppressed;
    lay_out_village_crowd(500);
    for (int turn = 0; turn < 20; ++turn) {
        alternative_pathing = turn >= 10 ? 1 : 0;
        update_map_objects();
    }
    alternative_pathing = 0;
    messages_suppressed = was_quiet;
    uint64_t digest = fnv1a(1469598103934665603ull, Data, sizeof Data);
    digest = fnv1a(digest, Cre, sizeof Cre);
    char text[40];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(digest));
    EXPECT_STREQ(text, "0xcded1ca16c4b9bb1") << "the creatures walked otherwise than recorded";
}

}  // namespace
