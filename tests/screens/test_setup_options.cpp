// The set-up options screen: each choice writes its key at once and leaves
// the rest of "ksm_ini.txt" byte for byte; leaving switches the controller
// link to follow its setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/config.h"
#include "screens/setup_options.h"
#include "support/key_script.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "support/screen_session.h"
#include "ui/controller.h"
#include "ui/sound.h"

namespace {

// Every setting the screen shows, as a player's file might hold them.
const std::string kConfig =
    "// settings\n"
    "[FULLSCREEN:yes]\n"
    "[LOGICAL_RESIZE:YES] [AUDIO:YES]\n"
    "[VOLUME:55]\n"
    "[BACKGROUND_MUSIC:YES]\n"
    "[TRADITIONAL_MOVEMENT:NO]\n"
    "[AUTO_ENTER_HOMESTEAD:NO]\n"
    "[MAP_LIGHTING_EFFECTS:YES]\n"
    "[NIGHT_BRIGHTNESS:57]\n"
    "[UNITS:METRIC]\n"
    "[RIGHT_ALT_HOTKEYS:YES]\n"
    "[MAP_GRID:NO]\n"
    "[OLD_HARDWARE_MODE:NO]\n"
    "[KSM_CONTROLLER:NO] [KSM_CONTROLLER_PORT:18014]\n";

// Builds the expected file from the one written. Only the first match is changed, with case
// respected, and a text without a match comes back as it was. In kConfig "yes" therefore finds
// just the fullscreen value, past no capital YES.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Runs the real screen on a settings file in a folder of its own, with scripted keys. The members
// are built before SetUp and destroyed after TearDown, so kept is made before sound_on is changed,
// and the link is closed while the screen session still stands.
class SetupOptions : public ::testing::Test {
protected:
    void SetUp() override { sound_on = true; }  // the volume and music rows show only with sound
    void TearDown() override {
        close_controller_link();
        unsetenv("KSM_TEST_LINK_HOST");
    }
    // Writes the file, plays the keys into the screen and returns the file as the screen left it.
    // The keys must end with ESC, which leaves the screen so that the file can be read back.
    std::string run(const std::string& config, const std::string& keys) {
        folder.write("ksm_ini.txt", config);
        KeyScriptSeam seam(folder, keys);
        setup_options_screen();
        return folder.read("ksm_ini.txt");
    }
    PlayFolder folder{true};
    ScreenSession screen;
    KeptGlobals kept{sound_on,          music_on,         ambient_sounds_on, movement_sounds_on, volume,
                     museum_mode,       controller_enabled, controller_port, night_brightness,  map_lighting,
                     map_grid,          weapon_damage,    right_alt_hotkeys, units_metric,      units_precision,
                     logical_resize,    traditional_movement, idle_animation, inventory_order};
};

TEST_F(SetupOptions, EachChoiceChangesOnlyItsOwnKey) {
    // Each case presses ENTER on one row and names the single replacement expected. Volume 55
    // steps to 60 and 100 wraps to 10; night brightness 57 steps to 60 and 60 wraps to 0. A
    // lower-case yes differs by key: fullscreen moves on to NO, logical resize to YES.
    struct Case {
        const char* what;
        std::string config;
        const char* keys;
        const char* from;
        const char* to;
    } cases[] = {
        {"fullscreen set by hand", kConfig, "[ENTER]\n[ESC]\n", "[FULLSCREEN:yes]", "[FULLSCREEN:NO]"},
        {"fullscreen twice", replaced(kConfig, "yes", "NO"), "[ENTER]\n[ENTER]\n[ESC]\n", "[FULLSCREEN:NO]",
         "[FULLSCREEN:MAXIMIZED]"},
        {"volume 55 shown as 50", kConfig, "[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n", "[VOLUME:55]", "[VOLUME:60]"},
        {"volume 100", replaced(kConfig, "[VOLUME:55]", "[VOLUME:100]"), "[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n",
         "[VOLUME:100]", "[VOLUME:10]"},
        {"night brightness 57", kConfig, "[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n",
         "[NIGHT_BRIGHTNESS:57]", "[NIGHT_BRIGHTNESS:60]"},
        {"night brightness 60", replaced(kConfig, ":57]", ":60]"),
         "[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n", "[NIGHT_BRIGHTNESS:60]",
         "[NIGHT_BRIGHTNESS:0]"},
        {"units", kConfig, "[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n",
         "[UNITS:METRIC]", "[UNITS:IMPERIAL]"},
        {"logical resize, on one line with another key", kConfig, "[DOWN]\n[ENTER]\n[ESC]\n", "[LOGICAL_RESIZE:YES]",
         "[LOGICAL_RESIZE:NO]"},
        {"logical resize set by hand", replaced(kConfig, "[LOGICAL_RESIZE:YES]", "[LOGICAL_RESIZE:yes]"),
         "[DOWN]\n[ENTER]\n[ESC]\n", "[LOGICAL_RESIZE:yes]", "[LOGICAL_RESIZE:YES]"},
    };
    for (const Case& c : cases) {
        const std::string after = run(c.config, c.keys);
        // Compares the whole file, so the comment line, the order of keys and the neighbours on a
        // shared line must all survive.
        EXPECT_EQ(after, replaced(c.config, c.from, c.to)) << c.what;
    }
}

TEST_F(SetupOptions, WithSoundOffTheVolumeAndMusicRowsAreLeftOut) {
    // Clears the flag in memory only; the file still says [AUDIO:YES], and the rows follow the
    // flag.
    sound_on = false;
    // Three rows down from the top is then the traditional movement.
    const std::string after = run(kConfig, "[DOWN]\n[DOWN]\n[DOWN]\n[ENTER]\n[ESC]\n");
    EXPECT_EQ(after, replaced(kConfig, "[TRADITIONAL_MOVEMENT:NO]", "[TRADITIONAL_MOVEMENT:YES]"));
    // The choice reaches the running game's variable as well as the file.
    EXPECT_EQ(traditional_movement, 1);
}

TEST_F(SetupOptions, LeavingOpensOrClosesTheControllerLinkAsSet) {
    // Set before the screen runs, since leaving it is what opens the link; TearDown removes it
    // even when a check fails.
    setenv("KSM_TEST_LINK_HOST", "127.0.0.1", 1);
    sound_on = false;
    // With sound on the controller is 13 rows below the top; without the volume and music rows it
    // is 11, hence eleven steps down.
    const std::string down_to_controller = "[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n[DOWN]\n";
    std::string after = run(kConfig, down_to_controller + "[ENTER]\n[ESC]\n");
    EXPECT_NE(after.find("[KSM_CONTROLLER:YES]"), std::string::npos);
    EXPECT_TRUE(controller_link_open());
    // The port comes from the second key on the controller's line in kConfig.
    EXPECT_EQ(controller_port, 18014);
    // Starts from the file the first run left, where the controller is on, so the same keys now
    // switch it off and leaving closes the open link.
    after = run(after, down_to_controller + "[ENTER]\n[ESC]\n");
    EXPECT_NE(after.find("[KSM_CONTROLLER:NO]"), std::string::npos);
    EXPECT_FALSE(controller_link_open());
}

}  // namespace
