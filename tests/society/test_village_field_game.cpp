// A village's field through the real program (fixed seed): the shared new
// character zooms in at a village of its world that has a field beside it,
// in spring; the game is continued on the same local map later in the same
// year (in summer), and again in the summer of the next year. The field is
// tended once a year: in spring its soil is turned and the year of the
// tending goes into the field cell's marker; the summer of the same year
// leaves it as it lies; the next summer it is turned and sown.
// The months pass by the character's record between the runs (as a long
// absence leaves it), so that the runs are short.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/platform.h"
#include "game/player.h"
#include "game/turn_state.h"
#include "maps/local_store.h"
#include "maps/map_layers.h"
#include "maps/markers.h"
#include "objects/map_kinds.h"
#include "support/created_character.h"
#include "support/fixture_world.h"
#include "support/one_play_suite.h"
#include "support/play_folder.h"

namespace {

constexpr uint8_t FIELD = 251, PREPARED_SOIL = 82;

// The field as the last save left it.
struct FieldState {
    int year = 0;  // the marker's year of the last tending (0 never)
    std::vector<uint8_t> terrain;
    int soil = 0;   // squares of prepared soil
    int crops = 0;  // plant patches
};

class VillageFieldGame : public OnePlaySuite {
protected:
    static void SetUpTestSuite() { play_once(play); }

    static bool field_state(FieldState& out) {
        std::vector<uint8_t> bytes;
        if (!read_whole_file(folder_->file("ARI/MARKER.DAT"), bytes) || bytes.size() != size_t(MARKER_FILE_SIZE))
            return fail("no marker file");
        out.year = 0;
        for (int i = 0; i < MARKER_COUNT; ++i) {
            Marker m;
            std::memcpy(&m, &bytes[size_t(i) * sizeof m], sizeof m);
            if (m.world_x == field_.x && m.world_y == field_.y) out.year = m.field_update[0] | (m.field_update[1] << 8);
        }
        install_folder[0] = 0;
        copy_text(character_name, "ARI");
        zoom_index_invalidate();
        if (zoom_load_stored(field_.x, field_.y) != 1) return fail("the field's map is not in the store");
        out.terrain.assign(std::begin(zoom_work.terrain), std::end(zoom_work.terrain));
        out.soil = 0;
        for (uint8_t code : out.terrain) out.soil += code == PREPARED_SOIL;
        out.crops = 0;
        for (const MapObject& o : zoom_work.objects) out.crops += o.TYPE == MK_PLANT_PATCH;
        return true;
    }
    // The character's record moved on to that month and year, the days
    // played with it, and planted as a save leaves it.
    static void later(int winters, int month) {
        PlayerRecord p;
        read_player_record(folder_->file("ARI/ARI.KMS"), p);
        const int days = ((winters - p.winters) * 12 + (month - p.month)) * 30;
        p.days_played += uint32_t(days);
        p.total_minutes += days * 1440;
        p.winters = uint8_t(winters);
        p.month = uint8_t(month);
        plant_character_files({{"ARI.KMS", &p, sizeof p}});
    }
    static bool play();

    static FixturePoint field_;
    static int winters_;
    static FieldState spring_, summer_, next_summer_;
};

FixturePoint VillageFieldGame::field_{0, 0};
int VillageFieldGame::winters_ = 0;
FieldState VillageFieldGame::spring_, VillageFieldGame::summer_, VillageFieldGame::next_summer_;

bool VillageFieldGame::play() {
    // A village cell with a field among the cells of its local map.
    FixturePoint village{0, 0};
    std::string why;
    const bool copied = copy_created_character_changed(
        *folder_,
        [&](PlayerRecord& record) {
            const std::vector<uint8_t> world = read_fixture_file(folder_->file("ARI/WORLD.DAT"));
            auto code = [&](int x, int y) { return int(world[map_index(x, y)]); };
            for (int y = 40; y < 2000 && village.x == 0; ++y)
                for (int x = 40; x < 3000 && village.x == 0; ++x) {
                    if (code(x, y) != 239) continue;
                    for (int dx = -1; dx <= 1 && village.x == 0; ++dx)
                        if (dx != 0 && code(x + dx, y) == FIELD) {
                            village = FixturePoint{x, y};
                            field_ = FixturePoint{x + dx, y};
                        }
                }
            record.x = village.x;
            record.y = village.y;
            record.month = 4;
            record.day = 10;
            winters_ = record.winters;
            stays_where_made(record);
        },
        &why);
    if (!copied) return fail(why);
    if (village.x == 0) return fail("the world has no village beside a field");
    env_ = "KSM_TEST_SEED=5 KSM_TEST_KEYS='" + folder_->file("keys.txt") + "'";

    // Spring: ENTER zooms in.
    if (run("[ENTER]\n" + rests(2)) != 0) return fail("zooming in failed: " + folder_->read("game_stderr.txt"));
    if (!field_state(spring_)) return false;
    // The summer of the same year, on the same local map.
    later(winters_, 7);
    if (run(rests(2)) != 0) return fail("the summer's run failed: " + folder_->read("game_stderr.txt"));
    if (!field_state(summer_)) return false;
    // The next summer.
    later(winters_ + 1, 7);
    if (run(rests(2)) != 0) return fail("the next summer's run failed: " + folder_->read("game_stderr.txt"));
    return field_state(next_summer_);
}

TEST_F(VillageFieldGame, InSpringTheSoilIsTurnedAndTheYearNoted) {
    EXPECT_EQ(spring_.year, winters_ + 1);
    EXPECT_GT(spring_.soil, 0);
}

TEST_F(VillageFieldGame, TheSummerOfTheSameYearLeavesTheFieldAsItLies) {
    EXPECT_EQ(summer_.year, spring_.year);
    EXPECT_EQ(summer_.terrain, spring_.terrain) << "the soil not turned again";
    EXPECT_LE(summer_.crops, spring_.crops) << "nothing sown in the year's second visit";
}

TEST_F(VillageFieldGame, TheNextSummerTheFieldIsTurnedAndSown) {
    EXPECT_EQ(next_summer_.year, winters_ + 2);
    EXPECT_NE(next_summer_.terrain, summer_.terrain) << "the soil turned";
    EXPECT_GT(next_summer_.crops, 0) << "the crops sown";
}

}  // namespace
