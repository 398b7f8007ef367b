// The crowd of a village map turn after turn: the same seed walks the same
// creatures the same way, however the turn finds its answers. The digest
// below was taken from the table and the creatures after twenty turns
// (ten with the plain step choice, ten with the alternative pathing that
// weighs roads and tracks) when every step still walked the whole
// map-object table (taken anew when the creatures began to leave tracks as
// they step, when a fleeing creature began to run from where its threat
// stands, and when flight began to count fear, drop a refuge near on either
// axis and the records began to fight nobody as -1); a change that alters
// any creature's walk, task or state fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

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

// The crowd's twenty turns, as a digest of the table and the creatures.
std::string crowd_walks_digest(bool village_herd) {
    PlayFolder folder;
    copy_text(character_name, "CROWD");
    std::filesystem::create_directories(folder.file("CROWD"));
    const bool was_quiet = messages_suppressed;
    lay_out_village_crowd(500, village_herd);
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
    return text;
}

TEST(CreatureCrowd, TheSameSeedWalksTheRecordedWalks) {
    EXPECT_EQ(crowd_walks_digest(false), "0xdb0a9b1aa4714914") << "the creatures walked otherwise than recorded";
    // The village's own sheep among them (recorded when every pair of a
    // sheep and a person was still weighed whole by the alarm).
    EXPECT_EQ(crowd_walks_digest(true), "0x53cbf7e8a0d2da28") << "the crowd with the village's herd walked otherwise than recorded";
}

}  // namespace
